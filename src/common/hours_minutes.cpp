/*
 * Converts between hours,minutes values, decimal hours and whole minutes; whole minutes are the
 * form the others pass through.
 */
#include "common/hours_minutes.h"

#include <cmath>
#include <cstdlib>

namespace velmora {

int hmToMinutes(double hoursMinutes)
{
    const double a = std::fabs(hoursMinutes);
    // The absolute value is split, so -1.30 gives 1 and 0.30 like 1.30 does; the sign returns
    // after rounding.
    const double whole = std::floor(a);
    // The two decimals are minutes; rounding takes off the binary noise of "0,59".
    const long m = std::lround(whole * 60.0 + (a - whole) * 100.0);
    return int(hoursMinutes < 0 ? -m : m);
}

double minutesToHm(int minutes)
{
    const int a = std::abs(minutes);
    const double v = (a / 60) + (a % 60) / 100.0;
    return minutes < 0 ? -v : v;
}

double hmToDecimalHours(double hoursMinutes) { return hmToMinutes(hoursMinutes) / 60.0; }

int decimalHoursToMinutes(double hours) { return int(std::lround(hours * 60.0)); }

int hmToHundredths(double hoursMinutes) { return int(std::lround(minutesToHm(hmToMinutes(hoursMinutes)) * 100.0)); }

QString minutesText(int minutes)
{
    const int a = std::abs(minutes);
    // The sign is written apart because -15 / 60 is 0 and would lose it.
    return (minutes < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 60) + QLatin1Char(',')
        + QStringLiteral("%1").arg(a % 60, 2, 10, QLatin1Char('0'));
}

} // namespace velmora
