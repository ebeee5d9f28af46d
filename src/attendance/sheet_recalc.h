#pragma once
#include "attendance/sheet_grid.h"
#include "common/month_days.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace velmora::attendance {

// A number in a display pattern ("#,##0.00", "#,##0.0000") with the sheet's rounding: an exact
// half goes away from zero, as the sheet has always shown its amounts.
QString sheetFormat(double value, const QString& pattern);
// A number as a plain text (decimal comma, no grouping), as the day columns are written.
QString plainNumber(double value);
// A figure set on the record with the text its column shows it by (day counts plain; missing
// days, hours and the amounts a row may lack empty at 0; amounts with two decimals and held to
// the kuruş, the daily wage shown with four decimals and the hourly with three, each held whole).
void setFigure(SheetRecord& record, int column, double value);

// The one rule that makes a sheet row whole. Every way a row's figures are set (typed into the
// grid, the correction window, the leave and hourly feeds, the bulk entry, the import, the build)
// sets the figures it is given and has the record made whole by it: the days by the one count of
// a row's days (rowDaysOf), the daily and hourly wage, the wage of the days, the deduction, the
// overtime amounts, the extras and the totals. Only what a figure set since the row was last
// made whole is made of is made again; a figure the clerk set and nothing of which changed stays.
//
// `column`: the cell current at the grid's recalculation (which day count or wage the clerk is
// on), or kBySetFigures: the figures set since the record was last made whole tell it.
// `dayBalancing`: the day counts are balanced around the one set (the grid balances the current
// row's only).
inline constexpr int kBySetFigures = -1;
void makeRowWhole(SheetRecord& record, const SheetMonthFacts& month, int column, bool dayBalancing);
// The same by the figures set, the record then marked whole.
void makeRowWhole(SheetRecord& record, const SheetMonthFacts& month);

// The share of a monthly extra (the card's extra wage or risk pay, columns 23 and 25) a row is
// paid: the whole of it for a month worked whole (no missing day, employed every day), else the
// monthly figure over the sheet's month ("Aydaki Gün": 30 under the 30-day rule) for each day
// paid by the one count of a row's days, as a monthly wage is paid for a part month or a month
// with missing days.
double extraShare(double monthly, const SheetRecord& record, const SheetMonthFacts& month);

// A figure a source gives a row (a feed, the import, a bulk entry, the build), set by setFigure
// and taken as given by the one rule (marked set, even where it equals the figure it replaces).
void setGivenFigure(SheetRecord& record, int column, double value);

// A wage a card gives a row (the build, "Tam Ücreti Tekrar Ayarla", short-time work): the daily
// wage at four decimals, the hourly at three, the figure as the file keeps it, taken as given.
void setGivenWage(SheetRecord& record, int column, double value);

// The row's days by the one count of a row's days (common/month_days.h): its kind (by the day,
// fed from the hourly sheet), its employed days (column 34), its missing days and their reason.
RowDays rowDaysOf(const SheetRecord& record, const SheetMonthFacts& month);
RowDays rowDaysOf(const SheetGrid& grid, int row);
// The row's missing days that leave `paid` days paid by the same count (0 for a month worked whole).
double missingDaysFor(const SheetRecord& record, const SheetMonthFacts& month, double paid);
double missingDaysFor(const SheetGrid& grid, int row, double paid);
// The days a row's month counts, that its missing days come off: a day-paid row's own days
// (column 34); a monthly row's the sheet's month ("Aydaki Gün": 30 under the 30-day rule) for a
// whole month, its own days for a part month or where its missing days take the whole month.
double rowMonthDays(const SheetRecord& record, const SheetMonthFacts& month);
double rowMonthDays(const SheetGrid& grid, int row);
// The missing-day reason of part-time work ("Kısmi İstihdam").
inline constexpr const char* kPartTimeReason = "06";

// Normal days below zero are taken off the rest days, then the religious and the public
// holidays (missing days take the place of a holiday, never the other way), never off a holiday
// column `typed` the clerk just set; rest days below zero come off the normal days.
void daysGiveWay(SheetRecord& record, int typed = -1);
void daysGiveWay(SheetGrid& grid, int row, int typed = -1);
// The row's month, normal and paid days as the one count gives them for its kind now (after
// its wage changed kind), its other day counts kept.
void daysFollowKind(SheetRecord& record, const SheetMonthFacts& month);
void daysFollowKind(SheetGrid& grid, int row);
// The day balancing of the current row after a day count was typed.
void dayBalance(SheetGrid& grid);
// The "TOPLAM" row from the data rows; hours,minutes columns are summed in minutes.
void writeTotals(SheetGrid& grid);
// The row recalculation: day balancing of the current row, every data row, then the totals.
void rowRecalculation(SheetGrid& grid);
// A change of the current cell runs the row recalculation with the new cell current, as a
// click on the grid does; moving to the same cell, or to column 33 or 34, does nothing.
void moveTo(SheetGrid& grid, int row, int column);

// The whole-sheet recalculation as the sheet has always run it: each row in turn current,
// every move a recalculation of every row (time grows with the square of the rows).
void recalcSheetLiteral(SheetGrid& grid);
// The same cells in time linear in the rows: each row gets the steps the literal sequence
// applies to it, a repeat of the same step with the same column left out.
void recalcSheet(SheetGrid& grid);

// "Aydaki Günü Uygula": needs the permission box; otherwise the message and no change.
inline constexpr const char* kMsgMonthDaysNotAllowed =
    "Bu işlem için \"Aydaki günü uygulamaya izin ver\" seçili olmalıdır.";
bool applyMonthDays(SheetGrid& grid, bool allowed);
// "Aydaki Günü Geri Al".
void revertMonthDays(SheetGrid& grid);

// Whether the key is let into the cell (Enter is always handled by the view).
bool acceptsKey(const SheetGrid& grid, int row, int column, QChar key);
// The columns a figure is typed into (every typed column but the missing-day reason).
bool isFigureColumn(int column);
// The message for a figure cell of a data row whose text is no Turkish amount ("1.5", "1,2,3"),
// naming the column and the person; empty when the cell reads as typed.
// `typedNow`: the cell was just typed into, and a figure below 0 is refused too (a computed
// column may show one, no typed figure is below 0); the missing-day reason just typed is refused
// too when it is no code of the pick list.
QString cellFigureMessage(const SheetGrid& grid, int row, int column, bool typedNow = false);
// The same for the first such cell of the sheet; empty when every figure cell reads.
QString firstCellFigureMessage(const SheetGrid& grid);
// Columns the user can never make current.
inline bool selectable(int column) { return column != col::HakedisToplami && column != col::AylikGun; }

// The missing-day reasons of the pick list; the code is the first two characters.
const QStringList& missingDayReasons();
// Writes the picked reason into column 20 of the current row when it has missing days.
bool pickReason(SheetGrid& grid, const QString& item);

// `PuantajAyar.pua` under the data root: the permission box of "Aydaki Günü Uygula".
QString sheetSettingsPath();
bool readMonthDaysPermission(const QString& path = sheetSettingsPath());
bool writeMonthDaysPermission(bool allowed, const QString& path = sheetSettingsPath());

// Leaving the bulk missing-days edit: a count above the calendar days becomes those days.
int capBulkMissingDays(const SheetGrid& grid, int typed);

} // namespace velmora::attendance
