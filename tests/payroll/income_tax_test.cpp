#include "payroll/income_tax.h"
#include "payroll/net_to_gross.h"

#include "payroll_fixtures.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::payroll;
using velmora::test::params;

struct TariffCase : velmora::test::NamedCase { double before; double base; double tax; };
class Tariff2024 : public ::testing::TestWithParam<TariffCase> {};

TEST_P(Tariff2024, TaxOfTheSlice)
{
    const auto& c = GetParam();
    EXPECT_EQ(toKurus(tariffTax(params(2024, 1), c.before, c.base)), toKurus(c.tax)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Tariff2024, ::testing::Values(
    TariffCase{"first bracket", 0, 17002.12, 2550.32},
    TariffCase{"up to the first limit", 0, 110000, 16500},
    // Contiguous brackets: the three kuruş past 110,000 are taxed at 20 %, none escapes.
    TariffCase{"three kuruş past the limit", 0, 110000.03, 16500.01},
    TariffCase{"straddling the first limit", 102012.72, 17002.12, 3001.06},
    // A slice that ends exactly on a limit is taxed wholly at the lower rate.
    TariffCase{"ends on the second limit", 110000, 120000, 24000},
    TariffCase{"ends on the third limit", 230000, 640000, 172800},
    TariffCase{"ends on the fourth limit", 870000, 2130000, 745500},
    TariffCase{"starts on the fourth limit", 3000000, 100000, 40000},
    TariffCase{"wholly in the second bracket", 119014.84, 17002.12, 3400.42},
    TariffCase{"through three limits", 100000, 800000, 1500 + 24000 + 172800 + 10500},
    TariffCase{"the top bracket has no end", 2900000, 200000, 35000 + 40000},
    TariffCase{"nothing", 50000, 0, 0},
    TariffCase{"negative base", 50000, -10, 0}), ::velmora::test::CaseName());

TEST(Tariff, BracketsWithoutRateTakeNoPart)
{
    PayrollParams p;
    p.period = WorkingPeriod(2024, 1);
    p.oran = {10, 20, 0, 35, 0, 0};
    p.oranbit = {1000, 2000, 3000, 4000, 0, 0};
    // The second bracket is the last with a rate: it runs on without end.
    EXPECT_EQ(toKurus(tariffTax(p, 0, 5000)), toKurus(100 + 800));
    EXPECT_EQ(marginalRate(p, 500), 10);
    EXPECT_EQ(marginalRate(p, 1500), 20);
    EXPECT_EQ(marginalRate(p, 9000), 20);
}

TEST(Tariff, GrossLimitsOfTheBrackets)
{
    // The wage whose base after 15 % of premiums reaches the limit: 110,000 / 0.85.
    const auto limits = bracketGrossLimits(params(2024, 1));
    EXPECT_EQ(toKurus(limits[0]), toKurus(129411.76));
    EXPECT_EQ(toKurus(limits[1]), toKurus(270588.24));
    EXPECT_EQ(toKurus(limits[2]), toKurus(1023529.41));
    EXPECT_EQ(toKurus(limits[3]), toKurus(3529411.76));
    EXPECT_EQ(toKurus(limits[4]), 0); // the top bracket has no end
}
