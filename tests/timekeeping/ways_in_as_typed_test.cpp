#include "attendance/sheet_bulk.h"
#include "attendance/sheet_feed.h"
#include "attendance/sheet_recalc.h"
#include "common/prompter.h"
#include "test_support.h"
#include "timekeeping/attendance_import.h"
#include "timekeeping/sheet_feeds.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using attendance::SheetGrid;
namespace wcol = attendance::col;

// Two persons' whole month of 30 days as the grid leaves it: the card's wage, 24 normal days,
// 4 rest days, a public holiday and a paid-leave day, two overtime hours, the card's monthly extra
// wage and risk pay and a meal allowance. The person fed is the second ("P1"): the sheet's
// recalculation balances the days of its first row around its own current cell.
SheetGrid wholeRow()
{
    SheetGrid g;
    g.reset(2);
    g.calendarDays = 30;
    g.monthLength = 30;
    g.dailyHours = 7.5;
    const std::pair<int, const char*> cells[] = {{wcol::Kod, "P1"},
                                                 {wcol::Ad, "Ali Veli"},
                                                 {wcol::Gucret, "1.000,0000"},
                                                 {wcol::SaatUcreti, "133,333"},
                                                 {wcol::NormalGun, "24"},
                                                 {wcol::TatilGun, "4"},
                                                 {wcol::ResmiTatil, "1"},
                                                 {wcol::DiniBayram, "0"},
                                                 {wcol::UcretliIzin, "1"},
                                                 {wcol::ToplamGun, "30"},
                                                 {wcol::NormalMesai, "2"},
                                                 {wcol::NormalCarpan, "1,5"},
                                                 {wcol::TatilCarpan, "2"},
                                                 {wcol::AydakiGun, "30"},
                                                 {wcol::IlaveAylik, "3.000,00"},
                                                 {wcol::RiskAylik, "600,00"},
                                                 {wcol::Yemek, "220,00"},
                                                 {wcol::AylikGun, "30N"}};
    for (int r : {0, 1})
        for (const auto& [c, t] : cells)
            g.setText(r, c, QString::fromUtf8(t));
    g.setText(0, wcol::Kod, QStringLiteral("P0"));
    g.setText(0, wcol::Ad, QStringLiteral("Ayşe Kaya"));
    attendance::recalcSheet(g);
    return g;
}

// A figure typed into its cell of the grid and the cell left, as the sheet's view does it.
void typeInto(SheetGrid& g, int row, int column, const char* text)
{
    g.setCurrent(row, column);
    g.setText(row, column, QString::fromUtf8(text));
    attendance::dayBalance(g);
    attendance::rowRecalculation(g);
}

ImportSheet workbookOf(const QStringList& cells)
{
    ImportSheet s;
    s.cells.rows = {cells};
    s.cells.usedRows = 1;
    s.rows = 1;
    s.columns = int(cells.size());
    return s;
}

ImportSettings firstRowOnly()
{
    ImportSettings s = ImportSettings::defaults();
    s.edits[QStringLiteral("bitsatirE")] = QStringLiteral("1");
    return s;
}

Row hoursOfTheMonth()
{
    // 150 hours of other days and 30 of the rest day at 7,5 a day: 20 normal and 4 rest days,
    // paid 2.400,00 at 13,333 an hour.
    return Row{{QStringLiteral("personel_kodu"), QStringLiteral("P1")},
               {QStringLiteral("gtoplam"), 180.0},
               {QStringLiteral("ntoplam"), 150.0},
               {QStringLiteral("htoplam"), 30.0},
               {QStringLiteral("mucret"), 2400.0},
               {QStringLiteral("sucret"), 13.333}};
}

// Each way a row's figures are set, with the window's recalculation that follows it, against
// the same figures typed into the grid one after another: the row comes out the same.
struct WayCase : NamedCase {
    std::function<void(SheetGrid&)> way;
    std::vector<std::pair<int, const char*>> typed;
    bool everyRow = false; // the way sets every person's row (the bulk entry)
};
class WaysIn : public ::testing::TestWithParam<WayCase> {};

TEST_P(WaysIn, GiveTheRowTheGridGivesTheSameFiguresTyped)
{
    const WayCase& c = GetParam();
    SheetGrid fed = wholeRow();
    fed.setCurrent(1, wcol::Prim); // the clerk's cell, off the days and the wages
    c.way(fed);
    attendance::recalcSheet(fed);
    SheetGrid typed = wholeRow();
    for (int r : {0, 1})
        if (r == 1 || c.everyRow)
            for (const auto& [column, text] : c.typed)
                typeInto(typed, r, column, text);
    attendance::recalcSheet(typed);
    for (int r : {0, 1, typed.totalRow()})
        for (int column = wcol::Gucret; column < attendance::kColumnCount; ++column) {
            EXPECT_EQ(fed.text(r, column), typed.text(r, column)) << c.name << ": row " << r << ", column " << column;
            EXPECT_EQ(fed.number(r, column), typed.number(r, column))
                << c.name << ": row " << r << ", column " << column;
        }
}

void bulkEntry(SheetGrid& g, const char* days)
{
    ScopedScriptedPrompter prompts;
    prompts->queueAnswer(Answer::Yes);
    QString typed = QString::fromLatin1(days);
    ASSERT_TRUE(attendance::bulkMissingDays(g, typed, attendance::missingDayReasons().front()));
}

INSTANTIATE_TEST_SUITE_P(
    OneRule, WaysIn,
    ::testing::Values(
        // Missing days for everybody: the paid-leave day and the holiday stay paid days, the
        // extra wage and risk pay follow the days paid.
        WayCase{{"bulk_two_missing_days"},
                [](SheetGrid& g) { bulkEntry(g, "2"); },
                {{wcol::EksikGun, "2"}, {wcol::EksikNeden, "01"}},
                true},
        // A long absence earns no rest day.
        WayCase{{"bulk_fifteen_missing_days"},
                [](SheetGrid& g) { bulkEntry(g, "15"); },
                {{wcol::EksikGun, "15"}, {wcol::TatilGun, "0"}, {wcol::EksikNeden, "01"}},
                true},
        // Three days and three hours of deducted leave from the register.
        WayCase{{"leave_three_days_and_hours"},
                [](SheetGrid& g) {
    leave::SheetLeave leave;
    leave::LeaveSums person;
    person.pkod = QStringLiteral("P1");
    person.days = 3;
    person.workdays = 3;
    person.hours = 3;
    leave.persons.push_back(person);
    leave::LeaveSums reason = person;
    reason.sgkReason = QStringLiteral("01 İstirahat");
    leave.reasons.push_back(reason);
    attendance::leaveFeed(g, leave);
                },
                {{wcol::EksikGun, "3"}, {wcol::EksikNeden, "01"}, {wcol::KesintiSaat, "3,00"}}},
        // The pay of the hours is a wage of the days typed: the daily wage is made of it.
        WayCase{{"hourly_wage_of_the_days"},
                [](SheetGrid& g) {
    ASSERT_TRUE(timekeeping::hourlyToMonthly(g, {hoursOfTheMonth()}, QStringLiteral("E"), false).isEmpty());
                },
                {{wcol::ResmiTatil, "0"},
                 {wcol::UcretliIzin, "0"},
                 {wcol::EksikGun, "6"},
                 {wcol::EksikNeden, "07"},
                 {wcol::ToplamUcret, "2.400,00"},
                 {wcol::SaatUcreti, "13,333"}}},
    // The workbook's days: the days it lacks are missing.
    WayCase{{"import_days"},
            [](SheetGrid& g) {
    timekeeping::transferToSheet(
        workbookOf({QStringLiteral("P1"), QStringLiteral("Ali Veli"), QStringLiteral("18"), QStringLiteral("8"),
                    QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}),
        firstRowOnly(), g);
            },
            {{wcol::EksikGun, "3"}, {wcol::EksikNeden, "07"}, {wcol::TatilGun, "8"}, {wcol::UcretliIzin, "0"}}},
    // Missing days alone from the workbook come off the paid days, as typed ones do.
    WayCase{{"import_missing_days_only"},
            [](SheetGrid& g) {
    ImportSettings s = firstRowOnly();
    s.onlyMissing = true;
    QStringList cells{QStringLiteral("P1"), QStringLiteral("Ali Veli")};
    for (int i = 2; i < 9; ++i)
        cells << QString();
    cells << QStringLiteral("3") << QStringLiteral("01") << QStringLiteral("2");
    timekeeping::transferToSheet(workbookOf(cells), s, g);
            },
            {{wcol::EksikGun, "3"}, {wcol::EksikNeden, "01"}, {wcol::KesintiSaat, "2"}}},
    // Half the card's wage (short-time work), recalculated with the daily wage current.
    WayCase{{"card_half_wage"},
            [](SheetGrid& g) {
    const Row card{{QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                   {QStringLiteral("aldigi_ucret_brut"), 30000.0}};
    ASSERT_TRUE(timekeeping::applyCardWage(g, 1, card, 0.5, {30, 7.5, 225}, false));
    g.setCurrent(1, wcol::Gucret);
            },
            {{wcol::Gucret, "500,0000"}, {wcol::SaatUcreti, "66,667"}}}),
    CaseName());

} // namespace
} // namespace velmora::test
