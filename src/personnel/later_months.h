#pragma once
#include "common/working_period.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

// Whether a month after `month` has already set the person's card: a computed payroll row or a
// saved sheet row of a later month. A wage figured from `month` (the month's minimum wage) is
// never written over what that later month wrote.
bool laterMonthHolds(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode);

// The computed payroll months from `from` on holding rows of the persons `codes` computed from
// another wage than their card holds now (a gross row's monthly wage against the card's gross, a
// net row's net against the card's net), each with how many such persons, in month order. A row
// of a card paid by the day or by the hour (whose month is paid from its sheet) is not compared.
struct ComputedMonth {
    WorkingPeriod month;
    int persons = 0;
};
std::vector<ComputedMonth> monthsNotMatchingCards(const QSqlDatabase& db, const QStringList& codes, const WorkingPeriod& from);

// The saved hourly sheets (`saatpuantaj`) from `from` on whose hourly wage of a person of `codes`
// paid by the hour differs from the card's: a month fed from such a sheet pays the sheet's wage,
// not the card's. In month and code order.
struct HourlySheetWage {
    WorkingPeriod month;
    QString code, name;
    double sheet = 0, card = 0;
};
std::vector<HourlySheetWage> hourlySheetsNotMatchingCards(const QSqlDatabase& db, const QStringList& codes,
                                                          const WorkingPeriod& from);

} // namespace velmora
