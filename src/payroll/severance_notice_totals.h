#pragma once
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"

#include <QSqlDatabase>
#include <array>

namespace velmora::payroll {

// Severance and notice pay of one month, as the withholding declaration reports them apart
// from wages: amounts, their taxes, how many were paid, and how many of those earn the
// minimum daily wage.
struct SeveranceNoticeMonth {
    WorkingPeriod month;
    double severance = 0, severanceStamp = 0;
    double notice = 0, noticeStamp = 0, noticeIncomeTax = 0;
    int severanceCount = 0, severanceAtMinimum = 0;
    int noticeCount = 0, noticeAtMinimum = 0;
};

// The working month and, for a three-month declaration, the two months before it (the
// others stay empty with their months set). Rows of every workplace and department count.
struct SeveranceNoticeTotals {
    std::array<SeveranceNoticeMonth, 3> months; // the working month first
    bool threeMonths = false;
};

// `KidemIhbarBul`: the totals from the `bordro` rows with severance or notice pay; the daily
// wage is compared with `asgariucret` / 30 in whole kuruş. `rows` narrows them to the report
// restrictions (the monthly withholding report and its transfer file take their wages and
// their severance and notice from the same rows); by default every row of the company counts.
SeveranceNoticeTotals KidemIhbarBul(const QSqlDatabase& db, const WorkingPeriod& month, bool threeMonths, double asgariucret,
                                    const BordroRestriction& rows = {});

} // namespace velmora::payroll
