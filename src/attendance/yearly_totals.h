#pragma once
#include "common/working_period.h"
#include "common/xlsx_writer.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace velmora::attendance {

// One person's saved attendance from January to the working month, or the "TOPLAMLAR" row.
// Overtime is kept in minutes: the stored hours,minutes values (x 100) are converted before
// they are added, so 1,30 + 1,30 is 3,00.
struct YearlyRow {
    QString code, adsoyad;
    int normalGun = 0, tatilGun = 0, resmiTatil = 0, bayramGunu = 0, izinGun = 0, eksikGun = 0, toplamGun = 0;
    int normalMinutes = 0, tatilMinutes = 0;
    bool total = false;
    int totalMinutes() const { return normalMinutes + tatilMinutes; }
};

// Minutes as hours,minutes ("3,00", "250,30").
QString hoursMinutesText(int minutes);

// The persons still in `pers` with a saved row in the year up to the month (month keys bound),
// ordered by code, then the "TOPLAMLAR" row.
std::vector<YearlyRow> yearlyTotals(const QSqlDatabase& db, const WorkingPeriod& month);

// Marked bold red: a person's overtime above the limit in hours; a limit of 0 or less marks none.
bool overYearlyLimit(const YearlyRow& row, double limitHours);

// "<year> / Ocak-<month> Ayları Puantaj Toplamları Raporu"
QString yearlyTitle(const WorkingPeriod& month);

// The print (`TaylikpunajRF/frReport23`) and the workbook of the list.
std::unique_ptr<reporting::Report> yearlyReport(const std::vector<YearlyRow>& rows, const QString& title,
                                                const QSqlDatabase& company);
XlsxWriter yearlyWorkbook(const std::vector<YearlyRow>& rows, const QString& title, const QString& companyName);

} // namespace velmora::attendance
