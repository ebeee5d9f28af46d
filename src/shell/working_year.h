#pragma once
#include "common/working_period.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace velmora::shell {

// One row of `bordroay`: a payroll month of the company's working year.
struct MonthRow {
    int id = 0;          // `baid`
    int year = 0;        // `byili`
    QString name;        // `bayi`
    int period = 0;      // `byiliayi`: year * 100 + month
    QString note;        // `aciklama`: "tamam" once the month's payroll was computed
    bool closed() const { return note == QLatin1String(kClosedMark); }
    static constexpr const char* kClosedMark = "tamam";
};

// The working-year table `bordroay` of the company database: twelve months per year,
// one row per (year, month).
class WorkingYear {
public:
    // Declares `bordroay` for company files; start-up and tests call it before opening files.
    static void registerTables();

    explicit WorkingYear(QSqlDatabase db) : m_db(std::move(db)) {}

    // The months of a year in month order.
    QList<MonthRow> months(int year) const;
    int monthCount(int year) const;
    // True when the year has all twelve months.
    bool isComplete(int year) const { return monthCount(year) == 12; }
    // Adds the months the year lacks (all twelve for a new year) in one transaction;
    // months already there are kept. Returns how many were added.
    int addMissingMonths(int year);
    // The first month of the year that no payroll run has closed; January when all are
    // closed; nullopt when the year has no months.
    std::optional<WorkingPeriod> firstOpenMonth(int year) const;
    std::optional<MonthRow> month(const WorkingPeriod& p) const;
    bool isClosed(const WorkingPeriod& p) const;
    // The payroll run closes a month ("tamam"); deleting the month's payroll opens it again.
    void setClosed(const WorkingPeriod& p, bool closed);

private:
    QSqlDatabase m_db;
};

// The first line of the refusal of a write into a month whose row another copy deleted (with
// its working year, by the bulk delete of the payroll and sheets) after this copy logged in.
QString monthDeletedText(const WorkingPeriod& p);
// What to do then.
inline constexpr const char* kMsgLogInAgainForTheYear = "Firmaya yeniden giriş yapıp çalışma yılını açın.";

} // namespace velmora::shell
