#pragma once
#include "common/xlsx_writer.h"
#include "payroll_exports/payroll_month_rows.h"

namespace velmora::payroll_exports {

// The bank payment lists: "İşveren Ünvanı :" + company name in A1, the period line in A3
// (both bold, rows 1 to 4 in size 14), headers in row 5, data from row 6 and the sums two rows
// below the data. Account numbers, IBANs, branch codes and identity numbers are text cells.

// The payment description: `Edit1` when it has 2 characters or more, else "2025-01 MAAŞ ÖDEMESİ".
QString paymentDescription(const PayrollMonth& m, const QString& typed);

// The report period caption of the detailed list: "Ocak/2025" with " - Merkez İşyeri" and
// " - Satış Bölümü" for the workplace and department restrictions that are on.
QString detailedListCaption(const PayrollMonth& m);

// "Banka/BES Excel Detay": bank, meal, private-pension and enforcement columns; the pension
// account and enforcement file numbers come from the person's card. `caption` is the report
// period caption.
XlsxWriter bankDetailList(const PayrollMonth& m, const QString& caption);

enum class UploadAmount { Total, Wage }; // "Banka Excel Toplam", "Banka Excel Ücret"
// The bank's upload list: branch, account without its last four characters, the last four
// as the extra account number, amount (with the living allowance in the total mode).
XlsxWriter bankUploadList(const PayrollMonth& m, UploadAmount mode, const QString& description);
// "Banka Excel Yeni": the IBAN list.
XlsxWriter ibanList(const PayrollMonth& m, const QString& description);

} // namespace velmora::payroll_exports
