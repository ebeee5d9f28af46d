#pragma once
#include "common/row_store.h"
#include "leave/holiday_file.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>

namespace velmora::leave {

enum class DayClass { Ordinary, Official, Religious };

// What the calendar says of one date. A half day is an ordinary working day for the stored
// counts; time keeping reads the flag.
struct CalendarDay {
    DayClass cls = DayClass::Ordinary;
    bool halfDay = false;
};

inline constexpr const char* kMsgDateTaken = "Bu tarih tatil takviminde zaten kayıtlı!";
// Shown once per year and run for a split that reaches a year the calendar has no row of.
QString unlistedYearMessage(int year);

// The one holiday calendar of the program: the rows of `tatil_takvimi`, loaded once and
// again after every edit.
class HolidayCalendar {
public:
    HolidayCalendar() = default;
    explicit HolidayCalendar(QSqlDatabase genel);
    // A calendar over given rows (no file), for callers that already hold them.
    explicit HolidayCalendar(const QList<HolidayRow>& rows);

    void reload();
    CalendarDay day(const QDate& d) const;
    bool hasYear(int year) const { return m_years.contains(year); }

    // Warns once per year and run for every year of `years`.
    void warnUnlisted(const QList<int>& years);

    // The editor's operations; each reloads the calendar after writing.
    std::vector<Row> yearRows(int year) const;
    // Writes a new row (no `tid`) or the row with its `tid`; a second row for a date is refused
    // with kMsgDateTaken and nothing is written.
    bool save(Row& row);
    bool remove(qint64 tid);
    // "Yıl Ekle": the fixed holidays of a year that has no row yet; returns how many were written.
    int addYear(int year, const QList<FixedHoliday>& fixed);

private:
    void index(const QList<HolidayRow>& rows);
    QSqlDatabase m_db;
    QHash<QDate, CalendarDay> m_days;
    QSet<int> m_years;
    QSet<int> m_warned;
};

// The rows of a year's fixed holidays under the law (1 May from 2009, 15 July from 2017).
QList<HolidayRow> fixedHolidayRows(int year, const QList<FixedHoliday>& fixed);

// Fills `tatil_takvimi` with the shipped rows when the table has never held a row (a table
// the user emptied stays empty). Returns how many rows were written. Throws HolidayFileError
// or DbError.
int fillNewHolidayTable(QSqlDatabase genel, const QString& holidayFile = shippedHolidayFile());

} // namespace velmora::leave
