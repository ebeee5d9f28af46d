/*
 * Checks notice pay from the length of service through to the net amount. noticePeriod turns two
 * dates into years, months and days and picks the paid days from them; computeNotice prices those
 * days, finds the tax base reached before the payment and takes off income and stamp tax. The
 * tables cover both steps at their limits, and the single tests cover reversed dates, an estimated
 * base and fractional missing days. Money is compared through toKurus, so tiny differences between
 * doubles do not decide a result.
 */
#include "documents/notice.h"

#include "common/rounding.h"
#include "rates/payroll_params.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::documents;

namespace {

// The first and the last day both count as service. From 1 January to 30 June is therefore six
// full months and no days, not five months and some days.
struct NtcPeriodCase : test::NamedCase {
    QDate first, last;
    int years, months, days;
    int noticeDays;
};
class NtcPeriods : public ::testing::TestWithParam<NtcPeriodCase> {};

// The rates of June 2024 serve all the money tests here, and the tax cases end in that month.
PayrollParams ntcParams2024() { return PayrollParams::statutory(WorkingPeriod(2024, 6)).value(); }

} // namespace

TEST_P(NtcPeriods, ByAnniversaries)
{
    const auto& c = GetParam();
    const auto n = noticePeriod(c.first, c.last);
    EXPECT_EQ(n.service.years, c.years);
    EXPECT_EQ(n.service.months, c.months);
    EXPECT_EQ(n.service.daysAfterMonths, c.days);
    EXPECT_EQ(n.days, c.noticeDays);
    // The note repeats the paid days, so 14 days must read "(14 Günlük Ücret.)".
    EXPECT_EQ(n.note, QStringLiteral("(%1 Günlük Ücret.)").arg(c.noticeDays));
}

// Under six months gives 14 days, from six months 28, from a year and a half 42, and beyond three
// years 56. The limits differ in kind: exactly six months and exactly a year and a half already
// reach the higher step, while exactly three years stays at 42 and needs one more day for 56.
INSTANTIATE_TEST_SUITE_P(Table, NtcPeriods, ::testing::Values(
    NtcPeriodCase{{"day_short_of_six_months"}, QDate(2020, 1, 1), QDate(2020, 6, 29), 0, 5, 29, 14},
    NtcPeriodCase{{"six_months"}, QDate(2020, 1, 1), QDate(2020, 6, 30), 0, 6, 0, 28},
    NtcPeriodCase{{"six_months_one_day"}, QDate(2020, 1, 1), QDate(2020, 7, 1), 0, 6, 1, 28},
    NtcPeriodCase{{"year_and_a_half"}, QDate(2019, 3, 15), QDate(2020, 9, 14), 1, 6, 0, 42},
    NtcPeriodCase{{"day_short_of_year_and_a_half"}, QDate(2019, 3, 15), QDate(2020, 9, 13), 1, 5, 30, 28},
    NtcPeriodCase{{"three_years"}, QDate(2017, 3, 15), QDate(2020, 3, 14), 3, 0, 0, 42},
    NtcPeriodCase{{"three_years_one_day"}, QDate(2017, 3, 15), QDate(2020, 3, 15), 3, 0, 1, 56},
    // The letters count from the entry day through the document date.
    NtcPeriodCase{{"letter_13_september"}, QDate(2020, 3, 15), QDate(2020, 9, 13), 0, 5, 30, 14},
    NtcPeriodCase{{"letter_14_september"}, QDate(2020, 3, 15), QDate(2020, 9, 14), 0, 6, 0, 28},
    NtcPeriodCase{{"letter_2021"}, QDate(2020, 3, 15), QDate(2021, 9, 14), 1, 6, 0, 42},
    NtcPeriodCase{{"letter_14_march_2023"}, QDate(2020, 3, 15), QDate(2023, 3, 14), 3, 0, 0, 42},
    NtcPeriodCase{{"letter_15_march_2023"}, QDate(2020, 3, 15), QDate(2023, 3, 15), 3, 0, 1, 56}),
    test::CaseName());

// Reversed dates give an invalid service, no paid days and an empty note. The payment has to come
// out as 0 even though a gross wage is present.
TEST(NtcPeriodRules, StartAfterTheEndGivesNothing)
{
    const auto n = noticePeriod(QDate(2020, 5, 1), QDate(2020, 4, 1));
    EXPECT_FALSE(n.service.valid);
    EXPECT_EQ(n.days, 0);
    EXPECT_TRUE(n.note.isEmpty());
    NoticeInput in;
    in.entry = QDate(2020, 5, 1);
    in.end = QDate(2020, 4, 1);
    in.gross = 30000;
    EXPECT_EQ(toKurus(computeNotice(in, {}, ntcParams2024()).amount), 0);
}

namespace {

// The base is the cumulative tax base before the payment and decides in which bracket the tax
// starts. Exemption "H" pays both taxes, "E" is free of income tax and "D" is free of both.
struct NtcTaxCase : test::NamedCase {
    double gross;
    QDate entry, end;
    double base;
    const char* exemption;
    double amount, incomeTax, stamp, net;
};
class NtcTaxes : public ::testing::TestWithParam<NtcTaxCase> {};

} // namespace

TEST_P(NtcTaxes, ToTheKurus)
{
    const auto& c = GetParam();
    NoticeInput in;
    in.entry = c.entry;
    in.end = c.end;
    in.gross = c.gross;
    in.exemption = QString::fromLatin1(c.exemption);
    CumulativeBases b;
    // A month found with a base above 0 is used as it stands, so each case fixes its starting
    // bracket exactly.
    b.exitMonthFound = true;
    b.exitMonth = c.base;
    const auto r = computeNotice(in, b, ntcParams2024());
    EXPECT_EQ(toKurus(r.cumulativeBase), toKurus(c.base));
    EXPECT_EQ(toKurus(r.amount), toKurus(c.amount));
    EXPECT_EQ(toKurus(r.incomeTax), toKurus(c.incomeTax));
    EXPECT_EQ(toKurus(r.stampTax), toKurus(c.stamp));
    EXPECT_EQ(toKurus(r.net), toKurus(c.net));
}

// The open top bracket of 2024 (40 % above 3,000,000) taxes the part beyond it.
INSTANTIATE_TEST_SUITE_P(Table, NtcTaxes, ::testing::Values(
    NtcTaxCase{{"second_bracket"}, 30000, QDate(2024, 1, 1), QDate(2024, 6, 10), 150000, "H", 14000.00, 2800.00, 106.26, 11093.74},
    NtcTaxCase{{"into_the_open_top_bracket"}, 60000, QDate(2019, 1, 1), QDate(2024, 6, 10), 2990000, "H", 112000.00, 44300.00, 850.08, 66849.92},
    NtcTaxCase{{"across_the_first_limit"}, 30000, QDate(2024, 1, 1), QDate(2024, 6, 10), 100000, "H", 14000.00, 2300.00, 106.26, 11593.74},
    NtcTaxCase{{"income_tax_free"}, 30000, QDate(2024, 1, 1), QDate(2024, 6, 10), 150000, "E", 14000.00, 0, 106.26, 13893.74},
    NtcTaxCase{{"both_taxes_free"}, 30000, QDate(2024, 1, 1), QDate(2024, 6, 10), 150000, "D", 14000.00, 0, 0, 14000.00}),
    test::CaseName());

// With no row for the exit month, its base is estimated from the days worked and added to the
// previous month's. Here 6,666.67 less 1,000.13 is 5,666.54, and with the 80,000 the base is
// 85,666.54.
TEST(NtcTaxRules, EstimateWithoutTheExitMonthRow)
{
    NoticeInput in;
    in.entry = QDate(2024, 1, 1);
    in.end = QDate(2024, 6, 10);
    in.gross = 20000;
    CumulativeBases b;
    b.previousLooked = true;
    b.previousFound = true;
    b.previousMonth = 80000;
    // 10 days earn 6,666.67; premiums on the 10-day floor 6,667.50: 15 % is 1,000.125, up.
    EXPECT_EQ(toKurus(cumulativeBaseBefore(in, b, ntcParams2024())), toKurus(6666.67 - 1000.13 + 80000));
    // The previous month was looked for and not found, so the estimate of 5,666.54 stands alone.
    b.previousFound = false;
    b.previousMonth = 0;
    EXPECT_EQ(toKurus(cumulativeBaseBefore(in, b, ntcParams2024())), toKurus(6666.67 - 1000.13));
    // A found base of 0 is estimated too; a negative one counts as 0.
    b.exitMonthFound = true;
    EXPECT_EQ(toKurus(cumulativeBaseBefore(in, b, ntcParams2024())), toKurus(6666.67 - 1000.13));
    b.exitMonth = -5;
    EXPECT_EQ(toKurus(cumulativeBaseBefore(in, b, ntcParams2024())), 0);
}

// The 2.5 missing days move the start by two whole days, from 1 to 3 January, which leaves exactly
// six months and 28 paid days. A move of three days would fall short of six months and drop the
// notice to 14 days.
TEST(NtcTaxRules, FractionalMissingDaysMoveByWholeDays)
{
    NoticeInput in;
    in.entry = QDate(2020, 1, 1);
    in.end = QDate(2020, 7, 2);
    in.gross = 30000;
    in.missingDays = 2.5;
    const auto r = computeNotice(in, {}, ntcParams2024());
    EXPECT_EQ(r.start, QDate(2020, 1, 3));
    EXPECT_EQ(r.period.days, 28);
    // The text shows the missing days as entered, with a decimal comma, and not the two days
    // actually used. At 0 the bracketed part goes, but the blank after "Gün" stays.
    EXPECT_EQ(noticeServiceText(r, 2.5), QStringLiteral("0 Yıl 6 Ay 0 Gün (2,5 Eksik Günü Hesaba Eklenmiştir.)"));
    EXPECT_EQ(noticeServiceText(r, 0), QStringLiteral("0 Yıl 6 Ay 0 Gün "));
}
