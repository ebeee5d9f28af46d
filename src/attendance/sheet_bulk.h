#pragma once
#include "attendance/sheet_grid.h"

#include <QString>

namespace velmora::attendance {

// "Eksik Gün Gir": after the question, the same missing days with one reason for every person
// who has none. `typed` is the edit's text; it comes back capped at the calendar days.
// `reasonItem` is the pick list's selected item (empty: "01 İstirahat"). True when rows changed.
// When the days would leave a row with negative days (a person employed part of the month),
// nothing changes and the message names those persons.
bool bulkMissingDays(SheetGrid& grid, QString& typed, const QString& reasonItem);
QString bulkMissingDaysRefusal(int days, const QStringList& names);

// "Prim/İkramiye Gir": after the question, the same bonus for every person (an amount above
// 0), then the whole-sheet recalculation.
bool bulkBonus(SheetGrid& grid, const QString& typed);

} // namespace velmora::attendance
