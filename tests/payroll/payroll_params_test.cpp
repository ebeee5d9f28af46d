/*
 * Checks the two ways PayrollParams gets its figures: statutory() answers for a month or returns
 * an empty optional, and derive() works out the minimum wage's net and tax base from fields set by
 * hand. Money is mostly compared in kuruş, percentages directly.
 */
#include "rates/payroll_params.h"

#include "common/rounding.h"
#include "payroll_fixtures.h"
#include "test_support.h"

using namespace velmora;

struct DerivedCase : velmora::test::NamedCase { int year; int month; double asgarimatrah; double asgariucretnet; };
class StatutoryParams : public ::testing::TestWithParam<DerivedCase> {};

// For 2024 the wage of 20,002.50 loses 14 % (2,800.35) and 1 % (200.025, rounded to 200.03), which
// leaves 17,002.12. The half kuruş rounded down would give 17,002.13.
TEST_P(StatutoryParams, MinimumWageBaseAndNet)
{
    const auto& c = GetParam();
    const auto p = PayrollParams::statutory(WorkingPeriod(c.year, c.month));
    // Stops the case here, because the lines below dereference the optional.
    ASSERT_TRUE(p.has_value()) << c.name;
    EXPECT_EQ(toKurus(p->asgarimatrah), toKurus(c.asgarimatrah)) << c.name;
    EXPECT_EQ(toKurus(p->asgariucretnet), toKurus(c.asgariucretnet)) << c.name;
}

// The unemployment share of the minimum wage ends in a half kuruş (200.025, 260.055): it
// rounds up as a premium does, never to the even kuruş.
INSTANTIATE_TEST_SUITE_P(Table, StatutoryParams, ::testing::Values(
    DerivedCase{"2024 January", 2024, 1, 17002.12, 17002.12},
    DerivedCase{"2024 July", 2024, 7, 17002.12, 17002.12},
    DerivedCase{"2025 March", 2025, 3, 22104.67, 22104.67},
    DerivedCase{"2025 December", 2025, 12, 22104.67, 22104.67},
    DerivedCase{"2026 January", 2026, 1, 28075.50, 28075.50}), ::velmora::test::CaseName());

// An empty optional makes value() throw, so a year that is no longer covered fails the test. The
// zero in oran[5] marks a bracket without a rate, which leaves the 40 % one as the last.
TEST(StatutoryParams, LegalFiguresOfTheYear)
{
    const auto p24 = PayrollParams::statutory(WorkingPeriod(2024, 8)).value();
    EXPECT_EQ(p24.oranbit[0], 110000);
    EXPECT_EQ(p24.oranbit[3], 3000000);
    EXPECT_EQ(p24.oran[4], 40);
    EXPECT_EQ(p24.oran[5], 0);
    EXPECT_EQ(toKurus(p24.oranbas[1]), toKurus(110000.01)); // as the rates editor stores it
    EXPECT_EQ(toKurus(p24.ssktavan), toKurus(150018.90));
    EXPECT_EQ(p24.sskisverentoplam, 20.5);
    EXPECT_EQ(p24.sakat1, 6900);
    EXPECT_FALSE(p24.asgarigecimind);

    const auto p25 = PayrollParams::statutory(WorkingPeriod(2025, 2)).value();
    EXPECT_EQ(p25.oranbit[0], 158000);
    EXPECT_EQ(p25.sskisverentoplam, 20.75);
    EXPECT_EQ(p25.sgdpisveren, 22.5);
    EXPECT_EQ(p25.sakat3, 2400);

    const auto p26 = PayrollParams::statutory(WorkingPeriod(2026, 6)).value();
    EXPECT_EQ(p26.oranbit[0], 190000);
    EXPECT_EQ(p26.oranbit[3], 5300000);
    EXPECT_EQ(toKurus(p26.ssktavan), toKurus(297270.00));
    EXPECT_EQ(p26.sskisverentoplam, 21.75);
    EXPECT_EQ(p26.sgdpisveren, 22.5);
    EXPECT_EQ(p26.sakat1, 12000);
    EXPECT_EQ(toKurus(p26.kidemtavan), toKurus(64948.77));
}

// June 2026 is answered in the test above and July is not, so the covered range ends inside a
// year.
TEST(StatutoryParams, OnlyForTheYearsItKnows)
{
    EXPECT_FALSE(PayrollParams::statutory(WorkingPeriod(2023, 12)).has_value());
    EXPECT_FALSE(PayrollParams::statutory(WorkingPeriod(2026, 7)).has_value()); // entered by the user
    EXPECT_FALSE(PayrollParams::statutory(WorkingPeriod()).has_value());
}

// oran1 and agi are percentages; wage and net are lira.
struct AgiYearCase : velmora::test::NamedCase { int year; double wage; double oran1; double agi; double net; };
class NetMinimumWageBefore2022 : public ::testing::TestWithParam<AgiYearCase> {};

// derive() runs last, since it reads the period, wage and rates set before it.
TEST_P(NetMinimumWageBefore2022, WageLessPremiumsStampAndTaxPlusAgi)
{
    const auto& c = GetParam();
    PayrollParams p;
    p.period = WorkingPeriod(c.year, 1);
    p.asgariucret = c.wage;
    p.sskisci = 14;
    p.issiziscipr = 1;
    p.dv = 7.59;
    p.oran[0] = c.oran1;
    p.agimukkendisi = c.agi;
    p.derive();
    EXPECT_EQ(toKurus(p.asgariucretnet), toKurus(c.net)) << c.name;
    EXPECT_EQ(toKurus(p.asgarimatrah), 0) << c.name; // no exemption before 2022
}

// For 2019: 2,558.40 less premiums 383.76, stamp 19.42 and tax 326.20, plus the allowance of
// 191.88 (15 % of half the wage), gives 2,020.90.
INSTANTIATE_TEST_SUITE_P(Table, NetMinimumWageBefore2022, ::testing::Values(
    // shares 150, stamp 7.59, tax 127.50, allowance 75.00
    AgiYearCase{"round figures", 2021, 1000.00, 15, 50, 789.91},
    AgiYearCase{"2019 minimum wage", 2019, 2558.40, 15, 50, 2020.90},
    AgiYearCase{"no minimum wage", 2019, 0, 15, 50, 0}), ::velmora::test::CaseName());

// Class k reads slot k - 1, so filling each slot with k + 1 makes a class return its own number.
// Classes 0 and 99 lie outside the twelve slots and give 0.
TEST(PayrollParams, HazardRateOnlyForClassesOneToTwelve)
{
    PayrollParams p;
    for (int k = 0; k < 12; ++k)
        p.ssktehlike[k] = k + 1;
    EXPECT_EQ(p.hazardRate(1), 1);
    EXPECT_EQ(p.hazardRate(12), 12);
    EXPECT_EQ(p.hazardRate(0), 0);
    EXPECT_EQ(p.hazardRate(99), 0);
}
