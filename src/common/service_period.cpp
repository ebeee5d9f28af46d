#include "common/service_period.h"

namespace velmora {

namespace {
// The day `months` months after `day`: the same day of that month, or the first day of the
// month after it when that month is too short (31 January + 1 month is 1 March, so the month
// from 31 January is complete on the last day of February).
QDate monthsAfter(const QDate& day, int months)
{
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(months);
    return day.day() <= first.daysInMonth() ? QDate(first.year(), first.month(), day.day()) : first.addMonths(1);
}
} // namespace

ServicePeriod servicePeriod(const QDate& firstDay, const QDate& lastDay)
{
    ServicePeriod p;
    if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay)
        return p;
    p.valid = true;
    p.totalDays = int(firstDay.daysTo(lastDay)) + 1;
    // n months are served when the service reaches the day before the first day's n-month
    // date; every date is taken from the first day itself, never from the previous one, so a
    // short month does not shift the ones after it.
    const QDate afterLast = lastDay.addDays(1);
    int months = (afterLast.year() - firstDay.year()) * 12 + afterLast.month() - firstDay.month() + 1;
    while (months > 0 && monthsAfter(firstDay, months) > afterLast)
        --months;
    p.years = months / 12;
    p.months = months % 12;
    p.daysAfterYears = int(monthsAfter(firstDay, p.years * 12).daysTo(afterLast));
    p.daysAfterMonths = int(monthsAfter(firstDay, months).daysTo(afterLast));
    return p;
}

} // namespace velmora
