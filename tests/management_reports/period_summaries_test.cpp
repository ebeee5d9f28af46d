/*
 * Checks the monthly summaries end to end: a date pair becomes a month range with summaryMonths,
 * test rows go into the bordro table, and the department, range and withholding summaries are read
 * back. The range's count is the divisor that turns numbers of rows into average head counts,
 * while money and days are summed undivided in the values checked here. Amounts are compared
 * through toKurus, so 1.00 person reads as 100 and binary fractions cannot upset the equality. The
 * withholding tests also need ratesDb, because each month's rows are sorted into groups by that
 * month's minimum wage.
 */
#include "common/rounding.h"
#include "management_fixture.h"
#include "management_reports/period_summaries.h"
#include "rates/month_params.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::management;

namespace {

// first and last are year and month run together, so March 2025 is 202503. count is the number of
// months including both ends, and is what averages are divided by.
struct SummaryMonthsCase {
    const char* name;
    QDate start, end;
    int first, last, count;
};

class SummaryMonthCount : public ::testing::TestWithParam<SummaryMonthsCase> {};

TEST_P(SummaryMonthCount, FirstLastAndAveragingMonths)
{
    const auto& c = GetParam();
    const SummaryMonths m = summaryMonths(c.start, c.end);
    EXPECT_EQ(m.first.number(), c.first) << c.name;
    EXPECT_EQ(m.last.number(), c.last) << c.name;
    EXPECT_EQ(m.count, c.count) << c.name;
}

// The day of the month plays no part: 10 March to 20 May counts three months. November 2023 to
// February 2025 gives 2 + 12 + 2 = 16. A reversed range keeps its ends as given but counts 1, so a
// division by count never meets zero or a negative number.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SummaryMonthCount,
    ::testing::Values(SummaryMonthsCase{"march_to_may", QDate(2025, 3, 10), QDate(2025, 5, 20), 202503, 202505, 3},
                      SummaryMonthsCase{"november_to_february", QDate(2024, 11, 1), QDate(2025, 2, 28), 202411, 202502, 4},
                      SummaryMonthsCase{"end_before_start", QDate(2025, 5, 1), QDate(2025, 3, 31), 202505, 202503, 1},
                      SummaryMonthsCase{"end_year_before_start", QDate(2025, 1, 1), QDate(2024, 12, 31), 202501, 202412, 1},
                      SummaryMonthsCase{"one_month", QDate(2025, 7, 1), QDate(2025, 7, 31), 202507, 202507, 1},
                      SummaryMonthsCase{"over_two_year_ends", QDate(2023, 11, 5), QDate(2025, 2, 5), 202311, 202502, 16}),
    [](const auto& info) { return std::string(info.param.name); });

class PeriodSummaries : public test::ManagementFixture {
protected:
    // month is text such as "202503"; its first four characters also fill bordroyil, so the two
    // period columns cannot disagree. Entries of extra are set last, on top of the five basic
    // columns. A column named in neither place is left out of the row, which the tests below rely
    // on for a missing daily wage.
    void row(const QString& pkod, const QString& month, const QString& department, double brut,
             std::initializer_list<std::pair<QString, QVariant>> extra = {})
    {
        Row r{{QStringLiteral("bordroyil"), month.left(4).toInt()},
              {QStringLiteral("bordro_ay"), month},
              {QStringLiteral("personel_kodu"), pkod},
              {QStringLiteral("calis_bolum"), department},
              {QStringLiteral("brut_ucreti"), brut}};
        for (const auto& [k, v] : extra)
            r.set(k, v);
        RowStore(db, QStringLiteral("bordro")).insert(r);
    }
};

// P1 has one row in each of three months and P2 a single one in April, so the averages are 3 / 3 =
// 1.00 and 1 / 3 = 0.33, together the "1,33" of the head count text. The two rows of 99999 lie one
// month outside each end, so an error in either bound would show up in the gross sum.
TEST_F(PeriodSummaries, DepartmentsAverageTheirHeadCountOverTheMonths)
{
    for (const char* month : {"202503", "202504", "202505"})
        row(QStringLiteral("P1"), QString::fromLatin1(month), QStringLiteral("Üretim"), 30000.10,
            {{QStringLiteral("calis_gun"), 30}, {QStringLiteral("brut_hakedis"), 30000.10}, {QStringLiteral("ssk_isveren"), 4650.02}});
    row(QStringLiteral("P2"), QStringLiteral("202504"), QStringLiteral("Satış"), 45000, {{QStringLiteral("mesai_tutari"), -100}});
    row(QStringLiteral("P1"), QStringLiteral("202502"), QStringLiteral("Üretim"), 99999); // before the range
    row(QStringLiteral("P1"), QStringLiteral("202506"), QStringLiteral("Üretim"), 99999); // after it

    const SummaryMonths m = summaryMonths(QDate(2025, 3, 1), QDate(2025, 5, 31));
    const SummaryTable d = departmentSummary(db, m);
    // The lines are read by position from here on, so a wrong size has to end the test. Satış
    // comes before Üretim although its row was inserted later.
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ(d.keys[0], QStringLiteral("Satış"));
    EXPECT_EQ(d.keys[1], QStringLiteral("Üretim"));
    EXPECT_EQ(toKurus(d.value(1, QStringLiteral("AIToplam"))), 100); // one person in each of three months
    EXPECT_EQ(toKurus(d.value(0, QStringLiteral("AIToplam"))), toKurus(1.0 / 3));
    EXPECT_EQ(toKurus(d.value(1, QStringLiteral("AToplam"))), toKurus(90000.30));
    // The grand total adds the employer's share to the gross wage: 3 * 34650.12 = 103950.36.
    EXPECT_EQ(toKurus(d.value(1, QStringLiteral("gentop"))), toKurus(3 * (30000.10 + 4650.02)));
    EXPECT_EQ(toKurus(d.value(1, QStringLiteral("AgunTop"))), 9000);
    EXPECT_EQ(toKurus(d.value(0, QStringLiteral("mesaiT"))), 0); // negative overtime does not lower the sum
    EXPECT_EQ(departmentHeadcountText(d), QStringLiteral("1,33"));

    const RaporGrid g = departmentGrid(d);
    // Caption 14 is read below, so at least 15 fields must exist before going on.
    ASSERT_GE(g.fields.size(), 15u);
    EXPECT_EQ(g.fields[0].caption, QStringLiteral("Çal.Bölüm"));
    EXPECT_EQ(g.fields[14].caption, QStringLiteral("Genel Toplam"));
    EXPECT_EQ(g.rows.size(), 2u);

    // With false, sayitop is the plain number of rows, 3 + 1 = 4.00. With true the same four rows
    // are divided by the three months, giving 1.33.
    const SummaryTable perDepartment = rangeTotals(db, m, false);
    EXPECT_EQ(toKurus(perDepartment.value(0, QStringLiteral("sayitop"))), 400);
    EXPECT_EQ(toKurus(perDepartment.value(0, QStringLiteral("brutto"))), toKurus(135000.30));
    EXPECT_EQ(toKurus(rangeTotals(db, m, true).value(0, QStringLiteral("sayitop"))), toKurus(4.0 / 3));
    // The period text has to end in a space, since the report kind is appended to it directly.
    EXPECT_EQ(summaryPeriodText(m) + QStringLiteral("bölüm bazında rapor."),
              QStringLiteral("Mart/2025 - Mayıs/2025 dönemleri arası bölüm bazında rapor."));
}

// April lies between the two swapped ends, so the row would be found if the range were put in
// order first. No department line appears, and the totals still answer 0 for the gross wage.
TEST_F(PeriodSummaries, EndBeforeStartHasNoRows)
{
    row(QStringLiteral("P1"), QStringLiteral("202504"), QStringLiteral("Üretim"), 30000);
    const SummaryMonths m = summaryMonths(QDate(2025, 5, 1), QDate(2025, 3, 1));
    EXPECT_TRUE(departmentSummary(db, m).lines.empty());
    EXPECT_EQ(toKurus(rangeTotals(db, m, true).value(0, QStringLiteral("brutto"))), 0);
}

TEST_F(PeriodSummaries, EachMonthSplitsByItsOwnMinimumWage)
{
    // 2024: 20,002.50 / 30 = 666.75 a day; 2025: 26,005.50 / 30 = 866.85 a day.
    const std::pair<QString, QVariant> man{QStringLiteral("cinsiyeti"), QStringLiteral("E")};
    const std::pair<QString, QVariant> woman{QStringLiteral("cinsiyeti"), QStringLiteral("K")};
    // P1 earns exactly the daily minimum of each month, 666.75 and then 866.85, so both rows
    // belong to the minimum group. Judged by a single year's wage, one of them would leave it. The
    // zero tax base is what makes both count as untaxed.
    row(QStringLiteral("P1"), QStringLiteral("202412"), QStringLiteral("Üretim"), 20002.50,
        {{QStringLiteral("yevmiye"), 666.75}, man, {QStringLiteral("gv_matrahi"), 0}, {QStringLiteral("damga_vergisi"), 0}});
    row(QStringLiteral("P1"), QStringLiteral("202501"), QStringLiteral("Üretim"), 26005.50,
        {{QStringLiteral("yevmiye"), 866.85}, man, {QStringLiteral("gv_matrahi"), 0}});
    // 800 a day: above the 2024 minimum, below the 2025 one.
    row(QStringLiteral("P2"), QStringLiteral("202412"), QStringLiteral("Satış"), 24000,
        {{QStringLiteral("yevmiye"), 800}, woman, {QStringLiteral("sakat"), 1}, {QStringLiteral("gv_matrahi"), 20400},
         {QStringLiteral("gelir_vergisi"), 3060.55}, {QStringLiteral("tehlike_derecesi"), 99}});
    row(QStringLiteral("P2"), QStringLiteral("202501"), QStringLiteral("Satış"), 24000,
        {{QStringLiteral("yevmiye"), 800}, woman, {QStringLiteral("gv_matrahi"), 20400}, {QStringLiteral("gelir_vergisi"), 3060.55}});
    // No daily wage at all: below whatever the minimum.
    row(QStringLiteral("P3"), QStringLiteral("202501"), QStringLiteral("Satış"), 1000.01);

    const auto result = withholdingSummary(db, ratesDb, summaryMonths(QDate(2024, 12, 1), QDate(2025, 1, 31)), rates::PayrollOptions{});
    // The streamed message is evaluated only when the assertion fails, so std::get<QString> does
    // not throw while the result holds a summary.
    ASSERT_TRUE(std::holds_alternative<WithholdingSummary>(result)) << std::get<QString>(result).toStdString();
    const auto& s = std::get<WithholdingSummary>(result);
    EXPECT_EQ(s.minimum.rows, 2); // "011" in both months
    EXPECT_EQ(s.minimum.men, 2);
    EXPECT_EQ(s.minimum.untaxedMen, 2);
    // The groups hold money as whole kuruş, so only the expected side is converted. The tables
    // further down return lira and need toKurus on both sides.
    EXPECT_EQ(s.minimum.brut, toKurus(20002.50 + 26005.50));
    EXPECT_EQ(s.above.rows, 1);
    EXPECT_EQ(s.above.women, 1);
    EXPECT_EQ(s.above.disabled, 1);
    EXPECT_EQ(s.above.exemptWomen, 1);
    EXPECT_EQ(s.above.untaxedWomen, 0);
    EXPECT_EQ(s.above.gv, toKurus(3060.55));

    const SummaryTable a = s.minimumTable(), b = s.aboveTable();
    EXPECT_EQ(toKurus(a.value(0, QStringLiteral("AIToplam"))), 100); // two rows over two months
    EXPECT_EQ(toKurus(a.value(0, QStringLiteral("AIEToplam"))), 100);
    // One row over two months is half a person, 0.50.
    EXPECT_EQ(toKurus(b.value(0, QStringLiteral("BIToplam"))), 50);
    EXPECT_EQ(toKurus(b.value(0, QStringLiteral("BISMKToplam"))), 50);
    // All three groups count here: 2 at the minimum, 1 above and 2 below make 5 rows, over two
    // months 2.50.
    EXPECT_EQ(toKurus(s.totals.value(0, QStringLiteral("sayitop"))), 250);

    const std::vector<double> below = s.belowLine();
    ASSERT_EQ(below.size(), 6u);
    // The first entry is an average, 2 rows / 2 months = 1.00, while the amounts after it are sums
    // over the range.
    EXPECT_EQ(toKurus(below[0]), 100); // P2 in January and P3
    EXPECT_EQ(toKurus(below[1]), toKurus(24000 + 1000.01));
    EXPECT_EQ(toKurus(below[4]), toKurus(3060.55));
}

TEST_F(PeriodSummaries, AnEmptyMinimumWageCountsZeroDailyWagesAsMinimum)
{
    // A rates row without a minimum wage: key 0; a daily wage of 0 is "011", an empty one is not.
    exec(ratesDb, QStringLiteral("UPDATE vergi SET asgariucret = NULL"));
    row(QStringLiteral("P1"), QStringLiteral("202503"), QStringLiteral("Üretim"), 100, {{QStringLiteral("yevmiye"), 0}});
    row(QStringLiteral("P2"), QStringLiteral("202503"), QStringLiteral("Üretim"), 100);
    // A row without a gross wage is no person in the totals, so none in a group either.
    payrollRow(QStringLiteral("P3"), QStringLiteral("202503"), {{QStringLiteral("yevmiye"), 0}});
    // Start and end on the same day still make one month, so averages equal the plain row counts.
    const auto result = withholdingSummary(db, ratesDb, summaryMonths(QDate(2025, 3, 1), QDate(2025, 3, 1)), rates::PayrollOptions{});
    ASSERT_TRUE(std::holds_alternative<WithholdingSummary>(result));
    const auto& s = std::get<WithholdingSummary>(result);
    EXPECT_EQ(s.minimum.rows, 1);
    EXPECT_EQ(s.above.rows, 0);
    EXPECT_EQ(toKurus(s.belowLine()[0]), 100);
}

// Only May has a row, though the range runs from April to June. The expected text is the loader's
// own for May, so the summary has to pass that message on unchanged and name the month that holds
// rows, not the first of the range.
TEST_F(PeriodSummaries, AMonthWithRowsButNoRatesGivesTheLoadersMessage)
{
    row(QStringLiteral("P1"), QStringLiteral("201905"), QStringLiteral("Üretim"), 2000, {{QStringLiteral("yevmiye"), 66.67}});
    const auto result = withholdingSummary(db, ratesDb, summaryMonths(QDate(2019, 4, 1), QDate(2019, 6, 1)), rates::PayrollOptions{});
    ASSERT_TRUE(std::holds_alternative<QString>(result));
    EXPECT_EQ(std::get<QString>(result),
              rates::loadPayrollParams(ratesDb, WorkingPeriod(2019, 5), rates::PayrollOptions{}).failure().message());
}

} // namespace
