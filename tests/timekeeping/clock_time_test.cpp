/*
 * Checks the time arithmetic of the clock's boxes, from typed text to minutes, worked time,
 * differences and stored values. Box texts go into computeDay, which gives back texts for display;
 * input that can be read but makes no sense comes back as a refusal, while a box that is no time
 * throws ClockTimeError. The parameterised suites hold the edge cases as tables, so a new case
 * needs just one more line. A blank box means no time and is not an error.
 */
#include "timekeeping/clock_time.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora::timekeeping;

namespace {

// A box read for a computation or a save, by the one rule of the time boxes; -1: refused.
struct ReadCase : velmora::test::NamedCase {
    const char* typed;
    // Minutes since midnight, or a negative number when the text must throw.
    int minutes;
};
class ClockRead : public ::testing::TestWithParam<ReadCase> {};
TEST_P(ClockRead, MinutesOfTheBox)
{
    const auto& c = GetParam();
    if (c.minutes < 0)
        EXPECT_THROW(minutesOfBox(QString::fromUtf8(c.typed), caption::Exit), ClockTimeError);
    else
        EXPECT_EQ(minutesOfBox(QString::fromUtf8(c.typed), caption::Exit), c.minutes);
}
// Three digits read as one hour digit and two minute digits: "745" is 7 * 60 + 45 = 465. Minutes
// above 59 and hours from 24 on are refused, not carried over. A blank box and "00:00" both give
// 0, so midnight cannot be told from no time.
INSTANTIATE_TEST_SUITE_P(Boxes, ClockRead,
                         ::testing::Values(ReadCase{{"three_digits"}, "745", 7 * 60 + 45},
                                           ReadCase{{"four_digits"}, "0745", 7 * 60 + 45},
                                           ReadCase{{"one_digit_hour"}, "9:30", 9 * 60 + 30},
                                           ReadCase{{"tidy"}, "07:45", 7 * 60 + 45},
                                           ReadCase{{"minutes_61"}, "1261", -1},
                                           ReadCase{{"minutes_75"}, "0775", -1},
                                           ReadCase{{"hour_25"}, "2599", -1},
                                           ReadCase{{"hour_24"}, "24:30", -1},
                                           ReadCase{{"blank_box"}, "  :  ", 0},
                                           ReadCase{{"midnight_no_time"}, "00:00", 0}),
                         velmora::test::CaseName());

struct SpanCase : velmora::test::NamedCase {
    const char* arrival;
    const char* exit;
    const char* meal;
    const char* worked;
    // The same span in hours with two decimals and a decimal comma; empty together with `worked`
    // when there is no result.
    const char* decimal;
};
class ClockSpan : public ::testing::TestWithParam<SpanCase> {};
TEST_P(ClockSpan, WorkedTimeAndDecimal)
{
    const auto& c = GetParam();
    DayBoxes in;
    in.arrival = QString::fromLatin1(c.arrival);
    in.exit = QString::fromLatin1(c.exit);
    in.meal = QString::fromLatin1(c.meal);
    const DayResult r = computeDay(in);
    // Holds for the day without an exit too: an unfinished day is no mistake, it just has no
    // worked time yet.
    EXPECT_TRUE(r.refusal.isEmpty());
    EXPECT_EQ(r.worked, QString::fromUtf8(c.worked));
    EXPECT_EQ(r.workedDecimal, QString::fromUtf8(c.decimal));
}
// An exit not later than the arrival belongs to the next day: 22:00 to 06:00 is 8 hours, less 1
// for the meal. Equal times therefore make 24 hours and not 0, which leaves 23:00. Ten minutes are
// 0.1666 hours, rounded to 0,17.
INSTANTIATE_TEST_SUITE_P(Days, ClockSpan,
                         ::testing::Values(SpanCase{{"day_with_meal"}, "08:30", "17:45", "00:45", "08:30", "8,50"},
                                           SpanCase{{"over_midnight"}, "22:00", "06:00", "01:00", "07:00", "7,00"},
                                           SpanCase{{"equal_times_full_day"}, "08:00", "08:00", "01:00", "23:00", "23,00"},
                                           SpanCase{{"ten_minutes"}, "09:00", "09:10", "  :  ", "00:10", "0,17"},
                                           SpanCase{{"no_exit"}, "09:00", "  :  ", "01:00", "", ""}),
                         velmora::test::CaseName());

// 09:00 to 10:30 is 90 minutes, less than the meal of 120, so the result would be negative. The
// day and the shift refuse it with the same message, and the day leaves its worked time empty.
TEST(ClockRules, MealLongerThanTheDayIsRefused)
{
    DayBoxes in;
    in.arrival = QStringLiteral("09:00");
    in.meal = QStringLiteral("02:00");
    in.exit = QStringLiteral("10:30");
    const DayResult r = computeDay(in);
    EXPECT_EQ(r.refusal, kMsgMealTooLong);
    EXPECT_TRUE(r.worked.isEmpty());
    const ShiftResult s = computeShift({QStringLiteral("09:00"), QStringLiteral("10:30"), QStringLiteral("02:00"), {}, {}});
    EXPECT_EQ(s.refusal, kMsgMealTooLong);
}

// Arriving 15 minutes after the shift starts counts as negative, leaving 30 minutes after its end
// as positive. Worked are 9:15 less the meal, so 08:15 or 8.25 hours; the expected -0,25 is the
// shift's 8,00 less that. Differences drop closing zeros: "0,5", not "0,50".
TEST(ClockRules, DifferencesAgainstTheShift)
{
    DayBoxes in;
    in.arrival = QStringLiteral("09:15");
    in.exit = QStringLiteral("18:30");
    in.meal = QStringLiteral("01:00");
    in.shiftStart = QStringLiteral("09:00");
    in.shiftEnd = QStringLiteral("18:00");
    in.shiftMeal = QStringLiteral("01:00");
    in.shiftDecimal = QStringLiteral("8,00");
    const DayResult r = computeDay(in);
    EXPECT_EQ(r.arrivalDiff, QStringLiteral("-0,25"));
    EXPECT_EQ(r.exitDiff, QStringLiteral("0,5"));
    EXPECT_EQ(r.mealDiff, QStringLiteral("0"));
    EXPECT_EQ(r.worked, QStringLiteral("08:15"));
    EXPECT_EQ(r.workedDiff, QStringLiteral("-0,25"));
}

struct OvertimeCase : velmora::test::NamedCase {
    const char* start;
    const char* end;
    const char* span;
    const char* decimal;
};
class ClockOvertime : public ::testing::TestWithParam<OvertimeCase> {};
TEST_P(ClockOvertime, Span)
{
    const auto& c = GetParam();
    DayBoxes in;
    in.overtimeStart = QString::fromLatin1(c.start);
    in.overtimeEnd = QString::fromLatin1(c.end);
    // Arrival and exit stay unset, so overtime is computed on its own, without a worked day.
    const DayResult r = computeDay(in);
    EXPECT_EQ(r.overtime, QString::fromLatin1(c.span));
    EXPECT_EQ(r.overtimeDecimal, QString::fromLatin1(c.decimal));
}
// Overtime crosses midnight like the working day does: 23:00 to 01:00 is 2 hours. A start alone
// gives empty texts.
INSTANTIATE_TEST_SUITE_P(Overtime, ClockOvertime,
                         ::testing::Values(OvertimeCase{{"evening"}, "18:00", "20:30", "02:30", "2,50"},
                                           OvertimeCase{{"over_midnight"}, "23:00", "01:00", "02:00", "2,00"},
                                           OvertimeCase{{"start_without_end"}, "18:00", "  :  ", "", ""}),
                         velmora::test::CaseName());

// The exit is valid, so the caption in the message must be that of the arrival box, which tells
// the user where to look. Without an exception FAIL ends the test.
TEST(ClockRules, ABoxThatIsNoTimeNamesItself)
{
    DayBoxes in;
    in.arrival = QStringLiteral("25:70");
    in.exit = QStringLiteral("18:00");
    try {
        computeDay(in);
        FAIL() << "no error";
    } catch (const ClockTimeError& e) {
        EXPECT_TRUE(e.message().contains(caption::Arrival)) << e.message().toStdString();
    }
}

// A time keeps its leading zeros on the way through the database value: 545 minutes come back as
// "09:05". A null value gives the zero box.
TEST(ClockRules, StoredTimesComeBackAsBoxes)
{
    EXPECT_EQ(boxFromStored(storedTime(9 * 60 + 5)), QStringLiteral("09:05"));
    EXPECT_EQ(boxFromStored(QVariant()), kZeroBox);
    EXPECT_EQ(minutesFromStored(storedTime(0)), 0);
    EXPECT_EQ(decimalHours(510), 8.5);
    // 10 / 60 is rounded to two decimals in the function itself, so the exact comparison with 0.17
    // holds.
    EXPECT_EQ(decimalHours(10), 0.17);
}

} // namespace
