#pragma once
#include "common/xlsx_writer.h"
#include "payroll_exports/payroll_month_rows.h"

#include <QStringList>
#include <vector>

namespace velmora::payroll_exports {

// The SGK law codes whose rows the incentive sheet lists; a row is listed also when its
// income-tax incentive law is "04447".
const QStringList& incentiveLawCodes();

// The month's payroll rows under an SGK incentive law or the income-tax incentive, each once,
// in personnel-code order (the report restrictions do not apply).
std::vector<Row> incentiveRows(const QSqlDatabase& db, const WorkingPeriod& month);

// "Teşvik Excel Rapor": company name in A1, "2025 Yılı Ocak Ayına Ait Teşvik Raporu" in A2,
// headers in row 3, data from row 4, the sums of F to J and M to P two rows below the data.
// Law codes are text cells, so "06111" keeps its leading zero.
XlsxWriter incentiveSheet(const PayrollMonth& m);

} // namespace velmora::payroll_exports
