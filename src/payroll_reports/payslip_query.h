#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"

#include <QSqlDatabase>
#include <QVariant>
#include <memory>

namespace velmora::reporting {
class MemoryTable;
}

namespace velmora::payroll_reports {

// The computed fields of a payslip row from its payroll and attendance values.
struct PayslipOvertime {
    QVariant normalmesaisaatH, tatilmesaisaatH; // hours in the sheet's hours-minutes form; null when not computable
    double saatucretiH = 0, normalmesaitutar = 0, tatilmesaitutar = 0;
};
// `mesai_tutari` is split in proportion to the sheet's normal-day and holiday overtime amounts.
PayslipOvertime payslipOvertime(double mesai_tutari, double nmucret, double ncarpan, double hmucret, double hcarpan,
                                double saatucreti);

// Hours h as the sheet types them: whole hours plus minutes after the comma (2.5 -> 2.30).
double hoursMinutes(double hours);

// The payslip rows of the month (`pusulaQuery`): every `bordro` row that passes the restrictions
// with the person's attendance row of the month when there is one (a person without a sheet row
// keeps a payslip, with empty overtime fields), ordered by name or by person code, with the
// computed fields. Columns both tables hold carry the payroll's value. Throws DbError.
std::shared_ptr<reporting::MemoryTable> payslipRows(const QSqlDatabase& db, const WorkingPeriod& month,
                                                    const payroll::BordroRestriction& restriction, bool byName);

// The month's `bordro` rows under the restrictions as a report dataset (`bordroTable`), by name
// or by person code as the grid, with the history fields (`ToplamGVMatrah` ...).
std::shared_ptr<reporting::MemoryTable> bordroRows(const QSqlDatabase& db, const WorkingPeriod& month,
                                                   const payroll::BordroRestriction& restriction, bool byName = false);
// One stored row as a dataset (the single payslip).
std::shared_ptr<reporting::MemoryTable> bordroRowTable(const Row& row);

} // namespace velmora::payroll_reports
