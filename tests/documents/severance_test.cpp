/*
 * Checks severance pay from two dates and a wage to the net amount. The service is counted in full
 * years by anniversaries plus the days left over, each full year pays one monthly basis, and the
 * rest pays by 365ths. The basis is the wage with its extras, held down to the ceiling, and the
 * stamp tax comes off at the end. The ceiling and the stamp rate are passed in by the caller, so
 * most tests choose their own and one takes them from the shipped rates.
 */
#include "documents/severance.h"

#include "common/rounding.h"
#include "rates/payroll_params.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::documents;

namespace {

// The years and the days left over make the payment. The total is the plain count of calendar
// days, both ends included, and does not enter the amount: nine years have 3,288 days because of
// three leap days and still pay exactly nine wages.
struct SevCase : test::NamedCase {
    QDate entry, end;
    double gross;
    double ceiling;
    int years, days, total;
    double amount, stamp, net;
};

// A rates row whose ceiling is not below the wage, for end months outside the shipped years.
constexpr double kSevHighCeiling = 1'000'000;

class SevAmounts : public ::testing::TestWithParam<SevCase> {};

} // namespace

TEST_P(SevAmounts, ToTheKurus)
{
    const auto& c = GetParam();
    SeveranceInput in;
    in.entry = c.entry;
    in.end = c.end;
    in.gross = c.gross;
    in.exemption = QStringLiteral("H");
    // The stamp rate is per thousand: 7.59 on 30,000 is 227.70.
    const auto r = computeSeverance(in, c.ceiling, 7.59);
    ASSERT_EQ(r.status, SeveranceStatus::Computed);
    EXPECT_EQ(r.service.years, c.years);
    EXPECT_EQ(r.service.daysAfterYears, c.days);
    EXPECT_EQ(r.service.totalDays, c.total);
    EXPECT_EQ(toKurus(r.amount), toKurus(c.amount));
    EXPECT_EQ(toKurus(r.stampTax), toKurus(c.stamp));
    EXPECT_EQ(toKurus(r.net), toKurus(c.net));
}

// Full years by anniversaries: the same length of service pays the same, leap day or not.
INSTANTIATE_TEST_SUITE_P(Table, SevAmounts, ::testing::Values(
    SevCase{{"two_years_eleven_days"}, QDate(2021, 3, 10), QDate(2023, 3, 20), 30000, kSevHighCeiling, 2, 11, 741, 60904.11, 462.26, 60441.85},
    SevCase{{"exactly_one_year"}, QDate(2020, 3, 10), QDate(2021, 3, 9), 30000, kSevHighCeiling, 1, 0, 365, 30000.00, 227.70, 29772.30},
    SevCase{{"two_years_over_a_leap_day"}, QDate(2020, 3, 10), QDate(2022, 3, 9), 30000, kSevHighCeiling, 2, 0, 730, 60000.00, 455.40, 59544.60},
    SevCase{{"nine_years_with_leap_days"}, QDate(2015, 6, 15), QDate(2024, 6, 14), 30000, kSevHighCeiling, 9, 0, 3288, 270000.00, 2049.30, 267950.70},
    SevCase{{"two_years_from_2022"}, QDate(2022, 6, 15), QDate(2024, 6, 14), 30000, kSevHighCeiling, 2, 0, 731, 60000.00, 455.40, 59544.60},
    SevCase{{"two_years_from_2023"}, QDate(2023, 6, 15), QDate(2025, 6, 14), 30000, kSevHighCeiling, 2, 0, 731, 60000.00, 455.40, 59544.60},
    SevCase{{"one_year_over_29_february"}, QDate(2023, 3, 10), QDate(2024, 3, 9), 25000, kSevHighCeiling, 1, 0, 366, 25000.00, 189.75, 24810.25},
    SevCase{{"capped_first_half_2025"}, QDate(2016, 7, 1), QDate(2025, 1, 31), 60000, 46655.43, 8, 215, 3137, 400725.41, 3041.51, 397683.90}),
    test::CaseName());

// The same dates and wage as the capped case of the table, with the ceiling and the stamp rate now
// taken from the January 2025 rates. The earnings keep the full 60,000; the cut shows in the
// basis.
TEST(SevAmounts, CeilingOfTheEndMonthFromTheShippedRates)
{
    const auto p = PayrollParams::statutory(WorkingPeriod(2025, 1)).value();
    SeveranceInput in;
    in.entry = QDate(2016, 7, 1);
    in.end = QDate(2025, 1, 31);
    in.gross = 60000;
    const auto r = computeSeverance(in, p.kidemtavan, p.ktdv);
    EXPECT_EQ(toKurus(r.earnings), toKurus(60000.00));
    EXPECT_EQ(toKurus(r.basis), toKurus(46655.43));
    EXPECT_EQ(toKurus(r.amount), toKurus(400725.41));
}

// The last day counts as worked, so a year begun on 10 March is complete on 9 March and 8 March is
// one day short.
TEST(SevRules, UnderOneYearIsRefused)
{
    SeveranceInput in;
    in.entry = QDate(2020, 3, 10);
    in.end = QDate(2021, 3, 8);
    in.gross = 30000;
    EXPECT_EQ(computeSeverance(in, kSevHighCeiling, 7.59).status, SeveranceStatus::UnderOneYear);
    in.end = QDate(2021, 3, 9);
    EXPECT_EQ(computeSeverance(in, kSevHighCeiling, 7.59).status, SeveranceStatus::Computed);
    // A start on 29 February completes its year on 28 February.
    in.entry = QDate(2020, 2, 29);
    in.end = QDate(2021, 2, 27);
    EXPECT_EQ(severanceService(in).status, SeveranceStatus::UnderOneYear);
    in.end = QDate(2021, 2, 28);
    EXPECT_EQ(severanceService(in).status, SeveranceStatus::Computed);
    // A missing entry date has its own status and is not reported as a service under one year.
    in.entry = QDate();
    EXPECT_EQ(severanceService(in).status, SeveranceStatus::NoEntryDate);
}

// Exemption "D" drops the stamp tax, which leaves the net equal to the amount.
TEST(SevRules, StampFreeAndMissingDays)
{
    SeveranceInput in;
    in.entry = QDate(2021, 3, 10);
    in.end = QDate(2023, 3, 20);
    in.gross = 30000;
    in.exemption = QStringLiteral("D");
    auto r = computeSeverance(in, kSevHighCeiling, 7.59);
    EXPECT_EQ(toKurus(r.stampTax), 0);
    EXPECT_EQ(toKurus(r.net), toKurus(60904.11));
    in.exemption = QStringLiteral("E"); // income-tax exemption still pays the stamp tax
    EXPECT_EQ(toKurus(computeSeverance(in, kSevHighCeiling, 7.59).stampTax), toKurus(462.26));

    // Ten missing days move the start; 10.5 rounds to the even 10.
    in.settings.missingDays = 10.5;
    r = computeSeverance(in, kSevHighCeiling, 7.59);
    EXPECT_EQ(r.missingDays, 10);
    EXPECT_EQ(r.start, QDate(2021, 3, 20));
    // From 20 March 2021 through 20 March 2023 is two years and one day. That day adds 30,000 /
    // 365 = 82.19 to the two wages.
    EXPECT_EQ(r.service.years, 2);
    EXPECT_EQ(r.service.daysAfterYears, 1);
    EXPECT_EQ(toKurus(r.amount), toKurus(R2(60000 + 30000.0 / 365)));
}

TEST(SevRules, ExtrasMakeTheMonthlyEarnings)
{
    SeveranceInput in;
    in.entry = QDate(2020, 3, 10);
    in.end = QDate(2021, 3, 9);
    in.gross = 30000;
    in.cardBonusCount = 3;
    // A bonus amount of 0 with three bonuses on the card: three gross wages a year.
    auto r = computeSeverance(in, kSevHighCeiling, 7.59);
    // A year's bonuses are spread over twelve months: 3 × 30,000 / 12 = 7,500.
    EXPECT_EQ(toKurus(r.bonusShare), toKurus(7500));
    EXPECT_EQ(r.bonusCount, 3);
    EXPECT_EQ(toKurus(r.bonusAmount), toKurus(30000));

    // The settings now give an amount and a count of their own, and these take the place of the
    // gross wage and of the three bonuses on the card: 2 × 12,000 / 12 = 2,000.
    in.settings.bonusAmount = 12000;
    in.settings.bonusCount = 2;
    in.settings.mealAmount = 100;
    in.settings.mealDays = 1; // one day: the amount as it stands
    in.settings.otherAmount = 50;
    // More than one day multiplies the daily amount, so 22 × 50 is 1,100. The month then earns
    // 30,000 + 2,000 + 100 + 1,100 = 33,200.
    in.settings.otherDays = 22;
    r = computeSeverance(in, kSevHighCeiling, 7.59);
    EXPECT_EQ(toKurus(r.bonusShare), toKurus(2000));
    EXPECT_EQ(toKurus(r.meal), toKurus(100));
    EXPECT_EQ(toKurus(r.other), toKurus(1100));
    EXPECT_EQ(toKurus(r.earnings), toKurus(33200));
    in.settings.mealDays = 26;
    EXPECT_EQ(toKurus(computeSeverance(in, kSevHighCeiling, 7.59).meal), toKurus(2600));
    // Above the ceiling the basis is the ceiling.
    r = computeSeverance(in, 30000, 7.59);
    EXPECT_EQ(toKurus(r.basis), toKurus(30000));
    EXPECT_EQ(toKurus(r.amount), toKurus(30000));
}
