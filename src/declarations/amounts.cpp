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
    return formatNumber(static_cast<double>(kurus) / 100.0, pattern);
}

} // namespace velmora::declarations
