#pragma once

#include "attendance/sheet_sources.h"

#include <QSqlDatabase>
#include <vector>

namespace velmora::attendance {
class TaylikpunajF;
}

namespace velmora::timekeeping {

// Time keeping's "Veri Al" sources of the open monthly sheet: the hourly sheet (after its
// question), the previous month's overtime, half wage of short-time work, the previous month's
// extra payments; each ends with the sheet's whole recalculation. Other sources do nothing here.
void timekeepingSource(attendance::TaylikpunajF* sheet, const QSqlDatabase& company, attendance::SheetSource source);
// Half (0.5) or full (1) wage from the card on rows of the open monthly sheet.
void cardWage(attendance::TaylikpunajF* sheet, const QSqlDatabase& company, const std::vector<int>& rows, double factor);

// The hourly sheet, the attendance import and the feeds of the monthly sheet: tables,
// windows and the hooks the task bar and the monthly sheet run.
void registerHourlyWindows();

} // namespace velmora::timekeeping
