#pragma once
#include <QDate>

namespace velmora {

// Length of a service from its first day through its last day, both included, counted the way
// employment law counts it: a full year (or month) is reached on the anniversary of the day
// before the first day, so 10.03.2024–09.03.2025 is one year and 01.01.2020–30.06.2020 six
// months. A 29 February anchor falls on 28 February in other years (and month ends clamp).
struct ServicePeriod {
    int years = 0;           // full years
    int daysAfterYears = 0;  // days after the last yearly anniversary
    int months = 0;          // full months after the full years
    int daysAfterMonths = 0; // days after the last monthly anniversary
    int totalDays = 0;       // every day of the service
    bool valid = false;      // false when a date is missing or the last day is before the first

    int totalMonths() const { return years * 12 + months; }
};

ServicePeriod servicePeriod(const QDate& firstDay, const QDate& lastDay);

} // namespace velmora
