#pragma once
#include <QDate>
#include <QString>

namespace velmora::documents {

// Dates on the severance, notice, release and termination papers: always day.month.year with
// four-digit years, whatever the system's short date format is.
QString endingDate(const QDate& date);

// Amounts on those papers, "#,###.00": two decimals (rounded half to even) with a decimal
// comma and thousands points, as the wage printed beside them ("400.725,41", "1.234.567,00");
// a zero integer part shows no digit (",50").
QString endingAmount(double value);

// Day counts, "#,###": a whole number with thousands points; 0 is empty.
QString endingDays(double value);

} // namespace velmora::documents
