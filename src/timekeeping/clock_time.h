#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace velmora::timekeeping {

// The clock-time boxes of the shift window and of the daily time clock: two hour places, ':',
// two minute places ("09:30"; an empty box reads "  :  "). All arithmetic is in minutes of
// the day; decimal hours appear only when a result is shown or stored.

inline constexpr int kMinutesPerDay = 24 * 60;
inline const QString kEmptyBox = QStringLiteral("  :  ");
inline const QString kZeroBox = QStringLiteral("00:00");
inline const QString kMsgMealTooLong = QStringLiteral("Yemek süresi çalışma süresinden uzun olamaz!");

// A box read for a computation or a save that still holds hours above 23 or minutes above 59.
class ClockTimeError : public std::runtime_error {
public:
    ClockTimeError(const QString& caption, const QString& text);
    // "\"İşe Geliş Saati\" kutusundaki saat (25:70) geçerli değil!"
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The value of a box: its digits read as one number (09:30 is 930); blank and "00:00" are 0,
// and a box of value 0 holds no time.
double boxValue(const QString& text);
inline bool holdsTime(const QString& text) { return boxValue(text) > 0; }

// Minutes of the day of a box; 0 for a box without a time. Throws ClockTimeError (naming the
// box by its caption) when the box holds no clock time (hours above 23, minutes above 59, any
// other text), read by the one rule of the time boxes (common/time_box.h).
int minutesOfBox(const QString& text, const QString& caption);

// "HH:MM" of minutes, taken modulo a day.
QString boxText(int minutes);
// Hours + minutes / 60 rounded to two decimals (10 minutes -> 0.17).
double decimalHours(int minutes);
// "#,##0.00" with Turkish separators; empty for 0 when `emptyForZero`.
QString decimalText(double hours, bool emptyForZero = false);
// A difference in hours as the general number format writes it (-0,25; 0,5; 0).
QString differenceText(double hours);

// Stored form of a time of day (a date-time on the Access-era base day), and back; a stored
// empty value gives nullopt.
QVariant storedTime(int minutes);
std::optional<int> minutesFromStored(const QVariant& v);
// A stored time as a box shows it: "HH:MM", and "00:00" for an empty field.
QString boxFromStored(const QVariant& v);

// Worked span of a day in minutes: exit - arrival - meal, a day added when the exit is not
// later than the arrival; nullopt when the meal is longer than the time between them.
std::optional<int> workedSpan(int arrival, int exit, int meal);
// Overtime span: end - start, a day added when the end is not later than the start.
int overtimeSpan(int start, int end);

// "Saat Bul" of the daily time clock: the texts of the editor's boxes in, the computed texts out.
struct DayBoxes {
    QString arrival, meal, exit;                       // actual
    QString shiftStart, shiftMeal, shiftEnd, shiftDecimal; // the shift column
    QString shiftWorked;                               // shown only
    QString overtimeStart, overtimeEnd;
};
struct DayResult {
    DayBoxes boxes;        // the inputs as the computation leaves them (empty ones made "00:00")
    QString worked, workedDecimal;
    QString arrivalDiff, exitDiff, mealDiff, workedDiff;
    QString overtime, overtimeDecimal;
    QString refusal;       // set when the entry cannot be computed (nothing else is valid then)
};
// Throws ClockTimeError for a box that is no time of day.
DayResult computeDay(const DayBoxes& in);

// "Saat Bul" of the shift window: worked time of the full day (with meal) and the half day.
struct ShiftBoxes {
    QString start, end, meal, halfStart, halfEnd;
};
struct ShiftResult {
    ShiftBoxes boxes;
    QString worked, workedDecimal, halfWorked, halfDecimal;
    QString refusal;
};
ShiftResult computeShift(const ShiftBoxes& in);

// Box captions, for the messages naming a box.
namespace caption {
inline const QString Arrival = QStringLiteral("İşe Geliş Saati");
inline const QString Exit = QStringLiteral("İşten Çıkış Saati");
inline const QString Meal = QStringLiteral("Yemek Saati Süresi");
inline const QString Worked = QStringLiteral("Çalışma Saati");
inline const QString OvertimeStart = QStringLiteral("Fazla Mesai Baş.");
inline const QString OvertimeEnd = QStringLiteral("Fazla Mesai Bit.");
inline const QString Overtime = QStringLiteral("F.Mesai Saati");
inline const QString HalfStart = QStringLiteral("Y.G. İşe Geliş Saati");
inline const QString HalfEnd = QStringLiteral("Y.G. İşten Çıkış Saati");
inline const QString HalfWorked = QStringLiteral("Y.G. Çalışma Saat");
inline const QString ShiftWorked = QStringLiteral("Çalışma Saat");
} // namespace caption

} // namespace velmora::timekeeping
