/*
 * Prepares the payroll lists and payslips from a test month and checks what they print, by reading
 * the texts of named template objects out of the rendered document. `preparePayrollItem` takes an
 * item number and settings and returns either a report or a message; `prepare` on the report then
 * yields the pages. Other tests call the payslip rows and the overtime split directly, without a
 * template. The caption tests change process-wide names, so they reset them before and after. The
 * last test measures the laid-out texts of a single payslip for overlaps.
 */
#include "payroll_reports/payroll_prints.h"
#include "payroll_reports/payroll_reports_fixture.h"
#include "payroll_reports/payslip_query.h"
#include "payroll_reports/report_header.h"

#include "common/paths.h"
#include "common/rounding.h"
#include "common/turkish_text.h"
#include "reporting/page_painter.h"
#include "reporting/report.h"
#include "reporting/row_source.h"
#include "shell/relabel.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_reports;

namespace {

PrintSettings printSettings(const test::PrintMonth& m, const WorkingPeriod& month = WorkingPeriod(2025, 1)) { return test::monthPrintSettings(m, month); }

// Gives one text for each time the object was printed, so the size of the list tells how often it
// appears and an empty list means it was not printed.
QStringList printed(const reporting::RenderedDocument& doc, const QString& name) { return doc.memoTexts(name); }

// Returns a null string when nothing was printed, so a comparison with real text fails normally
// instead of reading past an empty list. To check that an object is absent, use
// `printed(...).isEmpty()`, since an object printed with empty text would look the same here.
QString firstPrinted(const reporting::RenderedDocument& doc, const QString& name)
{
    const QStringList all = printed(doc, name);
    return all.isEmpty() ? QString() : all.front();
}

// Sheet rows of the month for the persons given, with normal overtime of 150 at 1.5 and 40 an hour.
void saveSheet(test::PrintMonth& m, const QStringList& persons)
{
    // Persons left out of the list get no sheet row at all, which is how the payslip tests produce
    // a payroll row without a matching sheet.
    for (const QString& p : persons)
        RowStore(m.db, QStringLiteral("aypuantaj"))
            .insert(Row{{QStringLiteral("personel_kodu"), p},
                        {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                        {QStringLiteral("nmucret"), 150.0},
                        {QStringLiteral("ncarpan"), 1.5},
                        {QStringLiteral("saatucreti"), 40.0}});
}

TEST(PayrollListItem0, FourPersonJanuaryFigures)
{
    test::PrintMonth m;
    PreparedPrint p = preparePayrollItem(0, printSettings(m));
    ASSERT_TRUE(p.report);
    const auto doc = p.report->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo1")), QStringLiteral("AYLIK BORDRO RAPORU Ocak/2025"));
    // Comparing the whole list also proves that the total is printed exactly once.
    EXPECT_EQ(printed(doc, QStringLiteral("Column8Total")), QStringList{QStringLiteral("138.054,80")});
    EXPECT_TRUE(firstPrinted(doc, QStringLiteral("Column11Total")).contains(QStringLiteral("\n4.676,69\n258,31")));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Column13Total")), QStringLiteral("114.661,58"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("BlockValue1")), QStringLiteral("47.224,04")); // "TOPLAM SGK PRİMİ"
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("FivePointLabel")), QStringLiteral("5510/6111 İNDİRİM %4"));
    // The premium total splits into the discount and the rest: 4.322,19 + 42.901,85 = 47.224,04,
    // the value of `BlockValue1`.
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo63")), QStringLiteral("4.322,19"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo65")), QStringLiteral("42.901,85"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo69")), QStringLiteral("46.143,50"));
    // Income tax and stamp tax together: 4.676,69 + 258,31 = 4.935,00.
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo79")), QStringLiteral("4.935,00"));
    // No logo file: the employer labels print; the preparer lines follow `CheckBox3` (off).
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo60")), QStringLiteral("İşveren Ünvanı"));
    EXPECT_TRUE(printed(doc, QStringLiteral("Memo19")).isEmpty());
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo61")), QStringLiteral("Atatürk Cad. 5\nOsmangazi / Bursa"));
    EXPECT_TRUE(firstPrinted(doc, QStringLiteral("Memo18")).startsWith(QStringLiteral("SGK NO: 2-1392-")));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo57")), QStringLiteral("03.02.2025"));
    // Grey on the first, third ... lines.
    EXPECT_EQ(printed(doc, QStringLiteral("Column1Data")), (QStringList{"1", "2", "3", "4"}));
}

TEST(PayrollListItem0, CompanyInManufacturingAndPreparerLines)
{
    test::PrintMonth m;
    m.setCompanyManufacturing(true);
    PrintSettings s = printSettings(m);
    s.showPreparer = true;
    const auto doc = preparePayrollItem(0, s).report->prepare();
    // The rate rises from 4 to 5 percent, so the discount becomes 4.322,19 × 5 / 4 = 5.402,74. The
    // extra 1.080,55 comes off both following figures: 42.901,85 falls to 41.821,30 and 46.143,50
    // to 45.062,95.
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo63")), QStringLiteral("5.402,74"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo65")), QStringLiteral("41.821,30"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo69")), QStringLiteral("45.062,95"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("FivePointLabel")), QStringLiteral("5510/6111 İNDİRİM %5"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo19")), QStringLiteral("BORDROYU DÜZENLEYEN: Hazırlayan Kişi"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo22")), QStringLiteral("ONAYLAYAN: Onaylayan Kişi"));
}

// The company's logo under the data root replaces the employer labels; payslips only show it.
TEST(PayrollListItem0, LogoHidesTheEmployerLabels)
{
    test::PrintMonth m;
    const QString logo = QDir(Paths::dataRoot()).filePath(QStringLiteral("F1.BMP"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(logo, "BMP"));
    // Both documents are prepared while the logo file exists, and the file is removed before the
    // checks. A logo left in the data root would hide the employer labels of any later list
    // prepared from that folder.
    const auto list = preparePayrollItem(0, printSettings(m)).report->prepare();
    const auto slips = preparePayrollItem(7, printSettings(m)).report->prepare();
    QFile::remove(logo);
    EXPECT_TRUE(printed(list, QStringLiteral("Memo60")).isEmpty());
    EXPECT_TRUE(printed(list, QStringLiteral("Memo4")).isEmpty());
    EXPECT_EQ(printed(list, QStringLiteral("Picture1")).size(), 1);
    // The list shows the logo once, the payslips once for each of the four persons.
    EXPECT_EQ(printed(slips, QStringLiteral("Picture1")).size(), 4);
    EXPECT_EQ(printed(slips, QStringLiteral("Memo19")).size(), 4); // the company name stays
}

TEST(PayrollListItem0, MerkezRestriction)
{
    test::PrintMonth m;
    PrintSettings s = printSettings(m);
    s.restriction.workplaceChecked = true;
    s.restriction.workplace = QStringLiteral("Merkez");
    const auto doc = preparePayrollItem(0, s).report->prepare();
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo1")), QStringLiteral("AYLIK BORDRO RAPORU Ocak/2025 - Merkez İşyeri"));
    EXPECT_EQ(printed(doc, QStringLiteral("Column1Data")).size(), 2);
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo61")), QStringLiteral("Sanayi Sok. 1\nNilüfer / Bursa"));
    EXPECT_TRUE(firstPrinted(doc, QStringLiteral("Memo18")).startsWith(QStringLiteral("SGK NO: 21392010101234561601099\nVergi No:1234567890")));
    // The expected totals are computed with the same month and restriction as the print, so this
    // ties the printed columns to `monthTotals` without fixed figures.
    const MonthTotals t = monthTotals(m.db, s.month, s.restriction);
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Column8Total")), blockAmount(t.tbrutto));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Column13Total")), blockAmount(t.netto));
}

// A name with brackets typed as a workplace reaches the heading as typed, never as an expression.
TEST(PayrollListItem0, WorkplaceNamePrintsAsTyped)
{
    test::PrintMonth m;
    // The name has the form of a template expression for a total. If it were evaluated, the
    // heading would show a figure or nothing in place of the typed name.
    const QString odd = QStringLiteral("[rapor2Query.\"gvto\"]");
    exec(m.db, QStringLiteral("UPDATE bordro SET isyeri = ? WHERE personel_kodu = ?"), {odd, QStringLiteral("P001")});
    // The payroll row and the workplace record must carry the same name: the row lets the
    // restriction find someone, and the record supplies the address, which is bracketed too so
    // that `Memo61` is tested the same way.
    m.addWorkplace(odd, QStringLiteral("[girisF.ffTable1.\"vergino\"]"), QString(), QStringLiteral("1"));
    PrintSettings s = printSettings(m);
    s.restriction.workplaceChecked = true;
    s.restriction.workplace = odd;
    const auto doc = preparePayrollItem(0, s).report->prepare();
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo1")), QStringLiteral("AYLIK BORDRO RAPORU Ocak/2025 - ") + odd + QStringLiteral(" İşyeri"));
    EXPECT_TRUE(firstPrinted(doc, QStringLiteral("Memo61")).startsWith(QStringLiteral("[girisF.ffTable1.\"vergino\"]")));
}

TEST(PayrollListItem0, DeclarationStampDutiesFollowTheMonth)
{
    test::PrintMonth m;
    PrintSettings s = printSettings(m);
    s.sgkDV = 615.40;
    s.muhtasarDV = 443.70;
    auto doc = preparePayrollItem(0, s).report->prepare();
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo93")), QStringLiteral("615,40"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo95")), QStringLiteral("443,70"));
    // Only the second duty enters this sum: 4.935,00 + 443,70 = 5.378,70. The 615,40 stays out of
    // it.
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo79")), QStringLiteral("5.378,70"));
    // Without premiums or taxes the duties print as ",00" and add nothing.
    exec(m.db, QStringLiteral("UPDATE bordro SET ssk_isci = 0, ssk_isveren = 0, issiz_isci = 0, issiz_isveren = 0, "
                              "sos_guv_dest_prim = 0, sos_guv_dest_isveren = 0, gelir_vergisi = 0, damga_vergisi = 0, ssk_matrahi = 0"));
    // The settings still hold both duties, so the zeros come from the changed rows alone. The
    // report has to be prepared again to read them.
    doc = preparePayrollItem(0, s).report->prepare();
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo93")), QStringLiteral(",00"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo95")), QStringLiteral(",00"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo69")), QStringLiteral(",00"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("Memo79")), QStringLiteral(",00"));
}

TEST(PayslipQuery, EveryPayrollRowWithOrWithoutASheetRow)
{
    test::PrintMonth m;
    saveSheet(m, {QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P003")});
    exec(m.db, QStringLiteral("UPDATE bordro SET mesai_tutari = ? WHERE personel_kodu = ?"), {150.0, QStringLiteral("P001")});
    const auto rows = payslipRows(m.db, WorkingPeriod(2025, 1), {}, false);
    // An assertion that stops the test, because the lines below read rows 0 and 3 by index. With
    // ordering by code these are P001 and P004.
    ASSERT_EQ(rows->rowCount(), 4);
    EXPECT_EQ(rows->value(0, QStringLiteral("personelkodu")).toString(), QStringLiteral("P001"));
    // The hours are written as hours and minutes, not as a decimal fraction: 150 / (1.5 × 40) =
    // 2.5 hours, which is 2 hours 30 minutes and reads 2.30.
    EXPECT_EQ(std::llround(rows->value(0, QStringLiteral("normalmesaisaatH")).toDouble() * 100), 230);
    EXPECT_EQ(toKurus(rows->value(0, QStringLiteral("normalmesaitutar")).toDouble()), 15000);
    EXPECT_EQ(toKurus(rows->value(0, QStringLiteral("saatucretiH")).toDouble()), 4000);
    EXPECT_EQ(rows->value(3, QStringLiteral("personelkodu")).toString(), QStringLiteral("P004"));
    // P004 has no sheet row, so its sheet-based fields are null rather than zero and a payslip can
    // tell "no sheet" from "no hours".
    EXPECT_TRUE(rows->value(3, QStringLiteral("normalmesaisaatH")).isNull());
    EXPECT_TRUE(rows->value(3, QStringLiteral("saatucreti")).isNull());
    // The payroll's own values win over the sheet's twins.
    EXPECT_EQ(rows->value(3, QStringLiteral("bordro_ay")).toString(), QStringLiteral("202501"));
}

// "Adına Göre Sıra": by first name in the Turkish alphabet, else by person code.
TEST(PayslipQuery, OrderByNameOrCode)
{
    test::PrintMonth m;
    exec(m.db, QStringLiteral("UPDATE bordro SET personel_adi = ? WHERE personel_kodu = ?"), {QStringLiteral("Çetin"), QStringLiteral("P001")});
    exec(m.db, QStringLiteral("UPDATE bordro SET personel_adi = ? WHERE personel_kodu = ?"), {QStringLiteral("Can"), QStringLiteral("P004")});
    exec(m.db, QStringLiteral("UPDATE bordro SET personel_adi = ? WHERE personel_kodu = ?"), {QStringLiteral("Deniz"), QStringLiteral("P002")});
    const auto codes = [](const std::shared_ptr<reporting::MemoryTable>& rows) {
        QStringList out;
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->value(i, QStringLiteral("personel_kodu")).toString();
        return out;
    };
    // Can, Çetin and Deniz must come in this order, so P004, P001, P002. A sort by character code
    // would put Çetin after Deniz, because Ç lies beyond the plain Latin letters.
    EXPECT_EQ(codes(payslipRows(m.db, WorkingPeriod(2025, 1), {}, true)), (QStringList{"P003", "P004", "P001", "P002"}));
    EXPECT_EQ(codes(payslipRows(m.db, WorkingPeriod(2025, 1), {}, false)), (QStringList{"P001", "P002", "P003", "P004"}));
    // The list rows follow the same name order as the payslip rows.
    EXPECT_EQ(codes(bordroRows(m.db, WorkingPeriod(2025, 1), {}, true)), (QStringList{"P003", "P004", "P001", "P002"}));
}

// One overtime split with its expected result. `normalHours` says whether hours are given at all,
// and `normalHoursX100` holds them as hours and minutes times 100, so 230 stands for 2 hours 30
// minutes.
struct OvertimeCase {
    const char* name;
    double total, nm, nc, hm, hc, hourly;
    bool normalHours;
    std::int64_t normalHoursX100, normalKurus, holidayKurus;
};

class PayslipOvertimeSplit : public ::testing::TestWithParam<OvertimeCase> {};

TEST_P(PayslipOvertimeSplit, SplitsTheOvertimeByTheSheetAmounts)
{
    const auto& c = GetParam();
    const PayslipOvertime o = payslipOvertime(c.total, c.nm, c.nc, c.hm, c.hc, c.hourly);
    // Null is checked first because a null variant also converts to 0.0, which would make missing
    // hours look like zero hours.
    EXPECT_EQ(!o.normalmesaisaatH.isNull(), c.normalHours);
    if (c.normalHours) {
        EXPECT_EQ(std::llround(o.normalmesaisaatH.toDouble() * 100), c.normalHoursX100);
    }
    EXPECT_EQ(toKurus(o.normalmesaitutar), c.normalKurus);
    EXPECT_EQ(toKurus(o.tatilmesaitutar), c.holidayKurus);
}

// The paid total is shared in proportion to the two sheet amounts. For `both_halves`, 300 × 150 /
// 310 = 145,16 and 300 × 160 / 310 = 154,84, together 300 again. In `only_holiday` the full 320
// goes to the holiday side although the sheet says 160. A zero multiplier gives null hours and no
// amounts, while `no_overtime_paid` keeps the 2.30 hours of the sheet with zero money.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayslipOvertimeSplit,
    ::testing::Values(OvertimeCase{"normal_150_at_1_5", 150, 150, 1.5, 0, 0, 40, true, 230, 15000, 0},
                      OvertimeCase{"only_holiday", 320, 0, 1.5, 160, 2, 40, false, 0, 0, 32000},
                      OvertimeCase{"both_halves", 300, 150, 1.5, 160, 2, 40, true, 230, 14516, 15484},
                      OvertimeCase{"zero_multiplier", 150, 150, 0, 0, 0, 40, false, 0, 0, 0},
                      OvertimeCase{"no_overtime_paid", 0, 150, 1.5, 0, 0, 40, true, 230, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnpaidCase {
    const char* name;
    int days;
    bool minusOne;
    const char* shown;
};

class PayslipUnpaidLeave : public ::testing::TestWithParam<UnpaidCase> {};

TEST_P(PayslipUnpaidLeave, OneDayLessNeverBelowZero)
{
    const auto& c = GetParam();
    test::PrintMonth m;
    // There is no WHERE, so all four persons get the same number of days.
    exec(m.db, QStringLiteral("UPDATE bordro SET ucretsizizin = ?"), {c.days});
    PrintSettings s = printSettings(m);
    s.payslipMinusOne = c.minusOne;
    // With `true` the given caption is used; with `false` the function ignores the text and
    // returns the built-in one, as `DeductionCaptionDefaultAndQueryForms` checks.
    s.deductionCaption = deductionCaption(true, QStringLiteral("Nafaka,İcra ve Diğer"));
    const auto doc = preparePayrollItem(7, s).report->prepare();
    // The expected list repeats one text four times, so each payslip must print it. Three days
    // less one give "2 Gün", while zero less one stays at "0 Gün".
    EXPECT_EQ(printed(doc, QStringLiteral("Memo39")), QStringList(4, QString::fromUtf8(c.shown)));
    EXPECT_EQ(printed(doc, QStringLiteral("Memo165")), QStringList(4, QStringLiteral("Nafaka,İcra ve Diğer")));
}

INSTANTIATE_TEST_SUITE_P(Cases, PayslipUnpaidLeave,
                         ::testing::Values(UnpaidCase{"three_days_less_one", 3, true, "2 Gün"},
                                           UnpaidCase{"none_less_one", 0, true, "0 Gün"},
                                           UnpaidCase{"three_days", 3, false, "3 Gün"},
                                           UnpaidCase{"none", 0, false, "0 Gün"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PayslipPrints, DeductionCaptionDefaultAndQueryForms)
{
    test::PrintMonth m;
    EXPECT_EQ(deductionCaption(false, QStringLiteral("Nafaka,İcra ve Diğer")), QStringLiteral("İCRA-NAFAKA-DİĞER KES."));
    PrintSettings s = printSettings(m);
    // Without a saved sheet the query forms still print every payroll row.
    PreparedPrint p = preparePayrollItem(8, s);
    ASSERT_TRUE(p.report);
    EXPECT_EQ(printed(p.report->prepare(), QStringLiteral("Memo165")).size(), 4);
    // A month without payroll rows stops the query forms with the message.
    s.month = WorkingPeriod(2025, 2);
    // For these items an empty month gives no report but a message, so callers have to test
    // `report` before they use it.
    for (int item : {4, 8, 10, 12}) {
        p = preparePayrollItem(item, s);
        EXPECT_FALSE(p.report) << item;
        EXPECT_EQ(p.message, kMsgComputeFirst) << item;
    }
}

TEST(PayslipPrints, SinglePayslipOfTheCurrentRow)
{
    test::PrintMonth m;
    // The result of `first` is dereferenced without a check, so the test depends on the fixture
    // having a payroll row for P002.
    const Row row = *RowStore(m.db, QStringLiteral("bordro")).first(Where(QStringLiteral("personel_kodu"), QStringLiteral("P002")));
    PreparedPrint p = prepareSinglePayslip(row, printSettings(m));
    ASSERT_TRUE(p.report);
    const auto doc = p.report->prepare();
    EXPECT_EQ(doc.pages.size(), 1u);
    // `findPage` returns a page index, so 0 means the code was found on the first page. Either way
    // of finding it is enough, which keeps the test independent of the object that carries the
    // code.
    EXPECT_TRUE(firstPrinted(doc, QStringLiteral("S4")).contains(QStringLiteral("P002")) || doc.findPage(QStringLiteral("P002"), 0) == 0);
    // An empty row gives no report instead of a blank payslip.
    EXPECT_FALSE(prepareSinglePayslip(Row{}, printSettings(m)).report);
}

TEST(PayslipPrints, FullPayslipsNameTheTaxBaseExemptionsAndPayrollMonth)
{
    test::PrintMonth m;
    const Row row = *RowStore(m.db, QStringLiteral("bordro")).first(Where(QStringLiteral("personel_kodu"), QStringLiteral("P002")));
    // The payslips of the whole month and the payslip of one row are prepared by different
    // functions, and both must carry the same captions and month text.
    PreparedPrint items[] = {preparePayrollItem(7, printSettings(m)), prepareSinglePayslip(row, printSettings(m))};
    for (PreparedPrint& p : items) {
        ASSERT_TRUE(p.report);
        const auto doc = p.report->prepare();
        for (const char* caption : {"VERGİYE ESAS TUTAR", "ASGARİ İSTİSNA KÜMÜLATİF", "ASGARİ ÜCRET GV İSTİSNA", "BORDRONUN YILI / AYI",
                                    "GELİR VERGİSİ KESİNTİSİ"})
            EXPECT_EQ(doc.findPage(QString::fromUtf8(caption), 0), 0) << caption;
        EXPECT_EQ(firstPrinted(doc, QStringLiteral("V_bordroyili")), QStringLiteral("2025 - Ocak"));
    }
}

// Every template of the tab renders to PDF with every field it reads present.
class EveryPayrollTemplate : public ::testing::TestWithParam<int> {};

TEST_P(EveryPayrollTemplate, RendersToPdf)
{
    const int item = GetParam();
    test::PrintMonth m;
    // Three of the four persons get a sheet row, so templates that read the sheet meet both a
    // filled and an empty match in one run.
    saveSheet(m, {QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P003")});
    PreparedPrint p = preparePayrollItem(item, printSettings(m));
    ASSERT_TRUE(p.report) << item;
    const auto doc = p.report->prepare();
    // Warnings are where a template's trouble with its fields shows up. The item number and all
    // warnings go into the failure text.
    EXPECT_TRUE(doc.warnings.isEmpty()) << item << ": " << doc.warnings.join(QLatin1Char(';')).toStdString();
    EXPECT_GE(doc.pages.size(), 1u);
    const QString pdf = m.dir.filePath(payrollItemTemplate(item) + QStringLiteral(".pdf"));
    ASSERT_TRUE(p.report->exportPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Setting this variable to a folder keeps the PDFs for viewing. `QFile::copy` does not
    // overwrite, so an earlier copy has to be deleted before a new one can appear.
    if (!qEnvironmentVariableIsEmpty("VELMORA_KEEP_PDF"))
        QFile::copy(pdf, QDir(qEnvironmentVariable("VELMORA_KEEP_PDF")).filePath(QFileInfo(pdf).fileName()));
}

// The list is written by hand: a template is rendered here only if its item number is in it.
INSTANTIATE_TEST_SUITE_P(Items, EveryPayrollTemplate, ::testing::Values(0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17),
                         [](const auto& info) { return "item_" + std::to_string(info.param); });

} // namespace

// The payslip templates print the allowance and item names the working settings give; the
// standard names bring the templates' own captions back.
TEST(PayrollPrintCaptions, FollowTheRelabelledNames)
{
    test::PrintMonth m;
    // The names and the caption hook belong to the whole process. The reset comes first so that
    // names set by an earlier test cannot leak in, and the hook must be installed before a report
    // is opened.
    shell::RelabelService::resetForTests();
    followRelabelledCaptions();
    shell::RelabelService& names = shell::RelabelService::instance();
    names.BaslikAyarla();
    // The first flag is on, so "Prim Ücreti" appears in `S69`. The second is off, so "Tehlike" is
    // not used and `S51` prints "Lojman" instead.
    names.ilaveAyarla(QStringLiteral("Prim Ücreti"), true, QStringLiteral("Tehlike"), false);
    auto doc = preparePayrollItem(7, printSettings(m)).report->prepare();
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("S53")), QStringLiteral("A.H.Z"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("S65")), QStringLiteral("İaş.Tut."));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("S51")), QStringLiteral("Lojman"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("S69")), QStringLiteral("Prim Ücreti"));
    names.BaslikGeriAyarla();
    names.ilaveGeriAyarla(false, false);
    // The report is prepared anew after the names go back, since captions are settled when a
    // template is opened.
    doc = preparePayrollItem(7, printSettings(m)).report->prepare();
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("S53")), QStringLiteral("AİLE YARDIMI"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("S51")), QStringLiteral("İŞ RİSKİ"));
    EXPECT_EQ(firstPrinted(doc, QStringLiteral("S69")), QStringLiteral("İLAVE ÜCRET"));
    // Removes the hook and the names again, so that tests running later in this process see the
    // templates' own captions.
    reporting::Report::setTemplateCaptions({});
    shell::RelabelService::resetForTests();
}

namespace {

// A short caption (a column head, a payslip label) whose line or "/"-part begins with a standard
// allowance or item word: a caption that names an allowance, told apart without the program's rule.
bool looksLikeAnItemCaption(const QString& text)
{
    static const QStringList words{QStringLiteral("AİLE Y"), QStringLiteral("YEMEK"), QStringLiteral("YOL"),
                                   QStringLiteral("YAKACAK"), QStringLiteral("İŞ RİSK"), QStringLiteral("İLAV")};
    const QStringList lines = text.split(u'\n');
    if (lines.size() > 3)
        return false;
    for (const QString& line : lines) {
        if (line.size() > 16)
            return false;
    }
    // The words of all lines ("AİLE\nYARDIMI"), and a word broken over two lines by a hyphen
    // ("YAKA-\nCAK") read whole.
    QString joined = text;
    joined.replace(QRegularExpression(QStringLiteral("-\\s*\n\\s*")), QString());
    // Three readings are tried: "AİLE\nYARDIMI" becomes "AİLE YARDIMI", "YAKA-\nCAK" becomes
    // "YAKACAK", and each line is also cut at its slashes so that a word after "/" is seen.
    QStringList parts{text.simplified(), joined.simplified()};
    for (const QString& line : lines)
        parts += line.split(u'/');
    // Turkish upper-casing is needed because it turns "i" into "İ". Ordinary upper-casing gives
    // "I", and a caption such as "Aile Yardımı" would not match "AİLE Y".
    for (const QString& part : parts)
        for (const QString& w : words)
            if (TrUpperCase(part.trimmed()).startsWith(w))
                return true;
    return false;
}

} // namespace

// Every shipped template, walked: under the municipal names and the user's extra-wage and
// work-risk names no caption still prints a standard allowance name, and under the standard
// names every template prints its own captions.
TEST(PayrollPrintCaptions, EveryShippedTemplateFollowsTheNames)
{
    shell::RelabelService::resetForTests();
    followRelabelledCaptions();
    shell::RelabelService& names = shell::RelabelService::instance();
    const QDir root(Paths::shipped(QStringLiteral("reports/templates")));
    int walked = 0, named = 0;
    for (const QString& window : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo& file : QDir(root.filePath(window)).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
            const QString name = file.completeBaseName();
            // The template as read from its file is the baseline: it decides which captions name
            // an allowance and what the standard names must bring back.
            const auto own = reporting::Report::fromFile(file.filePath());
            ASSERT_TRUE(own) << file.filePath().toStdString();
            ++walked;
            names.BaslikAyarla();
            names.ilaveAyarla(QStringLiteral("Ek Ödeme"), true, QStringLiteral("Tehlike"), true);
            // The order matters: this report is opened while the municipal names are active, and
            // the next one after they are taken back. Its captions are read further down, when the
            // standard names are already in force, so an opened report must keep the captions it
            // was given.
            const auto relabelled = reporting::Report::open(window, name);
            names.BaslikGeriAyarla();
            names.ilaveGeriAyarla(false, false);
            const auto standard = reporting::Report::open(window, name);
            ASSERT_TRUE(relabelled && standard);
            // The three templates are walked with the same indexes, which holds as long as
            // relabelling changes texts only and never adds, drops or reorders bands or objects.
            for (size_t b = 0; b < own->reportTemplate().bands.size(); ++b) {
                const auto& objects = own->reportTemplate().bands[b].objects;
                for (size_t i = 0; i < objects.size(); ++i) {
                    const QString caption = objects[i].text.source();
                    const std::string where = (window + u'/' + name + u':' + objects[i].name).toStdString();
                    // This check covers all objects, including expressions; the skip below applies
                    // only to the search for leftover standard names.
                    EXPECT_EQ(standard->reportTemplate().bands[b].objects[i].text.source(), caption) << where;
                    if (!objects[i].text.isLiteral() || !looksLikeAnItemCaption(caption))
                        continue;
                    ++named;
                    const QString printed = relabelled->reportTemplate().bands[b].objects[i].text.source();
                    EXPECT_FALSE(looksLikeAnItemCaption(printed)) << where << " prints " << printed.toStdString();
                }
            }
        }
    }
    // Lower bounds against an empty success: with a wrong template folder, or a caption test that
    // matches nothing, the loops would finish without a single failed check.
    EXPECT_GT(walked, 100);
    EXPECT_GT(named, 40);
    reporting::Report::setTemplateCaptions({});
    shell::RelabelService::resetForTests();
}

// The single payslip as it is laid out for printing: no printed text runs into another (the
// title once ran over "İŞYERİ SSK NO:" beside it). Each memo's text is measured in its font and
// placed in its box by its alignment, as the page painter places it.
TEST(PayslipPrints, SinglePayslipTextsDoNotOverlap)
{
    test::PrintMonth m;
    const Row row = *RowStore(m.db, QStringLiteral("bordro")).first(Where(QStringLiteral("personel_kodu"), QStringLiteral("P002")));
    PreparedPrint p = prepareSinglePayslip(row, printSettings(m));
    ASSERT_TRUE(p.report);
    const auto doc = p.report->prepare();
    ASSERT_FALSE(doc.pages.empty());
    // For looking at it by eye: the PDF into that folder.
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        reporting::writePdf(doc, qEnvironmentVariable("VELMORA_GRAB_DIR") + QStringLiteral("/pusula.pdf"));
    // Text is measured at 100 pixels per millimetre, so rounding the font to whole pixels hardly
    // matters: 8 points are 8 × 25.4 / 72 × 100 = 282 pixels, or 2.82 mm. The two paddings are the
    // inset in millimetres between a memo's box and its text.
    constexpr double kUnitsPerMm = 100, kPadX = 0.6, kPadY = 0.2;
    struct Painted {
        QString name;
        QRectF text;
    };
    // Texts are compared within one band of the first page, not across bands.
    for (const auto& band : doc.pages.front().bands) {
        std::vector<Painted> texts;
        for (const auto& it : band.items) {
            if (it.kind != reporting::ReportObject::Kind::Memo || it.text.trimmed().isEmpty())
                continue;
            QFont f(it.font.family);
            f.setPixelSize(int(std::lround(it.font.size * 25.4 / 72.0 * kUnitsPerMm)));
            f.setBold(it.font.bold);
            f.setItalic(it.font.italic);
            const QFontMetricsF metrics(f);
            const QStringList lines = it.text.split(u'\n');
            double width = 0;
            for (const QString& line : lines)
                width = std::max(width, metrics.horizontalAdvance(line) / kUnitsPerMm);
            const QRectF room = it.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
            // Wrapped text cannot grow wider than its box, so its measured line is capped. Text
            // without wrapping keeps its full width, which matters for alignment.
            if (it.wordWrap)
                width = std::min(width, room.width());
            double left = room.left();
            // In a room from 10 to 30 mm, a text 8 mm wide starts at 16 when centred, at 22 when
            // aligned right and at 10 otherwise.
            if (it.align & Qt::AlignHCenter)
                left = room.center().x() - width / 2;
            else if (it.align & Qt::AlignRight)
                left = room.right() - width;
            const double height = std::min(room.height(), lines.size() * metrics.height() / kUnitsPerMm);
            // Cut to the memo's box, so text too long for its box counts only up to the edge and
            // an overlap means that the visible parts meet.
            texts.push_back({it.name, QRectF(left, room.top(), width, height).intersected(it.rect)});
        }
        // Starting `b` after `a` checks each pair once and never a text against itself. Rectangles
        // that merely touch at an edge do not count as intersecting.
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b)
                EXPECT_FALSE(texts[a].text.intersects(texts[b].text))
                    << texts[a].name.toStdString() << " and " << texts[b].name.toStdString() << " overlap in " << band.name.toStdString();
    }
}
