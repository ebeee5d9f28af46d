/*
 * Checks how servicePeriod splits the time between a first and a last day, both counted in. Each
 * case gives the same span in three forms: years plus days, years plus months plus days, and days
 * in total. The table concentrates on anniversaries, month ends and leap days, where the forms are
 * easiest to get wrong. Pairs that make no period are tested separately through the valid flag.
 */
#include "common/service_period.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Months are those left after the full years, and daysAfterMonths those left after both.
// daysAfterYears counts the same remainder in days alone: 1 July 2016 to 31 January 2025 is 8
// years and then either 215 days or 7 months and 0 days.
struct ServiceCase : NamedCase {
    QDate first, last;
    int years, daysAfterYears, months, daysAfterMonths, totalDays;
};

class ServiceCount : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(ServiceCount, YearsMonthsAndDaysByAnniversaries)
{
    const auto& c = GetParam();
    const ServicePeriod p = servicePeriod(c.first, c.last);
    // Stops here for an invalid period, whose figures would only add noise.
    ASSERT_TRUE(p.valid);
    EXPECT_EQ(p.years, c.years);
    EXPECT_EQ(p.daysAfterYears, c.daysAfterYears);
    EXPECT_EQ(p.months, c.months);
    EXPECT_EQ(p.daysAfterMonths, c.daysAfterMonths);
    EXPECT_EQ(p.totalDays, c.totalDays);
}

// The last day counts, so 10 March 2024 to 9 March 2025 is a full year of 365 days. One day less
// gives 11 months up to 9 February, then 27 days from 10 February to 8 March.
INSTANTIATE_TEST_SUITE_P(
    Service, ServiceCount,
    ::testing::Values(
        ServiceCase{{"one_year_to_the_day_before"}, {2024, 3, 10}, {2025, 3, 9}, 1, 0, 0, 0, 365},
        ServiceCase{{"one_day_short_of_a_year"}, {2024, 3, 10}, {2025, 3, 8}, 0, 364, 11, 27, 364},
        ServiceCase{{"two_years_eleven_days"}, {2023, 3, 10}, {2025, 3, 20}, 2, 11, 0, 11, 742},
        ServiceCase{{"nine_full_years_over_leap_days"}, {2015, 6, 15}, {2024, 6, 14}, 9, 0, 0, 0, 3288},
        ServiceCase{{"eight_years_215_days"}, {2016, 7, 1}, {2025, 1, 31}, 8, 215, 7, 0, 3137},
        // From the first of a month to the last of a month: whole months, no day over.
        ServiceCase{{"first_of_march_to_end_of_october"}, {2022, 3, 1}, {2024, 10, 31}, 2, 245, 8, 0, 976},
        // A first day February lacks: the month is full on February's last day.
        ServiceCase{{"month_from_31_january"}, {2023, 1, 31}, {2023, 2, 28}, 0, 29, 1, 0, 29},
        ServiceCase{{"month_and_a_day_from_31_january"}, {2020, 1, 31}, {2020, 3, 1}, 0, 31, 1, 1, 31},
        ServiceCase{{"six_months_from_new_year"}, {2020, 1, 1}, {2020, 6, 30}, 0, 182, 6, 0, 182},
        ServiceCase{{"a_day_short_of_six_months"}, {2020, 1, 1}, {2020, 6, 29}, 0, 181, 5, 29, 181},
        ServiceCase{{"year_and_a_half"}, {2019, 3, 15}, {2020, 9, 14}, 1, 184, 6, 0, 550},
        ServiceCase{{"leap_day_anchor_falls_on_28_february"}, {2020, 3, 1}, {2021, 2, 28}, 1, 0, 0, 0, 365},
        ServiceCase{{"single_day"}, {2025, 5, 5}, {2025, 5, 5}, 0, 1, 0, 1, 1}));

TEST(ServiceCount, MissingOrReversedDatesAreNotAService)
{
    EXPECT_FALSE(servicePeriod(QDate(), QDate(2025, 1, 1)).valid);
    // Reversed by a single day, the nearest pair to the valid single_day case above.
    EXPECT_FALSE(servicePeriod(QDate(2025, 1, 2), QDate(2025, 1, 1)).valid);
}

} // namespace
} // namespace velmora::test
