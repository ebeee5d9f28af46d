/*
 * Checks WorkingPeriod, a year and month written as six digits such as "202402". The tests cover
 * reading and writing that text, the bounds of the month, steps across a year's end, the Turkish
 * month names, and the day proposed for new entries.
 */
#include "common/working_period.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(WorkingPeriod, TextAndBounds)
{
    const auto p = WorkingPeriod::fromText(QStringLiteral("202402"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->year(), 2024);
    EXPECT_EQ(p->month(), 2);
    EXPECT_EQ(p->firstDay(), QDate(2024, 2, 1));
    // 2024 is a leap year, so February ends on the 29th.
    EXPECT_EQ(p->lastDay(), QDate(2024, 2, 29));
    EXPECT_EQ(p->dayBefore(), QDate(2024, 1, 31));
    EXPECT_EQ(p->monthName(), QStringLiteral("Şubat"));
    EXPECT_EQ(WorkingPeriod(2025, 1).dayBefore(), QDate(2024, 12, 31));
    EXPECT_EQ(WorkingPeriod(2023, 12).next().text(), QStringLiteral("202401"));
    EXPECT_EQ(WorkingPeriod(2024, 1).previous(), WorkingPeriod(2023, 12));
    EXPECT_EQ(WorkingPeriod(2024, 3).text(), QStringLiteral("202403"));
}

TEST(WorkingPeriod, RejectsBadText)
{
    // Wrong lengths, months 00 and 13, and a letter among the digits each give no period.
    for (const char* bad : {"", "20241", "2024133", "202413", "202400", "2024a1"})
        EXPECT_FALSE(WorkingPeriod::fromText(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(WorkingPeriod, MonthNames)
{
    EXPECT_EQ(WorkingPeriod::monthName(1), QStringLiteral("Ocak"));
    EXPECT_EQ(WorkingPeriod::monthName(12), QStringLiteral("Aralık"));
    EXPECT_TRUE(WorkingPeriod::monthName(13).isEmpty());
}

TEST(WorkingPeriodEntryDay, TodayInsideTheMonthElseItsLastDay)
{
    const WorkingPeriod january(2025, 1);
    EXPECT_EQ(january.entryDay(QDate(2025, 1, 17)), QDate(2025, 1, 17));
    EXPECT_EQ(january.entryDay(QDate(2025, 1, 1)), QDate(2025, 1, 1));
    // A day outside the month gives the month's last day, whether it lies after the month, as
    // here, or before it, as in the next check.
    EXPECT_EQ(january.entryDay(QDate(2026, 12, 15)), QDate(2025, 1, 31));
    EXPECT_EQ(january.entryDay(QDate(2024, 12, 31)), QDate(2025, 1, 31));
    EXPECT_EQ(WorkingPeriod(2024, 2).entryDay(QDate(2026, 12, 15)), QDate(2024, 2, 29));
}
