#pragma once
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_grid.h"
#include "leave/leave_register.h"

#include <vector>

namespace velmora::attendance {

// The missing-day reason of a person's deducted leave: the one reason code when all the
// leave carries one, "12" ("Birden Fazla") for two or more, empty for none. The register's
// row order plays no part.
QString missingDayReason(const std::vector<leave::LeaveSums>& reasons, const QString& pkod);

// The leave feed: the month's deducted leave becomes missing days, a reason and fewer rest
// and holiday days. Whole days are floor(hours / daily hours); the rest of the hours goes to
// column 31 as hours,minutes. Ends with the whole-sheet recalculation.
void leaveFeed(SheetGrid& grid, const leave::SheetLeave& leave);

// The merge after a build: the typed columns of the month's saved rows replace the built
// ones (no row is added or removed). Ends with the whole-sheet recalculation when any saved
// row exists.
void mergeSaved(SheetGrid& grid, const std::vector<SheetRow>& saved);
// The wage of the merge: a wage the clerk chose stays as saved; one built from the card follows
// the card; one saved before its origin was kept stays where it is not the card's of now. What
// was found is left in the row's build for the next save (RowBuild::saved).
void mergeSavedWage(SheetGrid& grid, int row, const SheetRow& saved);

// The row's day counts as a clerk reads them ("Normal Gün 22, Tatil Gün 4, Resmi Tatil 1, Dini
// Bayram 0, Eksik Gün 0, Toplam Gün 27"): what the build and the leave feed made of the month's
// sources is kept so (RowBuild::sourceDays, `aypuantaj.kaynak_gunleri`).
QString sourceDaysText(const SheetGrid& grid, int row);
QString sourceDaysText(const SheetRow& row);

// The row shown as the file holds it: every saved column (the daily and hourly wage, days,
// amounts, overtime, deduction, kind and origin) with its whole value, the computed total beside
// them, and the row marked as showing the file's row (SheetGrid::showsSaved), so that no rule
// computes it again until one of its cells changes.
void showSaved(SheetRecord& record, const SheetRow& saved);
void showSavedRow(SheetGrid& grid, int row, const SheetRow& saved);

// "Kayıtlı Puantajı Yükle": nearly every column from the saved rows; false when the month
// has none (the grid is then unchanged).
bool loadSaved(SheetGrid& grid, const std::vector<SheetRow>& saved);

} // namespace velmora::attendance
