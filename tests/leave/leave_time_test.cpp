/*
 * Passes start, end and typed hours through hoursBox, then hands the resulting text to
 * decimalHoursText together with the old content of the decimal box, which stays when there are no
 * hours to convert.
 */
#include "leave/leave_time.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::leave;

namespace {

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
// An end before the start falls on the next day: 22:00 to 02:00 is 04:00. Twenty minutes are a
// third of an hour, so 08:20 reads 8,33. Typed hours win over the times unless force is set, and
// ":" or 00:00 leaves 9,99 alone.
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
