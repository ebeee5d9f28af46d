#pragma once
#include "accounts/account_prints.h"
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_grid.h"
#include "common/working_period.h"
#include "reporting/report.h"

#include <memory>
#include <vector>

namespace velmora::attendance {

inline constexpr const char* kMsgPrintSaveFirst = "Bu işlem öncesi puantaj bilgilerini kayıt etmelisiniz!";

enum class SheetPrint { Earnings = 0, Detailed = 1 }; // "Hakediş Raporu", "Detaylı Rapor"

// The saved rows of the month with the footers taken from the grid's "TOPLAM" row. Without a
// saved row the message is shown and nothing comes back.
std::unique_ptr<reporting::Report> sheetReport(SheetPrint layout, const std::vector<SheetRow>& saved, const SheetGrid& grid,
                                               const WorkingPeriod& month, const accounts::PrintHeading& heading);

} // namespace velmora::attendance
