/*
 * Turns the rows of a sheet, read through a cell-text callback, into person records. run() passes
 * over blank rows and hands each other row to identityRow() or plainRow(); identityRow() itself
 * falls back to plainRow() when the number is not on file. Both edit a row in memory and post it
 * through the saver. A row that is merely unsuitable comes back as skipped with a reason, while a
 * conversion error, a database error or a refused post travels as an exception to run() and ends
 * the whole import, which is one transaction.
 */
#include "personnel/personnel_import.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"

#include <QRegularExpression>

namespace velmora {

namespace {

const QString kNl = QStringLiteral("\n\r");

// Reasons a row is passed over, listed in the completion message.
const char* const kSkipNoName = "adı boş";
const char* const kSkipNoGross = "brüt ücreti 0";
const char* const kSkipNameOrSurname = "adı veya soyadı boş";
const char* const kSkipIdentity = "TC kimlik numarası 11 haneli değil";

// Texts copied as they stand when their cell is not empty.
const char* const kPlainTextBoxes[] = {
    "tcE", "bankaE", "bsubeE", "meslekadiE", "bhesapnoE", "SGKE", "meslekkoduEdit", "adresiE", "evtelefonuE",
    "ceptelefonuE", "uyruguEdit", "babaadiEdit", "anneadiEdit", "dogumyeriEdit", "kangrubuEdit", "nufusilEdit",
    "nufusilceEdit", "mahkoyEdit", "ciltnoEdit", "ailesiraEdit", "siraEdit", "sayfanoEdit", "isyeriEdit",
    "bolumuEdit", "goreviEdit", "oncekisoyadEdit"};

// Finds the `pers` column of a box by a linear search of importFields(). An unknown box gives an
// empty name, so a box listed in kPlainTextBoxes must also have an entry there.
QString fieldOf(const char* box)
{
    for (const ImportField& f : importFields())
        if (qstrcmp(f.box, box) == 0)
            return QString::fromLatin1(f.field);
    return {};
}

// Looks only at columns the options take: text in an unused column does not make a row count as
// filled. Blanks alone count as empty, and with no column taken each row is empty.
bool isEmptyRow(const PersonnelImport::CellText& cell, int r, const ImportOptions& o)
{
    for (auto it = o.columns.cbegin(); it != o.columns.cend(); ++it)
        if (it.value() > 0 && !cell(r, it.value()).trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

// Links a box to its `pers` column and default sheet column; 0 means the box is not taken unless
// the user sets it. By default columns 1 to 5 are name, surname, identity number, gross wage and
// entry date. The box names are also the keys of ImportOptions::columns and are spelled out in
// plainRow() and identityRow(), so renaming one here means renaming it there.
const std::vector<ImportField>& importFields()
{
    static const std::vector<ImportField> fields{
        {"adiE", "Personel Adı", 1, "adi"},
        {"soyadiE", "Soyadı", 2, "soyadi"},
        {"tcE", "TC Kimlik No", 3, "tckimlik"},
        {"koduEdit", "Kodu", 0, "pkod"},
        {"brutE", "Brüt Ücreti", 4, "aldigi_ucret_brut"},
        {"ilaveE", "İlave Ücreti", 0, "ilavenetucret"},
        {"netE", "Net Ücreti", 0, "aldigi_ucret_net"},
        {"giristarihiE", "Giriş Tarihi", 5, "giris_tarihi"},
        {"cikistarihiEdit", "Çıkış Tarihi", 0, "cikis_tarihi"},
        {"SGKE", "SGK No", 0, "sskno"},
        {"bankaE", "Banka Adı", 0, "banka_adi"},
        {"bsubeE", "B.Şube Kodu", 0, "banka_sube_kodu"},
        {"bhesapnoE", "Banka Hes.No", 0, "banka_hesap_no"},
        {"meslekkoduEdit", "Meslek Kodu", 0, "bosnot1"},
        {"meslekadiE", "Meslek Adı", 0, "banka_subesi"},
        {"adresiE", "Adresi", 0, "adres_genel"},
        {"evtelefonuE", "Ev Telefonu", 0, "ev_telefon"},
        {"ceptelefonuE", "Cep Telefonu", 0, "cep_tel"},
        {"SGKKanunE", "SGK Kanun No", 0, "SSKkanunno"},
        {"evlibekarE", "Evli mi? (E/H)", 0, "medeni_hali"},
        {"BESvarE", "BES ? (E/H)", 0, "diger"},
        {"isyeriEdit", "İşyeri", 0, "isyeri"},
        {"bolumuEdit", "Bölümü", 0, "calistigi_bolum"},
        {"goreviEdit", "Görevi", 0, "gorevi"},
        {"uyruguEdit", "Uyruğu", 0, "uyrugu"},
        {"babaadiEdit", "Baba Adı", 0, "baba_adi"},
        {"anneadiEdit", "Anne Adı", 0, "anne_adi"},
        {"dogumtarihiE", "Doğum Tarihi", 0, "dogum_tarihi"},
        {"dogumyeriEdit", "Doğum Yeri", 0, "dogum_yeri"},
        {"kangrubuEdit", "Kan Grubu", 0, "kangrubu"},
        {"nufusilEdit", "Nüfus İl", 0, "NUFil"},
        {"nufusilceEdit", "Nüfus İlçe", 0, "NUFilce"},
        {"mahkoyEdit", "N.Mah/Köy", 0, "NUFmahkoy"},
        {"ciltnoEdit", "Cilt No", 0, "NUFcilt"},
        {"ailesiraEdit", "Aile Sıra", 0, "NUFailesira"},
        {"siraEdit", "Sıra", 0, "NUFsirano"},
        {"sayfanoEdit", "Sayfa No", 0, "NUFsayfano"},
        {"cinsiyetiEdit", "Cinsiyeti", 0, "cinsiyeti"},
        {"oncekisoyadEdit", "Önc.Soy.", 0, "kizlik_soyadi"},
        {"escalisiyormuEdit", "Eş Çalışıyormu", 0, "escalisiyor"},
        {"kumlevmEdit", "Küm.V.Matrahı", 0, "oncekiisyeribrut"},
        {"KVMYiliEdit", "KVM Yılı", 0, "oncekiisyeriyil"},
        {"asgarikumEdit", "Asg. Ücr. KVM", 0, "bostutar3"},
    };
    return fields;
}

ImportOptions ImportOptions::defaults()
{
    ImportOptions o;
    for (const ImportField& f : importFields())
        o.columns.insert(QString::fromLatin1(f.box), f.defaultColumn);
    return o;
}

QString ImportOutcome::completionMessage() const
{
    QString text = QStringLiteral("Excelden aktarma işlemi tamamlandı.") + kNl
                   + QStringLiteral("Aktarılan satır sayısı: %1").arg(taken);
    if (!skipped.empty()) {
        text += kNl + QStringLiteral("Atlanan satır sayısı: %1").arg(skipped.size());
        // Each skipped row is named; a very long list ends with the count of the rest.
        constexpr size_t kListed = 100;
        // With 130 skipped rows the first 100 are named and the last line says 30 more; with
        // exactly 100 there is no such line.
        for (size_t k = 0; k < skipped.size() && k < kListed; ++k)
            text += kNl + QStringLiteral("%1. satır: %2").arg(skipped[k].sheetRow).arg(skipped[k].reason);
        if (skipped.size() > kListed)
            text += kNl + QStringLiteral("... ve %1 satır daha").arg(skipped.size() - kListed);
    }
    return text;
}

QString ImportOutcome::failureMessage() const
{
    QString text = QStringLiteral("Excel sayfasının %1. satırında aktarım durdu; hiçbir kayıt değiştirilmedi.").arg(failedRow);
    if (!error.isEmpty())
        text += kNl + error;
    return text;
}

// The saver is kept by reference and must outlive this object.
PersonnelImport::PersonnelImport(QSqlDatabase db, PersonnelSaver& saver) : m_db(std::move(db)), m_saver(saver) {}

QDate PersonnelImport::readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Anchored at both ends, so text before or after the date fails the match. "5.3.2021 14:30" is
    // accepted and gives 5 March 2021; "5/3/2021" and a two-digit year are not.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const auto m = form.match(t);
    const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    // Catches both text of another form and a date that matches the form but does not exist, such
    // as 31.2.2020.
    if (!d.isValid())
        throw ConversionError(t);
    return d;
}

bool PersonnelImport::saveRow(PersonRow& row, bool isNew) { return m_saver.post(row, isNew); }

// Fills a new person or the person of the given code, step by step, and posts it at the end.
// `acceptanceTest` is true when run() calls it directly and false when identityRow() falls back to
// it; the name and gross wage checks at the top then do not apply. `reason` is set only when the
// result is Skipped.
PersonnelImport::RowResult PersonnelImport::plainRow(const CellText& cell, int r, const ImportOptions& o,
                                                     bool acceptanceTest, QString& reason)
{
    auto has = [&](const char* box) { return o.column(box) > 0; };
    // Gives empty text for a box without a column, so the steps below treat a missing column and
    // an empty cell alike.
    auto text = [&](const char* box) { return has(box) ? cell(r, o.column(box)) : QString(); };

    if (acceptanceTest) {
        if (has("adiE") && text("adiE").isEmpty()) {
            reason = QString::fromUtf8(kSkipNoName);
            return RowResult::Skipped;
        }
        // Written as "not above zero", so a negative wage is passed over as well as 0.
        if (has("brutE") && !(StrToMoney(text("brutE")) > 0)) {
            reason = QString::fromUtf8(kSkipNoGross);
            return RowResult::Skipped;
        }
    }

    // 1. Target: a new person, or the person of the supplied code.
    PersonRow row;
    bool isNew = true;
    const QString code = text("koduEdit").trimmed();
    if (code.isEmpty()) {
        row = m_saver.newRow(false);
    } else {
        RowStore store(m_db, pers::table);
        // A known code turns the row into an update: the person is loaded by `pid`, so fields the
        // sheet leaves out keep their stored values. An unknown code makes a new person who takes
        // the code from the sheet.
        if (auto found = store.first(Where(QStringLiteral("pkod"), code))) {
            row = m_saver.load(int(found->integer(QStringLiteral("pid"))));
            isNew = false;
        } else {
            row = m_saver.newRow(true);
            row.set(QStringLiteral("pkod"), code);
        }
    }

    // 2. Name.
    if (o.nameAndSurnameTogether && has("adiE")) {
        const QString whole = text("adiE").trimmed();
        const int blank = whole.indexOf(QLatin1Char(' '));
        // Splits at the first blank: "Ada Su Kaya" gives the name "Ada" and the surname "Su Kaya".
        // A single word becomes the surname with an empty name, and step 15 then skips the row.
        row.set(QStringLiteral("adi"), blank < 0 ? QString() : whole.left(blank));
        row.set(QStringLiteral("soyadi"), blank < 0 ? whole : whole.mid(blank + 1));
    } else {
        // Set even when empty, for a person on file too, so a row that lacks either name is
        // skipped at step 15 instead of being saved under the stored name.
        row.set(QStringLiteral("adi"), text("adiE"));
        row.set(QStringLiteral("soyadi"), text("soyadiE"));
    }
    // 3. Plain texts.
    for (const char* box : kPlainTextBoxes)
        if (!text(box).isEmpty())
            row.set(fieldOf(box), text(box));
    // 4. Exit date, kept unless its cell holds a date after 1950.
    const QDate exit = readDate(text("cikistarihiEdit"));
    // 1950 itself does not pass; the first accepted day is 1 January 1951. An earlier date is
    // ignored, but text that is no date has already thrown in readDate() and stops the import.
    if (exit.isValid() && exit.year() > 1950)
        row.set(QStringLiteral("cikis_tarihi"), exit);
    // 5. Previous employer.
    if (StrToMoney(text("kumlevmEdit")) > 0)
        row.set(QStringLiteral("oncekiisyeribrut"), StrToMoney(text("kumlevmEdit")));
    // Read as an amount and then cut to a whole number, as the year is stored as an integer.
    if (StrToMoney(text("KVMYiliEdit")) > 0)
        row.set(QStringLiteral("oncekiisyeriyil"), qint64(StrToMoney(text("KVMYiliEdit"))));
    if (StrToMoney(text("asgarikumEdit")) > 0)
        row.set(QStringLiteral("bostutar3"), StrToMoney(text("asgarikumEdit")));
    // 6. The law number as typed, so "05510" keeps its leading zero.
    if (StrToMoney(text("SGKKanunE")) > 0)
        row.set(pers::kanunNo, text("SGKKanunE"));
    // 7. - 9. Marital status, spouse, private pension, sex.
    if (text("evlibekarE").startsWith(QLatin1Char('E'))) {
        row.set(QStringLiteral("medeni_hali"), QStringLiteral("Evli"));
        // The spouse's cell is read only for someone marked married in this row. Empty text leaves
        // the field alone; otherwise a capital E at the start gives "E" and anything else "H".
        if (!text("escalisiyormuEdit").isEmpty())
            row.set(QStringLiteral("escalisiyor"),
                    text("escalisiyormuEdit").startsWith(QLatin1Char('E')) ? QStringLiteral("E") : QStringLiteral("H"));
    }
    // The comparison is case-sensitive: "Evet" gives "E", "Hayır" gives "H", and an empty cell
    // changes nothing.
    if (!text("BESvarE").isEmpty())
        row.set(QStringLiteral("diger"), text("BESvarE").startsWith(QLatin1Char('E')) ? QStringLiteral("E") : QStringLiteral("H"));
    // Only K is ever written; other text leaves the value the row already has.
    if (text("cinsiyetiEdit").startsWith(QLatin1Char('K')))
        row.set(QStringLiteral("cinsiyeti"), QStringLiteral("K"));
    // 10. Birth date.
    const QDate birth = readDate(text("dogumtarihiE"));
    if (birth.isValid())
        row.set(QStringLiteral("dogum_tarihi"), birth);
    // 11. Gross wage; a person already on file keeps it when the sheet gives none.
    if (isNew || !text("brutE").trimmed().isEmpty())
        row.set(pers::brut, StrToMoney(text("brutE")));
    // 12. Extra wage.
    if (StrToMoney(text("ilaveE")) > 0)
        row.set(QStringLiteral("ilavenetucret"), StrToMoney(text("ilaveE")));
    // 13. Entry date; the fixed date only when the sheet gives none.
    const QDate entry = readDate(text("giristarihiE"));
    if (entry.isValid())
        row.set(QStringLiteral("giris_tarihi"), entry);
    else if (isNew || !row.date(QStringLiteral("giris_tarihi")).isValid())
        row.set(QStringLiteral("giris_tarihi"), defaultEntryDate());
    // 14. Net wage.
    if (o.netWages && StrToMoney(text("netE")) > 0) {
        // The flag and the net amount are set together, and only under the netWages option;
        // without it the net column is not used here.
        row.set(pers::bruttenmi, QStringLiteral("H"));
        row.set(pers::net, StrToMoney(text("netE")));
    }
    // 15. Saved only with both names.
    if (row.isEmpty(QStringLiteral("adi")) || row.isEmpty(QStringLiteral("soyadi"))) {
        // The check comes this late because the names may be split from one cell. Nothing has been
        // posted yet, so leaving here saves none of the edits made above.
        reason = QString::fromUtf8(kSkipNameOrSurname);
        return RowResult::Skipped;
    }
    // A refusal is no skip: the exception leaves for run(), whose last handler stops the import.
    // Its text is not shown.
    if (!saveRow(row, isNew))
        throw std::runtime_error("refused");
    return RowResult::Saved;
}

// Updates the person who has the row's identity number. For someone on file only wages, law
// number, marital status, spouse, pension, workplace, department, duty, former surname and sex can
// change; names, code and dates stay. Since the date cells are not read on this path, a malformed
// date does not stop the import here.
PersonnelImport::RowResult PersonnelImport::identityRow(const CellText& cell, int r, const ImportOptions& o, QString& reason)
{
    auto has = [&](const char* box) { return o.column(box) > 0; };
    auto text = [&](const char* box) { return has(box) ? cell(r, o.column(box)) : QString(); };
    const QString tc = text("tcE");
    // Only the length is tested, on the untrimmed text: eleven digits followed by a blank make 12
    // characters and the row is skipped.
    if (!has("tcE") || tc.size() != 11) {
        reason = QString::fromUtf8(kSkipIdentity);
        return RowResult::Skipped;
    }
    RowStore store(m_db, pers::table);
    const auto found = store.first(Where(QStringLiteral("tckimlik"), tc));
    // A number not on file goes the ordinary way without the acceptance test, so a gross wage of 0
    // does not skip the row, but a missing name still does at step 15. If the row also carries a
    // known code, plainRow() updates that person.
    if (!found)
        return plainRow(cell, r, o, false, reason);

    PersonRow row = m_saver.load(int(found->integer(QStringLiteral("pid"))));
    // Wages of a person on file change only where the sheet gives a value.
    if (has("brutE") && !text("brutE").trimmed().isEmpty())
        row.set(pers::brut, StrToMoney(text("brutE")));
    // The test is for text, not for an amount above zero, so a typed 0 does overwrite the stored
    // wage. The netWages option plays no part here.
    if (has("netE") && !text("netE").trimmed().isEmpty())
        row.set(pers::net, StrToMoney(text("netE")));
    if (has("ilaveE") && !text("ilaveE").trimmed().isEmpty())
        row.set(QStringLiteral("ilavenetucret"), StrToMoney(text("ilaveE")));
    // Stored as text like in plainRow(); the number is only used to tell that a law number was
    // given.
    if (has("SGKKanunE") && StrToMoney(text("SGKKanunE")) > 0)
        row.set(pers::kanunNo, text("SGKKanunE"));
    if (text("evlibekarE").startsWith(QLatin1Char('E'))) {
        row.set(QStringLiteral("medeni_hali"), QStringLiteral("Evli"));
        if (!text("escalisiyormuEdit").isEmpty())
            row.set(QStringLiteral("escalisiyor"),
                    text("escalisiyormuEdit").startsWith(QLatin1Char('E')) ? QStringLiteral("E") : QStringLiteral("H"));
    }
    if (!text("BESvarE").isEmpty())
        row.set(QStringLiteral("diger"), text("BESvarE").startsWith(QLatin1Char('E')) ? QStringLiteral("E") : QStringLiteral("H"));
    // A shorter list than kPlainTextBoxes: the other plain texts of a person on file are left as
    // stored.
    for (const char* box : {"isyeriEdit", "bolumuEdit", "goreviEdit", "oncekisoyadEdit"})
        if (!text(box).isEmpty())
            row.set(fieldOf(box), text(box));
    if (text("cinsiyetiEdit").startsWith(QLatin1Char('K')))
        row.set(QStringLiteral("cinsiyeti"), QStringLiteral("K"));
    if (!saveRow(row, false))
        throw std::runtime_error("refused");
    return RowResult::Saved;
}

ImportOutcome PersonnelImport::run(const CellText& cell, const ImportOptions& options)
{
    ImportOutcome out;
    // Declared outside the try block, so after an error it stays open until run() returns and ends
    // there without a commit.
    Transaction tx(m_db);
    // Lives outside the loop so that the handlers can name the row that failed.
    int r = options.firstRow;
    try {
        // Both bounds are inclusive: 2 to 999 covers 998 sheet rows.
        for (; r <= options.lastRow; ++r) {
            // A row with no text in any taken column holds nothing to lose: not listed.
            if (isEmptyRow(cell, r, options))
                continue;
            QString reason;
            const RowResult res = options.byIdentity ? identityRow(cell, r, options, reason)
                                                     : plainRow(cell, r, options, true, reason);
            // Blank rows were left out above, so they appear neither in `taken` nor in `skipped`.
            if (res == RowResult::Saved)
                ++out.taken;
            else
                out.skipped.push_back({r, reason});
        }
        tx.commit();
        // Reached only when the commit did not throw, so `completed` means that the rows are
        // stored.
        out.completed = true;
    } catch (const ConversionError& e) {
        // The handlers record the reason and let run() return normally: the caller tells a stop by
        // `completed`, not by an exception. Other exception types are not caught here.
        out.failedRow = r;
        out.error = e.message();
    } catch (const DbError& e) {
        out.failedRow = r;
        out.error = e.text();
    } catch (const std::runtime_error&) {
        out.failedRow = r; // a before-post rule refused; its message was shown by the saver
    }
    if (!out.completed) {
        // Rows counted before the stop were not kept, so the outcome must not report them as
        // taken; only `failedRow` and `error` describe it.
        out.taken = 0;
        out.skipped.clear();
    }
    return out;
}

} // namespace velmora
