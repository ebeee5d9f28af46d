#pragma once
#include "common/working_period.h"
#include "management_reports/rapor_grid.h"
#include "rates/payroll_options.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace velmora::reporting {
class MemoryTable;
}

namespace velmora::management {

// The payroll months of a summary: the start date's month S to the end date's month E, and
// N, the number of months head counts are averaged over.
struct SummaryMonths {
    WorkingPeriod first, last;
    int count = 1;
    // S..E in order; empty when the end lies before the start.
    std::vector<WorkingPeriod> months() const;
};
// N: same year → end month − start month + 1 (when not before); a later end year → months
// across the years; anything else → 1.
SummaryMonths summaryMonths(const QDate& start, const QDate& end);

// "Aralık/2024 - Ocak/2025 dönemleri arası " + what.
QString summaryPeriodText(const SummaryMonths& m);

// A table of named sums (the names the templates read), one value list per line.
struct SummaryTable {
    QStringList names;
    std::vector<std::vector<double>> lines;
    std::vector<QString> keys; // per line: the department (empty for a single totals line)

    double value(int line, const QString& name) const; // 0 for an unknown name
    // A data set for a report; `keyField` names the key column first when not empty.
    std::shared_ptr<reporting::MemoryTable> table(const QString& keyField = {}) const;
};

// One line per `calis_bolum` over the rows of the range, by department: the average head count
// (`AIToplam` = rows ÷ N) and the department's sums.
SummaryTable departmentSummary(const QSqlDatabase& db, const SummaryMonths& m);
// The grid of the department summary with its column titles.
RaporGrid departmentGrid(const SummaryTable& departments);
// The total average head count of the department lines, rounded to two decimals, as text.
QString departmentHeadcountText(const SummaryTable& departments);

// The payroll totals of the range: the month totals of every month S..E, unrestricted, added
// up; `sayitop` stays a row count unless `averageCount` divides it by N.
SummaryTable rangeTotals(const QSqlDatabase& db, const SummaryMonths& m, bool averageCount);

// Rows of one minimum-wage class over the range. Counts are whole rows; `average` divides by N.
struct WageGroup {
    int rows = 0, men = 0, women = 0, disabled = 0;
    int untaxedMen = 0, untaxedWomen = 0, untaxedDisabled = 0; // no income-tax base
    int exemptMen = 0, exemptWomen = 0, exemptDisabled = 0;    // outside SGK premiums (hazard class 99)
    std::int64_t brut = 0, brutHak = 0, gvMatrah = 0, gv = 0, dv = 0; // kuruş
};

// The withholding-tax summary: employees paid exactly the minimum wage ("011"), above it
// ("012"), and the rest ("000") as the remainder of the totals.
struct WithholdingSummary {
    SummaryMonths months;
    WageGroup minimum, above;
    SummaryTable totals; // `sayitop` averaged

    double average(int count) const { return double(count) / months.count; }
    // `rapor4Query` (A columns, minimum) and `rapor3Query` (B columns, above): one line each.
    SummaryTable minimumTable() const;
    SummaryTable aboveTable() const;
    // The below-minimum line: total − (above + minimum) for the count and the five amounts,
    // rounded to two decimals ("Memo38", "Memo41", "Memo46".."Memo49" in that order).
    std::vector<double> belowLine() const;
    static QStringList belowMemos();
};

// Each month's rows are split by that month's own minimum daily wage (its rates loaded as a
// value, in whole kuruş), so a range across a change of the minimum wage counts each month
// right. A month with rows but no rates gives the loader's message instead.
std::variant<WithholdingSummary, QString> withholdingSummary(const QSqlDatabase& db, const QSqlDatabase& ratesDb,
                                                             const SummaryMonths& m, const rates::PayrollOptions& options);

} // namespace velmora::management
