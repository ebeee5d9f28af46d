// The declarations written from the computed payroll: the SGK monthly premium XML, the
// workforce chart, the editor's prefill and taxable rows, MUHSGK straight from the payroll.
#include "common/rounding.h"
#include "declarations/checks.h"
#include "declarations/payroll_prefill.h"
#include "declarations/sgk_premium_xml.h"
#include "declarations/workforce_chart.h"
#include "declarations/amounts.h"
#include "payroll/four_person_month.h"
#include "payroll/income_tax.h"
#include "payroll/payroll_fixtures.h"

#include <QFile>
#include <QXmlStreamReader>

namespace velmora::test {
namespace {

using declarations::BonusSplit;
using declarations::Declaration;
using declarations::OutputContext;
using declarations::PayrollDeclarationSetup;
using declarations::PrefillTallies;
using declarations::SavePathChooser;
using declarations::SgkDeclarationRun;
using declarations::SgkEmployer;
using declarations::SgkXmlResult;
using declarations::WorkforceCounts;
using declarations::buildSgkXml;
using declarations::companyEmployer;
using declarations::declarationMonths;
using declarations::fillTaxableRows;
using declarations::kMsgAraci;
using declarations::kMsgNoHires;
using declarations::kMsgSavedTail;
using declarations::kMsgSskNo;
using declarations::kMsgTc;
using declarations::payrollSgkListLines;
using declarations::prefillDeclaration;
using declarations::splitBonus;
using declarations::workforceCounts;
using declarations::writeSgkDeclaration;
using declarations::writeWorkforceChart;

// The default month of the runs below. It must agree with the "202403" typed into the March rows
// as bordro_ay, or a run would look for rows of another month.
const WorkingPeriod kMarch2024(2024, 3);

// The four-person company file as a database of payroll rows typed by hand for a month.
struct PdFile {
    // Supplies the database the rows go into and the prompts the tests read back. It already holds
    // four persons, which the workforce tests count on.
    FourPersonMonth m;
    // Numbers the typed rows, so that persons added without a code of their own stay distinct
    // within one test.
    int next = 1;

    // Stores one payroll row and returns it as stored. The defaults describe an ordinary
    // full-month employee who entered in 2020, so a test names only the fields it is about. The
    // returned row lets a test hand the same data straight to buildSgkXml without reading the
    // database.
    Row bordro(const QString& month, std::initializer_list<std::pair<QString, QVariant>> extra)
    {
        // Pads the counter to three digits: the first row gets K001 and the tenth K010. The code
        // is also part of the default first name, which makes the persons tell apart in a failed
        // comparison.
        const QString code = QStringLiteral("K%1").arg(next++, 3, 10, QLatin1Char('0'));
        Row r{{QStringLiteral("bordro_ay"), month},
              {QStringLiteral("personel_kodu"), code},
              {QStringLiteral("personel_adi"), QStringLiteral("Ad") + code},
              {QStringLiteral("personel_soyadi"), QStringLiteral("Soyad")},
              {QStringLiteral("tc_kimlik_no"), QStringLiteral("10000000146")},
              {QStringLiteral("ssk_sicil_no"), QStringLiteral("1234567890")},
              {QStringLiteral("SSKbelgeturu"), QStringLiteral("01")},
              {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
              {QStringLiteral("tehlike_derecesi"), 1},
              {QStringLiteral("ssk_gun"), 30},
              {QStringLiteral("yillik_izinli_gun"), 0},
              {QStringLiteral("ucretsizizin"), 0},
              {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
              {QStringLiteral("emekli"), QStringLiteral("H")},
              {QStringLiteral("isyeri"), QStringLiteral("Merkez")}};
        // The extras are set after the defaults, so a field named in both keeps the test's value.
        // This has to come before the insert, which stores the row as it then stands.
        for (const auto& [k, v] : extra)
            r.set(k, v);
        RowStore(m.db, QStringLiteral("bordro")).insert(r);
        return r;
    }

    // Stores a workplace with the parts of a registration but without sskno, the full number. A
    // test that needs the workplace to be registered separately, or under the company's number,
    // passes sskno in the extras.
    void workplace(const QString& name, const QString& unite, std::initializer_list<std::pair<QString, QVariant>> extra = {})
    {
        Row w{{QStringLiteral("anaisyeri"), name},
              {QStringLiteral("sskUNITEY"), unite},
              {QStringLiteral("sskUNITEE"), QStringLiteral("02")},
              {QStringLiteral("sskISYERISIRA"), QStringLiteral("1234567")},
              {QStringLiteral("sskILKODU"), QStringLiteral("034")},
              {QStringLiteral("sskARACI"), QStringLiteral("000")}};
        for (const auto& [k, v] : extra)
            w.set(k, v);
        RowStore(m.db, QStringLiteral("isyeri")).insert(w);
    }
};

// The company record shared by the runs. Two values are chosen to exercise the writer: the
// ampersand in the name has to be escaped in XML, and the one-digit sskARACI "7" is written as
// "007" and brings up the kMsgAraci warning.
Row pdCompany()
{
    return Row{{QStringLiteral("kodu"), QStringLiteral("F1")},
               {QStringLiteral("firmaadi"), QStringLiteral("Deneme & Ortak")},
               {QStringLiteral("adres"), QStringLiteral("Cadde 1")},
               {QStringLiteral("ilce"), QStringLiteral("Kadikoy")},
               {QStringLiteral("il"), QStringLiteral("Istanbul")},
               {QStringLiteral("sskno"), QStringLiteral("212340101234567034010")},
               {QStringLiteral("sskKONTROL"), QStringLiteral("12")},
               {QStringLiteral("sskARACI"), QStringLiteral("7")},
               {QStringLiteral("vergino"), QStringLiteral("1234567890")},
               {QStringLiteral("sskUNITEY"), QStringLiteral("01")},
               {QStringLiteral("sskUNITEE"), QStringLiteral("02")},
               {QStringLiteral("sskISYERISIRA"), QStringLiteral("7654321")},
               {QStringLiteral("sskILKODU"), QStringLiteral("034")}};
}

// The elements of an XML file with their attributes in written order.
struct PdElement {
    QString name;
    // A list of pairs and not a map, because a map would sort the names and lose the written order
    // that names() is compared on.
    QList<std::pair<QString, QString>> attrs;
    QString value(const QString& n) const
    {
        for (const auto& [k, v] : attrs)
            if (k == n)
                return v;
        return QStringLiteral("<none>");
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto& a : attrs)
            out << a.first;
        return out;
    }
};

// Reads the written bytes back into a flat list of start elements in document order; nesting is
// dropped. ISO-8859-9 differs from Latin-1 in six letters, so a declared ş (byte FE) comes out
// here as another character. Texts with such letters have to be checked on the raw bytes instead.
std::vector<PdElement> pdParse(const QByteArray& bytes)
{
    // Test data is ASCII apart from declared texts; the bytes are ISO-8859-9.
    QString text = QString::fromLatin1(bytes);
    // The reader is given text that is already decoded, so the encoding named in the header no
    // longer applies to it. The match is on the exact spelling the writers use, small i included.
    text.replace(QStringLiteral("encoding=\"iSO-8859-9\""), QString());
    QXmlStreamReader x(text);
    std::vector<PdElement> out;
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement) {
            PdElement e{x.name().toString(), {}};
            for (const auto& a : x.attributes())
                e.attrs.append({a.name().toString(), a.value().toString()});
            out.push_back(e);
        }
    }
    // A malformed document also ends the loop, with the elements read so far. Without this check a
    // stray ampersand could pass as a merely shorter list.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return out;
}

// Keeps the elements of one name in document order, so index 0 is the first written. The match is
// case-sensitive.
std::vector<PdElement> pdOnly(const std::vector<PdElement>& all, const QString& name)
{
    std::vector<PdElement> out;
    for (const auto& e : all)
        if (e.name == name)
            out.push_back(e);
    return out;
}

// Runs the premium declaration from typed rows to a file in a temporary directory. A test adds its
// rows, takes run(), adjusts it if needed and passes chooser() or its own lambda as the save
// dialog; the outcome is read from the return value, the file and the recorded prompts.
class SgkPremiumXml : public ::testing::Test {
protected:
    PdFile f;
    // The directory and what was written into it are removed with the fixture, so each test starts
    // with no sgk.xml and can take its absence as proof that nothing was saved.
    QTemporaryDir out;

    // Four rows for three declared persons. The first two share document type 01 and law 05510 and
    // form one group; the third has 02 and 00000 and forms another. The fourth has hazard degree
    // 99 and must not appear in the XML. The second person entered in the month and the third left
    // in it, which brings out the optional attributes.
    void addMarchRows()
    {
        f.bordro(QStringLiteral("202403"), {{QStringLiteral("ssk_matrahi"), 20002.50}});
        f.bordro(QStringLiteral("202403"), {{QStringLiteral("ssk_matrahi"), 12345.67},
                                            {QStringLiteral("ssk_gun"), 18},
                                            {QStringLiteral("giris_tarihi"), QDate(2024, 3, 13)},
                                            {QStringLiteral("yillik_izinli_gun"), 2}});
        // The person with the most attributes: 25 days worked and 5 unpaid make up the 30-day
        // month, with a reason for the missing days, an exit with its reason and a bonus within
        // the gross.
        f.bordro(QStringLiteral("202403"), {{QStringLiteral("SSKbelgeturu"), QStringLiteral("02")},
                                            {QStringLiteral("SSKkanunno"), QStringLiteral("00000")},
                                            {QStringLiteral("ssk_matrahi"), 30000.0},
                                            {QStringLiteral("ssk_gun"), 25},
                                            {QStringLiteral("eksikgunnedeni"), QStringLiteral("01")},
                                            {QStringLiteral("ucretsizizin"), 5},
                                            {QStringLiteral("cikis_tarihi"), QDate(2024, 3, 25)},
                                            {QStringLiteral("istencikisnedeni"), QStringLiteral("03")},
                                            {QStringLiteral("ikramiye"), 5000.0},
                                            {QStringLiteral("toplam_brut_ucret"), 30000.0}});
        f.bordro(QStringLiteral("202403"), {{QStringLiteral("tehlike_derecesi"), 99}, {QStringLiteral("ssk_matrahi"), 1000.0},
                                            {QStringLiteral("personel_adi"), QStringLiteral("Disarda")}});
    }

    // A run for the whole company, as no workplace is set. It is returned by value, so a test can
    // narrow its own copy to one workplace and leave the next call of run() unchanged.
    SgkDeclarationRun run() const
    {
        SgkDeclarationRun r;
        r.db = f.m.db;
        r.month = kMarch2024;
        r.company = pdCompany();
        r.ceiling = 150018.90;
        return r;
    }
    QString path() const { return out.filePath(QStringLiteral("sgk.xml")); }
    // Stands in for the save dialog: it notes the proposed name if the caller wants it and answers
    // with path(). The lambda holds the fixture and the caller's string by pointer, so it may not
    // outlive either.
    SavePathChooser chooser(QString* proposed = nullptr) const
    {
        return [this, proposed](const QString& p) {
            if (proposed)
                *proposed = p;
            return path();
        };
    }
};

// The full path once through: rows to groups to file, with the proposed name, the prompts, the
// header bytes and the attributes of each person. The proposed name is "SGK", the company code F1
// and the month 202403 joined together, without an extension.
TEST_F(SgkPremiumXml, MarchOfThreePersonsInTwoGroups)
{
    addMarchRows();
    QString proposed;
    ASSERT_TRUE(writeSgkDeclaration(run(), chooser(&proposed)));
    EXPECT_EQ(proposed, QStringLiteral("SGKF1202403"));
    const QStringList said = f.m.prompts->texts();
    // An assertion that stops the test, since the next lines index the first two prompts.
    ASSERT_GE(said.size(), 2);
    EXPECT_EQ(said[0], kMsgAraci); // the warning comes first, and the run goes on
    EXPECT_TRUE(said[1].endsWith(kMsgSavedTail));

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Compared on the raw bytes, because the parser would hide the line ends, the tab and the
    // spelling of the encoding name.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iSO-8859-9\" ?>\r\n<AYLIKBILDIRGELER>\r\n\t<ISYERI "));
    const auto all = pdParse(bytes);
    const auto isyeri = pdOnly(all, QStringLiteral("ISYERI"));
    ASSERT_EQ(isyeri.size(), 1u);
    EXPECT_EQ(isyeri[0].value(QStringLiteral("ISYERISICIL")), QStringLiteral("212340101234567034010"));
    EXPECT_EQ(isyeri[0].value(QStringLiteral("ISYERIARACINO")), QStringLiteral("007"));
    // The parser has undone the escaping, so getting the plain ampersand back shows that it was
    // written as an entity.
    EXPECT_EQ(isyeri[0].value(QStringLiteral("ISYERIUNVAN")), QStringLiteral("Deneme & Ortak"));
    EXPECT_EQ(isyeri[0].value(QStringLiteral("ISYERIADRES")), QStringLiteral("Cadde 1 Kadikoy Istanbul"));
    const auto bordro = pdOnly(all, QStringLiteral("BORDRO"));
    ASSERT_EQ(bordro.size(), 1u);
    // Fixes the attribute order as well as the names; value() alone would not notice two
    // attributes changing places.
    EXPECT_EQ(bordro[0].names(), (QStringList{"DONEMAY", "DONEMYIL", "BELGEMAHIYET"}));
    EXPECT_EQ(bordro[0].value(QStringLiteral("DONEMAY")), QStringLiteral("03"));
    EXPECT_EQ(bordro[0].value(QStringLiteral("DONEMYIL")), QStringLiteral("2024"));
    EXPECT_EQ(bordro[0].value(QStringLiteral("BELGEMAHIYET")), QStringLiteral("A"));

    const auto groups = pdOnly(all, QStringLiteral("BILDIRGELER"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].value(QStringLiteral("BELGETURU")) + groups[0].value(QStringLiteral("KANUN")), QStringLiteral("0105510"));
    EXPECT_EQ(groups[1].value(QStringLiteral("BELGETURU")) + groups[1].value(QStringLiteral("KANUN")), QStringLiteral("0200000"));

    const auto p = pdOnly(all, QStringLiteral("SIGORTALI"));
    ASSERT_EQ(p.size(), 3u); // the hazard-99 person is not declared
    struct Want { const char* attr; const char* a; const char* b; const char* c; };
    // SIRA reads 1, 2, 1 because the numbering starts again in the second group. GIRISGUN and
    // CIKISGUN are day and month, so 13 March gives 1303 and 25 March 2503, and they are written
    // only for the person whose entry or exit falls in the month. Amounts drop trailing zeros:
    // 20002.50 becomes 20002.5.
    for (const Want& w : {Want{"SIRA", "1", "2", "1"}, Want{"PEK", "20002.5", "12345.67", "30000"}, Want{"GUN", "30", "18", "25"},
                          Want{"GIRISGUN", "<none>", "1303", "<none>"}, Want{"CIKISGUN", "<none>", "<none>", "2503"},
                          Want{"UCRETLIIZINGUN", "00", "02", "00"}, Want{"RAPCALISTI", "<none>", "<none>", "2"},
                          Want{"PRIM_IKRAMIYE", "<none>", "<none>", "5000"}, Want{"EKSIKGUNNEDENI", "<none>", "<none>", "01"},
                          Want{"EKSIKGUNSAYISI", "0", "0", "5"}, Want{"ISTENCIKISNEDENI", "<none>", "<none>", "03"}}) {
        const QString a = QString::fromLatin1(w.attr);
        EXPECT_EQ(p[0].value(a), QString::fromLatin1(w.a)) << w.attr;
        EXPECT_EQ(p[1].value(a), QString::fromLatin1(w.b)) << w.attr;
        EXPECT_EQ(p[2].value(a), QString::fromLatin1(w.c)) << w.attr;
    }
    // The third person carries an exit, a bonus and missing days, so the order of these optional
    // attributes can be checked on one element. GIRISGUN is not among them, as this person entered
    // in 2020.
    EXPECT_EQ(p[2].names(), (QStringList{"SIRA", "SIGORTALISICIL", "TCKNO", "AD", "SOYAD", "PEK", "GUN", "CIKISGUN", "UCRETLIIZINGUN",
                                         "RAPCALISTI", "PRIM_IKRAMIYE", "EKSIKGUNNEDENI", "EKSIKGUNSAYISI", "ISTENCIKISNEDENI"}));
    EXPECT_FALSE(bytes.contains("Disarda"));
}

// A whole-company run is refused when staff belong to workplaces registered under other numbers,
// since one declaration carries one ISYERISICIL. The same rows then go through when the run is
// limited to one of these workplaces.
TEST_F(SgkPremiumXml, WholeCompanyKeepsSeparatelyRegisteredWorkplacesApart)
{
    addMarchRows(); // "Merkez", a workplace without a registration of its own
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("isyeri"), QStringLiteral("İstanbul")},
                                        {QStringLiteral("ssk_matrahi"), 25000.0}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("isyeri"), QStringLiteral("Çorlu")},
                                        {QStringLiteral("ssk_matrahi"), 26000.0}});
    f.workplace(QStringLiteral("İstanbul"), QStringLiteral("01"),
                {{QStringLiteral("sskno"), QStringLiteral("212340101111111034010")}, {QStringLiteral("Adres"), QStringLiteral("Yol 1")}, {QStringLiteral("sskKONTROL"), QStringLiteral("10")}});
    f.workplace(QStringLiteral("Çorlu"), QStringLiteral("01"),
                {{QStringLiteral("sskno"), QStringLiteral("212340102222222059010")}, {QStringLiteral("Adres"), QStringLiteral("Yol 2")}, {QStringLiteral("sskKONTROL"), QStringLiteral("10")}});
    // Set by the chooser, so the test can tell a refusal made before the save dialog from one made
    // after it.
    bool asked = false;
    EXPECT_FALSE(writeSgkDeclaration(run(), [&](const QString&) { asked = true; return path(); }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFile::exists(path()));
    // The message lists the workplaces as Çorlu, İstanbul although İstanbul was added first, so
    // the list does not follow the order of insertion.
    EXPECT_EQ(f.m.prompts->lastText(), declarations::kMsgWorkplacesApart.arg(QStringLiteral("Çorlu, İstanbul")));

    // Each workplace's own declaration holds its staff under its own number.
    SgkDeclarationRun r = run();
    // Naming the workplace changes both the employer number and the choice of staff: of the six
    // March rows just one is at İstanbul, and its base of 25000 is the only PEK written.
    r.workplace = QStringLiteral("İstanbul");
    ASSERT_TRUE(writeSgkDeclaration(r, chooser())) << f.m.prompts->texts().join(u'|').toStdString();
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto all = pdParse(file.readAll());
    ASSERT_EQ(pdOnly(all, QStringLiteral("ISYERI")).size(), 1u);
    EXPECT_EQ(pdOnly(all, QStringLiteral("ISYERI"))[0].value(QStringLiteral("ISYERISICIL")), QStringLiteral("212340101111111034010"));
    ASSERT_EQ(pdOnly(all, QStringLiteral("SIGORTALI")).size(), 1u);
    EXPECT_EQ(pdOnly(all, QStringLiteral("SIGORTALI"))[0].value(QStringLiteral("PEK")), QStringLiteral("25000"));
}

// The counterpart of the refusal above: a workplace with a number of its own record is still part
// of the company's declaration when that number equals the company's. What counts is a different
// number, not merely a filled one.
TEST_F(SgkPremiumXml, WorkplaceUnderTheCompanysOwnNumberStaysInTheCompanysDeclaration)
{
    addMarchRows();
    f.workplace(QStringLiteral("Merkez"), QStringLiteral("01"), {{QStringLiteral("sskno"), pdCompany().text(QStringLiteral("sskno"))}});
    EXPECT_TRUE(writeSgkDeclaration(run(), chooser())) << f.m.prompts->texts().join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(path()));
}

// One bad row stops the whole declaration, even though the other rows are good. The four-digit
// identity number is refused before the save dialog, and the message ends with the person's name
// so the user can find the entry.
TEST_F(SgkPremiumXml, RefusedRowNamesThePersonAndWritesNoFile)
{
    addMarchRows();
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("tc_kimlik_no"), QStringLiteral("1234")},
                                        {QStringLiteral("personel_adi"), QStringLiteral("Eksik")},
                                        {QStringLiteral("personel_soyadi"), QStringLiteral("Kimlik")}});
    bool asked = false;
    EXPECT_FALSE(writeSgkDeclaration(run(), [&](const QString&) { asked = true; return path(); }));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(f.m.prompts->lastText(), kMsgTc + QStringLiteral("\n\r\"Eksik Kimlik\" girişlerini kontroledin"));
}

// Workplace names are compared by exact case. The table knows "merkez" while the run asks for
// "Merkez", so no registration is found and the run is refused, although staff rows for "Merkez"
// exist.
TEST_F(SgkPremiumXml, UnknownWorkplaceNeedsItsRegistration)
{
    addMarchRows();
    f.workplace(QStringLiteral("merkez"), QStringLiteral("01")); // another case is another workplace
    SgkDeclarationRun r = run();
    r.workplace = QStringLiteral("Merkez");
    EXPECT_FALSE(writeSgkDeclaration(r, chooser()));
    EXPECT_EQ(f.m.prompts->lastText(), kMsgSskNo);
    EXPECT_FALSE(QFile::exists(path()));
}

// Calls buildSgkXml directly, without the database, prompts or dialog. Lengths count the plain
// text: the title is cut at 50 characters, 49 letters and the ampersand. Were it escaped first,
// the cut would fall inside "&amp;" and leave the XML malformed.
TEST_F(SgkPremiumXml, MaidenSurnameAndTitleAreCutBeforeEscaping)
{
    SgkEmployer e = companyEmployer(pdCompany());
    // Three digits already, so the result carries no warning; the company's own "7" would bring
    // one.
    e.araci = QStringLiteral("001");
    e.unvan = QString(49, QLatin1Char('A')) + QStringLiteral("&BBB");
    // The surname is trimmed before the cut. The 17 letters A to Q and the ampersand fill 18
    // characters, and "ST" falls away; a leading space left in place would have cost the ampersand
    // its position.
    Row r = f.bordro(QStringLiteral("202403"), {{QStringLiteral("personel_kiz_soyad"), QStringLiteral(" ABCDEFGHIJKLMNOPQ&ST ")},
                                                {QStringLiteral("ssk_matrahi"), 1.0}});
    const SgkXmlResult res = buildSgkXml(e, {r}, kMarch2024, QStringLiteral("A"), 1000);
    ASSERT_TRUE(res.ok()) << res.refusal.toStdString();
    EXPECT_TRUE(res.warning.isEmpty());
    const auto all = pdParse(res.bytes);
    EXPECT_EQ(pdOnly(all, QStringLiteral("ISYERI"))[0].value(QStringLiteral("ISYERIUNVAN")), QString(49, QLatin1Char('A')) + QStringLiteral("&"));
    EXPECT_EQ(pdOnly(all, QStringLiteral("SIGORTALI"))[0].value(QStringLiteral("ILKSOYAD")), QStringLiteral("ABCDEFGHIJKLMNOPQ&"));
}

// Inputs of splitBonus and the two parts expected from it, all in lira; name becomes part of the
// test's name.
struct BonusCase {
    const char* name;
    double gross, bonus, base, ceiling, wage, share;
};
class BonusSplitCases : public ::testing::TestWithParam<BonusCase> {};
// The wage takes the base first and the bonus gets what room is left. With gross 60000 and bonus
// 15000 the wage is 45000, and a base of 50000 leaves 5000 for the bonus. With a bonus of only
// 5000 the wage of 55000 fills the base by itself and the bonus part is 0. Comparing in whole
// kurus keeps the sum exact.
TEST_P(BonusSplitCases, AddsUpToTheBase)
{
    const BonusCase& c = GetParam();
    const BonusSplit s = splitBonus(c.gross, c.bonus, c.base, c.ceiling);
    EXPECT_EQ(s.wage, toKurus(c.wage)) << c.name;
    EXPECT_EQ(s.bonus, toKurus(c.share)) << c.name;
    EXPECT_EQ(s.wage + s.bonus, toKurus(c.base)) << c.name;
}
// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Declarations, BonusSplitCases,
                         ::testing::Values(BonusCase{"under_ceiling", 45000, 5000, 45000, 50000, 40000, 5000},
                                           BonusCase{"capped_part_fits", 60000, 15000, 50000, 50000, 45000, 5000},
                                           BonusCase{"capped_nothing_fits", 60000, 5000, 50000, 50000, 50000, 0},
                                           BonusCase{"capped_large_gross", 200000, 60000, 150018.90, 150018.90, 140000, 10018.90},
                                           BonusCase{"no_bonus", 30000, 0, 30000, 50000, 30000, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The three months are the given one and the two before it, oldest first, and not a fixed calendar
// quarter: January 2025 starts at 202411 and February 2025 at 202412.
TEST(PayrollDeclarationMonths, QuarterOfJanuaryReachesIntoTheYearBefore)
{
    const auto m = declarationMonths(WorkingPeriod(2025, 1), true);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text() + m[1].text() + m[2].text(), QStringLiteral("202411202412202501"));
    EXPECT_EQ(declarationMonths(WorkingPeriod(2025, 2), true)[0].text(), QStringLiteral("202412"));
}

// Checks the chart of persons hired and leaving in a month. It reads the personnel records and not
// the payroll rows, so the tests add people through person() and need no bordro rows.
class WorkforceChart : public ::testing::Test {
protected:
    PdFile f;
    QTemporaryDir out;
    OutputContext ctx{QStringLiteral("F1"), QStringLiteral("Deneme"), QStringLiteral("202403")};

    // Adds someone to the personnel table. The spaces around the identity number and the job code
    // are deliberate: the chart trims the first and writes the second as it stands.
    void person(const QString& pkod, const QDate& in, const QDate& left, const QString& job = QStringLiteral("Kaynakçı"))
    {
        Row r = f.m.addPerson(pkod, QStringLiteral("Merkez"), QStringLiteral("Üretim"),
                              {{QStringLiteral("giris_tarihi"), in}, {QStringLiteral("tckimlik"), QStringLiteral(" 10000000146 ")},
                               {QStringLiteral("bosnot1"), QStringLiteral(" 7212.05 ")}, {QStringLiteral("banka_subesi"), job},
                               {QStringLiteral("cinsiyeti"), QStringLiteral("E")}});
        // An invalid date means the person is still employed, and the exit field is then left
        // untouched.
        if (left.isValid())
            RowStore(f.m.db, QStringLiteral("pers")).updateWhere(Where(QStringLiteral("pkod"), pkod), Row{{QStringLiteral("cikis_tarihi"), left}});
    }
};

// A01 was hired on 3 March and left on the 20th, which gives two KISI rows, the exit first in
// spite of its later date. A02 only left, so there are three rows for two people. The four persons
// already in the database have neither event in March and are absent.
TEST_F(WorkforceChart, ExitThenEntryOfAPersonHiredAndLeavingInTheMonth)
{
    person(QStringLiteral("A01"), QDate(2024, 3, 3), QDate(2024, 3, 20));
    person(QStringLiteral("A02"), QDate(2020, 1, 1), QDate(2024, 3, 31));
    const QString file = out.filePath(QStringLiteral("iskur.xml"));
    QString proposed;
    ASSERT_TRUE(writeWorkforceChart(f.m.db, WorkingPeriod(2024, 3), QString(), ctx, [&](const QString& p) { proposed = p; return file; }));
    EXPECT_EQ(proposed, QStringLiteral("ISKUR F1202403"));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // Header and Turkish letters are checked on the raw bytes, as pdParse reads them as Latin-1,
    // where FE and DD stand for other letters.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iSO-8859-9\"?>\r\n\t<ISGUCUCIZELGE XMLVERSION=\"1\" >\r\n<KISILER>\r\n"));
    // "Sözleşme İptali" and "İhtiyaç" as ISO-8859-9 bytes
    EXPECT_TRUE(bytes.contains("S\xF6zle\xFEme \xDD" "ptali"));
    const auto k = pdOnly(pdParse(bytes), QStringLiteral("KISI"));
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].value(QStringLiteral("SIRA")), QStringLiteral("1"));
    EXPECT_EQ(k[0].value(QStringLiteral("ALINMAAYRILMATAR")), QStringLiteral("2024-03-20T00:00:00.000"));
    EXPECT_EQ(k[0].value(QStringLiteral("ISTIHDAMDURUMU")), QStringLiteral("1"));
    EXPECT_EQ(k[0].value(QStringLiteral("ISTENCIKARMADUR")), QStringLiteral("1"));
    EXPECT_EQ(k[0].value(QStringLiteral("TCKNO")), QStringLiteral("10000000146"));
    EXPECT_EQ(k[0].value(QStringLiteral("MESLEKKODU")), QStringLiteral(" 7212.05 "));
    EXPECT_EQ(k[1].value(QStringLiteral("SIRA")), QStringLiteral("2"));
    EXPECT_EQ(k[1].value(QStringLiteral("ALINMAAYRILMATAR")), QStringLiteral("2024-03-03T00:00:00.000"));
    EXPECT_EQ(k[1].value(QStringLiteral("ISTENCIKARMADUR")), QString());
    EXPECT_EQ(k[2].value(QStringLiteral("ALINMAAYRILMATAR")), QStringLiteral("2024-03-31T00:00:00.000"));

    // The month-end counts: the four persons of the file (no exit), not the two who left.
    const WorkforceCounts c = workforceCounts(f.m.db, WorkingPeriod(2024, 3), QString());
    // The counts are split by status, so they are summed to compare the whole staff. A02 left on
    // the 31st and is not counted: someone leaving on the last day is already gone at month end.
    int total = 0;
    for (const auto& s : c.status)
        total += s.total;
    EXPECT_EQ(total, 4);
}

// With nobody added, the month has no event to report, and the user gets the message without being
// asked for a file name.
TEST_F(WorkforceChart, NoHiresNorLeaversGivesTheMessageAndNoFile)
{
    bool asked = false;
    EXPECT_FALSE(writeWorkforceChart(f.m.db, WorkingPeriod(2024, 3), QString(), ctx, [&](const QString&) { asked = true; return QString(); }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(f.m.prompts->lastText(), kMsgNoHires);
}

// Covers the step from payroll rows to the declaration held in the editor, and the list lines made
// without the editor. Tests type rows, take setup(), change what they need and then read the cells
// as text, in Turkish number format.
class PayrollPrefill : public ::testing::Test {
protected:
    PdFile f;
    // The numbers fit together: the monthly minimum of 20002.50 over 30 days is the daily 666.75
    // typed in the rows, and dv is the stamp tax per thousand, so 20000 gives 151.80. The ceiling
    // of 50000 is the one used in most of the bonus cases.
    PayrollDeclarationSetup setup(const WorkingPeriod& m = kMarch2024) const
    {
        PayrollDeclarationSetup s;
        s.db = f.m.db;
        s.month = m;
        s.company = pdCompany();
        s.ceiling = 50000;
        s.asgariucret = 20002.50;
        s.dv = 7.59;
        return s;
    }
};

// The first three rows repeat the bonus cases below and at the ceiling, now through the prefill.
// The fourth, at the daily minimum wage but with hazard degree 99, gets no SGK row. It is in the
// minimum-wage tally, yet minimumWageCount stays 0, so the hazard-99 count has been taken off.
TEST_F(PayrollPrefill, SgkRowsSplitTheBonusAndLeaveHazard99Out)
{
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("ikramiye"), 5000.0}, {QStringLiteral("toplam_brut_ucret"), 45000.0}, {QStringLiteral("ssk_matrahi"), 45000.0}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("ikramiye"), 15000.0}, {QStringLiteral("toplam_brut_ucret"), 60000.0}, {QStringLiteral("ssk_matrahi"), 50000.0}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("ikramiye"), 5000.0}, {QStringLiteral("toplam_brut_ucret"), 60000.0}, {QStringLiteral("ssk_matrahi"), 50000.0}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("tehlike_derecesi"), 99}, {QStringLiteral("yevmiye"), 666.75}});
    Declaration d;
    payroll::SeveranceNoticeTotals sev;
    const PrefillTallies t = prefillDeclaration(d, setup(), 1, sev);
    EXPECT_EQ(d.sgk.cell(2, 15) + QLatin1Char('|') + d.sgk.cell(2, 16), QStringLiteral("40.000,00|5.000,00"));
    EXPECT_EQ(d.sgk.cell(3, 15) + QLatin1Char('|') + d.sgk.cell(3, 16), QStringLiteral("45.000,00|5.000,00"));
    // The number format has no leading zero, so a bonus part of nothing reads ",00" and not
    // "0,00".
    EXPECT_EQ(d.sgk.cell(4, 15) + QLatin1Char('|') + d.sgk.cell(4, 16), QStringLiteral("50.000,00|,00"));
    EXPECT_TRUE(d.sgk.cell(5, 2).isEmpty()); // the hazard-99 row has no SGK row...
    EXPECT_EQ(t.minimum.rows, 1);             // ...but is tallied
    EXPECT_EQ(t.minimum.hazard99, 1);
    EXPECT_EQ(d.minimumWageCount, 0);
    EXPECT_EQ(d.otherWageCount, 3);
    EXPECT_EQ(d.taxNotice.cell(2, 3), QStringLiteral("1"));
    EXPECT_EQ(d.taxNotice.cell(3, 1), QStringLiteral("3"));
    EXPECT_EQ(d.sgk.cell(2, 1), QStringLiteral("Asıl"));
    EXPECT_EQ(d.sgk.cell(2, 4), QStringLiteral("01"));
    EXPECT_EQ(d.sgk.cell(2, 27) + d.sgk.cell(2, 28), QStringLiteral("032024"));
}

// The company's tax number as its record holds it, a letter among the digits (stored so by an
// older company window): the declaration takes it as it stands and its check report names it.
TEST_F(PayrollPrefill, ACompanyTaxNumberHoldingALetterIsNamedByTheCheckReport)
{
    f.bordro(QStringLiteral("202403"), {});
    PayrollDeclarationSetup s = setup();
    // Changes the setup's own company row; pdCompany() builds a new one for each call, so other
    // tests are not affected.
    s.company.set(QStringLiteral("vergino"), QStringLiteral("12345a7890"));
    Declaration d;
    prefillDeclaration(d, s, 1, {});
    EXPECT_EQ(d.vs.vergi, QStringLiteral("12345a7890"));
    const QString report = declarations::checkReport(d);
    EXPECT_TRUE(report.contains(QStringLiteral("\"Vergi Sorumlusunun\" Vergi Kimlik numarası yalnız rakamlardan oluşmalıdır (\"12345a7890\")")))
        << report.toStdString();
}

// A quarterly run for January 2025 takes November, December and January, each row with its own
// month and year. The November entrant keeps the entry date 0411, though the declaration is for
// January. The October row is typed in to show that the range stops at three months.
TEST_F(PayrollPrefill, QuarterOfJanuaryCoversTheYearBeforeWithItsOwnEntries)
{
    f.bordro(QStringLiteral("202411"), {{QStringLiteral("giris_tarihi"), QDate(2024, 11, 4)}});
    f.bordro(QStringLiteral("202412"), {});
    f.bordro(QStringLiteral("202501"), {});
    f.bordro(QStringLiteral("202410"), {});
    PayrollDeclarationSetup s = setup(WorkingPeriod(2025, 1));
    s.quarterly = true;
    Declaration d;
    prefillDeclaration(d, s, 1, {});
    EXPECT_EQ(d.sgk.cell(2, 28) + d.sgk.cell(2, 27), QStringLiteral("202411"));
    EXPECT_EQ(d.sgk.cell(2, 17) + d.sgk.cell(2, 18), QStringLiteral("0411"));
    EXPECT_EQ(d.sgk.cell(3, 28) + d.sgk.cell(3, 27), QStringLiteral("202412"));
    EXPECT_EQ(d.sgk.cell(4, 28) + d.sgk.cell(4, 27), QStringLiteral("202501"));
    EXPECT_TRUE(d.sgk.cell(5, 10).isEmpty());
    EXPECT_EQ(d.periodType, QStringLiteral("3 Aylık"));
}

// The daily wage decides the row: 666.75 equals the minimum and goes to 011, 700 is above it and
// goes to 012. The person at 400 adds to neither amount, as the gross figures show. Severance
// follows in the rows after the wages.
TEST_F(PayrollPrefill, TaxableRowsByTheMinimumDailyWage)
{
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("yevmiye"), 666.75}, {QStringLiteral("toplam_brut_ucret"), 20002.50},
                                        {QStringLiteral("gv_matrahi"), 17000.0}, {QStringLiteral("gelir_vergisi"), 10.0},
                                        {QStringLiteral("damga_vergisi"), 1.0}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("yevmiye"), 700.0}, {QStringLiteral("toplam_brut_ucret"), 21000.0},
                                        {QStringLiteral("gv_matrahi"), 18000.0}, {QStringLiteral("gelir_vergisi"), 200.0},
                                        {QStringLiteral("damga_vergisi"), 7.59}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("yevmiye"), 400.0}, {QStringLiteral("toplam_brut_ucret"), 12000.0},
                                        {QStringLiteral("gv_matrahi"), 10000.0}, {QStringLiteral("gelir_vergisi"), 0.0},
                                        {QStringLiteral("damga_vergisi"), 0.41}});
    payroll::SeveranceNoticeTotals sev;
    // Severance does not come from the bordro rows but is passed in, by month; a monthly run uses
    // the first entry. Its stamp tax is 20000 at 7.59 per thousand and is reported apart from that
    // of the wages.
    sev.months[0].severance = 20000;
    sev.months[0].severanceStamp = 151.80;
    Declaration d;
    fillTaxableRows(d, setup(), sev);
    EXPECT_EQ(d.taxable.cell(1, 0) + QLatin1Char('|') + d.taxable.cell(1, 1) + QLatin1Char('|') + d.taxable.cell(1, 2),
              QStringLiteral("011|20.002,50|10,00"));
    EXPECT_EQ(d.taxable.cell(2, 0) + QLatin1Char('|') + d.taxable.cell(2, 1) + QLatin1Char('|') + d.taxable.cell(2, 2),
              QStringLiteral("012|21.000,00|200,00"));
    EXPECT_EQ(d.taxable.cell(3, 0) + QLatin1Char('|') + d.taxable.cell(3, 1) + QLatin1Char('|') + d.taxable.cell(3, 2),
              QStringLiteral("013|20.000,00|,00"));
    EXPECT_EQ(d.taxable.cell(4, 0), QStringLiteral("302"));
    EXPECT_TRUE(d.taxable.cell(5, 0).isEmpty());
    EXPECT_EQ(d.ucretDv, QStringLiteral("9,00")); // 1 + 7.59 + the 0.41 of the row below the minimum
    EXPECT_EQ(d.tazminatDv, QStringLiteral("151,80"));
    EXPECT_EQ(d.periodType, QStringLiteral("Aylık"));
}

// With true, lines are made per registered workplace, in the order of the workplace table and not
// of the payroll rows: Şube was stored first and leads, though the Merkez person was typed first.
// The person at "Yok", a workplace missing from the table, gets no line; with false all three do.
TEST_F(PayrollPrefill, WorkplaceMuhsgkLinesCarryTheirWorkplaceRegistration)
{
    f.workplace(QStringLiteral("Şube"), QStringLiteral("11"));
    f.workplace(QStringLiteral("Merkez"), QStringLiteral("22"));
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("isyeri"), QStringLiteral("Merkez")}, {QStringLiteral("giris_tarihi"), QDate(2024, 3, 5)}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("isyeri"), QStringLiteral("Şube")}});
    f.bordro(QStringLiteral("202403"), {{QStringLiteral("isyeri"), QStringLiteral("Yok")}});
    const QStringList lines = payrollSgkListLines(setup(), true);
    ASSERT_EQ(lines.size(), 2);
    const QStringList a = lines[0].split(QLatin1Char('\t')), b = lines[1].split(QLatin1Char('\t'));
    // Checked before indexing: the line has 36 tab-separated fields, and empty ones must be kept
    // or the later positions would shift.
    ASSERT_EQ(a.size(), 36);
    EXPECT_EQ(a[3], QStringLiteral("11")); // the first workplace of the table first
    EXPECT_EQ(b[3], QStringLiteral("22"));
    EXPECT_EQ(b[16] + b[17], QStringLiteral("0503"));
    EXPECT_TRUE(a[16].isEmpty());
    EXPECT_EQ(a[21], QStringLiteral("0"));
    EXPECT_EQ(payrollSgkListLines(setup(), false).size(), 3);
}

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// February 2025 as the payroll computed it: an entrant of 10.02 (19 days), a leaver after 16
// days and two full-month persons. Each SGK row and the tax-notification rows carry the stamp-tax
// exemption the payroll took on the row, the stamp tax of the minimum wage of the days worked.
TEST_F(PayrollPrefill, StampTaxExemptionIsThePayrollRowsOwn)
{
    // The parameters the payroll computes with. The same minimum wage and stamp-tax rate are
    // handed to the declaration further down, so both sides work from equal figures.
    const PayrollParams p = params(2025, 2);
    struct Person {
        const char* name;
        double gross;
        int days;
        QDate entry;
    };
    // The entrant's 19 days are 10 to 28 February, counted with both ends, while a full month
    // counts as 30 days although February has 28.
    const Person persons[] = {{"full month", 40000.0, 30, QDate(2020, 1, 1)},
                              {"entrant", 50000.0, 19, QDate(2025, 2, 10)},
                              {"leaver", 35000.0, 16, QDate(2020, 1, 1)},
                              {"full month at the minimum wage", 26005.50, 30, QDate(2020, 1, 1)}};
    // The exemption of each person in kurus, in the order the rows are inserted. Whole numbers
    // keep the total free of rounding drift.
    std::vector<std::int64_t> own;
    std::int64_t total = 0;
    for (const Person& person : persons) {
        const payroll::BordroResult r = payroll::computeRow(grossRow(person.gross, person.days), p);
        // The payroll's exemption: the stamp tax of the gross less the stamp tax it kept.
        const std::int64_t exemption = payroll::stampTaxKurus(r.toplam_brut_ucret, p.dv) - toKurus(r.damga_vergisi);
        own.push_back(exemption);
        total += exemption;
        // Stores the computed figures unchanged, so the declaration sees what the payroll would
        // have saved. The exemption itself is not a field here; it has to be recovered from the
        // gross and the stamp tax kept.
        f.bordro(QStringLiteral("202502"), {{QStringLiteral("ssk_gun"), r.ssk_gun},
                                            {QStringLiteral("giris_tarihi"), person.entry},
                                            {QStringLiteral("toplam_brut_ucret"), r.toplam_brut_ucret},
                                            {QStringLiteral("ssk_matrahi"), r.ssk_matrahi},
                                            {QStringLiteral("ozel_indirim"), r.ozel_indirim},
                                            {QStringLiteral("gv_matrahi"), r.gv_matrahi},
                                            {QStringLiteral("gelir_vergisi"), r.gelir_vergisi},
                                            {QStringLiteral("asgari_gecim_onceki_ay"), r.asgari_gecim_onceki_ay},
                                            {QStringLiteral("damga_vergisi"), r.damga_vergisi},
                                            {QStringLiteral("yevmiye"), r.yevmiye}});
    }
    // 26005.50 at 7.59 per thousand is 197.38, or 19738 kurus. For 19 of 30 days the wage is
    // 16470.15 and its stamp tax 125.01. These fixed amounts guard the comparison below, which
    // would otherwise pass with both sides equally wrong.
    ASSERT_EQ(own[0], 19738) << "a full month exempts the stamp tax of the monthly minimum wage";
    ASSERT_EQ(own[1], 12501) << "19 days exempt that of 19 days of it";
    PayrollDeclarationSetup s = setup(WorkingPeriod(2025, 2));
    s.asgariucret = p.asgariucret;
    s.dv = p.dv;
    Declaration d;
    const PrefillTallies t = prefillDeclaration(d, s, 1, {});
    // The SGK rows begin at row 2 and follow the order of insertion, so person i is at 2 + i;
    // column 35 holds the exemption.
    for (int i = 0; i < int(own.size()); ++i) {
        EXPECT_EQ(d.sgk.cell(2 + i, 35), declarations::formatKurus(own[size_t(i)], QStringLiteral("#,###.00"))) << persons[i].name;
    }
    // Both tallies are added because the persons divide between minimum-wage and other earners.
    // The sum shows that no exemption is lost or counted twice, whichever side a person falls on.
    EXPECT_EQ(t.minimum.stampExemption + t.other.stampExemption, total);
}

} // namespace
} // namespace velmora::test
