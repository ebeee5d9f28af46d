#pragma once
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace velmora {

// A typed text that is not a number ("1,2,3", a sign alone). what() is the UTF-8 message.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& text);
    // The Turkish message, e.g. "'1,2,3' geçerli bir sayı değil".
    QString message() const { return m_message; }
    // The text that did not convert.
    QString text() const { return m_text; }

private:
    QString m_text;
    QString m_message;
};

// Number from text, for every amount typed into an edit or a grid cell, always with the
// Turkish separators whatever the system locale. Keeps a '+' or '-' only when it is the very
// first character, every digit 0-9 and every decimal comma, and drops all else (thousands
// points, currency, blanks, letters, signs elsewhere): "1.234,56 TL" is 1234.56, "12-5" is 125.
// Nothing kept gives 0; what is kept but is no number (two commas, a sign alone) throws
// ConversionError.
double StrToMoney(const QString& text);

// As StrToMoney without the decimal comma: the leading sign and the digits only
// ("12,50" is 1250). Nothing kept gives 0, a sign alone throws ConversionError.
double StrToDigits(const QString& text);

// A number shown by a display pattern, with Turkish separators (decimal comma, thousands
// point), as the report and window code of the program writes them:
//   '0'  a digit always shown;   '#'  a digit shown only when significant;
//   '.'  the decimal point (the first one); ',' anywhere before it: group thousands;
//   text in '...' or "..." and other characters before the first or after the last of
//   these are copied as they are (text between them is left out); ';' separates the
//   sections positive;negative;zero
//   (a negative section shows the value without its minus sign, the zero section is used
//   when the rounded value is 0).
// The value is first rounded half to even at the pattern's decimals (roundTo). Integer
// digits are never cut; decimals after the last '0' are shown only when not zero; a zero
// integer part shows no digit unless the pattern asks for one. A negative value that is not
// 0 after rounding gets a leading '-' (after any leading text).
//   formatNumber(1234.5, "#,##0.00") == "1.234,50", formatNumber(0, "#,###.00") == ",00",
//   formatNumber(0, "#,###") == "", formatNumber(-5, "0") == "-5".
QString formatNumber(double value, const QString& pattern);

// A stored number as an edit box shows it: decimal comma, no grouping, up to four decimals
// (7.5 -> "7,5"), read back exactly by StrToMoney. A null value shows as empty text.
QString numberText(const QVariant& value);

// formatNumber(value, "#,##0.00"): amounts with thousands points and two decimals.
QString formatMoney(double value);

} // namespace velmora
