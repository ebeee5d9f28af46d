/*
 * Turns the "HH:MM" text of the leave time boxes into times, durations and decimal hours.
 * holdsTime is the gate for the other functions: text whose digits make 0 counts as empty, so
 * "00:00" cannot serve as a start or an end.
 */
#include "leave/leave_time.h"

#include "common/number_text.h"
#include "common/rounding.h"

namespace velmora::leave {

namespace {

int digitsOf(const QString& text)
{
    return int(StrToDigits(text));
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

bool holdsTime(const QString& box)
{
    return digitsOf(box) != 0;
}

std::optional<QTime> timeOf(const QString& box)
{
    if (!holdsTime(box))
        return std::nullopt;
    const QTime t(digitsOf(box.mid(0, 2)), digitsOf(box.right(2)));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QString> durationBetween(const QString& start, const QString& end)
{
    const auto s = timeOf(start);
    const auto e = timeOf(end);
    if (!s || !e)
        return std::nullopt;
    // From 22:00 to 06:00 this gives -960 minutes; adding 1440 makes 480, shown as 08:00.
    int minutes = s->secsTo(*e) / 60;
    if (minutes <= 0)
        minutes += 24 * 60; // past midnight; equal times make a full day, shown 00:00
    // Brings the 1440 of equal times back to 0. hoursBox treats the resulting "00:00" as an empty
    // box and works it out again.
    minutes %= 24 * 60;
    return twoDigits(minutes / 60) + u':' + twoDigits(minutes % 60);
}

QString hoursBox(const QString& start, const QString& end, const QString& hours, bool force)
{
    if (!force && holdsTime(hours))
        return hours;
    if (const auto d = durationBetween(start, end))
        return *d;
    return hours;
}

double decimalHours(const QString& box)
{
    if (!holdsTime(box))
        return 0.0;
    return R2(digitsOf(box.mid(0, 2)) + digitsOf(box.right(2)) / 60.0);
}

QString decimalHoursText(const QString& box, const QString& previous)
{
    if (!holdsTime(box))
        return previous;
    return formatNumber(decimalHours(box), QStringLiteral("#,##0.00"));
}

} // namespace velmora::leave
