/*
 * Checks conversions between hours,minutes as typed (1.30 is one hour and thirty minutes), whole
 * minutes and decimal hours. Two value tables feed the parameterized tests, one starting from
 * typed times and one from decimal hours, and a last test adds times. Doubles are scaled and
 * rounded before they are compared, so binary rounding noise cannot fail a case.
 */
#include "common/hours_minutes.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct HmCase : ::velmora::test::NamedCase {
    double typed;    // hours,minutes as typed
    int minutes;     // whole minutes
    double decimal;  // decimal hours
    int stored;      // x 100 after carrying
    const char* text;
};

class HoursMinutes : public ::testing::TestWithParam<HmCase> {};

TEST_P(HoursMinutes, MinutesDecimalStoredAndText)
{
    const HmCase& c = GetParam();
    EXPECT_EQ(hmToMinutes(c.typed), c.minutes);
    EXPECT_EQ(std::lround(hmToDecimalHours(c.typed) * 1e6), std::lround(c.decimal * 1e6));
    EXPECT_EQ(hmToHundredths(c.typed), c.stored);
    EXPECT_EQ(minutesText(c.minutes), QString::fromUtf8(c.text));
    // Starts from minutes, since a typed 1.75 comes back as 2.15 after the carry.
    EXPECT_EQ(hmToMinutes(minutesToHm(c.minutes)), c.minutes);
}

// 1.75 is 1 hour and 75 minutes: 60 + 75 = 135 minutes, hence 2.25 decimal hours and 215 stored.
INSTANTIATE_TEST_SUITE_P(Table, HoursMinutes, ::testing::Values(
    HmCase{"one_thirty", 1.30, 90, 1.5, 130, "1,30"},
    HmCase{"fifty_nine_minutes", 0.59, 59, 59.0 / 60.0, 59, "0,59"},
    HmCase{"seven_forty_five", 7.45, 465, 7.75, 745, "7,45"},
    HmCase{"minutes_carry_at_sixty", 1.75, 135, 2.25, 215, "2,15"},
    HmCase{"three_hundred", 300.00, 18000, 300.0, 30000, "300,00"},
    HmCase{"zero", 0.0, 0, 0.0, 0, "0,00"},
    HmCase{"negative_quarter", -0.15, -15, -0.25, -15, "-0,15"}),
    ::velmora::test::CaseName());

struct DecCase : ::velmora::test::NamedCase {
    double hours;
    int minutes;
    double hm;
};
class DecimalHours : public ::testing::TestWithParam<DecCase> {};

TEST_P(DecimalHours, ToHoursMinutes)
{
    const DecCase& c = GetParam();
    EXPECT_EQ(decimalHoursToMinutes(c.hours), c.minutes);
    EXPECT_EQ(std::lround(decimalHoursToHm(c.hours) * 100), std::lround(c.hm * 100));
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalHours, ::testing::Values(
    DecCase{"one_and_a_half", 1.5, 90, 1.30},
    DecCase{"four_and_a_half", 4.5, 270, 4.30},
    DecCase{"twelve_and_a_half", 12.5, 750, 12.30},
    DecCase{"two_and_a_half_is_not_two_fifty", 2.5, 150, 2.30}),
    ::velmora::test::CaseName());

TEST(HoursMinutesSum, CarriesAtSixty)
{
    EXPECT_EQ(hmToMinutes(addHm(1.30, 1.30)), 180);
    // 90 + 105 = 195 minutes, which is 3 hours 15.
    EXPECT_EQ(minutesText(hmToMinutes(1.30) + hmToMinutes(1.45)), QStringLiteral("3,15"));
}

} // namespace
} // namespace velmora
