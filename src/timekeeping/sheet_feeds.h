#pragma once
#include "attendance/sheet_grid.h"
#include "timekeeping/hourly_store.h"
#include "common/row_store.h"
#include "common/working_period.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace velmora::timekeeping {

// The values the feeds of the monthly sheet divide by: "Aydaki Gün", "G.Çalış.Saati" and the
// rates' monthly working hours.
struct FeedHours {
    double monthDays = 30;
    double dailyHours = 7.5;
    double monthlyHours = 0;
};

inline constexpr const char* kMsgFeedNoDailyHours = "\"G.Çalış.Saati\" 0 olamaz; saatler güne çevrilemez!";
inline constexpr const char* kMsgFeedNoMonthDays = "\"Aydaki Gün\" 0 olamaz; günlük ücret hesaplanamaz!";

// "Saatlik Puantaj Veri Al": the saved hourly rows of the month into the monthly sheet. A 31-day
// month counts 30 unless `aydakigunuygula` is "H"; `restDaysPaid` is the sheet's
// "Saatlik Puantaj Hafta Sonu Otomatik". The caller recalculates the sheet afterwards. Returns
// the message that stopped it (nothing written), or empty.
QString hourlyToMonthly(attendance::SheetGrid& grid, const std::vector<Row>& hourlyRows, const QString& aydakigunuygula,
                        bool restDaysPaid);

// The figures of a person's hourly row that "Saatlik Puantaj Veri Al" takes, as a short text the
// fed row keeps (`aypuantaj.saatlik_puantaj`): hours of the other days and the rest day, their
// amount, the hourly wage and both overtimes with their amounts.
QString hourlyFedText(const Row& hourlyRow);
// Gives the monthly sheet the month's figures of the hourly sheet in this text (one read).
void registerHourlyFiguresReader();

// "Önceki Ay Fazla Mesai Al" (overtime hours) and "Önceki Ay Ek Ödemeler Al" (extra payments):
// the previous month's saved sheet (December of the year before for January). Hours the previous
// month lacks are emptied; an amount it lacks keeps what was typed this month.
enum class PreviousMonthMode { Overtime, ExtraPayments };
void previousMonthFeed(attendance::SheetGrid& grid, const QSqlDatabase& company, const WorkingPeriod& month, PreviousMonthMode mode);

// The daily and hourly wage of a row from the card at `factor` of the wage (1/2 for short-time
// work, 1 to restore); `fromMonthlyHours` is the rates' option "Fazla Mesai Saat Ücretini Aylık
// Çalışma Saatinden Al". False when the card has no usable wage (the row is left as it is).
// A division by a missing value returns its message in `refusal` and changes nothing.
bool applyCardWage(attendance::SheetGrid& grid, int row, const Row& card, double factor, const FeedHours& hours,
                   bool fromMonthlyHours, QString* refusal = nullptr);
// The rows "%50 Ücret (Kısa Çalışma)" halves: missing-day reason exactly "18" or "27".
std::vector<int> shortTimeRows(const attendance::SheetGrid& grid);

} // namespace velmora::timekeeping
