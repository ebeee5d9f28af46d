#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"
#include "payroll/severance_notice_totals.h"
#include "payroll_reports/month_totals.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <cstdint>

namespace velmora::payroll_forms {

// One group of payroll rows as the withholding declaration counts them: the rows paid the
// minimum daily wage (payment type "011", the A columns), above it ("012", the B columns) or
// below it. Money is held in whole kuruş so that sums and remainders never drift.
struct WageGroupSums {
    int count = 0, men = 0, women = 0, disabled = 0;
    int taxExemptMen = 0, taxExemptWomen = 0, taxExemptDisabled = 0; // income-tax base under one kuruş
    int sgkExemptMen = 0, sgkExemptWomen = 0, sgkExemptDisabled = 0; // hazard class 99
    std::int64_t gross = 0;     // `brut_ucreti`
    std::int64_t earned = 0;    // `toplam_brut_ucret`
    std::int64_t taxBase = 0;   // `gv_matrahi`
    std::int64_t incomeTax = 0; // `gelir_vergisi`
    std::int64_t stampTax = 0;  // `damga_vergisi`

    void add(const Row& bordroRow);
    WageGroupSums& operator+=(const WageGroupSums& o);
};

// A row of the withholding reports: a payment type with its worker count and five amounts.
struct WithholdingLine {
    double workers = 0;
    std::int64_t gross = 0, earned = 0, taxBase = 0, incomeTax = 0, stampTax = 0;
};

// The month's rows under the report restrictions split at the minimum daily wage (`grupRAP`):
// A and B from the rows themselves, the row below the minimum as the month totals less A and B.
struct MonthlySplit {
    WorkingPeriod month;
    std::int64_t key = 0; // the minimum daily wage in kuruş
    WageGroupSums minimum, above;
    WithholdingLine below;
    payroll_reports::MonthTotals totals;
};
MonthlySplit grupRAP(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                     double asgariucret);

// The three groups of one month's rows under the restrictions, each row in exactly one.
struct MonthGroups {
    WorkingPeriod month;
    WageGroupSums minimum, above, below;
};
MonthGroups monthGroups(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                        std::int64_t key);

// The months of a three-month declaration ending with the working month, oldest first.
std::array<WorkingPeriod, 3> declarationMonths(const WorkingPeriod& month);
// "2024 ve 2025 yılları" when the first month lies in the year before, else "2025 yılı".
QString declarationYearsText(const WorkingPeriod& month);
// "Kasım-Aralık-Ocak Aylarına ait".
QString declarationMonthsText(const WorkingPeriod& month);
// The place line of the three-month report: empty without restrictions, "TÜM İŞYERİ VE BÖLÜMLER"
// when a box is ticked, the workplace, department and retired texts that are on.
QString declarationPlaceLine(const payroll::BordroRestriction& restriction);

// `grupRAP3`: the three months' groups, the three-month A and B sums, the running total of every
// group and the row below the minimum as that total less A and B.
struct ThreeMonthSplit {
    std::int64_t key = 0;
    std::array<MonthGroups, 3> months;
    WageGroupSums minimum, above;
    WithholdingLine total, below;
};
ThreeMonthSplit grupRAP3(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                         double asgariucret);

// The monthly report's rows after the three groups: "13" severance, "15" notice pay, "302"
// payment totals and "TOPLAM". Notice pay adds to the total row's income-tax base and tax;
// severance pay does not.
struct MonthlyReportRows {
    WithholdingLine severance, notice, payments, total;
};
MonthlyReportRows monthlyReportRows(const payroll_reports::MonthTotals& totals, const payroll::SeveranceNoticeMonth& month);

// A line as a group's sums print it.
WithholdingLine lineOf(const WageGroupSums& s);

// Amounts as the reports print them: "#,##0.00" and counts "#,##0".
QString formsAmount(std::int64_t kurus);
QString formsCount(double count);

} // namespace velmora::payroll_forms
