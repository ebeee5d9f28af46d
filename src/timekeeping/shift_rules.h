#pragma once
#include <functional>
#include "common/row_store.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace velmora::timekeeping {

// Weekday names, Sunday first; a weekday's number runs from Sunday 1 to Saturday 7.
const QStringList& weekdayNames();
int weekdayNumber(const QDate& day);
// The number of a weekday name ("Cumartesi" 7); any other word ("Yok") 0.
int weekdayNumberOf(const QString& name);

inline const QString kNoDay = QStringLiteral("Yok");
inline const QString kStandardShift = QStringLiteral("Standart");

// A person's expected times of one day, in minutes of the day, and the decimal hours.
struct ShiftDay {
    int start = 0;
    int end = 0;
    int meal = 0;
    int worked = 0;
    double hours = 0;
    bool operator==(const ShiftDay&) const = default;
};
// 09:00 to 18:00 with a 01:00 meal: 08:00 and 8 hours.
ShiftDay standardDay();
// The times of a stored shift row on a day: its half day on the weekday of `tatil_gun_yarim`
// (meal 00:00), its full day on every other day; empty fields count 0.
ShiftDay shiftDayOf(const Row& shift, const QDate& day);

// The editor of the shift window, as texts of its boxes.
struct ShiftEditor {
    qint64 izid = 0; // kayitnoEdit: 0 for a new shift
    QString name;
    QString start, end, meal = QStringLiteral("01:00"), worked, decimal;
    QString restDay1 = QStringLiteral("Pazar"), restDay2 = kNoDay, halfDay = kNoDay;
    QString halfStart, halfEnd, halfWorked, halfDecimal;
};

// The copy buffer of "Panoya Kopyala": the row count when copied and up to five rows. It lives
// for the whole run, so shifts copied in one company or year are added in another.
struct ShiftBuffer {
    int count = 0;
    std::array<QString, 5> names;
    std::array<Row, 5> rows;
};
ShiftBuffer& shiftBuffer();

inline const QString kMsgShiftNoName = QStringLiteral("Vardiya ekleyebilmek için vardiya adı girin!");
inline const QString kMsgShiftNoStart = QStringLiteral("Vardiya ekleyebilmek için işe geliş saati ekleyin!");
inline const QString kMsgShiftNameTaken =
    QStringLiteral("Bu vardiya adı ile kayıt daha önce oluşturulmuş! Vardiya adını değiştirin!");
inline const QString kMsgShiftDelete = QStringLiteral(
    "Bu vardiyayı silmek istediğinizden eminmisiniz?\n\r\n\rBu kayda tekrar ulaşmanız mümkün olmayacaktır!");

// The shifts of the open company and year (`vardiya` in the time-clock file).
class ShiftStore {
public:
    explicit ShiftStore(const QSqlDatabase& db);
    RowStore& store() { return m_store; }

    // Each name once, grouped by name.
    QStringList names() const;
    // What the shift lists offer: the names, or "Standart" alone when there is none.
    QStringList listItems() const;
    std::optional<Row> byName(const QString& name) const;
    // Shift times of a day for a person's shift name: the standard day when the name is
    // empty or names no shift.
    ShiftDay timesOfDay(const QString& name, const QDate& day) const;

    // "Saat Bul" then save: the refusal shown (nothing written), or empty with `e.izid` set.
    // The worked times of the editor follow the typed start, end and meal.
    // `beforeWrite`, when given, sees the row about to be written and may change it or refuse
    // (its text returned, nothing written).
    QString save(ShiftEditor& e, const std::function<QString(Row&)>& beforeWrite = {});
    ShiftEditor load(qint64 izid) const;
    bool remove(qint64 izid);
    // The first five rows in table order into the buffer; nothing when the table is empty.
    void copy(ShiftBuffer& buffer) const;
    // The buffer's shifts whose name is not in the table yet, in one transaction; the buffer
    // is emptied in every case. Returns how many were added.
    int paste(ShiftBuffer& buffer);

private:
    RowStore m_store;
};

// The editor emptied ("Bosalt"): the combos keep their texts, the meal gets 01:00.
void clearShiftEditor(ShiftEditor& e);

} // namespace velmora::timekeeping
