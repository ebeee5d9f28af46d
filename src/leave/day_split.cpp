/*
 * Divides a run of days into rest days, holidays and workdays, and finds the run that holds a
 * wanted number of workdays. The counting is done in splitDays: the range functions only turn
 * their dates into a length, and findLeaveLength calls it repeatedly with different lengths. No
 * state is kept between calls; the holiday calendar is passed in. Day counts typed as text are
 * also read and checked here.
 */
#include "leave/day_split.h"

#include "common/number_text.h"

#include <algorithm>

namespace velmora::leave {

int leaveDaysOf(const QString& box)
{
    // Capped while still a double, so a huge entry becomes one more than the maximum instead of
    // overflowing int, and still shows as too large.
    return int(std::min(StrToDigits(box), double(kLeaveDaysMax) + 1));
}

AmountRule leaveDaysRule()
{
    return countRule(kLeaveDaysMax);
}

QString leaveDaysRefusal(const QString& caption, int days)
{
    const QString text = QString::number(days);
    return isAmountFor(text, leaveDaysRule()) ? QString() : amountRuleMessage(caption, text, leaveDaysRule());
}

int weekdayNumber(const QDate& d)
{
    // Sunday becomes 7 % 7 + 1 = 1, Monday 2 and Saturday 7, the numbering RestDays uses.
    return d.dayOfWeek() % 7 + 1; // Qt: 1 Monday .. 7 Sunday
}

RestDays RestDays::normalised() const
{
    return RestDays{first >= 1 && first <= 7 ? first : 1, second >= 1 && second <= 7 ? second : 7};
}

int restWeekdayFromText(const QString& text, bool second)
{
    static const QStringList names{QStringLiteral("Pazartesi"), QStringLiteral("Salı"), QStringLiteral("Çarşamba"),
                                   QStringLiteral("Perşembe"), QStringLiteral("Cuma"), QStringLiteral("Cumartesi")};
    const int k = int(names.indexOf(text));
    if (k >= 0)
        return k + 2;
    return second ? 7 : 1;
}

RestDays restDaysOf(const QString& izinlioldugugun, const QString& izinlioldugugun2)
{
    return RestDays{restWeekdayFromText(izinlioldugugun, false), restWeekdayFromText(izinlioldugugun2, true)};
}

DaySplit splitDays(const HolidayCalendar& cal, const QDate& first, int days, RestMode mode, RestDays rest)
{
    DaySplit s;
    if (days <= 0 || !first.isValid())
        return s;
    const RestDays r = rest.normalised();
    for (int k = 0; k < days; ++k) {
        const QDate d = first.addDays(k);
        const int w = weekdayNumber(d);
        // Rest is tested before the calendar, so a holiday on a rest day counts once, as rest.
        if (w == r.first || (mode == RestMode::Two && w == r.second)) {
            ++s.rest;
            continue;
        }
        const CalendarDay c = cal.day(d);
        if (c.halfDay)
            ++s.halfDays;
        else if (c.cls == DayClass::Official)
            ++s.official;
        else if (c.cls == DayClass::Religious)
            ++s.religious;
    }
    // Half days are not subtracted and so count as full workdays. Fourteen days with two rest days
    // and one official holiday leave 11.
    s.workdays = days - s.rest - s.official - s.religious;
    for (int y = first.year(); y <= first.addDays(days - 1).year(); ++y)
        if (!cal.hasYear(y))
            s.unlistedYears << y;
    return s;
}

std::optional<DaySplit> splitRange(const HolidayCalendar& cal, const QDate& first, const QDate& last, RestMode mode,
                                   RestDays rest)
{
    if (!first.isValid() || !last.isValid() || last < first)
        return std::nullopt;
    return splitDays(cal, first, int(first.daysTo(last)) + 1, mode, rest);
}

DaySplit automaticSplit(const HolidayCalendar& cal, const QDate& first, const QDate& end, RestMode mode, RestDays rest)
{
    if (!first.isValid() || !end.isValid())
        return {};
    // end itself is not counted, unlike last in splitRange.
    return splitDays(cal, first, int(first.daysTo(end)), mode, rest);
}

LeaveLength findLeaveLength(const HolidayCalendar& cal, const QDate& first, int workdays, RestMode mode, RestDays rest)
{
    // A request below 1 is treated as one workday.
    const int k = std::max(workdays, 1);
    LeaveLength out;
    // The workdays of a run never fall as it grows by a day, and every added day that is neither
    // rest nor holiday adds one: a run holding them is found by doubling, the shortest by halving
    // (a leave of many days is found at once).
    int shorter = k - 1; // too short: holds fewer than k days
    int days = k;
    out.split = splitDays(cal, first, days, mode, rest);
    while (out.split.workdays < k) {
        shorter = days;
        days *= 2;
        out.split = splitDays(cal, first, days, mode, rest);
    }
    // shorter always holds too few workdays and days enough. For 14 workdays from a Monday with
    // Sunday rest and no holidays, doubling stops at 28; halving tries 21, 17, 15 and 16, and
    // settles on 16.
    while (days - shorter > 1) {
        const int middle = shorter + (days - shorter) / 2;
        DaySplit s = splitDays(cal, first, middle, mode, rest);
        if (s.workdays >= k) {
            days = middle;
            out.split = std::move(s);
        } else {
            shorter = middle;
        }
    }
    out.days = days;
    out.lastDay = first.addDays(out.days - 1);
    out.returnDay = first.addDays(out.days);
    return out;
}

} // namespace velmora::leave
