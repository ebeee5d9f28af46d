#include "declarations/amounts.h"

#include "common/number_text.h"
#include "common/rounding.h"

#include <cmath>

namespace velmora::declarations {

double amountOf(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        try {
            return StrToDigits(text);
        } catch (const ConversionError&) {
            return 0;
        }
    }
}

std::int64_t kurusOf(const QString& text) { return toKurus(amountOf(text)); }

std::int64_t countOf(const QString& text)
{
    try {
        const double v = StrToDigits(text);
        if (!std::isfinite(v) || std::fabs(v) > 9.0e15)
            return 0;
        return static_cast<std::int64_t>(v);
    } catch (const ConversionError&) {
        return 0;
    }
}

QString xmlNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) // very large or small: plain digits
        s = QString::number(value, 'f', 2);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString xmlAmount(const QString& text) { return xmlNumber(amountOf(text)); }

QString xmlKurus(std::int64_t kurus) { return xmlNumber(static_cast<double>(kurus) / 100.0); }

QString formatKurus(std::int64_t kurus, const QString& pattern)
{
    // The money patterns of the declarations straight from the whole kuruş: the text
    // formatNumber gives ("1.234,56", "-,05"; ",00" or "0,00" for nothing), without reading the
    // pattern and printing the amount for every cell of a grid of thousands.
    constexpr std::int64_t kExact = 100'000'000'000; // up to a billion: the text's rounding cannot move a kuruş
    const bool noZero = pattern == QLatin1String("#,###.00");
    if ((noZero || pattern == QLatin1String("#,##0.00")) && kurus > -kExact && kurus < kExact) {
        std::uint64_t whole = static_cast<std::uint64_t>(kurus < 0 ? -kurus : kurus);
        const int cents = int(whole % 100);
        whole /= 100;
        char text[40];
        char* end = text + sizeof text;
        char* p = end;
        *--p = char('0' + cents % 10);
        *--p = char('0' + cents / 10);
        *--p = ',';
        if (whole > 0 || !noZero) {
            for (int digits = 0;; ++digits) {
                if (digits > 0 && digits % 3 == 0)
                    *--p = '.';
                *--p = char('0' + whole % 10);
                whole /= 10;
                if (whole == 0)
                    break;
            }
        }
        if (kurus < 0)
            *--p = '-';
        return QString::fromLatin1(p, end - p);
    }
    return formatNumber(static_cast<double>(kurus) / 100.0, pattern);
}

} // namespace velmora::declarations
