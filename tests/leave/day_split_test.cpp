/*
 * Tests how a date range is divided into workdays, rest days, official and religious holidays, and
 * how a leave's length is found from a wanted number of workdays. Most cases are table driven and
 * use the shipped holiday file, so the expected numbers depend on both the code and that calendar.
 * Weekdays are numbered from 1 for Sunday to 7 for Saturday. The last test covers a range that
 * runs into a year the calendar does not list.
 */
#include "leave/day_split.h"

#include "leave_fixture.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::leave;

namespace {

// The shipped calendar, read once for the whole table of cases.
const HolidayCalendar& shipped()
{
    // A function-local static is built on the first call and then shared; the const reference
    // keeps one case from changing the calendar of another.
    static const HolidayCalendar cal(readHolidayFile(shippedHolidayFile()).rows);
    return cal;
}

// Values are given by position, and the five counts are all int, so swapping two of them still
// compiles. halfDays is a count beside the four classes and not part of the total.
struct SplitCase : ::velmora::test::NamedCase {
    QDate first, last;
    RestMode mode;
    RestDays rest;
    int workdays, restDays, official, religious, halfDays;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, FourClassesAddUpToTheDays)
{
    const auto& c = GetParam();
    const auto s = splitRange(shipped(), c.first, c.last, c.mode, c.rest);
    ASSERT_TRUE(s.has_value()) << c.name;
    EXPECT_EQ(s->workdays, c.workdays) << c.name;
    EXPECT_EQ(s->rest, c.restDays) << c.name;
    EXPECT_EQ(s->official, c.official) << c.name;
    EXPECT_EQ(s->religious, c.religious) << c.name;
    EXPECT_EQ(s->halfDays, c.halfDays) << c.name;
    // Both ends belong to the range, hence the + 1: 14 to 20 June is 7 days.
    EXPECT_EQ(s->total(), int(c.first.daysTo(c.last)) + 1) << c.name;
    EXPECT_TRUE(s->unlistedYears.isEmpty()) << c.name;
}

const RestDays kSunday{1, 7};
// A day falls in one class, and rest comes before holiday: 29 October 2023 is a Sunday, so it is
// official only when Monday is the rest day. A religious feast comes before an official holiday,
// as on 19 May 2027. A half day stays a workday: 3 to 7 June 2019 gives workdays on the 3rd and
// 7th, three feast days and one half day. Mode One looks at the first rest day alone. Rest days 0
// and 9 are out of range and act as 1 and 7.
INSTANTIATE_TEST_SUITE_P(
    Calendar, Split,
    ::testing::Values(
        SplitCase{"kurban_2024_feast_on_sunday", {2024, 6, 14}, {2024, 6, 20}, RestMode::One, kSunday, 3, 1, 0, 3, 1},
        SplitCase{"april_23_2024_tuesday", {2024, 4, 22}, {2024, 4, 24}, RestMode::One, kSunday, 2, 0, 1, 0, 0},
        SplitCase{"october_29_2023_sunday_rest", {2023, 10, 29}, {2023, 10, 29}, RestMode::One, kSunday, 0, 1, 0, 0, 0},
        SplitCase{"october_29_2023_monday_rest", {2023, 10, 29}, {2023, 10, 29}, RestMode::One, RestDays{2, 7}, 0, 0, 1,
                  0, 0},
        SplitCase{"july_2024_weekend_rest", {2024, 7, 1}, {2024, 7, 7}, RestMode::Two, kSunday, 5, 2, 0, 0, 0},
        SplitCase{"both_rest_days_saturday", {2024, 7, 1}, {2024, 7, 14}, RestMode::Two, RestDays{7, 7}, 12, 2, 0, 0, 0},
        SplitCase{"ramazan_2025", {2025, 3, 30}, {2025, 4, 1}, RestMode::One, kSunday, 0, 1, 0, 2, 0},
        SplitCase{"may_19_2027_once_religious", {2027, 5, 17}, {2027, 5, 21}, RestMode::One, kSunday, 2, 0, 0, 3, 0},
        SplitCase{"ramazan_2019_corrected", {2019, 6, 3}, {2019, 6, 7}, RestMode::One, kSunday, 2, 0, 0, 3, 1},
        SplitCase{"july_15_before_2017", {2016, 7, 15}, {2016, 7, 15}, RestMode::One, kSunday, 1, 0, 0, 0, 0},
        SplitCase{"july_15_from_2017", {2017, 7, 15}, {2017, 7, 15}, RestMode::One, kSunday, 0, 0, 1, 0, 0},
        SplitCase{"july_15_2019", {2019, 7, 15}, {2019, 7, 15}, RestMode::One, kSunday, 0, 0, 1, 0, 0},
        SplitCase{"out_of_range_rest_days", {2024, 7, 1}, {2024, 7, 7}, RestMode::Two, RestDays{0, 9}, 5, 2, 0, 0, 0}),
    ::velmora::test::CaseName{});

TEST(SplitRange, EndBeforeStartGivesNothing)
{
    EXPECT_FALSE(splitRange(shipped(), QDate(2024, 6, 20), QDate(2024, 6, 14), RestMode::One, {}).has_value());
    // The end date is left out, so equal dates give an empty split and not one day.
    const DaySplit zero = automaticSplit(shipped(), QDate(2024, 6, 20), QDate(2024, 6, 20), RestMode::One, {});
    EXPECT_EQ(zero.total(), 0);
}

TEST(SplitRange, AutomaticSplitLeavesOutTheEndDate)
{
    // Counts 1 to 7 July. Including Monday the 8th would give 6 workdays.
    const DaySplit s = automaticSplit(shipped(), QDate(2024, 7, 1), QDate(2024, 7, 8), RestMode::Two, {});
    EXPECT_EQ(s.workdays, 5);
    EXPECT_EQ(s.rest, 2);
}

// days is the length in calendar days, rest days included.
struct LengthCase : ::velmora::test::NamedCase {
    int workdays;
    RestMode mode;
    int days;
    QDate lastDay, returnDay;
    int splitWorkdays, splitRest;
};
class LeaveLengthSearch : public ::testing::TestWithParam<LengthCase> {};
TEST_P(LeaveLengthSearch, GrowsUntilTheWorkdaysAreReached)
{
    const auto& c = GetParam();
    const LeaveLength l = findLeaveLength(shipped(), QDate(2024, 7, 1), c.workdays, c.mode, RestDays{1, 7});
    EXPECT_EQ(l.days, c.days) << c.name;
    EXPECT_EQ(l.lastDay, c.lastDay) << c.name;
    EXPECT_EQ(l.returnDay, c.returnDay) << c.name;
    EXPECT_EQ(l.split.workdays, c.splitWorkdays) << c.name;
    EXPECT_EQ(l.split.rest, c.splitRest) << c.name;
}
// With weekend rest, six workdays need 8 days: five to Friday, two of rest, then Monday. Five
// workdays stop on Friday the 5th, and the return day is the 6th; the search adds no days after
// the last workday.
INSTANTIATE_TEST_SUITE_P(FromMonday1July2024, LeaveLengthSearch,
                         ::testing::Values(LengthCase{"six_days_weekend_rest", 6, RestMode::Two, 8, {2024, 7, 8},
                                                      {2024, 7, 9}, 6, 2},
                                           LengthCase{"five_days_sunday_rest", 5, RestMode::One, 5, {2024, 7, 5},
                                                      {2024, 7, 6}, 5, 0}),
                         ::velmora::test::CaseName{});

struct RestCase : ::velmora::test::NamedCase {
    const char* first;
    const char* second;
    int restFirst, restSecond;
};
class RestWeekdays : public ::testing::TestWithParam<RestCase> {};
TEST_P(RestWeekdays, ByExactText)
{
    const auto& c = GetParam();
    const RestDays r = restDaysOf(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
    EXPECT_EQ(r.first, c.restFirst) << c.name;
    EXPECT_EQ(r.second, c.restSecond) << c.name;
}
// Text that is not an exact weekday name falls back by position, to 1 for the first and 7 for the
// second. So "cuma" in small letters gives 1 and not Friday's number, and a single Cumartesi gives
// 7 twice.
INSTANTIATE_TEST_SUITE_P(Person, RestWeekdays,
                         ::testing::Values(RestCase{"empty", "", "", 1, 7}, RestCase{"pazar", "Pazar", "Pazar", 1, 7},
                                           RestCase{"saturday_alone", "Cumartesi", "", 7, 7},
                                           RestCase{"monday_tuesday", "Pazartesi", "Salı", 2, 3},
                                           RestCase{"small_letters", "cuma", "Çarşamba", 1, 4}),
                         ::velmora::test::CaseName{});

} // namespace

// A year without a single calendar row: its holidays are not counted and the user is told once.
TEST(UnlistedYear, WarnsOncePerYearAndRun)
{
    ScopedScriptedPrompter prompts;
    HolidayCalendar cal(readHolidayFile(shippedHolidayFile()).rows);
    // The range crosses New Year: 2027 is listed and 2028 is not, so just the later year is
    // reported. The split is still returned.
    const auto s = splitRange(cal, QDate(2027, 12, 30), QDate(2028, 1, 2), RestMode::One, {});
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->unlistedYears, QList<int>{2028});
    EXPECT_EQ(s->official, 0); // 1 January 2028 is not in the calendar
    cal.warnUnlisted(s->unlistedYears);
    // The repeated call must add no second message.
    cal.warnUnlisted(s->unlistedYears);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->lastText(),
              QStringLiteral("2028 yılı tatil takviminde kayıtlı değil; bu yılın resmi ve dini bayram tatilleri sayılmadı."));
}
