/*
 * Checks the bulk entries that write one typed value into the rows of a month sheet: missing days
 * and bonus. The sheet helper makes the rows by hand, so no database or build is involved. The
 * scripted prompter needs its answer queued before the call that asks the question. After a
 * confirmed entry the dependent cells must already be recalculated; a declined, zero or refused
 * entry must leave the rows as they were.
 */
#include "attendance/sheet_bulk.h"
#include "attendance/sheet_recalc.h"
#include "common/prompter.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace velmora::attendance {
namespace {

// Rows of a full month: 30 in column 21, the calendar days in column 34.
SheetGrid sheet(int calendarDays, int rows)
{
    // The reset comes first because it sets up the rows that the loop fills.
    SheetGrid g;
    g.reset(rows);
    g.calendarDays = calendarDays;
    g.monthLength = 30;
    for (int r = 0; r < rows; ++r) {
        g.setText(r, col::Kod, QStringLiteral("P%1").arg(r));
        g.setText(r, col::Gucret, QStringLiteral("100,0000"));
        g.setText(r, col::NormalGun, QStringLiteral("26"));
        g.setText(r, col::TatilGun, QStringLiteral("4"));
        // One paid-leave day in each row. It takes up a paid day that missing days cannot use, so
        // tests that need the whole month free set it back to 0.
        g.setText(r, col::UcretliIzin, QStringLiteral("1"));
        g.setText(r, col::ToplamGun, QStringLiteral("30"));
        g.setText(r, col::AydakiGun, QStringLiteral("30"));
        g.setText(r, col::AylikGun, QString::number(calendarDays) + QLatin1Char('N'));
    }
    return g;
}

TEST(BulkMissingDays, FifteenDaysInA31DayMonth)
{
    ScopedScriptedPrompter prompts;
    SheetGrid g = sheet(31, 2);
    // Row 1 already has missing days with a reason of its own, so it shows that existing entries
    // are passed over.
    g.setText(1, col::EksikGun, QStringLiteral("2"));
    g.setText(1, col::EksikNeden, QStringLiteral("05"));
    g.setText(0, col::IlaveAylik, QStringLiteral("3.000,00"));
    QString typed = QStringLiteral("15");
    prompts->queueAnswer(Answer::Yes);
    // No reason is given here, and the row gets code 01.
    ASSERT_TRUE(bulkMissingDays(g, typed, {}));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Bu işlem her personele 15 gün\n\rçalışmadığı gün olarak girecektir!\n\r"
                                                  "İşleme devam etmek istiyormusunuz?"));
    EXPECT_EQ(g.number(0, col::EksikGun), 15);
    EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("01"));
    // The missing days come off the sheet's month of 30 days.
    EXPECT_EQ(g.number(0, col::NormalGun), 30 - 1 - 15);
    // With 15 missing days the rest days are lost, so the 15 paid days are 14 normal ones and the
    // leave day. Pay is then 15 x 100, and the monthly extra 3000 x 15 / 30.
    EXPECT_EQ(g.text(0, col::TatilGun), QStringLiteral("0"));
    EXPECT_EQ(g.number(0, col::ToplamGun), 15);
    EXPECT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("1.500,00"));
    EXPECT_EQ(g.text(0, col::Ilave), QStringLiteral("1.500,00"));
    // A row with missing days keeps them and its reason.
    EXPECT_EQ(g.number(1, col::EksikGun), 2);
    EXPECT_EQ(g.text(1, col::EksikNeden), QStringLiteral("05"));
}

TEST(BulkMissingDays, TenDaysKeepTheRestDays)
{
    ScopedScriptedPrompter prompts;
    SheetGrid g = sheet(30, 1);
    // Typed without separators or decimals, and still read as three thousand: 20 of 30 days give
    // 2.000,00.
    g.setText(0, col::IlaveAylik, QStringLiteral("3000"));
    QString typed = QStringLiteral("10");
    prompts->queueAnswer(Answer::Yes);
    // The chosen reason is found by its position in the list, but the cell receives its code, 15.
    ASSERT_TRUE(bulkMissingDays(g, typed, missingDayReasons().at(12)));
    EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("15"));
    // The paid-leave day is one of the paid days: normal, rest and leave days add up to them.
    EXPECT_EQ(g.number(0, col::NormalGun), 30 - 4 - 1 - 10);
    EXPECT_EQ(g.number(0, col::TatilGun), 4);
    EXPECT_EQ(g.number(0, col::ToplamGun), 20);
    EXPECT_EQ(g.number(0, col::NormalGun) + g.number(0, col::TatilGun) + g.number(0, col::UcretliIzin), 20);
    EXPECT_EQ(g.text(0, col::Ilave), QStringLiteral("2.000,00"));
}

TEST(BulkMissingDays, CappedAtTheCalendarDaysAndZeroChangesNothing)
{
    ScopedScriptedPrompter prompts;
    SheetGrid g = sheet(30, 1);
    // Without the leave day all 30 days can be missing, which leaves 0 normal days and not a
    // negative number.
    g.setText(0, col::UcretliIzin, QStringLiteral("0"));
    QString typed = QStringLiteral("40");
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(bulkMissingDays(g, typed, {}));
    // The typed text is passed by reference and corrected in place, so the caller's field shows
    // the 30 days really used.
    EXPECT_EQ(typed, QStringLiteral("30"));
    EXPECT_EQ(g.number(0, col::EksikGun), 30);
    EXPECT_EQ(g.number(0, col::NormalGun), 0);
    SheetGrid h = sheet(30, 1);
    QString zero = QStringLiteral("0");
    // Even with a Yes waiting, zero days count as nothing entered: the call returns false and the
    // cell stays empty.
    prompts->queueAnswer(Answer::Yes);
    EXPECT_FALSE(bulkMissingDays(h, zero, {}));
    EXPECT_TRUE(h.text(0, col::EksikGun).isEmpty());
    prompts->queueAnswer(Answer::No);
    QString five = QStringLiteral("5");
    EXPECT_FALSE(bulkMissingDays(h, five, {}));
    EXPECT_TRUE(h.text(0, col::EksikGun).isEmpty());
}

// The whole month missing for a person who also has a paid-leave day (or fewer days employed)
// would leave normal days at -1, which no save takes: nobody's row changes, the person is named.
TEST(BulkMissingDays, MoreDaysThanARowHoldsChangesNobodyAndNamesThePerson)
{
    ScopedScriptedPrompter prompts;
    SheetGrid g = sheet(31, 3);
    g.setText(0, col::UcretliIzin, QStringLiteral("0"));
    g.setText(1, col::Ad, QStringLiteral("İpek Yılmaz"));  // one paid-leave day of 31
    g.setText(2, col::UcretliIzin, QStringLiteral("0"));
    g.setText(2, col::Ad, QStringLiteral("Ali Kaya"));
    g.setText(2, col::AylikGun, QStringLiteral("29N"));    // employed from the 3rd
    g.setText(2, col::AydakiGun, QStringLiteral("29"));
    // A full copy from before the call, so that any changed cell in any row is found, including
    // row 0, which could have taken the 31 days.
    const SheetGrid before = g;
    QString typed = QStringLiteral("31");
    prompts->queueAnswer(Answer::Yes);
    EXPECT_FALSE(bulkMissingDays(g, typed, {}));
    // Both people who cannot take the days are named in one message, in row order.
    EXPECT_EQ(prompts->lastText(), bulkMissingDaysRefusal(31, {QStringLiteral("İpek Yılmaz"), QStringLiteral("Ali Kaya")}));
    for (int r = 0; r < g.dataRows(); ++r)
        for (int c = 0; c < kColumnCount; ++c)
            EXPECT_EQ(g.text(r, c), before.text(r, c)) << r << "/" << c;
    // Days every row holds go in, and every row stays savable.
    QString ten = QStringLiteral("10");
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(bulkMissingDays(g, ten, {}));
    for (int r = 0; r < g.dataRows(); ++r) {
        EXPECT_EQ(g.number(r, col::EksikGun), 10) << r;
        EXPECT_GE(g.number(r, col::NormalGun), 0) << r;
    }
}

TEST(BulkBonus, EveryRowThenTheRecalculation)
{
    ScopedScriptedPrompter prompts;
    SheetGrid g = sheet(30, 2);
    // An earlier bonus is replaced and not added to, so both rows end at 500,00.
    g.setText(1, col::Prim, QStringLiteral("100"));
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(bulkBonus(g, QStringLiteral("500")));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("Bu işlem her personele 500 TL\n\rPrim/İkramiye olarak girecektir!\n\r"
                                                  "İşleme devam etmek istiyormusunuz?"));
    EXPECT_EQ(g.text(0, col::Prim), QStringLiteral("500,00"));
    EXPECT_EQ(g.text(1, col::Prim), QStringLiteral("500,00"));
    // The total row is filled only by the recalculation, so 2 x 500 here shows that it ran after
    // both rows were written.
    EXPECT_EQ(g.text(g.totalRow(), col::Prim), QStringLiteral("1.000,00"));
}

} // namespace
} // namespace velmora::attendance
