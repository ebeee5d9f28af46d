// What the clerk typed stays when the card changes: a row with rest and holiday days typed into the
// grid and "Genel Gün" and an overtime amount set in the correction window keeps them when the
// card is raised or switches between monthly and day-paid and the sheet is opened again and saved;
// the wage follows the card, and every other saved figure that changes is named at the save.
#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_grid.h"
#include "common/record_edit.h"
#include "common/rounding.h"

#include "grid_clicks.h"
#include "one_person_month.h"

namespace velmora::test {
namespace {

namespace col = attendance::col;

struct CardCase {
    const char* name;
    Row before, after;
};

class CardChangeKeepsTyped : public OnePersonMonth, public ::testing::WithParamInterface<CardCase> {
protected:
    void SetUp() override { startWithCard(GetParam().before, WorkingPeriod(2024, 1)); }
};

TEST_P(CardChangeKeepsTyped, DaysAndOvertimeAmountStayAndEveryOtherChangeIsNamed)
{
    attendance::TaylikpunajF* sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    typeIntoSheetRow(sheet, "P001", col::TatilGun, "5");
    typeIntoSheetRow(sheet, "P001", col::ResmiTatil, "0");
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());
    answerAll();
    doubleClickCell(sheet->view(), sheet->grid().findRow(u"P001"_qs), col::Prim);
    attendance::TpuantajmanF* w = sheet->correctionWindow();
    ASSERT_TRUE(w && w->isVisible());
    typeIntoCorrectionBox(w, "gun", "30");
    typeIntoCorrectionBox(w, "nmucret", "2000");
    pressNamedButton(w, "sakla");
    pressNamedButton(w, "JvXPButton1");
    const std::optional<attendance::SheetRow> set = stored();
    ASSERT_TRUE(set.has_value());
    ASSERT_EQ(toKurus(set->nmucret), 200000) << told().toStdString();
    ASSERT_EQ(set->tatil_gun, 5);
    sheet->hide();

    setCard(GetParam().after);
    sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<attendance::SheetRow> now = stored();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->tatil_gun, 5) << "the typed rest days";
    EXPECT_EQ(int(now->ntoplam), 0) << "the typed holiday";
    EXPECT_EQ(toKurus(now->nmucret), 200000) << "the overtime amount set";
    EXPECT_EQ(toKurus(now->normal_ucret), toKurus(now->gucret * now->toplam_gun)) << "the wage is not the paid days'";
    // Every other saved figure that changed is named by its caption, beside the wage.
    const QString said = told();
    const Row a = toRow(*set, attendance::savedFields()), b = toRow(*now, attendance::savedFields());
    for (const QString& c : changedColumns(attendance::sheetTable(), a, b)) {
        if (!wageFollowingColumns().contains(c)) {
            EXPECT_TRUE(said.contains(attendance::sheetFieldCaption(c).simplified()))
                << c.toStdString() << " changed unnamed: " << said.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CardChangeKeepsTyped,
    ::testing::Values(
        CardCase{"raised", Row{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 45000.0}},
                 Row{{pers::brut, 48000.0}}},
        CardCase{"day_paid_to_monthly",
                 Row{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1600.0}, {pers::brut, 45000.0}},
                 Row{{pers::gunluktenmi, u"H"_qs}, {pers::brut, 45000.0}}},
        CardCase{"monthly_to_day_paid", Row{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 45000.0}},
                 Row{{pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1600.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A daily wage typed into the grid beside a card that switches kind (by the day to monthly, or
// the other way), the sheet opened again and saved, and "Hayır" answered to the question that
// names it: the card's wage pays the days its kind counts, in the sheet and in the run.
struct SwitchCase {
    const char* name;
    int year, month;
    bool fromByDay;
    int paid;
    double wage;
    int sgk;
};
const Row kByDay{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"E"_qs}, {pers::gunluk, 1600.0}};
const Row kMonthly{{pers::bruttenmi, u"E"_qs}, {pers::gunluktenmi, u"H"_qs}, {pers::brut, 45000.0}};

class CardKindSwitch : public OnePersonMonth, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void SetUp() override { startWithCard(GetParam().fromByDay ? kByDay : kMonthly, WorkingPeriod(GetParam().year, GetParam().month)); }
};

TEST_P(CardKindSwitch, NoPaysTheCardsWageOnTheDaysOfItsKind)
{
    const SwitchCase& c = GetParam();
    attendance::TaylikpunajF* sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    typeIntoSheetRow(sheet, "P001", col::Gucret, "1700");
    save(sheet);
    ASSERT_FALSE(HasFatalFailure());
    sheet->hide();
    setCard(c.fromByDay ? kMonthly : kByDay);
    sheet = openAndBuild();
    ASSERT_TRUE(sheet);
    prompts->clear();
    prompts->queueAnswer(Answer::No);
    for (int k = 0; k < 10; ++k)
        prompts->queueAnswer(Answer::Yes);
    pressNamedButton(sheet, "sakla");
    ASSERT_TRUE(told().contains(attendance::kMsgSheetSaved)) << told().toStdString();
    const std::optional<attendance::SheetRow> row = stored();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->toplam_gun, c.paid) << told().toStdString();
    EXPECT_EQ(toKurus(row->normal_ucret), toKurus(c.wage)) << told().toStdString();
    sheet->hide();

    const Row paid = computedRow();
    EXPECT_EQ(toKurus(paid.number(QStringLiteral("brut_hakedis"))), toKurus(c.wage)) << told().toStdString();
    EXPECT_EQ(paid.integer(QStringLiteral("ssk_gun")), c.sgk) << told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cards, CardKindSwitch,
                         ::testing::Values(SwitchCase{"February_by_day_to_monthly", 2025, 2, true, 30, 45000, 30},
                                           SwitchCase{"February_monthly_to_by_day", 2025, 2, false, 28, 44800, 30},
                                           SwitchCase{"January_by_day_to_monthly", 2024, 1, true, 30, 45000, 30},
                                           SwitchCase{"January_monthly_to_by_day", 2024, 1, false, 31, 49600, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::test
