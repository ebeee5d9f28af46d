#pragma once
#include "common/schema.h"

namespace velmora::timekeeping {

// The hourly attendance sheet: one row per person and month in the company file.
inline const QString kHourlyTable = QStringLiteral("saatpuantaj");
const TableDef& saatpuantajTable();
void registerHourlySheetTable();

} // namespace velmora::timekeeping
