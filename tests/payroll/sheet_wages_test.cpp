// The kind of wage a saved sheet row was built in, against the kind the sheet now builds from
// the card: named only where the two differ, the card's kind taken where the row does not say.
#include "payroll/sheet_wages.h"

#include <gtest/gtest.h>

namespace velmora::payroll {
namespace {

struct KindCase {
    const char* name;
    const char* sheetKind;
    CardWage card;
    std::optional<WageKind> expected;
};

class SheetKindOfWage : public ::testing::TestWithParam<KindCase> {};

TEST_P(SheetKindOfWage, NamedOnlyWhereItIsNotTheCards)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(sheetWageKind(QString::fromLatin1(c.sheetKind), c.card), c.expected) << c.name;
}

const CardWage gross{QStringLiteral("E"), 45000, 0, false, std::nullopt};
const CardWage net{QStringLiteral("H"), 45000, 40000, false, std::nullopt};
const CardWage minimum{QStringLiteral("B"), 26005.5, 0, false, std::nullopt};
const CardWage netWithoutFigure{QStringLiteral("H"), 45000, 0, false, std::nullopt};
const CardWage dailyNet{QStringLiteral("H"), 0, 40000, true, 1000.0};

INSTANTIATE_TEST_SUITE_P(
    Kinds, SheetKindOfWage,
    ::testing::Values(KindCase{"row_without_kind_on_a_net_card", "", net, std::nullopt},
                      KindCase{"gross_row_gross_card", "E", gross, std::nullopt},
                      KindCase{"net_row_net_card", "H", net, std::nullopt},
                      KindCase{"gross_row_minimum_wage_card", "E", minimum, std::nullopt},
                      KindCase{"net_row_daily_net_card", "H", dailyNet, std::nullopt},
                      KindCase{"gross_row_net_card", "E", net, WageKind::Gross},
                      KindCase{"net_row_gross_card", "H", gross, WageKind::Net},
                      KindCase{"net_row_minimum_wage_card", "H", minimum, WageKind::Net},
                      // A card of the net kind without a net is built on its gross.
                      KindCase{"net_row_net_card_without_a_net", "H", netWithoutFigure, WageKind::Net}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::payroll
