#pragma once
#include "accounts/account_queries.h"
#include "common/xlsx_writer.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <optional>

namespace velmora::accounts {

// The attendance figures of one person in a month that the per-kind workbook shows.
struct AttendanceRow {
    double normalOvertime = 0;  // `normal_mesai_saat`: hours times 100
    double holidayOvertime = 0; // `tatil_mesai_saat`
    QVariant days;              // `toplam_gun`
    double unpaidDays = 0;      // `ucretsizizin`
    QString missingReason;      // `eksikgunnedeni`
    double dailyWage = 0;       // `gucret`
};
// The month's attendance rows by personnel code; nullopt while the company file has no
// attendance table.
std::optional<QHash<QString, AttendanceRow>> monthAttendance(const QSqlDatabase& db, const QString& month);

// The workbooks of the accounts windows: headings in row 3, data from row 4, and with n rows
// the sums in row n + 5 as formulas with their values cached; rows 1 and 2 in size 14.
struct WorkbookHeading {
    QString companyName;
    QDateTime now;
};

// "EXCEL" of the balance list. `monthText` and `yearText` are the filters' texts.
XlsxWriter balanceWorkbook(const std::vector<BalanceRow>& rows, const WorkbookHeading& h, const QString& monthText,
                           const QString& yearText);
// "EXCEL" of the per-kind view; with `attendance` (a month chosen) six attendance columns follow.
XlsxWriter pivotWorkbook(const Pivot& pivot, const std::optional<QHash<QString, AttendanceRow>>& attendance,
                         const WorkbookHeading& h, const QString& monthText, const QString& yearText);
// "EXCEL" of the movement list; `person` is the name above the list.
XlsxWriter movementWorkbook(const std::vector<Movement>& movements, const WorkbookHeading& h, const QString& person,
                            const QString& monthText, const QString& kindText);
// "Excel'e Aktar" of the bulk window.
XlsxWriter bulkWorkbook(const std::vector<Row>& rows, const WorkbookHeading& h);

} // namespace velmora::accounts
