#pragma once
#include "accounts/posting.h"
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
    // transaction; a failure leaves the month as it was and throws DbError.
    void save(const std::vector<Row>& rows);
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
