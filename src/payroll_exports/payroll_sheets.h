#pragma once
#include "common/xlsx_writer.h"
#include "payroll/bordro_window_parts.h"
#include "payroll_exports/payroll_month_rows.h"

#include <QList>

namespace velmora::payroll_exports {

// The payroll workbooks: company name in A1, the title in A2 (both bold, size 14), headers
// in row 3, one row per payroll row from row 4 and "TOPLAM TUTARLAR" with the sums two rows
// below the data. Identity, tax and account numbers and law codes are text cells.

// "2025 Yılı Ocak Ayına ait Bordro", with " - İşyeri:..." and " - Bölüm:..." for the
// workplace and department restrictions that are on.
QString payrollSheetTitle(const PayrollMonth& m, bool withRestriction = true);

// "Excel Bordro Raporu": the fixed payroll sheet of 27 columns.
XlsxWriter payrollSheet(const PayrollMonth& m);
// "Excel Detay Raporu": the detail sheet of 33 columns; an entry or exit date the row lacks
// comes from the person's card.
XlsxWriter payrollDetailSheet(const PayrollMonth& m);
// "Excele Bordroyu Aktar": every column of the payroll grid in its shown order, hidden ones
// included, under the grid's titles. Money columns get the money format and a sum wherever
// the user moved them.
XlsxWriter payrollGridSheet(const PayrollMonth& m, const QList<payroll::BordroGridColumn>& columns);

// Whether a grid field is an amount (money format and a sum in the grid export).
bool isAmountField(const QString& field);

} // namespace velmora::payroll_exports
