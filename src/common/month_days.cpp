#include "common/month_days.h"

#include "common/rounding.h"

#include <algorithm>
#include <cmath>

namespace velmora {

RowDays rowDays(const MonthOfRow& m, const DaysSet& s)
{
    RowDays d;
    const int calendar = m.calendarDays > 0 ? m.calendarDays : 30;
    const int employed = s.employedDays > 0 ? std::min(s.employedDays, calendar) : calendar;
    const bool partMonth = employed < calendar;
    const double missing = std::max(0.0, s.missing);
    // A time clock's missing days are those its days worked leave of the month: never a month absent.
    d.wholeMonthMissing = !s.byDay && !partMonth && !s.partTime && !s.timeClock && missing >= calendar;
    if (d.wholeMonthMissing) {
        d.month = calendar;
    } else if (s.byDay || partMonth) {
        d.month = employed;
    } else {
        d.month = m.monthLength > 0 ? m.monthLength : calendar;
        // A day worked is paid: the sheet's month never leaves fewer paid days than were worked
        // where it leaves none.
        if (!s.timeClock && d.month - missing < 1 && calendar - missing >= 1)
            d.month = calendar;
    }
    d.paid = std::max(0.0, d.month - missing);
    d.sgk = sgkDaysOf(d.paid, missing, calendar);
    return d;
}

double missingForPaid(const MonthOfRow& m, DaysSet set, double paid)
{
    set.missing = 0;
    const RowDays whole = rowDays(m, set);
    const int calendar = m.calendarDays > 0 ? m.calendarDays : 30;
    const int employed = set.employedDays > 0 ? std::min(set.employedDays, calendar) : calendar;
    // Every employed day paid is the month worked whole (28 days of February are its 30).
    if (paid >= whole.paid || paid >= employed)
        return 0;
    paid = std::max(0.0, paid);
    set.missing = whole.month - paid;
    if (const RowDays d = rowDays(m, set); d.paid == paid && set.missing <= d.month)
        return set.missing;
    return employed - paid;
}

int sgkDaysOf(double paid, double missing, int calendarDays)
{
    const int days = int(roundTo(paid, 0));
    if (days > 30 || (missing <= 0 && calendarDays > 0 && days >= calendarDays))
        return 30;
    return std::max(days, 0);
}

} // namespace velmora
