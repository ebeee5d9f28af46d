#include "timekeeping/clock_time.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora::timekeeping;

namespace {

struct TidyCase : velmora::test::NamedCase {
    const char* typed;
    const char* shown;
};
class ClockTidy : public ::testing::TestWithParam<TidyCase> {};
TEST_P(ClockTidy, LeavingTheBox)
{
    EXPECT_EQ(tidyBox(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().shown));
}
INSTANTIATE_TEST_SUITE_P(Boxes, ClockTidy,
                         ::testing::Values(TidyCase{{"blanks_around_digits"}, "9 :5 ", "09:05"},
                                           TidyCase{{"hour_24"}, "24:30", "00:30"},
                                           TidyCase{{"minute_75"}, "12:75", "12:00"},
                                           TidyCase{{"both_too_big"}, "25:70", "00:00"},
                                           TidyCase{{"blank_box"}, "  :  ", "  :  "},
                                           TidyCase{{"midnight_stays"}, "00:00", "00:00"},
                                           TidyCase{{"already_tidy"}, "07:45", "07:45"}),
                         velmora::test::CaseName());

struct SpanCase : velmora::test::NamedCase {
    const char* arrival;
    const char* exit;
    const char* meal;
    const char* worked;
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
    EXPECT_TRUE(r.refusal.isEmpty());
    EXPECT_EQ(r.worked, QString::fromUtf8(c.worked));
    EXPECT_EQ(r.workedDecimal, QString::fromUtf8(c.decimal));
}
INSTANTIATE_TEST_SUITE_P(Days, ClockSpan,
                         ::testing::Values(SpanCase{{"day_with_meal"}, "08:30", "17:45", "00:45", "08:30", "8,50"},
                                           SpanCase{{"over_midnight"}, "22:00", "06:00", "01:00", "07:00", "7,00"},
                                           SpanCase{{"equal_times_full_day"}, "08:00", "08:00", "01:00", "23:00", "23,00"},
                                           SpanCase{{"ten_minutes"}, "09:00", "09:10", "  :  ", "00:10", "0,17"},
                                           SpanCase{{"no_exit"}, "09:00", "  :  ", "01:00", "", ""}),
                         velmora::test::CaseName());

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
    const DayResult r = computeDay(in);
    EXPECT_EQ(r.overtime, QString::fromLatin1(c.span));
    EXPECT_EQ(r.overtimeDecimal, QString::fromLatin1(c.decimal));
}
INSTANTIATE_TEST_SUITE_P(Overtime, ClockOvertime,
                         ::testing::Values(OvertimeCase{{"evening"}, "18:00", "20:30", "02:30", "2,50"},
                                           OvertimeCase{{"over_midnight"}, "23:00", "01:00", "02:00", "2,00"},
                                           OvertimeCase{{"start_without_end"}, "18:00", "  :  ", "", ""}),
                         velmora::test::CaseName());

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

TEST(ClockRules, StoredTimesComeBackAsBoxes)
{
    EXPECT_EQ(boxFromStored(storedTime(9 * 60 + 5)), QStringLiteral("09:05"));
    EXPECT_EQ(boxFromStored(QVariant()), kZeroBox);
    EXPECT_EQ(minutesFromStored(storedTime(0)), 0);
    EXPECT_EQ(decimalHours(510), 8.5);
    EXPECT_EQ(decimalHours(10), 0.17);
}

} // namespace
