#include "documents/ending_format.h"

#include "common/number_text.h"

namespace velmora::documents {

QString endingDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString endingAmount(double value)
{
    // The grouping of the wage the templates print beside these figures.
    return formatNumber(value, QStringLiteral("#,###.00"));
}

QString endingDays(double value)
{
    return formatNumber(value, QStringLiteral("#,###"));
}

} // namespace velmora::documents
