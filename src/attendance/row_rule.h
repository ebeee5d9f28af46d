#pragma once

namespace velmora::attendance {

// The one rule of a sheet row's wages: what each computed figure is made of. The sheet's grid,
// the correction window and the feeds make a row's figures by these, so a row never holds a
// figure beside another it is not made of, whichever window set it.

// A figure in units of 1/scale (scale 100: kuruş) as the sheet rounds it: the binary noise taken
// off first (14,749999... is 14,75), then an exact half away from zero.
double sheetScaled(double value, double scale);
// The same as a figure of `decimals` decimals.
double sheetRound(double value, int decimals);

// The daily wage a wage of the days makes over the paid days (the wage deduction added back,
// so the deduction stays a deduction); four decimals, as the file keeps it.
double dailyWageOf(double wageOfDays, double deduction, double paidDays);
// What a wage of the days set by the clerk makes: the daily wage over the paid days, its hourly
// wage (the one set, or the daily wage's), and the wage deduction of `deductionHours` at that
// hourly wage, which the wage of the days is left after. The three agree with the wage of the days
// to the kuruş.
struct WageOfDaysMade {
    double daily = 0, hourly = 0, deduction = 0;
};
WageOfDaysMade wageOfDaysMakes(double wageOfDays, double deductionHours, double paidDays, double dailyHours,
                               const double* hourlySet);
// The hourly wage of a daily wage; four decimals, as the file keeps it.
double hourlyWageOf(double daily, double dailyHours);
// The wage of the paid days at the daily wage, less the wage deduction.
double wageOfDays(double daily, double paidDays, double deduction);
// An overtime amount of hours,minutes at the hourly wage and the multiplier; 0 for none.
double overtimeAmount(double hoursMinutes, double hourly, double multiplier);
// The hours,minutes x 100 an overtime amount stands for at the hourly wage and the multiplier
// (1,5 h is 130); 0 where no hour can be made of it.
int overtimeHundredths(double amount, double multiplier, double hourly);
// The wage deduction of hours,minutes at the hourly wage.
double deductionAmount(double hoursMinutes, double hourly);

} // namespace velmora::attendance
