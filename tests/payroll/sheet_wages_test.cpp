// The kind of wage a saved sheet row was built in, against the kind the sheet now builds from
// the card: named only where the two differ, the card's kind taken where the row does not say.
// The wage the hourly sheet gave a row, and the question's words for a row without a kind.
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

// A saved row's daily wage against the pay of the person's hourly sheet: the hourly sheet's own
// only where "Saatlik Puantaj Veri Al" gave it and nothing changed it since.
struct HourlyCase {
    const char* name;
    SavedSheetWage saved;
    double hourlyPay;
    bool expected;
};

class WageOfTheHourlySheet : public ::testing::TestWithParam<HourlyCase> {};

TEST_P(WageOfTheHourlySheet, OnlyTheFeedsOwnWage)
{
    const HourlyCase& c = GetParam();
    EXPECT_EQ(wageFromHourlySheet(c.saved, c.hourlyPay, SheetMonthDays{30, 31}), c.expected) << c.name;
}

SavedSheetWage fed(double daily, int paidDays, int restDays = 0, CardRecord card = {27000, QStringLiteral("E")})
{
    return SavedSheetWage{daily, QStringLiteral("E"), QStringLiteral("ELLE"), card, paidDays, restDays};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WageOfTheHourlySheet,
    ::testing::Values(HourlyCase{"pay_of_the_hours_over_the_paid_days", fed(900, 23), 20700, true},
                      HourlyCase{"four_decimals_as_the_sheet_keeps_them", fed(645.1613, 31), 20000, true},
                      HourlyCase{"rest_days_paid_at_the_cards_daily_wage", fed(877.4194, 31, 8), 20000, true},
                      HourlyCase{"rest_days_of_a_day_paid_card", fed(962.963, 27, 4, {1500, QStringLiteral("G")}), 20000, true},
                      HourlyCase{"a_daily_wage_typed_since", fed(1700, 23), 20700, false},
                      HourlyCase{"paid_days_changed_since", fed(900, 22), 20700, false},
                      HourlyCase{"the_hourly_sheet_saved_again_since", fed(900, 23), 21000, false},
                      HourlyCase{"a_wage_of_zero", fed(0, 23), 20700, false},
                      HourlyCase{"no_paid_day", fed(900, 0), 20700, false},
                      HourlyCase{"no_pay_of_the_hours", fed(900, 23), 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A row that keeps no kind is named in the kind the sheet now builds from the card, the kind Yes
// pays it in, with its daily wage and a word that the row did not keep its kind.
TEST(SheetWageQuestionText, ARowWithoutAKindIsNamedInTheKindYesPays)
{
    const CardWage netCard{QStringLiteral("H"), 45000, 40000, false, std::nullopt};
    EXPECT_EQ(paidSheetKind(QString(), netCard), QStringLiteral("H"));
    EXPECT_EQ(paidSheetKind(QStringLiteral("E"), netCard), QStringLiteral("E"));
    EXPECT_EQ(paidSheetKind(QString(), CardWage{QStringLiteral("H"), 45000, 0, false, std::nullopt}), QStringLiteral("E"));
    const QString q = sheetWageQuestion(QStringLiteral("Ocak"),
                                        {SheetWageDifference{QStringLiteral("P001"), QStringLiteral("Ali Yılmaz"), 45000, 40000,
                                                             WageKind::Net, WageKind::Net, false, 1500}});
    EXPECT_TRUE(q.contains(QStringLiteral("Ali Yılmaz (P001): puantajda net 45.000,00 (günlük ücret 1.500,00, türü kayıtlı değil: "
                                          "kartın şimdiki türüyle), kartta net 40.000,00")))
        << q.toStdString();
}

} // namespace
} // namespace velmora::payroll
