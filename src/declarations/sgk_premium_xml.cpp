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

const QString kBr = QStringLiteral("\n\r");

QString attr(const QString& name, const QString& value) { return QLatin1Char(' ') + name + QStringLiteral("=\"") + xmlAttributeText(value) + QLatin1Char('"'); }

QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString personName(const Row& r)
{
    return r.text(QStringLiteral("personel_adi")) + QLatin1Char(' ') + r.text(QStringLiteral("personel_soyadi"));
}

QString rowRefusal(const Row& r)
{
    const QString sicil = r.text(QStringLiteral("ssk_sicil_no")).trimmed();
    QString msg;
    if (sicil.isEmpty() || sicil.size() > 13)
        msg = kMsgSicil;
    else if (r.text(QStringLiteral("tc_kimlik_no")).trimmed().size() != 11)
        msg = kMsgTc;
    else if (r.text(QStringLiteral("personel_adi")).trimmed().isEmpty() || r.text(QStringLiteral("personel_soyadi")).trimmed().isEmpty())
        msg = kMsgName;
    if (msg.isEmpty())
        return {};
    return msg + kBr + QLatin1Char('"') + personName(r) + QLatin1Char('"') + QStringLiteral(" girişlerini kontroledin");
}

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
    if (company.text(QStringLiteral("adres")).isEmpty())
        e.adres.clear(); // the address check looks at `adres` itself
    e.vergino = company.text(QStringLiteral("vergino"));
    return e;
}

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
    if (!w->text(QStringLiteral("Adres")).isEmpty())
        e.adres = w->text(QStringLiteral("Adres")) + QLatin1Char(' ') + w->text(QStringLiteral("Adres2"));
    return e;
}

QString declarationNature(const QString& comboText)
{
    if (comboText == QLatin1String("Ek"))
        return QStringLiteral("E");
    if (comboText == QStringLiteral("İptal"))
        return QStringLiteral("T");
    return QStringLiteral("A");
}

SgkXmlResult buildSgkXml(const SgkEmployer& employer, const std::vector<Row>& rows, const WorkingPeriod& month,
                         const QString& nature, double ceiling)
{
    SgkXmlResult res;
    if (rows.empty()) {
        res.refusal = kMsgNoEmployee;
        return res;
    }
    res.refusal = employerRefusal(employer);
    if (!res.ok())
        return res;
    QString araci = employer.araci;
    if (araci.size() != 3) {
        res.warning = kMsgAraci;
        araci = araci.size() < 3 ? araci.rightJustified(3, QLatin1Char('0')) : QString();
    }

    const QString crlf = QStringLiteral("\r\n");
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"iSO-8859-9\" ?>") + crlf + QStringLiteral("<AYLIKBILDIRGELER>") + crlf;
    x += QStringLiteral("\t<ISYERI") + attr(QStringLiteral("ISYERISICIL"), employer.sskno) + attr(QStringLiteral("KONTROLNO"), employer.kontrol)
         + attr(QStringLiteral("ISYERIARACINO"), araci) + attr(QStringLiteral("ISYERIUNVAN"), leftCharacters(employer.unvan, 50))
         + attr(QStringLiteral("ISYERIADRES"), leftCharacters(employer.adres, 50)) + attr(QStringLiteral("ISYERIVERGINO"), employer.vergino)
         + QStringLiteral("/>") + crlf;
    x += QStringLiteral("\t<BORDRO") + attr(QStringLiteral("DONEMAY"), twoDigits(month.month()))
         + attr(QStringLiteral("DONEMYIL"), QString::number(month.year())) + attr(QStringLiteral("BELGEMAHIYET"), nature) + QStringLiteral("/>") + crlf;

    auto open = [&](const Row& r) {
        x += QStringLiteral("\t<BILDIRGELER") + attr(QStringLiteral("BELGETURU"), r.text(QStringLiteral("SSKbelgeturu")))
             + attr(QStringLiteral("KANUN"), r.text(QStringLiteral("SSKkanunno"))) + QStringLiteral(">") + crlf + QStringLiteral("\t\t<SIGORTALILAR>") + crlf;
    };
    auto close = [&] { x += QStringLiteral("\t\t</SIGORTALILAR>") + crlf + QStringLiteral("\t</BILDIRGELER>") + crlf; };

    QString type = rows.front().text(QStringLiteral("SSKbelgeturu")), law = rows.front().text(QStringLiteral("SSKkanunno"));
    open(rows.front());
    int sira = 0;
    for (const Row& r : rows) {
        if (const QString refusal = rowRefusal(r); !refusal.isEmpty()) {
            res.refusal = refusal;
            res.bytes.clear();
            return res;
        }
        if (r.text(QStringLiteral("SSKbelgeturu")) != type || r.text(QStringLiteral("SSKkanunno")) != law) {
            close();
            type = r.text(QStringLiteral("SSKbelgeturu"));
            law = r.text(QStringLiteral("SSKkanunno"));
            open(r);
            sira = 0;
        }
        const QString entry = dayMonthIn(r.date(QStringLiteral("giris_tarihi")), month);
        const QDate exit = r.date(QStringLiteral("cikis_tarihi"));
        const QString reason = r.text(QStringLiteral("eksikgunnedeni"));
        if (r.integer(QStringLiteral("ssk_gun")) < 30 && reason.isEmpty() && entry.isEmpty() && !exit.isValid())
            res.shortNames += personName(r) + QLatin1Char(' ');

        QString p = QStringLiteral("\t\t\t<SIGORTALI") + attr(QStringLiteral("SIRA"), QString::number(++sira))
                    + attr(QStringLiteral("SIGORTALISICIL"), r.text(QStringLiteral("ssk_sicil_no")).trimmed())
                    + attr(QStringLiteral("TCKNO"), r.text(QStringLiteral("tc_kimlik_no")).trimmed())
                    + attr(QStringLiteral("AD"), r.text(QStringLiteral("personel_adi")).trimmed())
                    + attr(QStringLiteral("SOYAD"), r.text(QStringLiteral("personel_soyadi")).trimmed());
        const QString maiden = r.text(QStringLiteral("personel_kiz_soyad")).trimmed();
        if (!maiden.isEmpty()) // cut to 18 characters before escaping, so a reference is never split
            p += attr(QStringLiteral("ILKSOYAD"), leftCharacters(maiden, 18));
        p += attr(QStringLiteral("PEK"), xmlNumber(r.number(QStringLiteral("ssk_matrahi"))));
        p += attr(QStringLiteral("GUN"), twoDigits(r.integer(QStringLiteral("ssk_gun"))));
        if (!entry.isEmpty())
            p += attr(QStringLiteral("GIRISGUN"), entry);
        if (exit.isValid())
            p += attr(QStringLiteral("CIKISGUN"), exit.toString(QStringLiteral("ddMM")));
        if (!r.isEmpty(QStringLiteral("yillik_izinli_gun")))
            p += attr(QStringLiteral("UCRETLIIZINGUN"), twoDigits(r.integer(QStringLiteral("yillik_izinli_gun"))));
        if (reason == QLatin1String("01"))
            p += attr(QStringLiteral("RAPCALISTI"), QStringLiteral("2"));
        if (r.number(QStringLiteral("ikramiye")) > 0) {
            const BonusSplit s = splitBonus(r.number(QStringLiteral("toplam_brut_ucret")), r.number(QStringLiteral("ikramiye")),
                                            r.number(QStringLiteral("ssk_matrahi")), ceiling);
            if (s.bonus > 0)
                p += attr(QStringLiteral("PRIM_IKRAMIYE"), xmlKurus(s.bonus));
        }
        if (r.number(QStringLiteral("ucretliizin")) > 0)
            p += attr(QStringLiteral("UIPEK"), xmlNumber(r.number(QStringLiteral("ucretliizin"))));
        if (!reason.isEmpty())
            p += attr(QStringLiteral("EKSIKGUNNEDENI"), reason);
        if (!r.isEmpty(QStringLiteral("ucretsizizin")))
            p += attr(QStringLiteral("EKSIKGUNSAYISI"), QString::number(r.integer(QStringLiteral("ucretsizizin"))));
        if (!r.text(QStringLiteral("istencikisnedeni")).isEmpty())
            p += attr(QStringLiteral("ISTENCIKISNEDENI"), r.text(QStringLiteral("istencikisnedeni")));
        if (!r.text(QStringLiteral("muh_kodu")).isEmpty())
            p += attr(QStringLiteral("MESLEKKOD"), r.text(QStringLiteral("muh_kodu")));
        x += p + QStringLiteral(" />") + crlf;
    }
    close();
    x += QStringLiteral("</AYLIKBILDIRGELER>") + crlf;
    res.bytes = toLatin5Xml(x);
    return res;
}

QString shortDeclarationMessage(const QString& shortNames)
{
    if (shortNames.size() <= 5)
        return {};
    return QStringLiteral("30 günden eksik bildirim yapılmışsa.") + kBr
           + QStringLiteral("Ay içi giriş-çıkış tarihi veya eksik gün bildirimi yapılmalıdır.") + kBr + kBr + QLatin1Char('"')
           + shortNames + QLatin1Char('"') + kBr + kBr + QStringLiteral("İsimli personellerin girişlerini kontroledin");
}

QStringList workplacesOfOtherRegistration(const QSqlDatabase& db, const Row& company, const std::vector<Row>& rows)
{
    const QString own = company.text(QStringLiteral("sskno")).trimmed();
    QHash<QString, bool> apart; // workplace -> registered under another number
    for (const Row& r : rows) {
        const QString name = r.text(QStringLiteral("isyeri"));
        if (name.isEmpty() || apart.contains(name))
            continue;
        const QString number = workplaceEmployer(db, company, name).sskno.trimmed();
        apart.insert(name, !number.isEmpty() && number != own);
    }
    QStringList out;
    for (auto it = apart.cbegin(); it != apart.cend(); ++it)
        if (it.value())
            out << it.key();
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return turkishCompare(a, b) < 0; });
    return out;
}

QString proposedSgkName(const SgkDeclarationRun& run)
{
    const QString code = run.company.text(QStringLiteral("kodu"));
    return QStringLiteral("SGK") + fileNamePart(code) + (run.workplace ? fileNamePart(*run.workplace) : QString()) + run.month.text();
}

bool writeSgkDeclaration(const SgkDeclarationRun& run, const SavePathChooser& choose)
{
    DeclarationFilter filter = run.filter;
    filter.workplaceOn = run.workplace.has_value();
    filter.workplace = run.workplace.value_or(QString());
    const std::vector<Row> rows = declarationRows(run.db, {run.month}, filter, false, RowOrder::ByDocumentAndLaw);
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
    if (!res.warning.isEmpty())
        prompter().warning(res.warning);
    if (!res.ok()) {
        prompter().warning(res.refusal);
        return false;
    }
    bool written = false;
    const QString path = choose(proposedSgkName(run));
    if (!path.isEmpty()) {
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
    if (const QString msg = shortDeclarationMessage(res.shortNames); !msg.isEmpty())
        prompter().warning(msg);
    return written;
}

} // namespace velmora::declarations
