/*
 * Checks sgkIncentive by building one payroll row per table case and comparing the support it
 * returns, or its absence, with the expected amount. A separate test pins the group number that
 * incentiveGroup gives for several law codes and for a null string.
 */
#include "payroll/incentives.h"

#include "common/rounding.h"
#include "rates/payroll_params.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::payroll;

struct IncentiveCase : velmora::test::NamedCase {
    const char* code;
    const char* emekli;
    int days;
    // Sum of the four premium shares for one day; the test multiplies it by days, so 60 over 30
    // days stores 1800 in total.
    double premiumsADay;
    double base;
    // Empty means the row must earn no support at all, which differs from an amount of zero.
    std::optional<double> support;
};
class SgkIncentive : public ::testing::TestWithParam<IncentiveCase> {};

TEST_P(SgkIncentive, SupportOfTheRow)
{
    const auto& c = GetParam();
    PayrollParams p;
    p.asgariucret = 1500; // 50 a day
    IncentiveRow row;
    row.SSKkanunno = QString::fromLatin1(c.code);
    row.emekli = QString::fromLatin1(c.emekli);
    row.ssk_gun = c.days;
    // The day's premiums split over the four shares, as a row stores them.
    row.ssk_isci = c.premiumsADay * c.days * 0.4;
    // The factors 0.4, 0.5, 0.04 and 0.06 must add up to 1, or the expected amounts below no
    // longer hold.
    row.ssk_isveren = c.premiumsADay * c.days * 0.5;
    row.issiz_isci = c.premiumsADay * c.days * 0.04;
    row.issiz_isveren = c.premiumsADay * c.days * 0.06;
    row.ssk_matrahi = c.base;
    const auto support = sgkIncentive(row, p);
    // Must be an ASSERT: it ends the test on a mismatch, so c.support is never dereferenced while
    // empty.
    ASSERT_EQ(support.has_value(), c.support.has_value()) << c.name;
    if (support) {
        // Compared through toKurus because the 25510 case works out at 20000.10 * 0.155 =
        // 3100.0155 against an expected 3100.02.
        EXPECT_EQ(toKurus(*support), toKurus(*c.support)) << c.name;
    }
}

// For 17103 the lower daily figure counts: 30 * 50 = 1500 when premiums are 60, 30 * 40 = 1200
// when they are 40. 27103 gives 0.375 * 1500 = 562.50.
INSTANTIATE_TEST_SUITE_P(Table, SgkIncentive, ::testing::Values(
    IncentiveCase{"17103 premiums above the daily wage", "17103", "H", 30, 60, 20000, 1500},
    IncentiveCase{"17103 premiums below it", "17103", "H", 30, 40, 20000, 1200},
    IncentiveCase{"07252 like 17103", "07252", "", 20, 60, 20000, 1000},
    IncentiveCase{"27103 up to 37.5 %", "27103", "H", 30, 60, 20000, 562.50},
    IncentiveCase{"14857 up to 15.5 %", "14857", "H", 30, 60, 20000, 232.50},
    IncentiveCase{"06111 15.5 % of the base", "06111", "H", 30, 1, 20000, 3100},
    IncentiveCase{"25510 whatever the premiums", "25510", "H", 30, 0, 20000.10, 3100.02},
    IncentiveCase{"27256 a fixed amount a day", "27256", "H", 30, 60, 20000, 1324.50},
    IncentiveCase{"no premiums", "17103", "H", 30, 0, 20000, std::nullopt},
    IncentiveCase{"retired", "06111", "E", 30, 60, 20000, std::nullopt},
    IncentiveCase{"no SGK days", "06111", "H", 0, 60, 20000, std::nullopt},
    IncentiveCase{"another law", "05510", "H", 30, 60, 20000, std::nullopt}), ::velmora::test::CaseName());

TEST(SgkIncentive, GroupsInTheirOrder)
{
    EXPECT_EQ(incentiveGroup(QStringLiteral("07252")), 1);
    EXPECT_EQ(incentiveGroup(QStringLiteral("14857")), 4);
    EXPECT_EQ(incentiveGroup(QStringLiteral("26322")), 5);
    EXPECT_EQ(incentiveGroup(QStringLiteral("17256")), 6);
    EXPECT_EQ(incentiveGroup(QString()), 0);
}
