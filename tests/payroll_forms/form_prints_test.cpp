/*
 * Prepares the withholding, hire and leaver, premium and missing-day forms from a test month,
 * renders them and compares the printed texts. Each test builds its settings with printSettings,
 * adjusts them and calls a prepare function, which returns either a report or a message saying why
 * there is none. The report is then rendered into pages, bands and items, where the helpers look
 * memos up by name. A report must be checked before it is rendered, as a refused form has none.
 * Amounts are compared as printed, with a dot for thousands and a comma for decimals.
 */
#include "forms_fixture.h"

#include "payroll_forms/form_prints.h"
#include "reporting/report.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_forms;

namespace {

// Settings shared by the tests, for January 2025 unless another month is given. The workplace
// restriction and the hazard text are left for the test to set.
payroll_forms::FormSettings printSettings(const test::FormsMonth& m, int year = 2025, int month = 1)
{
    FormSettings s;
    s.db = m.db;
    s.companyCode = QStringLiteral("DEMO");
    s.month = WorkingPeriod(year, month);
    s.reportDate = QDate(2025, 2, 10);
    s.minimumWage = 26005.50;
    // The rates are looked up for the working period, so month has to be set before this line.
    s.rates = statutoryPremiumRates(s.month);
    return s;
}

// The printed text of a memo on any page; "<none>" when no page has it.
QString printedText(const reporting::RenderedDocument& d, const QString& memo)
{
    for (const auto& p : d.pages)
        for (const auto& b : p.bands)
            for (const auto& i : b.items)
                if (i.name == memo)
                    return i.text;
    return QStringLiteral("<none>");
}

int printedRows(const reporting::RenderedDocument& d, const QString& dataMemo)
{
    // Counts how often the memo was printed over all pages. The memo must stand once in the data
    // band for the result to be the number of rows; each comparison adds 0 or 1.
    int n = 0;
    for (const auto& p : d.pages)
        for (const auto& b : p.bands)
            for (const auto& i : b.items)
                n += i.name == dataMemo;
    return n;
}

// Leaves a PDF of the form in FORMS_PDF_DIR when set, for looking at the pages.
void keepPdf(const reporting::Report& r, const QString& name)
{
    // With the variable unset nothing is written, so an ordinary test run leaves no files behind.
    const QString dir = qEnvironmentVariable("FORMS_PDF_DIR");
    if (!dir.isEmpty())
        r.exportPdf(dir + u'/' + name + QStringLiteral(".pdf"));
}

} // namespace

TEST(FormPrints, MonthlyWithholdingRowsAndTotal)
{
    test::FormsMonth m;
    const auto s = printSettings(m);
    const PreparedForm f = prepareMonthlyWithholding(s);
    ASSERT_TRUE(f.report);
    const auto d = f.report->prepare();
    EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(u'\n').toStdString();
    EXPECT_EQ(printedText(d, QStringLiteral("Memo40")), QStringLiteral("4"));
    // The total covers all four persons. It is made up of the two amounts looked for further down:
    // 26.005,50, equal to the minimum wage in the settings, and 112.049,30.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo43")), QStringLiteral("138.054,80"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo38")), QStringLiteral("0"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo82")), QStringLiteral("0"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo100")), QStringLiteral("138.054,80"));
    EXPECT_TRUE(d.pageTexts(0).contains(QStringLiteral("26.005,50")));
    EXPECT_TRUE(d.pageTexts(0).contains(QStringLiteral("112.049,30")));
    EXPECT_TRUE(printedText(d, QStringLiteral("Memo1")).startsWith(QStringLiteral("AYLIK MUHTASAR RAPORU  Ocak/2025")));
    keepPdf(*f.report, QStringLiteral("frReport5"));
}

TEST(FormPrints, ThreeMonthTextsAndRestrictionPlace)
{
    test::FormsMonth m;
    auto s = printSettings(m);
    s.restriction.workplaceChecked = true;
    s.restriction.workplace = QStringLiteral("Merkez");
    const PreparedForm f = prepareThreeMonthWithholding(s);
    ASSERT_TRUE(f.report);
    const auto d = f.report->prepare();
    EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(u'\n').toStdString();
    // The three months end with the working period, so January 2025 reaches back to November 2024.
    // The span crosses a year's end, which is why the next memo has to name both years.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo32")), QStringLiteral("Kasım-Aralık-Ocak Aylarına ait"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo22")), QStringLiteral("2024 ve 2025 yılları"));
    // The workplace of the restriction is printed on the form itself, so it must be passed on as
    // well as used to choose the rows.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo1")), QStringLiteral("Merkez"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo9")), QStringLiteral("0"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo58")), QStringLiteral("1"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo60")), QStringLiteral("1"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo53")), QStringLiteral("Ocak"));
    keepPdf(*f.report, QStringLiteral("frReport12"));
}

TEST(FormPrints, EkListsOrMessage)
{
    test::FormsMonth m(false);
    // Nobody is hired or leaves in February 2024 at first, so both lists must return their message
    // in place of a report.
    auto s = printSettings(m, 2024, 2);
    PreparedForm f = prepareEkList(s, EkListKind::Hires);
    EXPECT_FALSE(f.report);
    EXPECT_EQ(f.message, kMsgNoHires);
    EXPECT_EQ(prepareEkList(s, EkListKind::Leavers).message, kMsgNoLeavers);
    // P003 is given an entry and an exit within the same February, so one person is enough to put
    // a row in both lists.
    exec(m.db, QStringLiteral("UPDATE pers SET giris_tarihi = ?, cikis_tarihi = ?, istencikisnedeni = ? WHERE pkod = ?"),
         {QDate(2024, 2, 5), QDate(2024, 2, 20), QStringLiteral("22"), QStringLiteral("P003")});
    s.restriction.workplaceChecked = true;
    s.restriction.workplace = QStringLiteral("Merkez"); // P003 works at "Şube": the lists ignore it
    for (const auto kind : {EkListKind::Hires, EkListKind::Leavers}) {
        f = prepareEkList(s, kind);
        ASSERT_TRUE(f.report);
        const auto d = f.report->prepare();
        EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(u'\n').toStdString();
        EXPECT_EQ(printedRows(d, QStringLiteral("Column1Data")), 1);
        EXPECT_EQ(printedText(d, QStringLiteral("Memo32")), QStringLiteral("10.02.2025"));
        keepPdf(*f.report, f.templateName);
    }
    // After the loop f still holds the leavers' list, the last kind prepared, so this looks at
    // that form and not at the hires.
    EXPECT_TRUE(f.report->prepare().pageTexts(0).contains(QStringLiteral("25")));
}

TEST(FormPrints, PremiumDocumentsAndHazardMessage)
{
    test::FormsMonth m;
    auto s = printSettings(m);
    // Text that is no hazard class must stop the form before any report is made. The error flag is
    // set here, and the message is the one hazardClassMessage builds from the same text.
    s.hazardText = QStringLiteral("x");
    const PreparedForm bad = preparePremiumDocument(s, true);
    EXPECT_FALSE(bad.report);
    EXPECT_TRUE(bad.error);
    EXPECT_EQ(bad.message, hazardClassMessage(QStringLiteral("x")));
    s.hazardText = QStringLiteral("1");
    PreparedForm f = preparePremiumDocument(s, true);
    ASSERT_TRUE(f.report);
    auto d = f.report->prepare();
    EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(u'\n').toStdString();
    // The base of the first document's three persons. The four amounts that follow are 2.25, 20,
    // 12.5 and 3 percent of it, which add up to the 37,75 printed in Memo114.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo66")), QStringLiteral("108.054,80"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo68")), QStringLiteral("2.431,23"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo73")), QStringLiteral("21.610,96"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo78")), QStringLiteral("13.506,85"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo41")), QStringLiteral("3.241,64"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo114")), QStringLiteral("37,75"));
    // 108.054,80 times 37.75 percent is 40.790,687, printed as 40.790,69. Adding the four rounded
    // amounts would give 40.790,68, so the total has to come from the unrounded figures.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo115")), QStringLiteral("40.790,69"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo83")), QString());
    EXPECT_EQ(printedRows(d, QStringLiteral("Column1Data")), 3);
    keepPdf(*f.report, QStringLiteral("ReportEk9"));
    s.hazardText = QStringLiteral("E");
    f = preparePremiumDocument(s, false);
    ASSERT_TRUE(f.report);
    d = f.report->prepare();
    EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(u'\n').toStdString();
    // The first document leaves 30.000,00 of the month's 138.054,80 for this one. 30 percent of
    // that is 9.000,00, and with the 2.25 percent share the total is 32.25 percent, or 9.675,00.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo41")), QStringLiteral("9.000,00"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo115")), QStringLiteral("9.675,00"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo73")), QString());
    keepPdf(*f.report, QStringLiteral("frReport7"));
}

TEST(FormPrints, MissingDaysFormUpToFifteenRows)
{
    test::FormsMonth m(false);
    // Sixteen persons, K001 to K016, one more than the short form takes. Each has 25 paid days and
    // 5 unpaid ones, and equal figures make the totals further down simple multiples of the row
    // count.
    for (int i = 1; i <= 16; ++i)
        m.addBordro(QStringLiteral("202501"), QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')),
                    {{QStringLiteral("ssk_matrahi"), 15000.0}, {QStringLiteral("ssk_gun"), 25}, {QStringLiteral("ucretsizizin"), 5},
                     {QStringLiteral("tc_kimlik_no"), QStringLiteral("1000000%1").arg(i, 4, 10, QLatin1Char('0'))},
                     {QStringLiteral("eksikgunnedeni"), QStringLiteral("01")}});
    auto s = printSettings(m);
    PreparedForm f = prepareMissingDays(s);
    ASSERT_TRUE(f.report);
    // With sixteen rows the list form frReport8 is chosen, and it must print them all.
    EXPECT_EQ(f.templateName, QStringLiteral("frReport8"));
    auto d = f.report->prepare();
    EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(u'\n').toStdString();
    EXPECT_EQ(printedRows(d, QStringLiteral("Column2Data")), 16);
    keepPdf(*f.report, QStringLiteral("frReport8"));
    // Removing one person brings the month to fifteen, the largest number that still goes on
    // frReport19.
    exec(m.db, QStringLiteral("DELETE FROM bordro WHERE personel_kodu = ?"), {QStringLiteral("K016")});
    f = prepareMissingDays(s);
    ASSERT_TRUE(f.report);
    EXPECT_EQ(f.templateName, QStringLiteral("frReport19"));
    d = f.report->prepare();
    EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(u'\n').toStdString();
    // The daily amount: a base of 15.000,00 over 25 days is 600,00.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo14")), QStringLiteral("600,00"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo154")), QStringLiteral("600,00"));
    // Totals over the fifteen rows: 15 times 600,00 is 9.000,00, and 15 times 5 missing days is
    // the 75 in the next memo.
    EXPECT_EQ(printedText(d, QStringLiteral("Memo170")), QStringLiteral("9.000,00"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo171")), QStringLiteral("75"));
    EXPECT_EQ(printedText(d, QStringLiteral("Memo164")), QStringLiteral("Ocak"));
    keepPdf(*f.report, QStringLiteral("frReport19"));
}
