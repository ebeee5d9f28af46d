#pragma once
#include <QString>
#include <QTime>
#include <optional>

namespace velmora::leave {

// The time boxes of an hourly leave hold "HH:MM" (hours in the first two characters,
// minutes in the fourth and fifth). A box whose digits make 0, or that has none, holds no time.
bool holdsTime(const QString& box);

// The time of day of a box (hours and minutes as typed; 24:00 and beyond are not times).
std::optional<QTime> timeOf(const QString& box);

// The hours between a start and an end time as "HH:MM"; an end not later than the start
// runs past midnight (equal times give "00:00"). Nothing when either box holds no time.
std::optional<QString> durationBetween(const QString& start, const QString& end);

// The hours box recomputed from start and end: with `force` ("Saat Bul") always, else only
// while the hours box holds no time. Returns the new text of the hours box.
QString hoursBox(const QString& start, const QString& end, const QString& hours, bool force);

// Decimal hours of an "HH:MM" box, rounded to two decimals (08:20 is 8.33).
double decimalHours(const QString& box);
// The decimal box: "#,##0.00" of the hours when the box holds a time, else `previous`.
QString decimalHoursText(const QString& box, const QString& previous);

} // namespace velmora::leave
