#pragma once
#include "payroll/bordro_window_parts.h"
#include "payroll_exports/payroll_month_rows.h"

#include <QString>

namespace velmora::payroll_exports {

// The Excel items of a month with no payroll row computed write nothing and say so.
inline constexpr const char* kMsgNothingComputed =
    "Bu ay için hesaplanmış bordro bulunamadı; boş Excel dosyası yazılmadı.\n\r"
    "Önce puantaj işlemini yapıp bordroyu hesaplayınız.";

// The payroll month as the payroll window stands: its file, month, restrictions, the month's
// stored name and the open company's name.
PayrollMonth payrollMonthOf(payroll::BordroWindowAccess& window);

// The report tab's Excel items, for its print list. Each writes a new workbook and opens it
// with the desktop's spreadsheet program; the file written is returned (empty when none was).
// 1 "Excel Bordro Raporu".
QString excelPayrollReport(payroll::BordroWindowAccess& window);
// 3 "Excel Detay Raporu".
QString excelDetailReport(payroll::BordroWindowAccess& window);
// 23 "Excele Bordroyu Aktar": the workplace, department and retired boxes are unchecked first,
// so the sheet covers the whole company, in the grid's columns.
QString excelGridTransfer(payroll::BordroWindowAccess& window);
// 29 "Banka/BES Excel Detay".
QString excelBankDetail(payroll::BordroWindowAccess& window);

// "Raporu Excel'e Gönder" of the special reports tab: `item` of "Bordro Özel Banka Raporlama"
// (0 total, 1 wage, 2 IBAN) with the text of `Edit1`.
QString excelBankList(payroll::BordroWindowAccess& window, int item, const QString& typedDescription);

// "Teşvik Excel Rapor".
QString excelIncentiveSheet(payroll::BordroWindowAccess& window);

} // namespace velmora::payroll_exports
