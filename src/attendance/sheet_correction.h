#pragma once
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"

namespace velmora::attendance {

inline constexpr const char* kMsgNoWageBasis =
    "Toplam gün veya günlük çalışma saati sıfır olduğu için ücret hesaplanamaz!";

// What the manual correction of one saved row works with.
struct CorrectionContext {
    int monthDays = 30;      // the calendar days of the working month
    double dailyHours = 7.5; // "G.Çalış.Saati" of the sheet
    bool fromSheet = false;  // opened by the sheet or the payroll window: the row goes back into the grid
};

// The daily hours of a correction opened while the sheet does not show the row's month: the
// month's rates' "G.Çalış.Saati" (`ratesHours`, 0 when the month has no rates), else the hours
// the saved row was computed with (its daily over its hourly wage), else 7,5.
double correctionDailyHours(double ratesHours, const SheetRow& saved);

// "Genel Gün" never exceeds the month's days; true when it was lowered.
bool clampGeneralDays(SheetRow& row, int monthDays);
// Leaving "Genel Gün": normal days are what the month leaves after rest, holidays and missing
// days; the total is rest, holidays and normal days.
void leaveGeneralDays(SheetRow& row);
// Leaving "Toplam Gün": the missing days are what the total leaves of the month (not below 0).
void leaveTotalDays(SheetRow& row);

// Whether two rows differ in a column the window edits.
bool sameSavedValues(const SheetRow& a, const SheetRow& b);

enum class CorrectionOutcome { Saved, Unchanged, Refused };

// The correction's write of `row` over `loaded` (the row as the window loaded it): the
// computed month's question, then SheetStore::updateChanged; its refusal is shown.
SaveOutcome saveCorrected(SheetStore& store, const SheetRow& row, const SheetRow& loaded);

// "BU PERSONELİN PUANTAJINI SAKLA": the month clamp, then, when the row was changed, what the
// changed figures make recomputed: the daily wage from a changed wage of the days or paid days
// (with the wage deduction added back), the hourly wage from a new daily wage, the total wage
// from changed amounts, the overtime hours (hours,minutes x 100) from a changed amount,
// multiplier or hourly wage; a figure the clerk typed himself is kept. The row is written
// (saveCorrected: only the changed fields) and copied into the sheet. `stored` is the row as
// the window loaded it.
CorrectionOutcome saveCorrection(SheetStore& store, SheetRow& edited, const SheetRow& stored,
                                 const CorrectionContext& ctx, SheetGrid* grid);
// "KAPAT": the month clamp; a changed row is written as it stands and copied into the sheet.
CorrectionOutcome closeCorrection(SheetStore& store, SheetRow& edited, const SheetRow& stored,
                                  const CorrectionContext& ctx, SheetGrid* grid);
// "BU PERSONELİN PUANTAJINI SİL": after the question, the row is deleted (the sheet is not changed).
bool deleteCorrection(SheetStore& store, const SheetRow& row);

// The row into every grid row of the person, as the save (`afterSave`) or the close does it.
void copyIntoGrid(SheetGrid& grid, const SheetRow& row, bool afterSave);
// Only the month's days of the row ("Aydaki Gün", normal and total days), as "Genel Gün" stored them.
void copyDaysIntoGrid(SheetGrid& grid, const SheetRow& row);

} // namespace velmora::attendance
