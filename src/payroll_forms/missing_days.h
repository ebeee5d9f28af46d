#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"

#include <QSqlDatabase>
#include <vector>

namespace velmora::payroll_forms {

// The missing-days notification (Ek-10): the month's insured persons with unpaid leave and
// fewer than 30 SGK days, under the report restrictions and the missing-day reason. The
// retired pair restricts only for "Emekli" or "Normal". Rows by person code.
std::vector<Row> missingDayRows(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction);

// The daily base the one-page form prints: SGK base / SGK days when both are positive, else
// the daily wage (`yevmiye`).
double missingDayDailyBase(const Row& row);

// The one-page form has fifteen numbered rows; more persons print as a list.
inline constexpr int kMissingDayFormRows = 15;

} // namespace velmora::payroll_forms
