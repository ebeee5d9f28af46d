#pragma once
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_grid.h"
#include "attendance/sheet_store.h"
#include "common/month_days.h"

namespace velmora::attendance {

inline constexpr const char* kMsgNoWageBasis =
    "Toplam gün veya günlük çalışma saati sıfır olduğu için ücret hesaplanamaz!";
// The day counts of a correction that disagree: the person, then a line per count.
inline constexpr const char* kMsgDaysDisagree =
    "%1 için girilen günler birbirini tutmuyor; hiçbir değişiklik kaydedilmedi.\n\r%2";

// What the manual correction of one saved row works with.
struct CorrectionContext {
    int monthDays = 30;      // the month's days as the sheet counts them: the calendar's, or 30 under the 30-day rule
    double dailyHours = 7.5; // "G.Çalış.Saati" of the sheet
    bool fromSheet = false;  // opened by the sheet or the payroll window: the row goes back into the grid
    int calendarDays = 0;    // the calendar's days of the month (0: not known)
    int monthLength = 0;     // the sheet's month: 30 under the 30-day rule (0: monthDays)
    int employedDays = 0;    // the person's employed days in the month (0: the whole month)
    bool byDay = false;      // the person is paid by the day
};
// What a correction opened from the sheet's row `row` works with.
CorrectionContext correctionContext(const SheetGrid& grid, int row);
// The row's days by the one count of a row's days, as the window's missing days make them.
RowDays correctionDays(const CorrectionContext& ctx, const SheetRow& row);

// The daily hours of a correction opened while the sheet does not show the row's month: the
// month's rates' "G.Çalış.Saati" (`ratesHours`, 0 when the month has no rates), else the hours
// the saved row was computed with (its daily over its hourly wage), else 7,5.
double correctionDailyHours(double ratesHours, const SheetRow& saved);

// "Genel Gün" never exceeds the month's days; true when it was lowered.
bool clampGeneralDays(SheetRow& row, int monthDays);
// The most "Genel Gün" may hold in a correction of `stored`: the month's days, or what the row
// holds already (a window nothing was typed into changes nothing).
int generalDaysCap(const CorrectionContext& ctx, const SheetRow& stored);
// The month's days a correction counts with: the calendar's, or the sheet's month length where
// the 30-day rule makes it longer (30 in February).
int correctionMonthDays(int calendarDays, int monthLength);
// The window's day rule. Normal days are what the month ("Genel Gün") leaves after rest days,
// holidays, paid leave and missing days; the paid days ("Toplam Gün") are the rest days,
// holidays, paid leave and normal days. Paid leave is counted as the sheet counts it (its own
// day balance adds it to the paid days), so that the sheet never pays a corrected row's leave twice.
int ruleNormalDays(const SheetRow& row);
int rulePaidDays(const SheetRow& row);
// Leaving "Genel Gün": the normal and paid days by the day rule.
void leaveGeneralDays(SheetRow& row);
// Leaving "Toplam Gün": the missing days are what the total leaves of the month (not below 0).
void leaveTotalDays(SheetRow& row);

// The day counts the clerk changed in `edited` (against `stored`, the row as the window loaded
// it) made whole: the paid days follow every changed count by the day rule (a typed "Toplam Gün"
// sets the missing days as leaving its box does); what the days pay is the sheet row's one rule's
// (makeRowWhole), as the save makes it. A typed
// normal or paid day count that the rule does not give, or counts beyond "Genel Gün", are not
// taken: the text naming each count that disagrees and what the rule makes of it is returned
// (empty when the days agree, or when no day count changed).
QString followDays(SheetRow& edited, const SheetRow& stored);

// Whether two rows differ in a column the window edits.
bool sameSavedValues(const SheetRow& a, const SheetRow& b);

enum class CorrectionOutcome { Saved, Unchanged, Refused };

// The correction's write of `row` over `loaded` (the row as the window loaded it): the
// computed month's question, then SheetStore::updateChanged; its refusal is shown.
SaveOutcome saveCorrected(SheetStore& store, const SheetRow& row, const SheetRow& loaded);

// What the window shows for the figures typed in `row` (over `stored`, the row as the window
// loaded it): the row as KAPAT would write it, by the same rules (the month clamp, the day
// rule, the wages they make). When the day counts disagree the refusal KAPAT would give is
// returned and `row` is left as typed.
QString correctionShown(SheetRow& row, const SheetRow& stored, const CorrectionContext& ctx);

// "BU PERSONELİN PUANTAJINI SAKLA": the window's own rules decide the figures the clerk set (the
// month clamp, the day rule and its refusal, "Genel Gün" of a changed missing-day count, the
// multipliers' rule); when the row was changed, the stored row as a sheet record (showSaved) gets
// them and the one rule of a sheet row (makeRowWhole) makes the rest as the grid makes it: the
// daily wage of a changed wage of the days, the hourly wage of a new daily wage, the deduction,
// the wage of changed paid days, the overtime amounts or the hours of a set amount, the totals. A
// total typed here (Top. Ücret, Top.M.Ücr., which the grid has no cell for) stands as typed. The
// row (sheetRowOf, with its own identity, kinds and origin; a changed wage is the clerk's) is
// written (saveCorrected: only the changed fields) and copied into the sheet. `stored` is the row
// as the window loaded it.
CorrectionOutcome saveCorrection(SheetStore& store, SheetRow& edited, const SheetRow& stored,
                                 const CorrectionContext& ctx, SheetGrid* grid);
// "KAPAT": the month clamp; a changed row is written with what its typed figures make computed
// again, as SAKLA computes it (the multipliers left as typed), and copied into the sheet.
CorrectionOutcome closeCorrection(SheetStore& store, SheetRow& edited, const SheetRow& stored,
                                  const CorrectionContext& ctx, SheetGrid* grid);
// "BU PERSONELİN PUANTAJINI SİL": after the question, the row is deleted (the sheet is not changed).
bool deleteCorrection(SheetStore& store, const SheetRow& row);

// The row into every grid row of the person, as the save (`afterSave`) or the close does it.
void copyIntoGrid(SheetGrid& grid, const SheetRow& row, bool afterSave);
// Only the month's days of the row ("Aydaki Gün" and every day count) and the wages they pay
// (the wage of the days and the total), as "Genel Gün" stored them.
void copyDaysIntoGrid(SheetGrid& grid, const SheetRow& row);

} // namespace velmora::attendance
