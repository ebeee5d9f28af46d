/*
 * Follows clock hours from the register table into the monthly hourly sheet. Stored times are
 * first read as minutes per day for one month, then written as hours and minutes into the person's
 * two rows.
 */
#include "timekeeping/hourly_sheet.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping_fixture.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

struct HourlyClockFixture : TimekeepingFixture {};

TEST_F(HourlyClockFixture, TheMonthsClockDaysFillTheHourlySheet)
{
    RowStore entries(clockDb, timekeeping::kRegisterTable);
    entries.insert(Row{{QStringLiteral("pkod"), QStringLiteral("P1")}, {QStringLiteral("ise_gelis_tarihi"), QDate(2024, 3, 5)},
                       {QStringLiteral("gunluk_calis_saat"), at(8, 15)}, {QStringLiteral("fazla_mesai_saat"), at(1, 30)}});
    // The first of April lies just past the month asked for, so it tests the upper bound.
    entries.insert(Row{{QStringLiteral("pkod"), QStringLiteral("P1")}, {QStringLiteral("ise_gelis_tarihi"), QDate(2024, 4, 1)},
                       {QStringLiteral("gunluk_calis_saat"), at(7, 0)}});
    const auto days = timekeeping::clockDaysOfMonth(clockDb, WorkingPeriod(2024, 3));
    ASSERT_EQ(days.size(), 1u) << "only the month's days";
    EXPECT_EQ(days[0].workedMinutes, 8 * 60 + 15);
    EXPECT_EQ(days[0].overtimeMinutes, 90);

    timekeeping::HourlySheet sheet(WorkingPeriod(2024, 3));
    timekeeping::HourlyPerson p;
    p.pkod = QStringLiteral("P1");
    p.wage = 10;
    sheet.build({p});
    sheet.takeClockDays(days);
    // 495 minutes become 08,15 in the "Normal" row, and 90 minutes of overtime become 01,30 in the
    // row below it.
    EXPECT_EQ(sheet.text(2, sheet.dayColumn(5)), QStringLiteral("08,15"));
    EXPECT_EQ(sheet.text(3, sheet.dayColumn(5)), QStringLiteral("01,30"));
}

} // namespace
} // namespace velmora::test
