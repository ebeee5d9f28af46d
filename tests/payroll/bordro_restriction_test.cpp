/*
 * Checks the filter that the payroll grid and its totals share, and the sorting of daily wages
 * around the minimum wage. A restriction is a pair of check box and text, tried here both on a Row
 * in memory through passes() and as SQL with bound values, and the two forms have to agree. The
 * wage tests compare whole kurus, so that fractions of a double cannot move a person into another
 * class.
 */
#include "payroll/bordro_restriction.h"
#include "payroll/minimum_wage_class.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using payroll::BordroRestriction;
using payroll::MinimumWageClass;

Row restrictedRow(const char* isyeri, const char* bolum, const char* emekli)
{
    Row r;
    r.set(QStringLiteral("isyeri"), QString::fromUtf8(isyeri));
    r.set(QStringLiteral("calis_bolum"), QString::fromUtf8(bolum));
    r.set(QStringLiteral("emekli"), QString::fromUtf8(emekli));
    return r;
}

TEST(BordroRestriction, PairsRestrictOnlyWhenCheckedWithText)
{
    BordroRestriction r;
    r.workplaceChecked = true; // no text: not a restriction
    r.retired = QStringLiteral("Normal"); // text without its box
    EXPECT_FALSE(r.any());
    // Neither pair is complete, so even a row whose status is E passes a filter holding the text
    // Normal.
    EXPECT_TRUE(r.passes(restrictedRow("Şube", "Satış", "E")));

    r.workplace = QStringLiteral("Şube");
    // The empty department does not matter while the department pair is off.
    EXPECT_TRUE(r.passes(restrictedRow("Şube", "", "E")));
    EXPECT_FALSE(r.passes(restrictedRow("şube", "", "E"))) << "exact text, letter case too";

    r.retiredChecked = true;
    // The shown word is turned into the stored code before comparing: Normal looks for H, so E
    // fails.
    EXPECT_FALSE(r.passes(restrictedRow("Şube", "", "E")));
    EXPECT_FALSE(r.passes(restrictedRow("Şube", "", ""))) << "an empty status is not H";
    EXPECT_TRUE(r.passes(restrictedRow("Şube", "", "H")));

    r.retired = QStringLiteral("E"); // one character: the pair is off, in the grid and the totals alike
    EXPECT_FALSE(r.retiredOn());
    r.retired = QStringLiteral("Emekli");
    EXPECT_EQ(r.retiredCode(), QStringLiteral("E"));
}

TEST(BordroRestriction, SqlBindsEveryValueInOrder)
{
    BordroRestriction r;
    r.workplaceChecked = r.departmentChecked = r.retiredChecked = true;
    // A text with a quote in it has to arrive unchanged among the values and must not show up in
    // the SQL.
    r.workplace = QStringLiteral("x' OR 1=1 --");
    r.department = QStringLiteral("Satış");
    r.retired = QStringLiteral("Normal");
    QVariantList values;
    const QString sql = r.sql(WorkingPeriod(2025, 1), values, QStringLiteral("b."));
    EXPECT_EQ(sql, QStringLiteral("b.bordro_ay = ? AND b.isyeri = ? AND b.calis_bolum = ? AND b.emekli = ?"));
    // The values stand in the order of the question marks, month first, and the status is bound as
    // its code H.
    EXPECT_EQ(values, (QVariantList{QStringLiteral("202501"), r.workplace, r.department, QStringLiteral("H")}));
    EXPECT_EQ(r.where(WorkingPeriod(2025, 1)).conditions().size(), 4u);
}

struct MinWageCase : NamedCase {
    double asgariucret, yevmiye;
    MinimumWageClass expected;
};

class MinimumWageSplit : public ::testing::TestWithParam<MinWageCase> {};

TEST_P(MinimumWageSplit, DailyWageAgainstTheKeyInKurus)
{
    const auto& c = GetParam();
    // The key is a thirtieth of the monthly wage in kurus: 20002.50 / 30 = 666.75 gives 66675. A
    // wage of 666.76 becomes 66676 and is Above, 666.74 is Below.
    EXPECT_EQ(payroll::minimumWageClass(c.yevmiye, payroll::minimumDailyWageKey(c.asgariucret)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MinimumWageSplit,
    ::testing::Values(MinWageCase{{"equal_2024"}, 20002.50, 666.75, MinimumWageClass::Minimum},
                      MinWageCase{{"a_kurus_more"}, 20002.50, 666.76, MinimumWageClass::Above},
                      MinWageCase{{"a_kurus_less"}, 20002.50, 666.74, MinimumWageClass::Below},
                      MinWageCase{{"three_decimals_round_to_the_key"}, 17002.12, 566.737, MinimumWageClass::Minimum},
                      MinWageCase{{"float_product_a_hair_below"}, 26005.50, 866.85 - 1e-9, MinimumWageClass::Minimum}));

TEST(MinimumWageSplit, KeyOfTheMonthlyMinimum)
{
    EXPECT_EQ(payroll::minimumDailyWageKey(20002.50), 66675);
    // 17002.12 / 30 = 566.7373, which rounds up to 56674; the daily wage 566.737 in the cases
    // above rounds to the same key.
    EXPECT_EQ(payroll::minimumDailyWageKey(17002.12), 56674);
}

} // namespace
} // namespace velmora::test
