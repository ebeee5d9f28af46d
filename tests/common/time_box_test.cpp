/*
 * Checks how typed clock times are read: readClockTime returns a tidied hh:mm text, an empty text
 * for a blank box, or no value when it refuses the input. A table of typed and kept texts drives
 * one parameterized check. A separate test covers the refusal message and clockTimeOf, which hands
 * unreadable input back unchanged.
 */
#include "common/time_box.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A text typed into a time box and the time the box keeps; nullptr: refused.
struct ClockCase : test::NamedCase {
    const char* typed;
    const char* kept;
};
class TypedClockTime : public ::testing::TestWithParam<ClockCase> {};
TEST_P(TypedClockTime, IsTheTimeTypedOrNone)
{
    const auto& c = GetParam();
    const std::optional<QString> kept = readClockTime(QString::fromUtf8(c.typed));
    // An empty kept text is not nullptr, so a blank box counts as accepted and must give an empty
    // string. The dereference in the other branch runs only when the check fails, and then kept
    // holds a value.
    if (c.kept)
        EXPECT_EQ(kept, std::optional<QString>(QString::fromUtf8(c.kept)));
    else
        EXPECT_EQ(kept, std::nullopt) << kept->toStdString();
}
// The last two digits of a three or four digit entry are the minutes: "123" is 1 and 23, so 01:23.
// One or two digits alone are an hour, so "9" gives 09:00 but "99" is refused. Minutes after a
// separator need two digits or none: "7:" passes and "1.5" does not.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TypedClockTime,
    ::testing::Values(ClockCase{{"three_digits_are_h_mm"}, "745", "07:45"}, ClockCase{{"four_digits"}, "0745", "07:45"},
                      ClockCase{{"tidy_time"}, "07:45", "07:45"}, ClockCase{{"one_digit_hour"}, "9:30", "09:30"},
                      ClockCase{{"point_as_colon"}, "7.45", "07:45"}, ClockCase{{"comma_as_colon"}, "13,05", "13:05"},
                      ClockCase{{"hour_alone"}, "9", "09:00"}, ClockCase{{"two_digit_hour_alone"}, "18", "18:00"},
                      ClockCase{{"hour_and_colon"}, "7:", "07:00"}, ClockCase{{"three_digits_past_noon"}, "123", "01:23"},
                      ClockCase{{"last_minute"}, "2359", "23:59"}, ClockCase{{"midnight"}, "00:00", "00:00"},
                      ClockCase{{"empty"}, "", ""}, ClockCase{{"blank_mask"}, "  :  ", ""},
                      ClockCase{{"minutes_75"}, "0775", nullptr}, ClockCase{{"minutes_61"}, "1261", nullptr},
                      ClockCase{{"hour_25"}, "2599", nullptr}, ClockCase{{"hour_24"}, "24:00", nullptr},
                      ClockCase{{"one_minute_digit"}, "1.5", nullptr}, ClockCase{{"hour_99"}, "99", nullptr},
                      ClockCase{{"five_digits"}, "07450", nullptr}, ClockCase{{"letters"}, "ab:cd", nullptr},
                      ClockCase{{"minus"}, "-7:45", nullptr}, ClockCase{{"two_colons"}, "7:4:5", nullptr}),
    test::CaseName{});

TEST(TimeBoxTexts, RefusalsNameTheBoxAndWhatCameBack)
{
    const QString t = clockTimeRefusal(QStringLiteral("İşten Çıkış Saati"), QStringLiteral("2599"), QStringLiteral("15:00"));
    EXPECT_TRUE(t.contains(QStringLiteral("\"İşten Çıkış Saati\""))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("\"2599\""))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("15:00"))) << t.toStdString();
    EXPECT_EQ(clockTimeOf(QStringLiteral("745")), QStringLiteral("07:45"));
    EXPECT_EQ(clockTimeOf(QStringLiteral("2599")), QStringLiteral("2599"));
}

} // namespace
