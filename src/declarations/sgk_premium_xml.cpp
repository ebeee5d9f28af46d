/*
 * Builds the monthly SGK premium declaration as XML from the payroll rows and saves it where the
 * user chooses. writeSgkDeclaration leads the run: it reads the rows, stops when they include
 * staff of a workplace registered apart, picks the employer, lets buildSgkXml check and compose
 * everything, and only then asks for a path. buildSgkXml relies on rows sorted by document type
 * and law, since it starts a new group whenever either changes. A refusal ends the run before a
 * file is touched, while a warning is shown and the run goes on.
 */
#include "declarations/sgk_premium_xml.h"

#include "common/file_io.h"
#include "common/latin5_xml.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/turkish_text.h"
#include "declarations/amounts.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <QFileInfo>

namespace velmora::declarations {

namespace {

// For the messages to the user only; the XML has its own line ends in buildSgkXml.
const QString kBr = QStringLiteral("\n\r");

// Whether an attribute value goes into the file as it is: no character xmlAttributeText would
// escape or blank out.
bool plainAttributeText(const QString& value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Tabs and line breaks fall under 0x20 and so need the escaping path. A `>` or an
        // apostrophe may stand as it is inside a double-quoted XML attribute.
        if (u < 0x20 || u == u'&' || u == u'<' || u == u'"' || QChar::isSurrogate(u) || u >= 0xFFFE)
            return false;
    }
    return true;
}

// Appends ` name="value"`, the value written as xmlAttributeText writes it.
void attr(QString& x, QLatin1StringView name, const QString& value)
{
    x += QLatin1Char(' ');
    x += name;
    x += QLatin1String("=\"");
    if (plainAttributeText(value))
        x += value;
    else
        x += xmlAttributeText(value);
    x += QLatin1Char('"');
}

// Pads but never cuts: 5 gives "05", 30 gives "30" and 123 stays "123".
QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString personName(const DeclarationRow& r)
{
    return r.personel_adi + QLatin1Char(' ') + r.personel_soyadi;
}

// Empty for an acceptable row, else the message of the first check that fails, with the person's
// name so that the user can find the entry.
QString rowRefusal(const DeclarationRow& r)
{
    // Measured trimmed because buildSgkXml writes it trimmed: 13 digits and a trailing blank still
    // pass. Document type and law are measured and written untrimmed.
    const QString sicil = r.ssk_sicil_no.trimmed();
    QString msg;
    if (sicil.isEmpty() || sicil.size() > 13)
        msg = kMsgSicil;
    else if (r.tc_kimlik_no.trimmed().size() != 11)
        msg = kMsgTc;
    else if (r.personel_adi.trimmed().isEmpty() || r.personel_soyadi.trimmed().isEmpty())
        msg = kMsgName;
    else if (r.SSKbelgeturu.size() != 2 || r.SSKkanunno.size() != 5) // else declared under an empty group
        msg = kMsgDocumentLaw;
    if (msg.isEmpty())
        return {};
    return msg + kBr + QLatin1Char('"') + personName(r) + QLatin1Char('"') + QStringLiteral(" girişlerini kontroledin");
}

// The first failing check decides the message. The empty tax number is tested before the short one
// because it would also be under 10 characters.
QString employerRefusal(const SgkEmployer& e)
{
    if (e.sskno.size() != 21)
        return kMsgSskNo;
    if (e.adres.trimmed().isEmpty())
        return kMsgAddress;
    if (e.vergino.isEmpty())
        return kMsgTaxNoEmpty;
    if (e.vergino.size() < 10)
        return kMsgTaxNoShort;
    if (e.kontrol.size() != 2)
        return kMsgControlNo;
    bool ok = false;
    // "1a" has two characters but is no number and gets the conversion message; "00" converts and
    // is refused as below 1; "01" passes.
    const int n = e.kontrol.toInt(&ok);
    if (!ok) // the number conversion's own error
        return ConversionError(e.kontrol).message();
    if (n < 1)
        return kMsgControlNo;
    return {};
}

} // namespace

SgkEmployer companyEmployer(const Row& company)
{
    SgkEmployer e;
    e.sskno = company.text(QStringLiteral("sskno"));
    e.kontrol = company.text(QStringLiteral("sskKONTROL"));
    e.araci = company.text(QStringLiteral("sskARACI"));
    e.unvan = company.text(QStringLiteral("firmaadi"));
    e.adres = company.text(QStringLiteral("adres")) + QLatin1Char(' ') + company.text(QStringLiteral("ilce")) + QLatin1Char(' ')
              + company.text(QStringLiteral("il"));
    // Otherwise a district or province alone would make the address look filled in.
    if (company.text(QStringLiteral("adres")).isEmpty())
        e.adres.clear(); // the address check looks at `adres` itself
    e.vergino = company.text(QStringLiteral("vergino"));
    return e;
}

// Title and tax number come from the company, the rest from the first workplace of that name by
// `bid`. For an unknown workplace the SSK number stays empty, so buildSgkXml refuses it and
// workplacesOfOtherRegistration does not count it as apart.
SgkEmployer workplaceEmployer(const QSqlDatabase& db, const Row& company, const QString& workplace)
{
    SgkEmployer e;
    e.unvan = company.text(QStringLiteral("firmaadi"));
    e.vergino = company.text(QStringLiteral("vergino"));
    const auto w = RowStore(db, QStringLiteral("isyeri"))
                       .first(Where(QStringLiteral("anaisyeri"), workplace), {Order{QStringLiteral("bid")}});
    if (!w || w->text(QStringLiteral("anaisyeri")) != workplace) // exact match, whatever the collation
        return e;
    e.sskno = w->text(QStringLiteral("sskno"));
    e.kontrol = w->text(QStringLiteral("sskKONTROL"));
    e.araci = w->text(QStringLiteral("sskARACI"));
    // `Adres2` alone does not count: the address then stays empty and employerRefusal reports it.
    if (!w->text(QStringLiteral("Adres")).isEmpty())
        e.adres = w->text(QStringLiteral("Adres")) + QLatin1Char(' ') + w->text(QStringLiteral("Adres2"));
    return e;
}

// Every text other than the two tested, an empty one included, gives "A".
QString declarationNature(const QString& comboText)
{
    if (comboText == QLatin1String("Ek"))
        return QStringLiteral("E");
    // Needs a UTF-16 literal, because the dotted capital İ does not exist in Latin-1.
    if (comboText == QStringLiteral("İptal"))
        return QStringLiteral("T");
    return QStringLiteral("A");
}

// Gives either a refusal or the bytes, so a caller must test ok() before using them. A warning and
// the short names can come with a good result.
SgkXmlResult buildSgkXml(const SgkEmployer& employer, const std::vector<DeclarationRow>& rows, const WorkingPeriod& month,
                         const QString& nature, double ceiling)
{
    SgkXmlResult res;
    // Must come first: rows.front() below is undefined for an empty vector.
    if (rows.empty()) {
        res.refusal = kMsgNoEmployee;
        return res;
    }
    res.refusal = employerRefusal(employer);
    if (!res.ok())
        return res;
    QString araci = employer.araci;
    // A wrong length only warns. A short code is filled with zeros, "7" to "007" and an empty one
    // to "000", while one longer than three characters is written empty.
    if (araci.size() != 3) {
        res.warning = kMsgAraci;
        araci = araci.size() < 3 ? araci.rightJustified(3, QLatin1Char('0')) : QString();
    }

    const auto crlf = QLatin1String("\r\n");
    QString x;
    // An estimate to avoid repeated growth, 261024 characters for 1000 rows; a longer text still
    // fits, as the string grows.
    x.reserve(qsizetype(rows.size()) * 260 + 1024);
    // The encoding named here is Latin-5 and has to match the conversion by toLatin5Xml at the
    // end.
    x += QLatin1String("<?xml version=\"1.0\" encoding=\"iSO-8859-9\" ?>");
    x += crlf;
    x += QLatin1String("<AYLIKBILDIRGELER>");
    x += crlf;
    x += QLatin1String("\t<ISYERI");
    attr(x, QLatin1String("ISYERISICIL"), employer.sskno);
    attr(x, QLatin1String("KONTROLNO"), employer.kontrol);
    attr(x, QLatin1String("ISYERIARACINO"), araci);
    attr(x, QLatin1String("ISYERIUNVAN"), leftCharacters(employer.unvan, 50));
    attr(x, QLatin1String("ISYERIADRES"), leftCharacters(employer.adres, 50));
    attr(x, QLatin1String("ISYERIVERGINO"), employer.vergino);
    x += QLatin1String("/>");
    x += crlf;
    x += QLatin1String("\t<BORDRO");
    attr(x, QLatin1String("DONEMAY"), twoDigits(month.month()));
    attr(x, QLatin1String("DONEMYIL"), QString::number(month.year()));
    attr(x, QLatin1String("BELGEMAHIYET"), nature);
    x += QLatin1String("/>");
    x += crlf;

    // Each call needs its `close`, made when the group changes or after the last row, or the
    // elements would not nest.
    auto open = [&](const DeclarationRow& r) {
        x += QLatin1String("\t<BILDIRGELER");
        attr(x, QLatin1String("BELGETURU"), r.SSKbelgeturu);
        attr(x, QLatin1String("KANUN"), r.SSKkanunno);
        x += QLatin1String(">");
        x += crlf;
        x += QLatin1String("\t\t<SIGORTALILAR>");
        x += crlf;
    };
    auto close = [&] {
        x += QLatin1String("\t\t</SIGORTALILAR>");
        x += crlf;
        x += QLatin1String("\t</BILDIRGELER>");
        x += crlf;
    };

    // The first group is opened ahead of the loop, so the loop has to react only to a change.
    QString type = rows.front().SSKbelgeturu, law = rows.front().SSKkanunno;
    open(rows.front());
    int sira = 0;
    for (const DeclarationRow& r : rows) {
        // One bad row refuses the whole declaration; the text built so far is dropped.
        if (const QString refusal = rowRefusal(r); !refusal.isEmpty()) {
            res.refusal = refusal;
            res.bytes.clear();
            return res;
        }
        // Compares with the current group only, so unsorted rows would split one: laws 05510,
        // 00000, 05510 would open three groups. The numbering starts again at 1 in each.
        if (r.SSKbelgeturu != type || r.SSKkanunno != law) {
            close();
            type = r.SSKbelgeturu;
            law = r.SSKkanunno;
            open(r);
            sira = 0;
        }
        const QString entry = dayMonthIn(r.giris_tarihi, month);
        const QDate& exit = r.cikis_tarihi;
        const QString& reason = r.eksikgunnedeni;
        // Fewer than 30 days with nothing to account for them: no reason, no entry in the month,
        // no exit date. An empty day count reads as 0. The name is gathered for a later message
        // and the row is still written.
        if (r.ssk_gun.value_or(0) < 30 && reason.isEmpty() && entry.isEmpty() && !exit.isValid())
            res.shortNames += personName(r) + QLatin1Char(' ');

        x += QLatin1String("\t\t\t<SIGORTALI");
        attr(x, QLatin1String("SIRA"), QString::number(++sira));
        attr(x, QLatin1String("SIGORTALISICIL"), r.ssk_sicil_no.trimmed());
        attr(x, QLatin1String("TCKNO"), r.tc_kimlik_no.trimmed());
        attr(x, QLatin1String("AD"), r.personel_adi.trimmed());
        attr(x, QLatin1String("SOYAD"), r.personel_soyadi.trimmed());
        const QString maiden = r.personel_kiz_soyad.trimmed();
        if (!maiden.isEmpty()) // cut to 18 characters before escaping, so a reference is never split
            attr(x, QLatin1String("ILKSOYAD"), leftCharacters(maiden, 18));
        attr(x, QLatin1String("PEK"), xmlNumber(r.ssk_matrahi));
        attr(x, QLatin1String("GUN"), twoDigits(r.ssk_gun.value_or(0)));
        if (!entry.isEmpty())
            attr(x, QLatin1String("GIRISGUN"), entry);
        if (exit.isValid())
            attr(x, QLatin1String("CIKISGUN"), exit.toString(QStringLiteral("ddMM")));
        // Empty and 0 differ: a stored 0 writes "00", an empty column leaves the attribute out.
        // EKSIKGUNSAYISI below follows the same rule without padding.
        if (r.yillik_izinli_gun)
            attr(x, QLatin1String("UCRETLIIZINGUN"), twoDigits(*r.yillik_izinli_gun));
        if (reason == QLatin1String("01"))
            attr(x, QLatin1String("RAPCALISTI"), QStringLiteral("2"));
        if (r.ikramiye > 0) {
            // Above the ceiling the wage can use up the whole base, which leaves no bonus share
            // and no attribute. The wage share is not written, since PEK carries the full base.
            const BonusSplit s = splitBonus(r.toplam_brut_ucret, r.ikramiye, r.ssk_matrahi, ceiling);
            if (s.bonus > 0)
                attr(x, QLatin1String("PRIM_IKRAMIYE"), xmlKurus(s.bonus));
        }
        if (r.ucretliizin > 0)
            attr(x, QLatin1String("UIPEK"), xmlNumber(r.ucretliizin));
        if (!reason.isEmpty())
            attr(x, QLatin1String("EKSIKGUNNEDENI"), reason);
        if (r.ucretsizizin)
            attr(x, QLatin1String("EKSIKGUNSAYISI"), QString::number(*r.ucretsizizin));
        if (!r.istencikisnedeni.isEmpty())
            attr(x, QLatin1String("ISTENCIKISNEDENI"), r.istencikisnedeni);
        if (!r.muh_kodu.isEmpty())
            attr(x, QLatin1String("MESLEKKOD"), r.muh_kodu);
        x += QLatin1String(" />");
        x += crlf;
    }
    // The loop closes a group only when another begins, so the last one is closed here.
    close();
    x += QLatin1String("</AYLIKBILDIRGELER>");
    x += crlf;
    res.bytes = toLatin5Xml(x);
    return res;
}

// A text of up to five characters counts as no names and gives no message; "Al Su " with its six
// characters is shown.
QString shortDeclarationMessage(const QString& shortNames)
{
    if (shortNames.size() <= 5)
        return {};
    return QStringLiteral("30 günden eksik bildirim yapılmışsa.") + kBr
           + QStringLiteral("Ay içi giriş-çıkış tarihi veya eksik gün bildirimi yapılmalıdır.") + kBr + kBr + QLatin1Char('"')
           + shortNames + QLatin1Char('"') + kBr + kBr + QStringLiteral("İsimli personellerin girişlerini kontroledin");
}

// A workplace without a number belongs to the company. When the company itself has none, a
// workplace with a number counts as apart.
bool registeredApart(const Row& workplace, const Row& company)
{
    const QString number = workplace.text(QStringLiteral("sskno")).trimmed();
    return !number.isEmpty() && number != company.text(QStringLiteral("sskno")).trimmed();
}

QStringList workplacesOfOtherRegistration(const QSqlDatabase& db, const Row& company, const std::vector<DeclarationRow>& rows)
{
    // Remembers the answer by name, so many people of one workplace cost a single lookup. Rows
    // without a workplace are passed over and go with the company.
    QHash<QString, bool> apart; // workplace -> registered under another number
    for (const DeclarationRow& r : rows) {
        const QString& name = r.isyeri;
        if (name.isEmpty() || apart.contains(name))
            continue;
        // Wrapped in a row so that registeredApart, the same test the prefill uses, decides here
        // too.
        const Row registration{{QStringLiteral("sskno"), workplaceEmployer(db, company, name).sskno}};
        apart.insert(name, registeredApart(registration, company));
    }
    QStringList out;
    for (auto it = apart.cbegin(); it != apart.cend(); ++it)
        if (it.value())
            out << it.key();
    // A QHash has no fixed order; sorting gives the user the same list each time, in Turkish
    // alphabetical order.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    return out;
}

// Code "12", workplace "Depo" and March 2024 give "SGK12Depo202403"; without a workplace it is
// "SGK12202403".
QString proposedSgkName(const SgkDeclarationRun& run)
{
    const QString code = run.company.text(QStringLiteral("kodu"));
    return QStringLiteral("SGK") + fileNamePart(code) + (run.workplace ? fileNamePart(*run.workplace) : QString()) + run.month.text();
}

// True only when the file was written; a refusal, an empty path, a declined overwrite and a failed
// write all give false.
bool writeSgkDeclaration(const SgkDeclarationRun& run, const SavePathChooser& choose)
{
    DeclarationFilter filter = run.filter;
    // The run's own workplace replaces the one on the tab, so a company run is never narrowed by a
    // workplace left chosen there.
    filter.workplaceOn = run.workplace.has_value();
    filter.workplace = run.workplace.value_or(QString());
    const std::vector<DeclarationRow> rows = declarationRows(run.db, {run.month}, filter, false, RowOrder::ByDocumentAndLaw);
    // Each person is declared under his own workplace's number: staff of a separately
    // registered workplace cannot go under the company's.
    if (!run.workplace) {
        if (const QStringList apart = workplacesOfOtherRegistration(run.db, run.company, rows); !apart.isEmpty()) {
            prompter().warning(kMsgWorkplacesApart.arg(apart.join(QStringLiteral(", "))));
            return false;
        }
    }
    const SgkEmployer employer = run.workplace ? workplaceEmployer(run.db, run.company, *run.workplace) : companyEmployer(run.company);
    const SgkXmlResult res = buildSgkXml(employer, rows, run.month, declarationNature(run.natureText), run.ceiling);
    // Shown ahead of the refusal test, so the user sees both when the result carries both.
    if (!res.warning.isEmpty())
        prompter().warning(res.warning);
    if (!res.ok()) {
        prompter().warning(res.refusal);
        return false;
    }
    bool written = false;
    const QString path = choose(proposedSgkName(run));
    if (!path.isEmpty()) {
        // Has to be asked before the write, after which the file exists in any case; the saved
        // message below depends on it.
        const bool existed = QFileInfo::exists(path);
        if (mayWriteOver(path, QStringLiteral("Dosya mevcut Üzerine kayıt edilsinmi?"))) {
            QString error;
            if (!writeFileAtomically(path, res.bytes, &error)) {
                prompter().error(kMsgNotSaved + kBr + error);
            } else {
                written = true;
                QString msg = leftCharacters(employer.unvan, 50) + QStringLiteral(" ünvanlı firmanın ") + kBr;
                if (run.workplace)
                    msg += *run.workplace + (existed ? QStringLiteral(" İşyerinin") + kBr : kBr);
                msg += run.month.text().left(4) + QStringLiteral(" yılı ve ") + run.month.text().mid(4, 2)
                       + QStringLiteral(" ayına ait XML dosyası ") + kBr + QDir::toNativeSeparators(path) + kBr + kMsgSavedTail;
                prompter().info(msg);
            }
        }
    }
    // Reached whether or not the file was saved, so the user hears of the short months even after
    // leaving the path empty.
    if (const QString msg = shortDeclarationMessage(res.shortNames); !msg.isEmpty())
        prompter().warning(msg);
    return written;
}

} // namespace velmora::declarations
