/*
 * Turns credentials, a person's row and payroll rows into ordered lists of fill steps; no page is
 * touched here. loginPlan and serviceQueryPlan list just the steps they want, while entryExitPlan
 * adds steps freely and drops the text steps without a value at its end. entryExitDates supplies
 * the date parts and periods, which the window also uses to look up the payroll rows that it
 * passes back in. Apart from constant tables no state is kept, so equal input gives an equal plan.
 */
#include "sgk/sgk_fill_plans.h"

#include "common/number_text.h"
#include "common/turkish_text.h"
#include "common/working_period.h"

namespace velmora::sgk {

namespace {

QString t(const Row& r, const char* f) { return r.text(QString::fromLatin1(f)); }
// A column the row does not have counts as null, the same as a stored null.
bool isNull(const Row& r, const char* f) { return !r.has(QString::fromLatin1(f)) || r.value(QString::fromLatin1(f)).isNull(); }

// The text passes through an integer, so the result carries no leading zeros.
QString digitsNumber(const QString& text)
{
    try {
        return QString::number(static_cast<qint64>(StrToDigits(text)));
    } catch (const ConversionError&) {
        return QStringLiteral("0"); // a sign alone counts as no digits
    }
}

// Doubles go through numberText, so their form does not depend on QVariant's own conversion; other
// types use the variant's text.
QString fieldText(const Row& r, const char* f)
{
    const QVariant v = r.value(QString::fromLatin1(f));
    if (v.typeId() == QMetaType::Double)
        return numberText(v);
    return v.toString();
}

// The needs list names the ids the step depends on; left out, it is the field itself. The number 1
// is the form, in the same place where loginPlan passes its own.
FillStep typeIfPresent(const QString& id, const QString& value, QStringList needs = {})
{
    if (needs.isEmpty())
        needs = {id};
    return FillStep{FillStep::Kind::Type, 1, id, value, needs};
}

FillStep choose(const QString& id, const QString& text) { return FillStep{FillStep::Kind::Choose, 1, id, text}; }

} // namespace

// The entries are function statics, so the returned reference stays valid for the rest of the
// program. NoDebt leaves the switch and is returned below, which gives the function a result on
// every path.
const ServiceInfo& serviceInfo(Service s)
{
    static const ServiceInfo declaration{Site::Declarations, QStringLiteral("/WPEB/amp/loginldap"), 1, kMsgDeclarationLogin};
    static const ServiceInfo v2{Site::Declarations, QStringLiteral("/EBildirgeV2"), 0, {}};
    static const ServiceInfo entryExit{Site::Applications, QStringLiteral("/SigortaliTescil/amp/loginldap"), 1, kMsgEntryExitLogin};
    // The trailing true puts the message before the wait for the page; the other entries leave it
    // unset.
    static const ServiceInfo noWork{Site::Applications, QStringLiteral("/vizite/kullanici_login.do"), 0, kMsgNoWorkLogin, true};
    static const ServiceInfo noDebt{Site::Applications, QStringLiteral("/EBorcuYoktur5510/amp/loginldap"), 1, {}};
    switch (s) {
    case Service::Declaration: return declaration;
    case Service::EBildirgeV2: return v2;
    case Service::EntryExit: return entryExit;
    case Service::NoWork: return noWork;
    case Service::NoDebt: break;
    }
    return noDebt;
}

// The field names depend on the service. EBildirgeV2 differs from the default group just in the
// names for user and system password, and NoWork has three fields, without the system password.
FillPlan loginPlan(Service s, const LoginCredentials& c)
{
    const int form = serviceInfo(s).form;
    auto secret = [form](const char* name, const QString& v) {
        FillStep step{FillStep::Kind::Type, form, QString::fromLatin1(name), v};
        // Set for every login value, the user name and workplace code included.
        step.secret = true;
        return step;
    };
    switch (s) {
    case Service::EBildirgeV2:
        return {secret("username", c.userName), secret("isyeri_kod", c.workplaceCode), secret("password", c.systemPassword),
                secret("isyeri_sifre", c.workplacePassword)};
    case Service::NoWork:
        return {secret("kullaniciAdi", c.userName), secret("isyeriKodu", c.workplaceCode), secret("isyeriSifresi", c.workplacePassword)};
    default:
        return {secret("j_username", c.userName), secret("isyeri_kod", c.workplaceCode), secret("j_password", c.systemPassword),
                secret("isyeri_sifre", c.workplacePassword)};
    }
}

QString passwordLine(const QString& password) { return QStringLiteral("İşyeri Şifresi: ") + QString(password.size(), QLatin1Char('*')); }

FillPlan serviceQueryPlan(const Row& person)
{
    FillPlan p;
    const QString tc = t(person, "tckimlik");
    // Typed just at exactly 11 characters; a number of 10 leaves the field alone.
    if (tc.size() == 11)
        p << FillStep{FillStep::Kind::Type, 0, QStringLiteral("KimlikSorgulamaT_tcKimlikNo"), tc};
    // Needs more than two characters, so "06" is skipped while "ANKARA" is chosen.
    if (t(person, "NUFil").size() > 2)
        p << FillStep{FillStep::Kind::Choose, 0, QStringLiteral("KimlikSorgulamaT_ilDeger"), t(person, "NUFil")};
    if (!t(person, "NUFcilt").isEmpty())
        p << FillStep{FillStep::Kind::Type, 0, QStringLiteral("KimlikSorgulamaT_ciltNo"), t(person, "NUFcilt")};
    const QDate born = person.date(QStringLiteral("dogum_tarihi"));
    // Without a birth date no option has the year, so the list becomes empty.
    p << FillStep{FillStep::Kind::Choose, 0, QStringLiteral("KimlikSorgulamaT_dogumYil"),
                  born.isValid() ? QString::number(born.year()) : QStringLiteral("0")};
    return p;
}

EntryExitDates entryExitDates(const Row& person)
{
    EntryExitDates d;
    const QDate in = person.date(QStringLiteral("giris_tarihi")), out = person.date(QStringLiteral("cikis_tarihi"));
    if (in.isValid()) {
        d.entryDay = in.toString(QStringLiteral("dd"));
        d.entryMonth = in.toString(QStringLiteral("MM"));
        d.entryYear = in.toString(QStringLiteral("yyyy"));
    }
    if (out.isValid()) {
        d.exitDay = out.toString(QStringLiteral("dd"));
        d.exitMonth = out.toString(QStringLiteral("MM"));
        d.exitYear = out.toString(QStringLiteral("yyyy"));
        const WorkingPeriod exit = WorkingPeriod::fromDate(out);
        d.exitPeriod = exit.text();
        d.previousPeriod = exit.previous().text();
        if (in.isValid()) {
            const WorkingPeriod entry = WorkingPeriod::fromDate(in);
            if (entry == exit)
                d.entryPlace = QStringLiteral("2");
            else if (entry == exit.previous())
                d.entryPlace = QStringLiteral("1");
        }
    }
    return d;
}

// Gives five values in the order of the id table in entryExitPlan; a change here needs the same
// change there. Without a row it gives five empty strings, so indexing still works and the steps
// are dropped later.
QStringList premiumSet(const std::optional<Row>& r)
{
    if (!r)
        return QStringList(5);
    return {fieldText(*r, "ssk_matrahi"), digitsNumber(t(*r, "SSKbelgeturu")), fieldText(*r, "ssk_gun"), fieldText(*r, "ucretsizizin"),
            t(*r, "eksikgunnedeni")};
}

QString addressLine(const Row& p)
{
    return QStringLiteral("Adres:") + t(p, "adres_genel") + QLatin1Char(' ') + t(p, "adres_ilce") + QLatin1Char(' ') + t(p, "adres_il");
}

// A missing date leaves its label with nothing after it.
QString personLine(const Row& p)
{
    auto date = [&p](const char* f) {
        const QDate d = p.date(QString::fromLatin1(f));
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    return QStringLiteral("Adı: ") + t(p, "adi") + QLatin1Char(' ') + t(p, "soyadi") + QStringLiteral(" TC: ") + t(p, "tckimlik")
           + QStringLiteral(" Giriş Tarihi:") + date("giris_tarihi") + QStringLiteral(" Çıkış Tarihi:") + date("cikis_tarihi");
}

// One plan carries entry and exit fields together, and the steps keep the order in which they are
// added. The payroll rows have to belong to the periods entryExitDates gives for this same person,
// as Button2Click arranges.
FillPlan entryExitPlan(const Row& person, const QString& companyBranch, const std::optional<Row>& previousMonth,
                       const std::optional<Row>& exitMonth)
{
    const EntryExitDates d = entryExitDates(person);
    const QString tc = t(person, "tckimlik");
    FillPlan p;
    for (const char* id : {"tckno", "tkrVno", "kimlikno"})
        p << typeIfPresent(QString::fromLatin1(id), tc);
    // Each of the three steps lists all three ids as needed, so day, month and year depend on the
    // whole group being there.
    const QStringList entryIds{QStringLiteral("tx_TekIsGirTarGG"), QStringLiteral("tx_TekIsGirTarAA"), QStringLiteral("tx_TekIsGirTarYY")};
    p << typeIfPresent(entryIds[0], d.entryDay, entryIds) << typeIfPresent(entryIds[1], d.entryMonth, entryIds)
      << typeIfPresent(entryIds[2], d.entryYear, entryIds);

    static const QList<std::pair<QString, QString>> kinds{
        {QStringLiteral("02"), QStringLiteral("8 - Sosyal Güvenlik Destek Primi")},
        {QStringLiteral("07"), QStringLiteral("7 - Çırak")},
        {QStringLiteral("19"), QStringLiteral("14 - Cezaevi Çalışanları")},
        {QStringLiteral("44"), QStringLiteral("16 - İşkur Kursiyerleri")},
        {QStringLiteral("43"), QStringLiteral("19 - Stajyer")},
        {QStringLiteral("34"), QStringLiteral("25 - Harp m. Vazife m. 2330 ve 3713 SK göre aylık alan")}};
    // Stands when no code matches. Codes are compared as text: "02" picks the entry starting with
    // 8, while "2" matches nothing and keeps this one.
    QString kind = QStringLiteral("0 - Tüm Sigorta Kolları (zorunlu)");
    for (const auto& [code, text] : kinds)
        if (t(person, "SSKbelgeturu") == code)
            kind = text;
    p << choose(QStringLiteral("sigtur"), kind);
    p << choose(QStringLiteral("cmb_Ozurkod"), person.integer(QStringLiteral("sakatlik_derecesi")) > 0 ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
    p << choose(QStringLiteral("cmb_eskiHukumlu"), t(person, "eski_hukumlu") == QLatin1String("E") ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
    p << choose(QStringLiteral("cmb_ogrenimDurum"), isNull(person, "ogrenim") || t(person, "ogrenim").isEmpty() ? QStringLiteral("Bilinmeyen") : t(person, "ogrenim"));

    // One column holds two values: four characters of year, one separator, then the department.
    // "2005 Makine" gives the year 2005 and the department "Makine".
    const QString school = t(person, "ensonokuladi");
    qint64 year = 0;
    try {
        year = static_cast<qint64>(StrToDigits(school.left(4)));
    } catch (const ConversionError&) {
    }
    // Accepts 1978 up to the entry year, both included: with an entry in 2010, 2010 is chosen and
    // 2011 is not. Text that is no number leaves year at 0 and fails here, as does a person
    // without an entry date.
    if (!d.entryYear.isEmpty() && year > 1977 && year <= d.entryYear.toLongLong())
        p << choose(QStringLiteral("mezuniyetYil"), QString::number(year));
    const QString department = school.mid(5);
    if (department.size() >= 2)
        p << typeIfPresent(QStringLiteral("tx_MezuniyetBlm"), department);
    p << choose(QStringLiteral("30gundenaz"), QStringLiteral("Hayır"));
    if (!companyBranch.isNull() && !companyBranch.isEmpty())
        p << choose(QStringLiteral("csgbiskolukod"), companyBranch);
    // The option's text is put together from two columns, with " -- " between banka_subesi and
    // bosnot1.
    if (!isNull(person, "banka_subesi") && !t(person, "banka_subesi").isEmpty())
        p << choose(QStringLiteral("cbMeslek"), t(person, "banka_subesi") + QStringLiteral(" -- ") + t(person, "bosnot1"));
    p << choose(QStringLiteral("cbgorev"), QStringLiteral("İşçi"));
    p << FillStep{FillStep::Kind::Header, 1, QStringLiteral("tx_Bulvar"), {}, {QStringLiteral("tx_Bulvar")}};
    // The province is picked from a list by its text, while the district below is typed; both are
    // upper-cased first.
    if (!isNull(person, "adres_il") && !t(person, "adres_il").isEmpty())
        p << choose(QStringLiteral("adresIlId"), TrUpperCase(t(person, "adres_il")));
    if (!isNull(person, "adres_ilce") && !t(person, "adres_ilce").isEmpty())
        p << typeIfPresent(QStringLiteral("adresIlceId"), TrUpperCase(t(person, "adres_ilce")));
    if (!isNull(person, "istencikisnedeni"))
        p << typeIfPresent(QStringLiteral("txtnedenKodu"), t(person, "istencikisnedeni"));
    p << typeIfPresent(QStringLiteral("mernisNo"), tc);
    p << typeIfPresent(QStringLiteral("tx_TekIsCikTarGG"), d.exitDay) << typeIfPresent(QStringLiteral("tx_TekIsCikTarAA"), d.exitMonth)
      << typeIfPresent(QStringLiteral("tx_TekIsCikTarYY"), d.exitYear);

    // Column 1 takes the month before the exit and column 2 the exit month: for an exit in March,
    // heu1 comes from February and heu2 from March.
    if (!d.exitPeriod.isEmpty()) {
        const QStringList one = premiumSet(previousMonth), two = premiumSet(exitMonth);
        const char* const ids[5][2] = {{"heu1", "heu2"}, {"belgetur1", "belgetur2"}, {"gun1", "gun2"},
                                       {"eksikgunsayisi", "eksikgunsayisi2"}, {"eksikgunnedeni", "eksikgunnedeni2"}};
        for (int i = 0; i < 5; ++i) {
            p << typeIfPresent(QString::fromLatin1(ids[i][0]), one[i]);
            p << typeIfPresent(QString::fromLatin1(ids[i][1]), two[i]);
        }
    }
    // The entry day and month go beside the payroll column of the month in which the person
    // started; with an earlier entry or no exit, neither pair is added.
    if (d.entryPlace == QLatin1String("1"))
        p << typeIfPresent(QStringLiteral("isegirisgun1"), d.entryDay) << typeIfPresent(QStringLiteral("isegirisay1"), d.entryMonth);
    else if (d.entryPlace == QLatin1String("2"))
        p << typeIfPresent(QStringLiteral("isegirisgun2"), d.entryDay) << typeIfPresent(QStringLiteral("isegirisay2"), d.entryMonth);
    // Text fields are typed only with a value.
    FillPlan out;
    // The test is limited to Type steps because the Header step has no value by design and has to
    // remain in the plan.
    for (const FillStep& s : p)
        if (s.kind != FillStep::Kind::Type || !s.value.isEmpty())
            out << s;
    return out;
}

} // namespace velmora::sgk
