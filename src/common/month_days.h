#pragma once

namespace velmora {

// The one count of a sheet row's days: the days its missing days come off, its paid days and its
// SGK days, as a payroll office counts them. Every way a row's days are set (typed, corrected,
// fed from the leave register or the hourly sheet, a bulk entry, an import, the build), the save's
// check and the payroll run count by it.
//
// - A whole month paid monthly is a month of the sheet's length (30 under the 30-day rule,
//   February and 31-day months too: the social-insurance rule counts a month worked whole as 30
//   days and takes the missing days off 30). So 2 unpaid days pay 28 days in any month, and 27
//   missing days of February pay 3.
// - A whole calendar month missing (every day of it, part-time work aside) pays no day.
// - A day worked is paid: where the missing days leave the sheet's month nothing but the calendar
//   month a day or more (30 missing days of January), the days worked are paid.
// - A row paid by the day and a part month count the days worked: the employed days less the
//   missing days.
// - A time clock (days fed from the hourly sheet) pays the days worked: its missing days are what
//   they leave of the month as its kind counts it (1 day of February leaves 29 of 30), never a
//   month absent.
// - The SGK days are the paid days, but 30 for a month worked whole (no missing day, every
//   calendar day paid) and never more than 30.
struct MonthOfRow {
    int calendarDays = 30; // days of the calendar month (the payroll period's)
    int monthLength = 30;  // the sheet's month: 30 under the 30-day rule, else the calendar's
};

struct DaysSet {
    bool byDay = false;     // paid by the day
    bool timeClock = false; // its days were fed from the hourly sheet
    int employedDays = 0;   // days of employment in the month; the calendar's for a whole month (0: whole)
    double missing = 0;     // missing days
    bool partTime = false;  // the missing days are part-time work's days not worked
};

struct RowDays {
    double month = 0; // the days the missing days come off ("Aydaki Gün")
    double paid = 0;  // "Toplam Gün"
    int sgk = 0;      // SGK days
    bool wholeMonthMissing = false;
};

RowDays rowDays(const MonthOfRow& month, const DaysSet& set);

// The missing days that leave `paid` days paid by the same count (the set's own missing days are
// not read): none where `paid` is the month worked whole or every employed day; else those the
// month (or, where that gives another count, the employed days) leaves after the paid days.
double missingForPaid(const MonthOfRow& month, DaysSet set, double paid);

// The SGK days of a row's paid and missing days in a calendar month of `calendarDays`.
int sgkDaysOf(double paid, double missing, int calendarDays);

} // namespace velmora
