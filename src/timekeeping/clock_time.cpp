/*
 * Turns the texts of time boxes into minutes of the day, computes worked time, overtime and
 * differences from them, and turns results back into box texts, decimal hours or stored values.
 * computeDay and computeShift work on a copy of the boxes and read them through minutesOfBox
 * before computing, so a bad box throws ahead of any result. A meal longer than the day comes back
 * as a refusal text instead. No state is kept between calls.
 */
#include "timekeeping/clock_time.h"

#include "common/number_text.h"
#include "common/rounding.h"
#include "common/time_box.h"
#include "timekeeping/timeclock_schema.h"

#include <QDateTime>
#include <QLocale>

namespace velmora::timekeeping {

namespace {
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
} // namespace

// what() carries just a fixed text; the sentence for the user is in message().
ClockTimeError::ClockTimeError(const QString& caption, const QString& text)
    : std::runtime_error("clock time"),
      m_message(QStringLiteral("\"%1\" kutusundaki saat (%2) geçerli değil!").arg(caption, text.trimmed()))
{
}

// Digits count wherever they stand, so a half-filled "1 :  " has the value 1 and holds a time. A
// text without digits gives 0 without reaching the converter.
double boxValue(const QString& text)
{
    QString digits;
    for (QChar ch : text)
        if (ch.isDigit())
            digits += ch;
    return digits.isEmpty() ? 0 : StrToDigits(digits);
}

int minutesOfBox(const QString& text, const QString& caption)
{
    if (!holdsTime(text))
        return 0;
    const std::optional<QString> time = readClockTime(text);
    if (!time)
        throw ClockTimeError(caption, text);
    if (time->isEmpty())
        return 0;
    // Relies on readClockTime giving two-digit places around the colon: "09:30" is 9 * 60 + 30 =
    // 570.
    return time->left(2).toInt() * 60 + time->mid(3, 2).toInt();
}

QString boxText(int minutes)
{
    // % keeps the sign of a negative number, hence the added day: -30 becomes 1410, "23:30"; 1500
    // becomes 60, "01:00".
    const int m = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    return twoDigits(m / 60) + u':' + twoDigits(m % 60);
}

double decimalHours(int minutes) { return R2(minutes / 60 + (minutes % 60) / 60.0); }

QString decimalText(double hours, bool emptyForZero)
{
    if (emptyForZero && hours == 0)
        return {};
    return formatNumber(hours, QStringLiteral("#,##0.00"));
}

QString differenceText(double hours)
{
    // Up to 15 significant digits, no grouping, the decimal comma.
    QString s = QString::number(hours, 'g', 15);
    // The 'g' format can switch to an exponent, which a box must not show; fixed notation replaces
    // it.
    if (s.contains(u'e'))
        s = QString::number(hours, 'f', 10);
    return s.replace(u'.', u',');
}

QVariant storedTime(int minutes)
{
    // Reducing the minutes to 0..1439 first matches boxText and leaves the date at kTimeBase.
    return QDateTime(kTimeBase, QTime(0, 0).addSecs(60 * (((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay)));
}

std::optional<int> minutesFromStored(const QVariant& v)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return std::nullopt;
    QDateTime dt = v.toDateTime();
    // A value that does not convert directly gets a second try as ISO text before it counts as
    // empty.
    if (!dt.isValid()) {
        const QString s = v.toString();
        dt = QDateTime::fromString(s, Qt::ISODate);
        if (!dt.isValid())
            return std::nullopt;
    }
    return dt.time().hour() * 60 + dt.time().minute();
}

QString boxFromStored(const QVariant& v)
{
    const auto m = minutesFromStored(v);
    return m ? boxText(*m) : kZeroBox;
}

std::optional<int> workedSpan(int arrival, int exit, int meal)
{
    // Equal times count as a full day. A night from 22:00 to 06:00 is 360 - 1320 + 1440 = 480
    // minutes; a meal of 30 leaves 450.
    const int between = exit > arrival ? exit - arrival : exit - arrival + kMinutesPerDay;
    if (meal > between)
        return std::nullopt;
    // A full day without a meal (1440) becomes 0 here.
    return (between - meal) % kMinutesPerDay;
}

int overtimeSpan(int start, int end) { return (end > start ? end - start : end - start + kMinutesPerDay) % kMinutesPerDay; }

DayResult computeDay(const DayBoxes& in)
{
    DayResult r;
    r.boxes = in;
    DayBoxes& b = r.boxes;
    // Meals and the overtime end are not in this list: they stay blank and are read as 0.
    for (QString* box : {&b.arrival, &b.exit, &b.shiftStart, &b.shiftEnd, &b.overtimeStart})
        if (!holdsTime(*box))
            *box = kZeroBox;
    // Every box is read first, so a bad one stops the computation before anything is shown.
    const int arrival = minutesOfBox(b.arrival, caption::Arrival);
    const int exit = minutesOfBox(b.exit, caption::Exit);
    const int meal = minutesOfBox(b.meal, caption::Meal);
    const int shiftStart = minutesOfBox(b.shiftStart, caption::Arrival);
    const int shiftEnd = minutesOfBox(b.shiftEnd, caption::Exit);
    const int shiftMeal = minutesOfBox(b.shiftMeal, caption::Meal);
    const int otStart = minutesOfBox(b.overtimeStart, caption::OvertimeStart);
    const int otEnd = minutesOfBox(b.overtimeEnd, caption::OvertimeEnd);

    double workedHours = 0;
    bool worked = false;
    // An exit of 0 means no exit, so the worked texts stay empty.
    if (exit > 0) {
        const std::optional<int> span = workedSpan(arrival, exit, meal);
        if (!span) {
            r.refusal = kMsgMealTooLong;
            return r;
        }
        r.worked = boxText(*span);
        workedHours = decimalHours(*span);
        r.workedDecimal = decimalText(workedHours, true);
        worked = *span > 0;
    }
    if (otEnd > 0) {
        const int span = overtimeSpan(otStart, otEnd);
        if (span > 0) {
            r.overtime = boxText(span);
            r.overtimeDecimal = decimalText(decimalHours(span));
        }
    }
    // Arrival is shift minus actual, exit is actual minus shift: arriving at 08:15 for 08:00 gives
    // -0,25, leaving 30 minutes late gives 0,5.
    r.arrivalDiff = differenceText((shiftStart - arrival) / 60.0);
    r.exitDiff = differenceText((exit - shiftEnd) / 60.0);
    r.mealDiff = differenceText((shiftMeal - meal) / 60.0);
    if (worked) {
        double shiftHours = 0;
        try {
            shiftHours = StrToMoney(b.shiftDecimal);
        } catch (const ConversionError&) {
            shiftHours = 0;
        }
        // Positive when less than the shift was worked: 8 - 7.5 gives 0,5. An unreadable shift
        // text counts as 0 hours.
        r.workedDiff = differenceText(shiftHours - workedHours);
    }
    return r;
}

ShiftResult computeShift(const ShiftBoxes& in)
{
    ShiftResult r;
    r.boxes = in;
    ShiftBoxes& b = r.boxes;
    // The start becomes "00:00" just when its end is filled in, so an unused pair stays blank.
    if (!holdsTime(b.start) && holdsTime(b.end))
        b.start = kZeroBox;
    if (!holdsTime(b.halfStart) && holdsTime(b.halfEnd))
        b.halfStart = kZeroBox;
    const int start = minutesOfBox(b.start, caption::Arrival);
    const int end = minutesOfBox(b.end, caption::Exit);
    const int meal = minutesOfBox(b.meal, caption::Meal);
    const int halfStart = minutesOfBox(b.halfStart, caption::HalfStart);
    const int halfEnd = minutesOfBox(b.halfEnd, caption::HalfEnd);
    if (end > 0) {
        const std::optional<int> span = workedSpan(start, end, meal);
        if (!span) {
            r.refusal = kMsgMealTooLong;
            return r;
        }
        r.worked = boxText(*span);
        r.workedDecimal = decimalText(decimalHours(*span), true);
    }
    if (halfEnd > 0) {
        // Dereferencing is sound here: the time between is at least one minute and the meal is 0,
        // so workedSpan cannot return nullopt.
        const int span = *workedSpan(halfStart, halfEnd, 0);
        r.halfWorked = boxText(span);
        r.halfDecimal = decimalText(decimalHours(span), true);
    }
    return r;
}

} // namespace velmora::timekeeping
