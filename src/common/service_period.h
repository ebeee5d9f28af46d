#pragma once
#include <QDate>

namespace velmora {

// Length of a service from its first day through its last day, both included, counted the way
// employment law counts periods: n months are full on the day before the first day's date n
// months later, so 10.03.2024–09.03.2025 is one year, 01.01.2020–30.06.2020 six months and
// 01.03.2022–31.10.2024 two years and eight months. A first day the later month lacks (31, or
// 29 February) counts to that month's last day. The days after the full months are always
// fewer than a month.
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
