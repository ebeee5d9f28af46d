#pragma once
#include "accounts/account_prints.h"
#include "common/row_store.h"
#include "common/xlsx_writer.h"
#include "reporting/report.h"
#include "timekeeping/hourly_sheet.h"

#include <memory>
#include <vector>

namespace velmora::timekeeping {

// The restriction words of the hourly sheet's titles: workplace and department when checked.
struct HourlyRestriction {
    QString workplace, department; // empty: not restricted
    // "<w> <d> " + what + " - <year>  <month>", one name or none as restricted.
    QString title(const QString& what, const WorkingPeriod& month) const;
};

inline constexpr const char* kMsgHourlyPrintSaveFirst = "Bu işlem öncesi puantaj bilgilerini kayıt etmelisiniz!";

// "Yazdır": the saved rows of the month (restricted) with the sheet's total rows in the
// summary; nullptr after the message when nothing is saved. The detail hours are the saved
// hours,minutes sums.
std::unique_ptr<reporting::Report> hourlyReport(const HourlySheet& sheet, const std::vector<Row>& saved,
                                                const HourlyRestriction& restriction, const accounts::PrintHeading& heading);

// "Excel": the sheet as the grid shows it, three rows down and one column right of the grid,
// with the company and month titles.
XlsxWriter hourlyWorkbook(const HourlySheet& sheet, const QString& companyName, const HourlyRestriction& restriction);

} // namespace velmora::timekeeping
