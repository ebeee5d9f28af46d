#include "documents/ending_format.h"

#include "common/number_text.h"

namespace velmora::documents {

namespace {

// Sets one blank before the last three digits of an integer text (sign kept in front).
QString spaced(QString digits)
{
    QString sign;
    if (digits.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    if (digits.size() > 3)
        digits.insert(digits.size() - 3, QLatin1Char(' '));
    return sign + digits;
}

} // namespace

QString endingDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString endingAmount(double value)
{
    // "#.00" gives the ungrouped digits with the decimal comma and the even rounding.
    const QString plain = formatNumber(value, QStringLiteral("#.00"));
    const qsizetype comma = plain.indexOf(QLatin1Char(','));
    if (comma < 0)
        return plain;
    return spaced(plain.left(comma)) + plain.mid(comma);
}

QString endingDays(double value)
{
    return spaced(formatNumber(value, QStringLiteral("#")));
}

} // namespace velmora::documents
