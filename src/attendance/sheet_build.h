#pragma once
#include "attendance/sheet_grid.h"
#include "common/row_store.h"
#include "common/working_period.h"
#include "leave/holiday_calendar.h"
#include "rates/payroll_options.h"
#include "rates/payroll_params.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::shell {
struct WorkingSettings;
}

namespace velmora::attendance {

// What the month build reads of the month's `vergi` row and the payroll options.
struct SheetRates {
    double yemek_yardimi = 0, aile_yardimi = 0, yol_parasi = 0, yakacak_parasi = 0;
    bool aile_yardimi_gunluk = false, yol_parasi_gunluk = false, yakacak_parasi_gunluk = false;
    int yemekgun = 0;
    double cumartesi_cal_saati = 0;
    double asgariucret = 0;
    double aylik_calisma_saati = 0;
    double gunluk_calisma_saati = 0;
    QString aydakigunuygula;          // "E": every month counts 30 days
    bool mesaiAylikSaattenAl = false; // hourly wage from the monthly working hours
    std::optional<PayrollParams> params; // the whole of the month's parameters (the card rules)
};

// The month's rates, or the rates loader's message when the month has no row: the sheet is
// never built on empty rates (no allowances, every Saturday off, a minimum wage of 0).
struct RatesOutcome {
    std::optional<SheetRates> rates;
    QString refusal;
};
RatesOutcome loadSheetRates(const QSqlDatabase& ratesDb, const WorkingPeriod& month,
                            const rates::PayrollOptions& options);
// The working month's rates of the open company with the live options.
RatesOutcome loadSheetRates(const WorkingPeriod& month);

// "Aydaki Gün" from the rates: 30 for "E", the calendar days for another value, `current`
// when the field is empty.
int monthLengthFromRates(const SheetRates& rates, int calendarDays, int current);
// "G.Çalış.Saati": the rates' daily hours, 7,5 when none is set.
double dailyHoursFromRates(const SheetRates& rates);

// The days a payroll month runs over: the calendar month, or from day N+1 of the previous
// month to day N under the period start day.
struct SheetPeriod {
    WorkingPeriod month;
    QDate first, last;
    int length = 0;     // P: the period's days, both ends included, at most the calendar days
    int periodDay = 0;  // N, 0 for the calendar month
};
// The period's days, both ends included, capped at the calendar days; the payroll run uses it too.
int periodLength(const QDate& first, const QDate& last, int calendarDays);
SheetPeriod sheetPeriod(const WorkingPeriod& month, const shell::WorkingSettings& settings);
// Shown when the period start day applies.
QString periodNotice(int periodDay);

// The employed days of a person in the period: Q days from day R, and whether the month
// counts as a part month.
struct Employment {
    int days = 0;     // Q
    int firstDay = 1; // R, 1 = the period's first day
    bool partMonth = false;
    bool fullMonth(const SheetPeriod& p) const { return days == p.length && !partMonth; }
};
Employment employment(const SheetPeriod& period, const QDate& hire, const QDate& exit, int monthLength);

// The sheet's filters and order.
struct BuildFilter {
    QString workplace;        // combo text; "Hepsi" or empty: all
    bool workplaceOn = false;
    QString department;
    bool departmentOn = false;
    bool singleOn = false;    // "Tek Personel Puantaj Hesapla" ticked
    int singlePerno = 0;
    QString singlePkod;
    bool byName = false;      // "Personeli Adına Göre Sırala"
    bool workplaceApplies() const;
    bool departmentApplies() const;
    bool singleApplies() const { return singleOn && singlePerno > 0 && !singlePkod.isEmpty(); }
};
inline const QString kAll = QStringLiteral("Hepsi");

// The persons employed between two days (hired on or before the last, no exit or one on or after
// the first) under the filters, by code (or first name); also the hourly sheet's persons. Each
// row holds the named `columns` (every column when none is named).
std::vector<Row> employedPersons(const QSqlDatabase& company, const QDate& first, const QDate& last, const BuildFilter& filter,
                                 const QStringList& columns = {});

// Lays out the month's rows from `pers` (the first steps of "Puantajı Tekrar Yükle"; the
// leave feed, the merge and the recalculation follow in MonthSheet).
class SheetBuilder {
public:
    // Updates a minimum-wage person's card to the month's minimum wage; the default posts the
    // `pers` row through the personnel saver.
    using CardUpdate = std::function<bool(const Row& person, const SheetRates& rates)>;

    SheetBuilder(QSqlDatabase company, const leave::HolidayCalendar& calendar, CardUpdate cardUpdate = {});

    // The persons employed in the period under the filters, in the sheet's order.
    std::vector<Row> persons(const SheetPeriod& period, const BuildFilter& filter) const;
    // Fills the grid; its month length and daily hours must be set (from the rates) before.
    void build(SheetGrid& grid, const SheetPeriod& period, const BuildFilter& filter, const SheetRates& rates) const;
    // The same from the persons already read, in the sheet's order.
    void fill(SheetGrid& grid, const std::vector<Row>& people, const SheetPeriod& period, const BuildFilter& filter,
              const SheetRates& rates) const;
    // One person's row (a minimum-wage card is updated from the whole card, whatever `person` holds).
    void fillRow(SheetGrid& grid, int row, const Row& person, const SheetPeriod& period, const SheetRates& rates) const;

private:
    QSqlDatabase m_db;
    const leave::HolidayCalendar& m_calendar;
    CardUpdate m_cardUpdate;
};

} // namespace velmora::attendance
