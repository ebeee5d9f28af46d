/*
 * Money amounts are rounded to two decimals and wage rates to four, all through sheetScaled. The
 * functions keep no state of their own; wageOfDaysMakes chains deductionAmount, dailyWageOf and
 * hourlyWageOf, because each needs another's result.
 */
#include "attendance/row_rule.h"

#include "common/hours_minutes.h"
#include "common/rounding.h"

#include <cmath>

namespace velmora::attendance {

// With scale 100, 1.005 becomes 100.49999999999999; the inner rounding makes it 100.5, so the
// outer gives 101, not 100.
double sheetScaled(double value, double scale) { return std::round(std::round(value * scale * 1e6) / 1e6); }

double sheetRound(double value, int decimals)
{
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    const double scale = decimals >= 0 && decimals <= 6 ? powers[decimals] : std::pow(10.0, decimals);
    return sheetScaled(value, scale) / scale;
}

double dailyWageOf(double wageOfDays, double deduction, double paidDays)
{
    return paidDays > 0 ? sheetRound((wageOfDays + deduction) / paidDays, 4) : 0;
}

WageOfDaysMade wageOfDaysMakes(double wageOfDays, double deductionHours, double paidDays, double dailyHours,
                               const double* hourlySet)
{
    WageOfDaysMade m;
    m.hourly = hourlySet ? *hourlySet : 0;
    // The deduction is a small part of the wage (its hours against the paid days' hours), so a
    // few rounds settle the daily wage, its hourly wage and the deduction made at it.
    for (int round = 0; round < 4; ++round) {
        // Without a set hourly wage the first deduction is 0. For 3000 over 30 days, 7.5 daily
        // hours and 3 deducted, it then runs 40.00, 40.53, 40.54.
        m.deduction = deductionAmount(deductionHours, m.hourly);
        m.daily = dailyWageOf(wageOfDays, m.deduction, paidDays);
        if (!hourlySet)
            m.hourly = hourlyWageOf(m.daily, dailyHours);
    }
    // The last round may have moved the hourly wage, so the deduction is made again to match the
    // one returned.
    m.deduction = deductionAmount(deductionHours, m.hourly);
    return m;
}

double hourlyWageOf(double daily, double dailyHours) { return dailyHours > 0 ? sheetRound(daily / dailyHours, 4) : 0; }

double wageOfDays(double daily, double paidDays, double deduction) { return sheetRound(daily * paidDays - deduction, 2); }

double overtimeAmount(double hoursMinutes, double hourly, double multiplier)
{
    return hourly * hoursMinutes * multiplier > 0 ? sheetRound(hmToDecimalHours(hoursMinutes) * hourly * multiplier, 2) : 0;
}

int overtimeHundredths(double amount, double multiplier, double hourly)
{
    if (multiplier <= 0 || hourly <= 0)
        return 0;
    // 30.00 at 1.5 and 13.3333 gives 1.500004 hours, rounded to 1.50, hence 130.
    return hmToHundredths(decimalHoursToHm(R2(amount / multiplier / hourly)));
}

double deductionAmount(double hoursMinutes, double hourly)
{
    return hourly * hoursMinutes > 0 ? sheetRound(hmToDecimalHours(hoursMinutes) * hourly, 2) : 0;
}

} // namespace velmora::attendance
