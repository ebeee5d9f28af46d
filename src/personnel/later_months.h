#pragma once
#include "common/working_period.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// The persons whose card a month after `month` has already set: a computed payroll row or a
// saved sheet row of a later month. A wage figured from `month` (the month's minimum wage, the
// gross of the month's net) is never written over what that later month wrote.
QSet<QString> personsOfLaterMonths(const QSqlDatabase& db, const WorkingPeriod& month);
bool laterMonthHolds(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode);

// The computed payroll months from `from` on that hold rows of the persons `codes`, each with
// how many of them it holds, in month order.
struct ComputedMonth {
    WorkingPeriod month;
    int persons = 0;
};
std::vector<ComputedMonth> computedMonthsOf(const QSqlDatabase& db, const QStringList& codes, const WorkingPeriod& from);

} // namespace velmora
