#include "rates/legal_periods.h"

#include "test_support.h"

using namespace velmora;

struct ReformCase : ::velmora::test::NamedCase { WorkingPeriod month; bool exempt; bool agi; AgiCompletion::Target completion; double target; };
class ReformDates : public ::testing::TestWithParam<ReformCase> {};

TEST_P(ReformDates, ExemptionAllowanceAndCompletion)
{
    const auto& c = GetParam();
    EXPECT_EQ(minimumWageExempt(c.month), c.exempt) << c.name;
    EXPECT_EQ(agiPaid(c.month), c.agi) << c.name;
    const AgiCompletion rule = agiCompletion(c.month);
    EXPECT_EQ(rule.target, c.completion) << c.name;
    EXPECT_EQ(std::llround(rule.amount * 100), std::llround(c.target * 100)) << c.name;
    EXPECT_EQ(rule.addsEarlierShortfall, c.month.year() == 2017 && c.completion == AgiCompletion::Target::Fixed) << c.name;
}

using T = AgiCompletion::Target;
INSTANTIATE_TEST_SUITE_P(Table, ReformDates, ::testing::Values(
    ReformCase{"september_2016", WorkingPeriod(2016, 9), false, true, T::None, 0},
    ReformCase{"october_2016", WorkingPeriod(2016, 10), false, true, T::Fixed, 1300.99},
    ReformCase{"october_2017", WorkingPeriod(2017, 10), false, true, T::None, 0},
    ReformCase{"november_2017", WorkingPeriod(2017, 11), false, true, T::Fixed, 1404.06},
    ReformCase{"january_2018", WorkingPeriod(2018, 1), false, true, T::NetMinimumWage, 0},
    ReformCase{"december_2021", WorkingPeriod(2021, 12), false, true, T::NetMinimumWage, 0},
    ReformCase{"january_2022", WorkingPeriod(2022, 1), true, false, T::None, 0},
    ReformCase{"june_2026", WorkingPeriod(2026, 6), true, false, T::None, 0},
    ReformCase{"no month", WorkingPeriod(), false, false, T::None, 0}), ::velmora::test::CaseName());
