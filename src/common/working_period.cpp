/*
 * Converts a payroll month between six-digit text, number and dates, and steps it by months.
 * fromText and fromNumber refuse what is no month; the constructor and fromDate don't check, so
 * isValid() has to tell.
 */
#include "common/working_period.h"

namespace velmora {

WorkingPeriod::WorkingPeriod(int year, int month) : m_year(year), m_month(month) {}

std::optional<WorkingPeriod> WorkingPeriod::fromText(const QString& sixDigits)
{
    const QString t = sixDigits.trimmed();
    if (t.size() != 6)
        return std::nullopt;
    // Only ASCII digits pass, so "+20241" is refused, and six digits can't overflow toInt().
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return fromNumber(t.toInt());
}

std::optional<WorkingPeriod> WorkingPeriod::fromNumber(int yyyymm)
{
    // 202402 splits into 2024 and 2; 202413 leaves month 13 and is refused, as are negative
    // numbers.
    WorkingPeriod p(yyyymm / 100, yyyymm % 100);
    if (!p.isValid())
        return std::nullopt;
    return p;
}

WorkingPeriod WorkingPeriod::fromDate(const QDate& date)
{
    // A null date has year and month 0, which gives an invalid period.
    return WorkingPeriod(date.year(), date.month());
}

QString WorkingPeriod::text() const
{
    // Zero padding keeps the six digits fromText needs: month 2 is written "02".
    return QStringLiteral("%1%2").arg(m_year, 4, 10, QLatin1Char('0')).arg(m_month, 2, 10, QLatin1Char('0'));
}

QDate WorkingPeriod::firstDay() const { return QDate(m_year, m_month, 1); }
// Going through the next month's first day handles month lengths and leap years.
QDate WorkingPeriod::lastDay() const { return firstDay().addMonths(1).addDays(-1); }
QDate WorkingPeriod::dayBefore() const { return firstDay().addDays(-1); }

QDate WorkingPeriod::entryDay(const QDate& today) const
{
    return today >= firstDay() && today <= lastDay() ? today : lastDay();
}

WorkingPeriod WorkingPeriod::next() const
{
    // 202412 is followed by 202501.
    return m_month == 12 ? WorkingPeriod(m_year + 1, 1) : WorkingPeriod(m_year, m_month + 1);
}

WorkingPeriod WorkingPeriod::previous() const
{
    return m_month == 1 ? WorkingPeriod(m_year - 1, 12) : WorkingPeriod(m_year, m_month - 1);
}

QString WorkingPeriod::monthName(int month)
{
    static const char16_t* names[] = {u"Ocak", u"Şubat", u"Mart", u"Nisan", u"Mayıs", u"Haziran",
                                      u"Temmuz", u"Ağustos", u"Eylül", u"Ekim", u"Kasım", u"Aralık"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(names[month - 1]);
}

} // namespace velmora
