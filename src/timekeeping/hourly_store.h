#pragma once
#include "accounts/posting.h"
#include "attendance/sheet_store.h"
#include "common/loaded_rows.h"
#include "common/row_store.h"
#include "common/working_period.h"
#include "timekeeping/hourly_sheet.h"

#include <QSqlDatabase>
#include <optional>
#include <vector>

namespace velmora::timekeeping {

// Days of the month and daily hours of the sheet's two edits, and the monthly hours of the
// rates, as the hourly sheet divides by them.
struct HourlyHours {
    int monthDays = 30;
    double dailyHours = 8;
    double monthlyHours = 0;
};

// Refusals of a division by a missing value: the Turkish message naming it, or empty.
QString missingHoursMessage(const HourlyHours& hours);
inline constexpr const char* kMsgNoMonthlyHours =
    "Vergi ve SGK oranlarında aylık çalışma saati girilmemiş (0); saat ücreti hesaplanamaz!";
inline constexpr const char* kMsgNoDailyHours = "Günlük çalışma saati 0 olamaz; çalışılan gün hesaplanamaz!";

// The time clock's worked time and overtime of the month, person by person in date order
// (the time-clock file of the month's year); times of 00:00 are no time.
std::vector<ClockDay> clockDaysOfMonth(const QSqlDatabase& timeClock, const WorkingPeriod& month);

// The hourly sheet's rows in the company file.
class HourlyStore {
public:
    explicit HourlyStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The persons employed in the month (entry on or before its last day, no exit or an exit on
    // or after its first day), of one workplace and department when given, by code.
    std::vector<HourlyPerson> persons(const WorkingPeriod& month, const QString& workplace, const QString& department,
                                      const HourlyHours& hours) const;
    std::vector<Row> saved(const WorkingPeriod& month) const;
    bool hasSaved(const WorkingPeriod& month) const;
    // Writes each person's row of the month (found by month and code, else a new one) in one
    // transaction; a failure leaves the month as it was and throws DbError. For a writer that
    // owns the rows; the window saves through saveChanged.
    void save(const std::vector<Row>& rows);
    // The window's save of the month's rows (rowsToSave), in one write transaction: the month's
    // lock read inside it (computed and not `lockAgreed`: nothing written, LockedMeanwhile);
    // each row set against the file as it is now through `loaded`, so only the fields the clerk
    // changed since the load are written, never over another copy's change (a field changed on
    // both sides, or a row deleted meanwhile that the clerk changed, refuses the save naming the
    // person); a row for a person whose card is gone is refused. After the commit `loaded`
    // holds the rows as saved. Throws DbError (nothing written).
    attendance::RowsWrite saveChanged(const std::vector<Row>& rows, const WorkingPeriod& month, LoadedRows& loaded,
                                      bool lockAgreed);
    // What the window shows after a load: its rows (as rowsToSave gives them) and the month's
    // saved rows, remembered by person code.
    static void rememberLoaded(LoadedRows& loaded, const std::vector<Row>& saved, const std::vector<Row>& shown);
    // Every row of the month with the accrual posted from them; one transaction.
    int removeMonth(const WorkingPeriod& month);
    // "Cari Hesaba Aktar": the saved totals to the current accounts through the one posting
    // routine (marker 95959292); a total fallen to 0 removes the earlier movement.
    accounts::PostingReport post(const WorkingPeriod& month, const QString& currency);

private:
    QSqlDatabase m_db;
};

// The hourly sheet's accrual goes with the rows when "Tüm Bordro/Puantajı Sil" empties the table.
void registerHourlyDeleteFollowers();

} // namespace velmora::timekeeping
