#pragma once
#include "common/amount_text.h"
#include "leave/holiday_calendar.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velmora::leave {

// The most days one day count of a leave may hold: the counts are kept in 16-bit fields, and no
// leave a personnel office keeps comes near it (32.767 days are about 89 years).
inline constexpr int kLeaveDaysMax = 32767;
// The domain of a box holding a day count of one leave: a whole number from 0 to kLeaveDaysMax.
AmountRule leaveDaysRule();
// The day count of a box of digits; a count beyond kLeaveDaysMax reads as kLeaveDaysMax + 1, never
// cut to fewer digits nor wrapped round, so that leaveDaysRefusal() refuses it.
int leaveDaysOf(const QString& box);
// The message refusing a day count beyond kLeaveDaysMax (a total, or days found for dates), naming
// the box by its caption: the one message of a figure outside leaveDaysRule(); empty when it fits.
QString leaveDaysRefusal(const QString& caption, int days);

// Weekday numbers of the leave windows: 1 Sunday, 2 Monday, ..., 7 Saturday.
int weekdayNumber(const QDate& d);

// One-rest-day mode counts only the first rest weekday; two-rest-day mode both.
enum class RestMode { One, Two };

// A window's pair of rest weekdays. Outside 1..7 the first counts as Sunday (1) and the
// second as Saturday (7).
struct RestDays {
    int first = 1;
    int second = 7;
    RestDays normalised() const;
};

// The rest weekday of a person's `izinlioldugugun` (second = false) or `izinlioldugugun2`
// (second = true), by exact text: "Pazartesi" 2 .. "Cumartesi" 7; any other text gives
// Sunday (1) for the first and Saturday (7) for the second.
int restWeekdayFromText(const QString& text, bool second);
RestDays restDaysOf(const QString& izinlioldugugun, const QString& izinlioldugugun2);

// The four classes of a run of days; they always add up to the days split. A holiday on a
// rest day is a rest day; a half-day holiday is a workday (`halfDays` says how many).
struct DaySplit {
    int workdays = 0;
    int rest = 0;
    int official = 0;
    int religious = 0;
    int halfDays = 0;
    QList<int> unlistedYears; // years of the run without a single calendar row
    int total() const { return workdays + rest + official + religious; }
};

// N days from `first`; N of 0 or less gives zeros.
DaySplit splitDays(const HolidayCalendar& cal, const QDate& first, int days, RestMode mode, RestDays rest);
// The range first..last, both included; nothing when last lies before first.
std::optional<DaySplit> splitRange(const HolidayCalendar& cal, const QDate& first, const QDate& last, RestMode mode,
                                   RestDays rest);
// The automatic split: the days from `first` up to the day before `end`; zeros when end <= first.
DaySplit automaticSplit(const HolidayCalendar& cal, const QDate& first, const QDate& end, RestMode mode, RestDays rest);

// The end-date search: the shortest run from `first` holding `workdays` workdays (at least 1).
struct LeaveLength {
    int days = 0;     // calendar days of the leave
    QDate lastDay;    // first + days - 1
    QDate returnDay;  // the day after the last
    DaySplit split;
};
LeaveLength findLeaveLength(const HolidayCalendar& cal, const QDate& first, int workdays, RestMode mode, RestDays rest);

} // namespace velmora::leave
