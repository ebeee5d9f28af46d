#pragma once
#include "common/row_store.h"
#include "common/working_period.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora::timekeeping {

// A person of the hourly sheet as the card gives them.
struct HourlyPerson {
    QString pkod, name, duty, restDay, workplace, department; // restDay: the card's weekday name
    QDate entry, exit;
    double wage = 0;                          // hourly wage
    double overtimeOther = 0, overtimeRest = 0; // the card's overtime multipliers
};

// The hourly wage of a card: the card's own hourly wage, else the day wage over the daily
// hours, else the monthly wage (net for a net-paid person when set) over the monthly hours.
// Hours of 0 give no wage (0).
double cardHourlyWage(const Row& card, double dailyHours, double monthlyHours);

// The weekday heading of the sheet ("Pazar", "P.tesi", ...) of a date, and the rest-day
// heading of a card's weekday name ("Cumartesi" -> "C.tesi"; other texts as they are).
QString hourlyWeekdayHead(const QDate& day);
QString restDayHead(const QString& weekdayName);

// A person's clock entry of one day: worked time and overtime in minutes.
struct ClockDay {
    QString pkod;
    QDate day;
    int workedMinutes = 0;
    int overtimeMinutes = 0;
};

// The hourly attendance sheet of one month: two heading rows, then a "Normal" and a "Fazla"
// row per person, then the two total rows; D day columns between the six fixed columns and
// the nine total columns. Every cell is the text the window shows; hours are hours,minutes
// values ("7,30"), summed in whole minutes.
class HourlySheet {
public:
    explicit HourlySheet(const WorkingPeriod& month = WorkingPeriod(2000, 1));

    // Column numbers of a month of D days.
    int days() const { return m_days; }
    int columnCount() const { return m_days + 16; }
    int rowCount() const { return int(m_cells.size()); }
    int dayColumn(int day) const { return 6 + day; }
    int colOtherTotal() const { return m_days + 7; }
    int colRestTotal() const { return m_days + 8; }
    int colAllTotal() const { return m_days + 9; }
    int colOtherFactor() const { return m_days + 10; }
    int colRestFactor() const { return m_days + 11; }
    int colPlace() const { return m_days + 12; } // workplace on "Normal", department on "Fazla"
    int colOtherAmount() const { return m_days + 13; }
    int colRestAmount() const { return m_days + 14; }
    int colPersonTotal() const { return m_days + 15; }
    int persons() const { return (rowCount() - 4) / 2; }
    int firstTotalRow() const { return rowCount() - 2; }
    bool isPersonRow(int row) const { return row >= 2 && row < firstTotalRow(); }
    bool isNormalRow(int row) const { return isPersonRow(row) && (row - 2) % 2 == 0; }
    bool isOvertimeRow(int row) const { return isPersonRow(row) && (row - 2) % 2 == 1; }
    int normalRowOf(int person) const { return 2 + 2 * person; }
    int personRow(const QString& pkod) const; // the "Normal" row, -1 when none

    const WorkingPeriod& month() const { return m_month; }
    const QString& text(int row, int column) const { return m_cells[size_t(row)][column]; }
    void setText(int row, int column, const QString& text);
    double number(int row, int column) const;

    // The sheet of the persons with the card's wages and multipliers ("Ücretleri Yenile").
    void build(const std::vector<HourlyPerson>& persons);
    // Saved rows of the month: hours always; wage, multipliers and amounts too when `all`
    // ("Tümünü Yenile"). Ends with the recalculation of every row.
    void loadSaved(const std::vector<Row>& saved, bool all);

    // The recalculation of one row and the total rows; of every row.
    void recalcRow(int row);
    void recalcAll();
    // "Çarpanları Güncelle": 1 and 1 on the "Normal" rows, the two typed factors on "Fazla".
    void setOvertimeFactors(double other, double rest);
    // "Girişleri Temizle": every day cell of every person row emptied.
    void clearEntries();
    // "Fazla Mesai Ekle": the overtime text on every working day between entry and exit.
    void fillOvertime(const QString& hoursMinutes);
    // "Günlük Geliş Gidiş'ten Veri AL": the clock's worked time and overtime into the day cells.
    void takeClockDays(const std::vector<ClockDay>& days);
    // The search from the row after `fromRow`, wrapping; the row found or -1.
    int search(const QString& text, int fromRow) const;

    // The rows to save, one per person; `gun` is the worked days at the daily hours.
    std::vector<Row> rowsToSave(int monthDays, double dailyHours) const;

private:
    int restTotalsMinutes(int row, int& other, int& rest) const;
    bool recalcRowCells(int row); // false when the row is left as it is
    void recalcTotals();
    // The total rows are kept as running sums of the person rows' cells, so that a changed cell
    // costs the same whatever the number of persons: minutes in the hour columns, millionths
    // in the others, per column for the "Normal" and the "Fazla" rows.
    bool counted(int row, int column) const;
    long long unitsOf(int row, int column) const;
    long long& sumOf(int row, int column) { return m_sums[size_t((row % 2) * columnCount() + column)]; }
    void recount();

    WorkingPeriod m_month;
    int m_days = 30;
    std::vector<QStringList> m_cells;
    bool m_counting = false; // m_sums hold the person rows' sums
    std::vector<long long> m_sums;
};

// The worked days of a month's hours: decimal hours over the daily hours, halves to even.
int workedDays(double hoursMinutes, double dailyHours);

} // namespace velmora::timekeeping
