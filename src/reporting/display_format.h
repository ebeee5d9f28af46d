#pragma once
#include "reporting/value.h"

#include <QString>

namespace velmora::reporting {

// The printed text of an expression value under a memo's display format:
//  - number patterns ("#,##0.00", "#,###.00", "#,###", "#0.00") with Turkish separators;
//  - digit masks such as "#### #### ###" and "0 (###) ### ## ##" for identity and telephone
//    numbers: the digits fill the placeholders from the right, a '0' with no digit left shows 0;
//  - date patterns such as "dd.mm.yyyy" (any case; "nn" is minutes, "mmmm" the Turkish month name).
// A text that reads as a number or a date is formatted as one; any other text prints as it is.
// Null and invalid values print empty. Without a format a number prints with a decimal comma and
// no grouping, a date as dd.mm.yyyy (with hh:mm:ss when it has a time of day).
QString formatValue(const Value& value, const QString& format = {});

// Whether the format is a digit mask such as "#### #### ###".
bool isDigitMask(const QString& format);

// The text of a date under a date pattern as above.
QString formatDate(const QDateTime& value, const QString& pattern);

} // namespace velmora::reporting
