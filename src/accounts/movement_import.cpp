/*
 * Turns the rows of a loaded sheet into account movements and keeps the column map that says where
 * each value stands. An import runs in two phases: every row is first read through the caller's
 * cell function, checked, and either skipped with a reason or built into a movement grouped by
 * payroll month. Only then does a single transaction post the groups month by month. Column and
 * row numbers travel as texts and become integers on use, with anything below 1 meaning an
 * unmapped column. The outcome collects counts, notes and errors on the way, and its two message
 * methods turn them into the text for the user.
 */
#include "accounts/movement_import.h"

#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "personnel/pers_schema.h"

#include <QHash>
#include <QMap>

#include <cmath>

namespace velmora::accounts {

namespace {

const QString kNl = QStringLiteral("\n\r");
const QString kSection = QStringLiteral("ExcelAyar");

// Text that cannot be converted counts as 0. Sheet columns and rows start at 1, so 0 can stand for
// "not mapped" without hiding a real column.
int number(const QString& text)
{
    try {
        return int(StrToDigits(text));
    } catch (const ConversionError&) {
        return 0;
    }
}

// The long lists of a completion message end with the count of the rest.
void appendNotes(QString& text, const std::vector<MovementImportOutcome::Note>& notes)
{
    // With 130 notes the first 100 are listed and the tail line counts the other 30; with exactly
    // 100 there is no tail line.
    constexpr size_t kListed = 100;
    for (size_t k = 0; k < notes.size() && k < kListed; ++k)
        text += kNl + QStringLiteral("%1. satır: %2").arg(notes[k].sheetRow).arg(notes[k].text);
    if (notes.size() > kListed)
        text += kNl + QStringLiteral("... ve %1 satır daha").arg(notes.size() - kListed);
}

} // namespace

QString ImportSettings::path() { return Paths::data(QStringLiteral("ExcelCariAyar.ini")); }

ImportSettings ImportSettings::read(const QString& path) { return read(IniFile(path)); }

ImportSettings ImportSettings::read(const IniFile& ini)
{
    const auto get = [&](const char* key) { return ini.readString(kSection, QString::fromLatin1(key)); };
    // The values fill the struct by position, in the order its members are declared. Reordering
    // the members without this list would swap columns without a compile error, since nearly all
    // of them are texts.
    ImportSettings s{get("kodu"), get("borc"), get("alacak"), get("aciklama"), get("tarih"),
                     get("yiliayi"), get("turu"), get("bassatir"), get("bitsatirE"), get("mukerrerCheck") == u"1"};
    // Replaces only a text that reads below 1 and leaves a usable one as typed. Description, date,
    // month and kind get no default, because for them an empty edit is a valid choice: the value
    // then comes from the window, or the description stays empty.
    const auto orDefault = [](QString& edit, int deflt) {
        if (number(edit) < 1)
            edit = QString::number(deflt);
    };
    orDefault(s.code, 1);
    orDefault(s.debit, 2);
    orDefault(s.credit, 3);
    orDefault(s.firstRow, 3);
    orDefault(s.lastRow, 999);
    return s;
}

bool ImportSettings::write(const QString& path, QString* error) const
{
    // The file is opened as it stands and the ten keys are set on it before saving, instead of
    // composing a new one.
    IniFile ini(path);
    write(ini);
    return ini.save(error);
}

bool ImportSettings::saveChanges(const ImportSettings& loaded, const std::function<QString(const QString& key)>& caption,
                                 QString* error, bool* changedMeanwhile, const QString& file) const
{
    // The reader and writer handed over must cover the same keys, so a setting added to `read`
    // belongs in `write` too.
    return saveChangedSettings<ImportSettings>(
        file, loaded, *this, [](const IniFile& stored) { return read(stored); },
        [](const ImportSettings& s, IniFile& f) { s.write(f); }, caption, error, changedMeanwhile);
}

void ImportSettings::write(IniFile& ini) const
{
    const auto put = [&](const char* key, const QString& v) { ini.writeString(kSection, QString::fromLatin1(key), v); };
    put("kodu", code);
    put("borc", debit);
    put("alacak", credit);
    put("aciklama", description);
    put("tarih", date);
    put("yiliayi", month);
    put("turu", kind);
    put("bassatir", firstRow);
    put("bitsatirE", lastRow);
    // An unticked check is stored as "2"; `read` takes every text other than "1" as off.
    put("mukerrerCheck", duplicateCheck ? QStringLiteral("1") : QStringLiteral("2"));
}

QDate MovementImport::readDate(const QString& text, bool* tenCharacters)
{
    // Set before any other test, so the caller can tell a cell that was no date at all (ignored
    // silently) from a ten-character one that was refused (reported).
    if (tenCharacters)
        *tenCharacters = text.size() == 10;
    if (text.size() != 10)
        return {};
    // The parts are cut by position and the separators are not looked at: "05.03.2024" and
    // "05/03/2024" both give 5 March 2024.
    bool okD = false, okM = false, okY = false;
    const int d = text.mid(0, 2).toInt(&okD);
    const int m = text.mid(3, 2).toInt(&okM);
    const int y = text.mid(6, 4).toInt(&okY);
    if (!okD || !okM || !okY || d < 1 || d > 31 || m < 1 || m > 12 || y < 1980 || y > 2050)
        return {};
    return QDate(y, m, d); // invalid for a day the month does not have (31.02)
}

QString MovementImport::dateMessage(int sheetRow, const QString& text)
{
    // Cuts the text at the same positions as `readDate`, so the message shows the parts that were
    // judged: "45.13.2024" appears as 45/13/2024.
    return QString::number(sheetRow) + QStringLiteral(" numaralı satırda tarih girişi ") + text.mid(0, 2) + u'/' +
           text.mid(3, 2) + u'/' + text.mid(6, 4) +
           QStringLiteral(" hatalıdır. Tarih sütunundaki tarih dikkate alınacaktır.");
}

// Three results are possible: "202403" returns itself with the flag true, "202413" returns empty
// with the flag true, and text that is no six-digit number returns empty with the flag false.
// `run` writes a note only for the second.
QString MovementImport::readMonth(const QString& text, bool* sixDigits)
{
    if (sixDigits)
        *sixDigits = false;
    double v = 0;
    try {
        v = StrToMoney(text);
    } catch (const ConversionError&) {
        return {};
    }
    // Fractions are refused here, and the range leaves exactly six digits, which also fit the int
    // conversion below.
    if (v != std::floor(v) || v < 100000 || v > 999999)
        return {};
    if (sixDigits)
        *sixDigits = true;
    const int n = int(v);
    // The last two digits are the month: 202400 gives 0 and 202413 gives 13, both refused.
    if (n % 100 < 1 || n % 100 > 12)
        return {};
    return QString::number(n);
}

namespace {
// The error values a formula cell shows in Excel (#DIV/0!, #N/A, ...).
bool isExcelError(const QString& text)
{
    // Holds English and Turkish spellings. A text that is not listed goes on to the amount
    // conversion, where a refusal stops the whole import instead of skipping one row.
    static const QStringList errors{QStringLiteral("#NULL!"), QStringLiteral("#DIV/0!"), QStringLiteral("#VALUE!"),
                                    QStringLiteral("#REF!"),  QStringLiteral("#NAME?"),  QStringLiteral("#NUM!"),
                                    QStringLiteral("#N/A"),   QStringLiteral("#GETTING_DATA"), QStringLiteral("#SPILL!"),
                                    QStringLiteral("#CALC!"), QStringLiteral("#SAYI/0!"), QStringLiteral("#YOK"),
                                    QStringLiteral("#DEĞER!"), QStringLiteral("#BAŞV!"), QStringLiteral("#AD?"),
                                    QStringLiteral("#SAYI!"), QStringLiteral("#BOŞ!")};
    // The first test spares ordinary amounts the list search. It looks at the untrimmed text, so
    // the caller passes the cell already trimmed.
    return text.startsWith(u'#') && errors.contains(text.trimmed(), Qt::CaseInsensitive);
}
} // namespace

// The checks run in a fixed order: formula cells, amounts, code, person. The first that fails
// gives the reason shown. Most failures skip just their row, but an amount that cannot be
// converted ends the run before the transaction is opened.
MovementImportOutcome MovementImport::run(const CellText& cell, int sheetRows, const ImportSettings& map,
                                          const ImportChoices& choices, const CellFlag& formulaWithoutResult)
{
    MovementImportOutcome out;
    const int cCode = number(map.code), cDebit = number(map.debit), cCredit = number(map.credit);
    const int cText = number(map.description), cDate = number(map.date), cMonth = number(map.month),
              cKind = number(map.kind);
    const int first = number(map.firstRow);
    int last = number(map.lastRow);
    if (cCode < 1 || cDebit < 1 || cCredit < 1) {
        out.settingsError = QStringLiteral("Personelin kodu, borcu ve alacağı sütunlarını boş geçemezsiniz!");
        return out;
    }
    if (first < 1 || last < 1) {
        out.settingsError = QStringLiteral("Personelin başlangıç ve bitiş satırlarını boş geçemezsiniz!");
        return out;
    }
    // The stored last row may lie beyond the sheet: rows 3 to 999 on a 40-row sheet become 3 to
    // 40. If the first row is then past the last, the loop does nothing and the import completes
    // with 0 posted.
    last = std::min(last, sheetRows);

    // The personnel by code, read once.
    QHash<QString, Row> people;
    // Should two records share a code, the later one in the list replaces the earlier.
    for (Row& p : RowStore(m_db, pers::table).list())
        people.insert(p.text(QStringLiteral("pkod")), std::move(p));

    // Rows grouped by their payroll month, each group in sheet order: the posting routine
    // finds the import's earlier movements month by month.
    QMap<QString, std::vector<Row>> byMonth;
    QMap<QString, std::vector<int>> sheetRowsByMonth; // the sheet row of each, to name a failed write
    for (int r = first; r <= last; ++r) {
        // An amount cell whose formula has no value to read is no amount of zero: the row is
        // left out, saying why.
        QString unread;
        // Both amount cells are examined before either is converted; the debit side comes first,
        // so its reason is the one reported when both are bad.
        for (const auto& [col, side] : {std::pair{cDebit, "Borç"}, std::pair{cCredit, "Alacak"}}) {
            const QString text = cell(r, col).trimmed();
            if (isExcelError(text))
                unread = QStringLiteral("%1 hücresinde formül hata veriyor (%2); formülü Excel'de düzeltip dosyayı kaydedin")
                             .arg(QString::fromUtf8(side), text);
            else if (text.isEmpty() && formulaWithoutResult && formulaWithoutResult(r, col))
                unread = QStringLiteral("%1 hücresindeki formülün kayıtlı bir sonucu yok; dosyayı Excel'de açıp kaydedin")
                             .arg(QString::fromUtf8(side));
            if (!unread.isEmpty())
                break;
        }
        if (!unread.isEmpty()) {
            out.skipped.push_back({r, unread});
            continue;
        }
        double debit = 0, credit = 0;
        try {
            debit = StrToMoney(cell(r, cDebit));
            credit = StrToMoney(cell(r, cCredit));
        } catch (const ConversionError& e) {
            out.failedRow = r;
            out.error = e.message();
            return out;
        }
        // The negated form also catches a sum that is not a number, which a plain `<= 0` would let
        // through.
        if (!(debit + credit > 0)) {
            out.skipped.push_back({r, QStringLiteral("borç ve alacak tutarı yok")});
            continue;
        }
        const QString code = cell(r, cCode).trimmed();
        if (code.isEmpty()) {
            out.skipped.push_back({r, QStringLiteral("personel kodu boş")});
            continue;
        }
        const auto person = people.constFind(code);
        if (person == people.cend()) {
            out.skipped.push_back({r, QStringLiteral("%1 kodlu personel kayıtlı değil").arg(code)});
            continue;
        }
        // The window's month applies unless the cell gives a valid one. A cell "202413" with
        // 202403 chosen posts under 202403 and leaves a note.
        QString month = choices.month;
        if (cMonth > 0) {
            bool sixDigits = false;
            const QString text = cell(r, cMonth);
            const QString read = readMonth(text, &sixDigits);
            if (!read.isEmpty())
                month = read;
            else if (sixDigits)
                out.notes.push_back({r, QStringLiteral("\"%1\" geçerli bir ay değil; %2 alındı").arg(text, choices.month)});
        }
        // Same fallback for the date. The message for a refused date appears while rows are still
        // being read, so no transaction is open while the user answers.
        QDate date = choices.date;
        if (cDate > 0) {
            const QString text = cell(r, cDate);
            bool ten = false;
            const QDate read = readDate(text, &ten);
            if (read.isValid())
                date = read;
            else if (ten)
                prompter().info(dateMessage(r, text));
        }
        const Row& p = *person;
        // Name, workplace and department come from the personnel record, not the sheet. The year
        // is the first four digits of the month, so 202403 gives 2024, whatever year the date
        // holds.
        Row m{{cari::code, code},
              {cari::name, p.text(QStringLiteral("adi")) + u' ' + p.text(QStringLiteral("soyadi"))},
              {cari::workplace, p.text(QStringLiteral("isyeri"))},
              {cari::department, p.text(QStringLiteral("calistigi_bolum"))},
              {cari::month, month},
              {cari::year, double(month.left(4).toInt())},
              {cari::kind, cKind > 0 ? cell(r, cKind) : choices.kind},
              {cari::date, QDateTime(date, QTime(0, 0))},
              {cari::currency, choices.currency}};
        if (cText > 0)
            m.set(cari::description, cell(r, cText));
        else
            m.clear(cari::description);
        // A side without a positive amount is cleared instead of being stored as 0; the same goes
        // for the credit.
        if (debit > 0)
            m.set(cari::debit, debit);
        else
            m.clear(cari::debit);
        if (credit > 0)
            m.set(cari::credit, credit);
        else
            m.clear(cari::credit);
        byMonth[month].push_back(std::move(m));
        // Must grow in step with `byMonth`: if 202403 holds sheet rows 3, 5 and 9, a posting error
        // at place 1 leads back to row 5.
        sheetRowsByMonth[month].push_back(r);
    }

    const PostingSource* source = postingSource(QStringLiteral("excelveri"));
    PostingOptions options;
    options.appendOnly = !map.duplicateCheck;
    const std::vector<int>* postingRows = nullptr; // the sheet rows of the month being posted
    try {
        Transaction tx(m_db);
        AccountPoster poster(m_db);
        // Counted locally and copied out only after the commit, so a failed import still reports
        // 0.
        int posted = 0;
        for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it) {
            postingRows = &sheetRowsByMonth[it.key()];
            const PostingReport report = poster.post(*source, it.key(), it.value(), options);
            posted += report.appended + report.updated;
        }
        // Reset first, so that a failure of the commit is not pinned on a row of the last month.
        postingRows = nullptr;
        tx.commit();
        out.posted = posted;
        out.completed = true;
    } catch (const PostingError& e) {
        // The months are posted one after the other: the failed row's place within its month
        // leads back to the sheet row.
        if (postingRows && e.row() >= 0 && size_t(e.row()) < postingRows->size())
            out.failedRow = (*postingRows)[size_t(e.row())];
        out.databaseError = e;
    } catch (const DbError& e) {
        out.databaseError = e;
    }
    return out;
}

QString MovementImportOutcome::completionMessage() const
{
    QString text = QStringLiteral("Tablodaki verilerin personel cari hesaplarına aktarma işlemi tamamlandı.") + kNl +
                   QStringLiteral("Aktarılan satır sayısı: %1").arg(posted);
    // Skipped rows are not part of the posted count, whereas the rows in `notes` are: they were
    // posted under the window's month.
    if (!skipped.empty()) {
        text += kNl + QStringLiteral("Atlanan satır sayısı: %1").arg(skipped.size());
        appendNotes(text, skipped);
    }
    if (!notes.empty()) {
        text += kNl + QStringLiteral("Ayı okunamayan satırlar:");
        appendNotes(text, notes);
    }
    return text;
}

QString MovementImportOutcome::failureMessage() const
{
    // The import is one transaction: whatever stopped it, nothing of the sheet was written.
    const QString stopped =
        failedRow > 0
            ? QStringLiteral("Excel sayfasının %1. satırında aktarım durdu; hiçbir satır aktarılmadı, hiçbir kayıt "
                             "değiştirilmedi")
                  .arg(failedRow)
            : QStringLiteral("Cari hesaba aktarım durdu; hiçbir satır aktarılmadı, hiçbir kayıt değiştirilmedi");
    // A database error and a cell error never occur together, since an unreadable amount returns
    // before posting begins.
    if (databaseError)
        return velmora::failureMessage(stopped, *databaseError);
    QString text = stopped + u'.';
    if (!error.isEmpty())
        text += kNl + error;
    return text;
}

} // namespace velmora::accounts
