#include "common/rounding.h"

#include "test_support.h"

#include <QString>
#include <bit>

using namespace velmora;

struct RoundCase : velmora::test::NamedCase { double value; int decimals; double expected; };
class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, HalvesGoToEven)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(roundTo(c.value, c.decimals), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Rounding, ::testing::Values(
    RoundCase{"exact half down to even", 0.125, 2, 0.12},
    RoundCase{"exact half up to even", 0.375, 2, 0.38},
    RoundCase{"whole half down", 2.5, 0, 2.0},
    RoundCase{"whole half up", 3.5, 0, 4.0},
    RoundCase{"negative half to even", -0.125, 2, -0.12},
    RoundCase{"below half", 1234.5649, 2, 1234.56},
    RoundCase{"three decimals half", 1.0625, 3, 1.062},
    RoundCase{"four decimals", 1.23456, 4, 1.2346},
    RoundCase{"zero", 0.0, 2, 0.0}), ::velmora::test::CaseName());

TEST(RoundingPlus, HalfKurusRoundsUp)
{
    // 0.125 is an exact half in binary: R2 keeps the even 0.12, the premium rounding gives 0.13.
    EXPECT_EQ(toKurus(R2(0.125)), 12);
    EXPECT_EQ(toKurus(R2plus(0.125)), 13);
    // 20002.50 * 14 % = 2800.35 exactly; both roundings agree away from halves.
    EXPECT_EQ(toKurus(R2plus(20002.50 * 14 / 100)), 280035);
    EXPECT_EQ(toKurus(R2plus(20002.50 * 1 / 100)), 20003);  // 200.025 -> 200.03
    EXPECT_EQ(toKurus(R2(-1.005)), toKurus(-1.00));          // -1.005 is below the half in binary
}

// A rounded figure is the double of its decimal text, never one next to it (222.22220000000002
// for 222.2222): a file holds it and a text shows it as the figure it is.
TEST(RoundingExact, GivesTheDoubleOfTheDecimalFigure)
{
    const std::pair<double, int> named[] = {{222.2222, 4}, {2933.3333, 4}, {1234.5678, 4}, {0.3, 2}, {1496.667, 3}};
    for (const auto& [figure, decimals] : named)
        EXPECT_EQ(roundTo(figure, decimals), figure) << figure;
    quint64 seed = 91;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int decimals = int((seed >> 40) % 5);
        const QString text =
            QStringLiteral("%1").arg(qulonglong((seed >> 13) % 10000000000ULL), decimals + 1, 10, QLatin1Char('0'));
        const QString figure = decimals == 0 ? text : text.left(text.size() - decimals) + u'.' + text.right(decimals);
        const double exact = figure.toDouble();
        ASSERT_EQ(std::bit_cast<quint64>(roundTo(exact, decimals)), std::bit_cast<quint64>(exact))
            << figure.toStdString();
    }
}
