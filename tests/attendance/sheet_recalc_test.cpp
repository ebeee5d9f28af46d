#include "attendance/sheet_recalc.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace velmora::attendance {
namespace {

// A monthly-paid full-month row of a 31-day month with month length 30: 26 normal days,
// 4 rest days, daily wage 100, hourly wage 10, multipliers 1,5 and 2.
void fullMonthRow(SheetGrid& g, int r, const QString& code)
{
    g.setText(r, col::Kod, code);
    g.setText(r, col::Ad, QStringLiteral("Ad ") + code);
    g.setText(r, col::Gucret, QStringLiteral("100,0000"));
    g.setText(r, col::NormalGun, QStringLiteral("26"));
    g.setText(r, col::TatilGun, QStringLiteral("4"));
    g.setText(r, col::ResmiTatil, QStringLiteral("0"));
    g.setText(r, col::DiniBayram, QStringLiteral("0"));
    g.setText(r, col::ToplamGun, QStringLiteral("30"));
    g.setText(r, col::SaatUcreti, QStringLiteral("10,000"));
    g.setText(r, col::NormalCarpan, QStringLiteral("1,5"));
    g.setText(r, col::TatilCarpan, QStringLiteral("2"));
    g.setText(r, col::AydakiGun, QStringLiteral("30"));
    g.setText(r, col::AylikGun, QStringLiteral("31N"));
}

SheetGrid sheet(int rows)
{
    SheetGrid g;
    g.reset(rows);
    g.calendarDays = 31;
    g.monthLength = 30;
    for (int r = 0; r < rows; ++r)
        fullMonthRow(g, r, QStringLiteral("P%1").arg(r + 1));
    return g;
}

struct OvertimeCase : ::velmora::test::NamedCase {
    const char* hours;
    const char* amount;
};
class Overtime : public ::testing::TestWithParam<OvertimeCase> {};

TEST_P(Overtime, HoursMinutesTimesWageTimesMultiplier)
{
    SheetGrid g = sheet(1);
    g.setText(0, col::NormalMesai, QString::fromLatin1(GetParam().hours));
    rowRecalculation(g);
    EXPECT_EQ(g.text(0, col::NormalTutar), QString::fromUtf8(GetParam().amount));
}

INSTANTIATE_TEST_SUITE_P(Wage10Multiplier15, Overtime, ::testing::Values(
    OvertimeCase{"one_thirty", "1,30", "22,50"},
    OvertimeCase{"fifty_nine_minutes", "0,59", "14,75"},
    OvertimeCase{"no_hours_empty", "", ""}),
    ::velmora::test::CaseName());

TEST(SheetRecalc, TypedWageOfTheDaysSetsTheDailyWage)
{
    SheetGrid g = sheet(1);
    g.setText(0, col::ToplamUcret, QStringLiteral("1500"));
    g.setCurrent(0, col::ToplamUcret);
    rowRecalculation(g);
    EXPECT_EQ(g.text(0, col::Gucret), QStringLiteral("50,0000"));
    EXPECT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("1.500,00"));
}

// Passing through the wage of the days of a row whose wage it is made of leaves the daily wage
// as it is: 1.895,6667 x 29 is 54.974,33, which over 29 days would read 1.895,6666.
TEST(SheetRecalc, AWageOfTheDaysMadeOfTheDailyWageLeavesTheDailyWage)
{
    SheetGrid g = sheet(1);
    g.setText(0, col::Gucret, QStringLiteral("1.895,6667"));
    g.setText(0, col::NormalGun, QStringLiteral("25"));
    g.setText(0, col::EksikGun, QStringLiteral("1"));
    rowRecalculation(g);
    ASSERT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("54.974,33"));
    g.setCurrent(0, col::ToplamUcret);
    rowRecalculation(g);
    EXPECT_EQ(g.text(0, col::Gucret), QStringLiteral("1.895,6667"));
    EXPECT_EQ(g.number(0, col::Gucret), 1895.6667);
}

// Typed missing days come off the row's month as every reader of the row counts it: the sheet's
// month (30 under the 30-day rule) for a whole month paid monthly, the row's own days for a day-paid
// row or a part month; a whole calendar month absent pays no day.
struct MissingCase : ::velmora::test::NamedCase {
    int calendar, length;
    const char* ownDays; // column 34
    int monthDays, normal, rest, missing;
    const char* reason;
    int wantMonth, wantPaid;
};
class TypedMissingDays : public ::testing::TestWithParam<MissingCase> {};

TEST_P(TypedMissingDays, ComeOffTheRowsMonth)
{
    const MissingCase& c = GetParam();
    SheetGrid g = sheet(1);
    g.calendarDays = c.calendar;
    g.monthLength = c.length;
    g.setText(0, col::AylikGun, QString::fromLatin1(c.ownDays));
    g.setText(0, col::AydakiGun, QString::number(c.monthDays));
    g.setText(0, col::NormalGun, QString::number(c.normal));
    g.setText(0, col::TatilGun, QString::number(c.rest));
    g.setText(0, col::ToplamGun, QString::number(c.normal + c.rest));
    g.setText(0, col::EksikNeden, QString::fromLatin1(c.reason));
    g.setText(0, col::EksikGun, QString::number(c.missing));
    g.setCurrent(0, col::EksikGun);
    dayBalance(g);
    g.setCurrent(0, col::Prim);
    rowRecalculation(g);
    EXPECT_EQ(g.number(0, col::AydakiGun), c.wantMonth);
    EXPECT_EQ(g.number(0, col::ToplamGun), c.wantPaid);
    EXPECT_EQ(g.number(0, col::ToplamGun) + g.number(0, col::EksikGun), c.wantMonth);
    EXPECT_EQ(g.number(0, col::ToplamUcret), 100.0 * c.wantPaid);
}

INSTANTIATE_TEST_SUITE_P(Months, TypedMissingDays, ::testing::Values(
    MissingCase{"january_monthly", 31, 30, "31N", 30, 22, 8, 3, "01", 30, 27},
    MissingCase{"january_calendar_rule", 31, 31, "31N", 31, 23, 8, 3, "01", 31, 28},
    MissingCase{"february_monthly", 28, 30, "28N", 30, 22, 8, 2, "01", 30, 28},
    MissingCase{"february_whole_month", 28, 30, "28N", 30, 22, 8, 28, "01", 28, 0},
    MissingCase{"january_whole_month", 31, 30, "31N", 30, 22, 8, 31, "01", 31, 0},
    MissingCase{"february_part_time_two_days", 28, 30, "28N", 30, 22, 8, 28, "06", 30, 2},
    MissingCase{"january_paid_by_the_day", 31, 30, "31G", 31, 23, 8, 3, "01", 31, 28},
    MissingCase{"february_part_month", 28, 30, "14N", 14, 10, 4, 2, "01", 14, 12}),
    ::velmora::test::CaseName());

// The card's monthly extra wage is paid for the days paid: a row never made whole gets its share
// where it holds none (as built) and keeps one it holds (put back from the saved row); a row made
// whole keeps a share typed, and makes it again once its days change.
TEST(SheetRecalc, TheExtraWagesShareFollowsTheDaysUnlessSet)
{
    SheetGrid g = sheet(2);
    for (int r : {0, 1}) {
        g.setText(r, col::IlaveAylik, QStringLiteral("3.000,00"));
        g.setText(r, col::EksikGun, QStringLiteral("2"));
    }
    g.setText(1, col::Ilave, QStringLiteral("1.000,00"));
    recalcSheet(g);
    EXPECT_EQ(g.text(0, col::Ilave), QStringLiteral("2.800,00"));
    EXPECT_EQ(g.text(1, col::Ilave), QStringLiteral("1.000,00"));
    g.setCurrent(0, col::Ilave);
    g.setText(0, col::Ilave, QStringLiteral("500"));
    rowRecalculation(g);
    EXPECT_EQ(g.text(0, col::Ilave), QStringLiteral("500,00"));
    g.setCurrent(0, col::EksikGun);
    g.setText(0, col::EksikGun, QStringLiteral("5"));
    dayBalance(g);
    rowRecalculation(g);
    EXPECT_EQ(g.number(0, col::ToplamGun), 25);
    EXPECT_EQ(g.text(0, col::Ilave), QStringLiteral("2.500,00"));
}

TEST(SheetRecalc, DeductionFollowsItsHoursWhateverTheCurrentColumn)
{
    SheetGrid g = sheet(1);
    g.setText(0, col::KesintiSaat, QStringLiteral("4,30"));
    g.setCurrent(0, col::Prim);
    rowRecalculation(g);
    EXPECT_EQ(g.text(0, col::KesintiTutar), QStringLiteral("45,00"));
    EXPECT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("2.955,00"));
}

TEST(SheetRecalc, TotalsAddHoursMinutesInMinutes)
{
    SheetGrid g = sheet(2);
    g.setText(0, col::NormalMesai, QStringLiteral("1,30"));
    g.setText(1, col::NormalMesai, QStringLiteral("1,30"));
    g.setText(0, col::TatilMesai, QStringLiteral("1,30"));
    g.setText(1, col::TatilMesai, QStringLiteral("1,45"));
    rowRecalculation(g);
    const int t = g.totalRow();
    EXPECT_EQ(g.text(t, col::Ad), QStringLiteral("TOPLAM"));
    EXPECT_EQ(g.text(t, col::NormalMesai), QStringLiteral("3,00"));
    EXPECT_EQ(g.text(t, col::TatilMesai), QStringLiteral("3,15"));
    EXPECT_EQ(g.text(t, col::ToplamGun), QStringLiteral("60"));
    EXPECT_EQ(g.text(t, col::ToplamUcret), QStringLiteral("6.000,00"));
    EXPECT_TRUE(g.text(t, col::SaatUcreti).isEmpty());
}

TEST(SheetRecalc, CarriesMoveAShortfallBetweenNormalAndRestDays)
{
    SheetGrid g = sheet(1);
    g.setText(0, col::TatilGun, QStringLiteral("35"));
    g.setCurrent(0, col::TatilGun);
    dayBalance(g);
    EXPECT_EQ(g.number(0, col::NormalGun), 0);
    EXPECT_EQ(g.number(0, col::TatilGun), 30);
}

// Missing days typed over a month with holidays: the rest days, then the holidays give way, so
// no count goes below zero; a holiday the clerk types stays as typed.
TEST(SheetRecalc, RestDaysAndHolidaysGiveWayToMissingDays)
{
    SheetGrid g = sheet(1);
    g.setText(0, col::NormalGun, QStringLiteral("24"));
    g.setText(0, col::ResmiTatil, QStringLiteral("1"));
    g.setText(0, col::DiniBayram, QStringLiteral("1"));
    g.setText(0, col::EksikGun, QStringLiteral("31"));
    g.setText(0, col::EksikNeden, QStringLiteral("01"));
    g.setCurrent(0, col::EksikGun);
    dayBalance(g);
    for (int c : {col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram})
        EXPECT_EQ(g.number(0, c), 0) << columnHead(c, 0).toStdString();

    SheetGrid h = sheet(1);
    h.setText(0, col::ResmiTatil, QStringLiteral("28"));
    h.setCurrent(0, col::ResmiTatil);
    dayBalance(h);
    EXPECT_EQ(h.number(0, col::ResmiTatil), 28);
    EXPECT_EQ(h.number(0, col::TatilGun), 2);
    EXPECT_EQ(h.number(0, col::NormalGun), 0);
}

TEST(SheetRecalc, FormatsRoundHalfAwayFromZero)
{
    EXPECT_EQ(sheetFormat(0.125, QStringLiteral("#,##0.00")), QStringLiteral("0,13"));
    EXPECT_EQ(sheetFormat(-0.125, QStringLiteral("#,##0.00")), QStringLiteral("-0,13"));
    EXPECT_EQ(sheetFormat(1234.5, QStringLiteral("#,##0")), QStringLiteral("1.235"));
    EXPECT_EQ(sheetFormat(2.00005, QStringLiteral("#,##0.0000")), QStringLiteral("2,0001"));
}

// Rows that exercise every branch: missing days, a day-paid row, overtime, a deduction, a
// month cell above the month length, a hand-typed wage of the days.
SheetGrid mixedSheet()
{
    SheetGrid g = sheet(5);
    g.setText(0, col::EksikGun, QStringLiteral("3"));
    g.setText(0, col::EksikNeden, QStringLiteral("01"));
    g.setText(1, col::AylikGun, QStringLiteral("31G"));
    g.setText(1, col::AydakiGun, QStringLiteral("31"));
    g.setText(1, col::NormalGun, QStringLiteral("27"));
    g.setText(1, col::NormalMesai, QStringLiteral("2,45"));
    g.setText(2, col::KesintiSaat, QStringLiteral("3,15"));
    g.setText(2, col::Prim, QStringLiteral("500"));
    g.setText(3, col::AydakiGun, QStringLiteral("31N"));
    g.setText(3, col::UcretliIzin, QStringLiteral("2"));
    g.setText(4, col::AylikGun, QStringLiteral("17N"));
    g.setText(4, col::AydakiGun, QStringLiteral("17"));
    g.setText(4, col::NormalGun, QStringLiteral("15"));
    g.setText(4, col::TatilGun, QStringLiteral("2"));
    g.setText(4, col::ToplamGun, QStringLiteral("17"));
    g.setText(4, col::TatilMesai, QStringLiteral("1,15"));
    return g;
}

struct WholeCase : ::velmora::test::NamedCase {
    int row;
    int column;
};
class WholeSheet : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeSheet, LinearGivesTheCellsOfTheLiteralSequence)
{
    SheetGrid literal = mixedSheet();
    literal.setCurrent(GetParam().row, GetParam().column);
    SheetGrid linear = literal;
    recalcSheetLiteral(literal);
    recalcSheet(linear);
    for (int r = 0; r < literal.rowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c)
            EXPECT_EQ(linear.text(r, c), literal.text(r, c)) << "row " << r << " column " << c;
    EXPECT_EQ(linear.currentRow(), literal.currentRow());
    EXPECT_EQ(linear.currentColumn(), literal.currentColumn());
    // A second run starts from the cell the first one left current; both still agree.
    recalcSheetLiteral(literal);
    recalcSheet(linear);
    for (int r = 0; r < literal.rowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c)
            EXPECT_EQ(linear.text(r, c), literal.text(r, c)) << "second run, row " << r << " column " << c;
}

INSTANTIATE_TEST_SUITE_P(CurrentCells, WholeSheet, ::testing::Values(
    WholeCase{"first_row_daily_wage", 0, col::Gucret},
    WholeCase{"third_row_missing_days", 2, col::EksikGun},
    WholeCase{"last_row_paid_days", 4, col::ToplamGun},
    WholeCase{"second_row_wage_of_days", 1, col::ToplamUcret},
    WholeCase{"first_row_reason", 0, col::EksikNeden},
    WholeCase{"fourth_row_rest_days", 3, col::TatilGun},
    WholeCase{"totals_row_deduction", 5, col::KesintiSaat}),
    ::velmora::test::CaseName());

TEST(SheetRecalc, MonthDaysApplyNeedsThePermission)
{
    ScopedScriptedPrompter prompts;
    SheetGrid g = sheet(1);
    EXPECT_FALSE(applyMonthDays(g, false));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgMonthDaysNotAllowed));
    EXPECT_EQ(g.text(0, col::AydakiGun), QStringLiteral("30"));
    EXPECT_TRUE(applyMonthDays(g, true));
    // Without missing days the recalculation brings 31N back to the month length.
    EXPECT_EQ(g.number(0, col::AydakiGun), 30);
}

TEST(SheetRecalc, MonthDaysRevertForADayPaidRow)
{
    SheetGrid g = sheet(1);
    g.setText(0, col::AylikGun, QStringLiteral("28G"));
    g.setText(0, col::AydakiGun, QStringLiteral("30"));
    revertMonthDays(g);
    EXPECT_EQ(g.number(0, col::AydakiGun), 28);
}

TEST(SheetRecalc, KeysAndReasonPick)
{
    SheetGrid g = sheet(1);
    EXPECT_TRUE(acceptsKey(g, 0, col::NormalMesai, QLatin1Char('5')));
    EXPECT_TRUE(acceptsKey(g, 0, col::NormalMesai, QLatin1Char(',')));
    // A letter or a minus is kept as typed, for the cell to be refused by name when left.
    EXPECT_TRUE(acceptsKey(g, 0, col::NormalMesai, QLatin1Char('a')));
    EXPECT_TRUE(acceptsKey(g, 0, col::NormalMesai, QLatin1Char('-')));
    EXPECT_FALSE(acceptsKey(g, 0, col::Hakedis, QLatin1Char('5')));
    EXPECT_FALSE(acceptsKey(g, g.totalRow(), col::Prim, QLatin1Char('5')));
    EXPECT_FALSE(pickReason(g, missingDayReasons().at(3)));
    g.setText(0, col::EksikGun, QStringLiteral("2"));
    EXPECT_TRUE(pickReason(g, missingDayReasons().at(3)));
    EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("05"));
    EXPECT_EQ(missingDayReasons().size(), 27);
}

TEST(SheetRecalc, PermissionIsKeptInTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PuantajAyar.pua"));
    EXPECT_FALSE(readMonthDaysPermission(path));
    ASSERT_TRUE(writeMonthDaysPermission(true, path));
    EXPECT_TRUE(readMonthDaysPermission(path));
    ASSERT_TRUE(writeMonthDaysPermission(false, path));
    EXPECT_FALSE(readMonthDaysPermission(path));
}

TEST(SheetRecalc, BulkMissingDaysCapIsTheCalendarDays)
{
    SheetGrid g = sheet(1);
    EXPECT_EQ(capBulkMissingDays(g, 40), 31);
    EXPECT_EQ(capBulkMissingDays(g, 15), 15);
}

} // namespace
} // namespace velmora::attendance

namespace velmora::attendance {
namespace {

// The recalculation keeps the number each figure it writes reads as; every cell still reads
// exactly as its text does, whatever was typed, fed or worked out (large, negative, fractional,
// hours, empty).
TEST(SheetNumbers, EveryCellReadsAsItsText)
{
    SheetGrid g = sheet(6);
    g.setText(0, col::NormalMesai, QStringLiteral("12,30"));
    g.setText(1, col::TatilMesai, QStringLiteral("3,45"));
    g.setText(1, col::Prim, QStringLiteral("1.234.567.890,125"));
    g.setText(2, col::EksikGun, QStringLiteral("3"));
    g.setText(2, col::EksikNeden, QStringLiteral("01"));
    g.setText(3, col::Gucret, QStringLiteral("123456789012,3456"));
    g.setText(3, col::KesintiSaat, QStringLiteral("7,15"));
    g.setText(4, col::AylikGun, QStringLiteral("28G"));
    g.setText(4, col::UcretliIzin, QStringLiteral("2"));
    g.setText(5, col::Gucret, QStringLiteral("0,0049"));
    g.setText(5, col::Yemek, QStringLiteral("-12,5"));
    recalcSheet(g);
    g.setCurrent(2, col::NormalGun);
    rowRecalculation(g);
    recalcSheet(g);
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c) {
            const double kept = g.number(r, c), read = cellNumber(g.text(r, c));
            EXPECT_TRUE(std::memcmp(&kept, &read, sizeof kept) == 0) << r << "," << c << " " << g.text(r, c).toStdString();
        }
    SheetGrid copy = g;
    copy.setText(0, col::Gucret, QStringLiteral("7"));
    EXPECT_EQ(copy.number(0, col::Gucret), 7.0) << "a typed text is read again";
}

// The sheet's direct writing and reading of numbers give exactly what the common number
// text functions give.
TEST(SheetNumbers, SameAsTheCommonNumberText)
{
    const QString patterns[] = {QStringLiteral("#,##0.00"), QStringLiteral("#,##0.0000"), QStringLiteral("#,##0.000"),
                                QStringLiteral("#,##0")};
    for (double v : {0.0, 0.004, -0.004, 1.0, 12.5, 999.999, 1234.5678, -1234.5678, 1000000.0, 30000.0,
                     123456789.0123, -0.5, 7.49999}) {
        for (const QString& p : patterns) {
            const QString fast = sheetFormat(v, p);
            EXPECT_EQ(fast, formatNumber(StrToMoney(fast), p)) << v << " " << p.toStdString();
            EXPECT_EQ(cellNumber(fast), StrToMoney(fast)) << fast.toStdString();
        }
        EXPECT_EQ(plainNumber(v), numberText(QVariant(v))) << v;
    }
    for (const char* t : {"30N", "28G", "1.234,56", "", "-3", "+4,5", "12-5", "abc", "1,2,3", "0,0001"}) {
        double expected = 0;
        try {
            expected = StrToMoney(QString::fromLatin1(t));
        } catch (const ConversionError&) {
        }
        EXPECT_EQ(cellNumber(QString::fromLatin1(t)), expected) << t;
    }
}

} // namespace
} // namespace velmora::attendance
