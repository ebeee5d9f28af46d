#pragma once
#include <QString>
#include <cstdint>

namespace velmora::declarations {

// An amount of a cell or edit as the declaration reads it: StrToMoney, and for a text that is
// no number (two commas, a sign alone) the number its digits spell, else 0; never throws.
double amountOf(const QString& text);
// The same in whole kuruş, for sums and comparisons.
std::int64_t kurusOf(const QString& text);
// A count read from its digits only (StrToDigits), 0 for no digits; never throws.
std::int64_t countOf(const QString& text);

// Shortest decimal text of a number: no grouping, no trailing zeros, "0" for zero, a point
// as the decimal mark (1234.5, 1000). The form of every amount in the declaration XML.
QString xmlNumber(double value);
QString xmlAmount(const QString& text); // xmlNumber(amountOf(text))
QString xmlKurus(std::int64_t kurus);

// Kuruş shown with a pattern of formatNumber ("#,##0.00", "#,###.00").
QString formatKurus(std::int64_t kurus, const QString& pattern);

} // namespace velmora::declarations
