#pragma once
#include <QString>

namespace velmora {

// Hours typed with the minutes after the decimal comma ("7,30" is seven hours thirty
// minutes), as the attendance sheet, the hourly sheet and the time clock keep them.
// A value whose minutes reach 60 ("1,75") carries: it is 1 h 75 min = 2 h 15 min.

// Whole minutes of an hours,minutes value (7.30 -> 450, 1.75 -> 135); negative values keep their sign.
int hmToMinutes(double hoursMinutes);
// The hours,minutes value of whole minutes (450 -> 7.30, 135 -> 2.15).
double minutesToHm(int minutes);
// Decimal hours of an hours,minutes value (1.30 -> 1.5, 0.59 -> 59/60).
double hmToDecimalHours(double hoursMinutes);
// Whole minutes of decimal hours, rounded to the nearest minute (1.5 -> 90, 4.5 -> 270).
int decimalHoursToMinutes(double hours);
// Decimal hours as an hours,minutes value (1.5 -> 1.30, 12.5 -> 12.30).
inline double decimalHoursToHm(double hours) { return minutesToHm(decimalHoursToMinutes(hours)); }
// The stored form of the sheet: hours,minutes x 100 as a whole number (1.30 -> 130).
int hmToHundredths(double hoursMinutes);
// Back from the stored form (130 -> 1.30).
inline double hundredthsToHm(int hundredths) { return hundredths / 100.0; }
// Text of whole minutes as the grid shows it: "4,30", "3,00", "-0,15".
QString minutesText(int minutes);
// Sum of two hours,minutes values carrying at 60 (1.30 + 1.30 -> 3.00).
inline double addHm(double a, double b) { return minutesToHm(hmToMinutes(a) + hmToMinutes(b)); }

} // namespace velmora
