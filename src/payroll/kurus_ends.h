#pragma once
#include "common/working_period.h"

#include <QSqlDatabase>
#include <QString>

namespace velmora::payroll {

// "Net Ücret Küsürat Yuvarla" on demand: every net-registered row ("H") of the month whose net
// earned (`net_hakedis`) ends in 99 kuruş rises by one kuruş, one ending in 01 kuruş falls by
// one kuruş; the gross earned, the net wage and the amount paid move with it, nothing else of
// the row. All rows or none (one transaction). Returns how many rows changed.
int KusuratAyarla(const QSqlDatabase& db, const WorkingPeriod& month);

// The question before it.
QString kusuratQuestion();

} // namespace velmora::payroll
