#pragma once
#include "attendance/sheet_grid.h"
#include "common/working_period.h"
#include "common/xlsx_writer.h"

#include <QStringList>

namespace velmora::attendance {

// "Excel Raporu": the grid as shown, heads in rows 3 and 4, a person per row from row 5, an
// empty row, then "Toplam" with SUM formulas over the persons' rows. Numbers above 0 only; the
// code and name columns and the heads stay text. `heads` are the first head lines shown (empty
// entries: the standard ones).
XlsxWriter sheetWorkbook(const SheetGrid& grid, const WorkingPeriod& month, const QString& companyName,
                         const QStringList& heads = {});

} // namespace velmora::attendance
