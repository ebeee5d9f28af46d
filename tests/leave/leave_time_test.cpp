#include "leave/leave_time.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::leave;

namespace {

struct NormaliseCase : ::velmora::test::NamedCase {
    const char* typed;
    const char* shown;
};
class NormaliseTime : public ::testing::TestWithParam<NormaliseCase> {};
TEST_P(NormaliseTime, OnLeavingTheBox)
{
    const auto& c = GetParam();
    EXPECT_EQ(normaliseTime(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Boxes, NormaliseTime,
                         ::testing::Values(NormaliseCase{"hours_above_23", "25:30", "00:30"},
                                           NormaliseCase{"minutes_above_59", "08:75", "08:00"},
                                           NormaliseCase{"lone_hour_digit", "7:", "07:00"},
                                           NormaliseCase{"lone_hour_digit_blank", "7 :  ", "07:00"},
                                           NormaliseCase{"already_right", "13:05", "13:05"},
                                           NormaliseCase{"no_time_kept", ":", ":"},
                                           NormaliseCase{"zero_kept", "00:00", "00:00"}),
                         ::velmora::test::CaseName{});

struct HoursCase : ::velmora::test::NamedCase {
    const char* start;
    const char* end;
    const char* hours;
    bool force;
    const char* newHours;
    const char* decimal; // the decimal box after, starting from "9,99"
};
class Hours : public ::testing::TestWithParam<HoursCase> {};
TEST_P(Hours, FromStartAndEnd)
{
    const auto& c = GetParam();
    const QString h = hoursBox(QString::fromUtf8(c.start), QString::fromUtf8(c.end), QString::fromUtf8(c.hours), c.force);
    EXPECT_EQ(h, QString::fromUtf8(c.newHours)) << c.name;
    EXPECT_EQ(decimalHoursText(h, QStringLiteral("9,99")), QString::fromUtf8(c.decimal)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Boxes, Hours,
    ::testing::Values(HoursCase{"past_midnight", "22:00", "02:00", ":", false, "04:00", "4,00"},
                      HoursCase{"twenty_minutes", "08:00", "16:20", ":", false, "08:20", "8,33"},
                      HoursCase{"half_past", "08:00", "16:30", ":", false, "08:30", "8,50"},
                      HoursCase{"midnight_is_no_time", "00:00", "02:00", ":", false, ":", "9,99"},
                      HoursCase{"equal_times", "09:00", "09:00", ":", false, "00:00", "9,99"},
                      HoursCase{"typed_hours_kept", "09:00", "11:30", "01:00", false, "01:00", "1,00"},
                      HoursCase{"saat_bul_replaces", "09:00", "11:30", "01:00", true, "02:30", "2,50"},
                      HoursCase{"hours_alone", ":", ":", "02:15", false, "02:15", "2,25"}),
    ::velmora::test::CaseName{});

} // namespace
