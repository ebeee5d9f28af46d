/*
 * Checks a typed incentive start month, derives the last month from it and decides whether the law
 * may stay for a hiring date.
 */
#include "personnel/incentive_dates.h"

#include "common/number_text.h"

namespace velmora {

namespace {
// Text that does not convert counts as 0, which the year and month tests then refuse by range.
double numberOf(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        return 0;
    }
}
} // namespace

std::optional<QString> checkIncentiveStart(const QString& v)
{
    if (v.isEmpty())
        return std::nullopt;
    const double year = numberOf(v.left(4));
    if (year < 2010 || year > 2050)
        return QString::fromUtf8(kMsgTesvikYil);
    // "2020" passes the year test and is stopped here, before its "20" is read as a month.
    if (numberOf(v) > 0 && v.size() < 6)
        return QString::fromUtf8(kMsgTesvikUzunluk);
    const double month = numberOf(v.right(2));
    if (month > 12 || month == 0)
        return QString::fromUtf8(kMsgTesvikAy);
    return std::nullopt;
}

QString incentiveEndMonth(const QString& startMonth, double months)
{
    if (startMonth.size() != 6 || months <= 0)
        return {};
    const int a = static_cast<int>(numberOf(startMonth.right(2)));
    int y = static_cast<int>(numberOf(startMonth.left(4)));
    // The start month itself counts, hence one less: 202011 with 3 months gives 11 + 2 = 13, so
    // the year becomes 2021, d becomes -10 and the result is "202101".
    int d = static_cast<int>(months) - 1;
    // Whole years first, then the month within the year.
    while (a + d > 12) {
        ++y;
        d -= 12;
    }
    return QString::number(y) + QString::number(a + d).rightJustified(2, QLatin1Char('0'));
}

bool incentiveLawAllowed(const QString& law, const QDate& hiringDate)
{
    if (law != QLatin1String("04447"))
        return true;
    return hiringDate.isValid() && hiringDate >= QDate(2018, 1, 1);
}

} // namespace velmora
