#include "common/service_period.h"

namespace velmora {

ServicePeriod servicePeriod(const QDate& firstDay, const QDate& lastDay)
{
    ServicePeriod p;
    if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay)
        return p;
    p.valid = true;
    p.totalDays = int(firstDay.daysTo(lastDay)) + 1;
    // Every anniversary is taken from the anchor itself, never from the previous one, so a
    // clamped month end (31 → 30 → 28) does not drift.
    const QDate anchor = firstDay.addDays(-1);
    int years = int(lastDay.year() - anchor.year());
    while (years > 0 && anchor.addYears(years) > lastDay)
        --years;
    p.years = years;
    p.daysAfterYears = int(anchor.addYears(years).daysTo(lastDay));
    int months = years * 12 + 12;
    while (months > years * 12 && anchor.addMonths(months) > lastDay)
        --months;
    p.months = months - years * 12;
    p.daysAfterMonths = int(anchor.addMonths(months).daysTo(lastDay));
    return p;
}

} // namespace velmora
