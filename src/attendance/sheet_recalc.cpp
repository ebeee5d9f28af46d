#include "attendance/sheet_recalc.h"

#include "attendance/row_rule.h"

#include "common/amount_text.h"
#include "common/hours_minutes.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace velmora::attendance {

namespace {
const QString kMoney = QStringLiteral("#,##0.00");
const QString kDaily = QStringLiteral("#,##0.0000");
const QString kHourly = QStringLiteral("#,##0.000");
const QString kWhole = QStringLiteral("#,##0");

int patternDecimals(const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int k = 0;
    for (qsizetype i = dot + 1; i < pattern.size() && (pattern[i] == QLatin1Char('0') || pattern[i] == QLatin1Char('#')); ++i)
        ++k;
    return k;
}

bool inDayColumns(int c) { return (c >= col::NormalGun && c <= col::ToplamGun) || c == col::EksikGun; }

// A figure of a day column (or hours, a multiplier): shown as a plain number.
void setNum(SheetRecord& x, int c, double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        x.setText(c, QString::number(std::int64_t(v)), double(std::int64_t(v))); // plainNumber's whole number
    else
        x.setText(c, plainNumber(v), v);
}
void setFormatted(SheetRecord& x, int c, double v, const QString& pattern);
// An empty cell reads as 0.
void setEmpty(SheetRecord& x, int c) { x.setText(c, QString(), 0.0); }
// A figure shown in a pattern that keeps its whole value under the shown text: a wage the
// pattern shows rounded (a daily wage of six decimals shown with four) is never cut by being shown.
void setShown(SheetRecord& x, int c, double v, const QString& pattern) { x.setText(c, sheetFormat(v, pattern), v); }

double others(const SheetRecord& x) // columns 5 to 8
{
    return x.number(col::TatilGun) + x.number(col::ResmiTatil) + x.number(col::DiniBayram) + x.number(col::UcretliIzin);
}

// The person's month days ("Aydaki Gün") follow the sheet's rule only once what they are made
// of changed (the missing days, the person's month, the day-wage kind): a "Genel Gün" set in the
// correction window stays while nothing of it is changed.
bool monthDaysFollow(const SheetRecord& x)
{
    const RowBuild::Whole* w = x.build.whole.get();
    return !w || w->byDay != x.paidByDay() || x.setSinceWhole({col::EksikGun, col::AylikGun});
}

DaysSet daysSetOf(const SheetRecord& x)
{
    DaysSet set;
    set.byDay = x.paidByDay();
    set.timeClock = x.timeClock();
    set.employedDays = int(x.number(col::AylikGun));
    set.missing = x.number(col::EksikGun);
    set.partTime = x.text(col::EksikNeden) == QLatin1String(kPartTimeReason);
    return set;
}
MonthOfRow monthOf(const SheetMonthFacts& m) { return MonthOfRow{m.calendarDays, m.monthLength}; }
} // namespace

RowDays rowDaysOf(const SheetRecord& x, const SheetMonthFacts& m) { return rowDays(monthOf(m), daysSetOf(x)); }
RowDays rowDaysOf(const SheetGrid& g, int r) { return rowDaysOf(g.record(r), g.facts()); }

double missingDaysFor(const SheetRecord& x, const SheetMonthFacts& m, double paid)
{
    return missingForPaid(monthOf(m), daysSetOf(x), paid);
}
double missingDaysFor(const SheetGrid& g, int r, double paid) { return missingDaysFor(g.record(r), g.facts(), paid); }

double rowMonthDays(const SheetRecord& x, const SheetMonthFacts& m) { return rowDaysOf(x, m).month; }
double rowMonthDays(const SheetGrid& g, int r) { return rowMonthDays(g.record(r), g.facts()); }


void daysFollowKind(SheetRecord& x, const SheetMonthFacts& m)
{
    const RowDays d = rowDaysOf(x, m);
    setNum(x, col::AydakiGun, d.month);
    setNum(x, col::NormalGun, d.paid - others(x));
    daysGiveWay(x);
    setNum(x, col::ToplamGun, d.paid);
}
void daysFollowKind(SheetGrid& g, int r) { daysFollowKind(g.record(r), g.facts()); }

void daysGiveWay(SheetRecord& x, int typed)
{
    for (int c : {int(col::TatilGun), int(col::DiniBayram), int(col::ResmiTatil)}) {
        const double normal = x.number(col::NormalGun);
        if (normal >= 0)
            break;
        if (c == typed && c != col::TatilGun) // rest days typed beyond the month come down to it
            continue;
        if (const double take = std::min(x.number(c), -normal); take > 0) {
            setNum(x, c, x.number(c) - take);
            setNum(x, col::NormalGun, normal + take);
        }
    }
    if (x.number(col::TatilGun) < 0) {
        setNum(x, col::NormalGun, x.number(col::NormalGun) + x.number(col::TatilGun));
        x.setText(col::TatilGun, QStringLiteral("0"), 0.0);
    }
}
void daysGiveWay(SheetGrid& g, int r, int typed) { daysGiveWay(g.record(r), typed); }

namespace {
// The day count the clerk set that the days are balanced around: the cell current at the grid's
// recalculation, or (kBySetFigures) the first day count set since the row was made whole.
int balancedColumn(const SheetRecord& x, int c)
{
    if (c != kBySetFigures)
        return c;
    for (int k : {int(col::EksikGun), int(col::NormalGun), int(col::TatilGun), int(col::ResmiTatil), int(col::DiniBayram),
                  int(col::UcretliIzin), int(col::ToplamGun)})
        if (x.setSinceWhole({k}))
            return k;
    return kBySetFigures;
}

// The day balancing: the person's month days, then the day counts around the one set.
void balanceDays(SheetRecord& x, const SheetMonthFacts& m, int column)
{
    // A row that still shows the file's row is left as saved.
    if (x.stillShowsSaved())
        return;
    const double missing = x.number(col::EksikGun);
    if (!monthDaysFollow(x)) {
        // kept as set
    } else if (x.paidByDay() || missing > 0) {
        setNum(x, col::AydakiGun, rowMonthDays(x, m));
    } else {
        if (x.number(col::AydakiGun) > m.monthLength)
            setNum(x, col::AydakiGun, m.monthLength);
        if (missing == 0 && x.number(col::AylikGun) == m.calendarDays && x.number(col::AydakiGun) < m.monthLength)
            setNum(x, col::AydakiGun, m.monthLength);
    }
    const int c = balancedColumn(x, column);
    if (!inDayColumns(c))
        return;
    // The month's days the day counts share: the person's month as the rule (or the clerk) set it.
    const double days = x.number(col::AydakiGun);
    if (c == col::EksikGun) {
        const double before = x.number(col::NormalGun) + others(x);
        setNum(x, col::NormalGun, days - (missing + others(x)));
        daysGiveWay(x, c);
        setNum(x, col::ToplamGun, before);
    } else if (c == col::NormalGun) {
        setNum(x, col::TatilGun,
               days - (missing + x.number(col::NormalGun) + x.number(col::ResmiTatil) + x.number(col::DiniBayram)
                       + x.number(col::UcretliIzin)));
        daysGiveWay(x, c);
    } else if (c >= col::TatilGun && c <= col::UcretliIzin) {
        setNum(x, col::NormalGun, days - (missing + others(x)));
        daysGiveWay(x, c);
    }
}
void rowFigures(SheetRecord& x, const SheetMonthFacts& m, int c);
} // namespace

void makeRowWhole(SheetRecord& x, const SheetMonthFacts& m, int column, bool dayBalancing)
{
    if (dayBalancing)
        balanceDays(x, m, column);
    rowFigures(x, m, column);
}

void makeRowWhole(SheetRecord& x, const SheetMonthFacts& m)
{
    makeRowWhole(x, m, kBySetFigures, true);
    x.markWhole();
}

namespace {
// The row recalculation's steps; the rows are made whole by its caller.
void rowSteps(SheetGrid& g)
{
    const SheetMonthFacts m = g.facts();
    for (int r = 0; r < g.dataRows(); ++r)
        makeRowWhole(g.record(r), m, g.currentColumn(), r == g.currentRow());
    writeTotals(g);
}

// The grid's click rule for the literal sequence: a change of cell recalculates; the whole
// sequence is one recalculation, so the rows are made whole at its end.
void click(SheetGrid& g, int row, int column)
{
    if (row == g.currentRow() && column == g.currentColumn())
        return;
    g.setCurrent(row, column);
    rowSteps(g);
}
} // namespace

namespace {
// sheetFormat, and the number its text reads as (cellNumber of it) where that is known without
// reading the text back: NaN otherwise.
QString formatted(double value, const QString& pattern, double& reads)
{
    reads = std::numeric_limits<double>::quiet_NaN();
    const int k = patternDecimals(pattern);
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
    const double scale = k < 6 ? powers[k] : std::pow(10.0, k);
    const double scaled = sheetScaled(value, scale);
    const bool grouped = pattern == QLatin1String("#,##0") || pattern.startsWith(QLatin1String("#,##0."));
    if (!grouped || k >= 6 || std::fabs(scaled) > 9e15)
        return formatNumber(scaled / scale, pattern);
    // The sheet's own patterns, written directly from the last digit back: k decimals, a
    // decimal comma, the whole part with thousands points, the sign.
    const std::int64_t n = std::llabs(std::int64_t(scaled));
    const std::int64_t unit = std::int64_t(powers[k]);
    std::int64_t whole = n / unit, frac = n % unit;
    char16_t text[40]; // 16 digits, 5 points, a comma, 5 decimals and a sign at most
    int at = int(std::size(text));
    if (k > 0) {
        for (int i = 0; i < k; ++i, frac /= 10)
            text[--at] = char16_t(u'0' + frac % 10);
        text[--at] = u',';
    }
    for (int digits = 0; digits == 0 || whole > 0; ++digits, whole /= 10) {
        if (digits > 0 && digits % 3 == 0)
            text[--at] = u'.';
        text[--at] = char16_t(u'0' + whole % 10);
    }
    if (scaled < 0)
        text[--at] = u'-';
    // Up to 15 digits the text reads back as the same division (cellNumber's own reading).
    if (n < 1000000000000000)
        reads = scaled < 0 ? -(double(n) / powers[k]) : double(n) / powers[k];
    return QString(reinterpret_cast<const QChar*>(text + at), qsizetype(std::size(text)) - at);
}
} // namespace

QString sheetFormat(double value, const QString& pattern)
{
    double reads;
    return formatted(value, pattern, reads);
}

namespace {
void setFormatted(SheetRecord& x, int c, double v, const QString& pattern)
{
    double reads;
    const QString text = formatted(v, pattern, reads);
    x.setText(c, text, std::isnan(reads) ? v : reads);
}
} // namespace

QString plainNumber(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(std::int64_t(value));
    return numberText(QVariant(value));
}

void dayBalance(SheetGrid& grid)
{
    if (!grid.isTotal(grid.currentRow()))
        balanceDays(grid.record(grid.currentRow()), grid.facts(), grid.currentColumn());
}

void setFigure(SheetRecord& x, int c, double v)
{
    switch (c) {
    case col::Gucret:
        setShown(x, c, v, kDaily);
        break;
    case col::SaatUcreti:
        setShown(x, c, v, kHourly);
        break;
    case col::ToplamUcret: case col::Hakedis: case col::HakedisToplami: case col::IlaveAylik: case col::RiskAylik:
        setFormatted(x, c, v, kMoney);
        break;
    case col::NormalTutar: case col::TatilTutar: case col::Prim: case col::Ilave: case col::Risk: case col::Yemek:
    case col::Aile: case col::Yol: case col::Yakacak: case col::KesintiTutar:
        if (v != 0)
            setFormatted(x, c, v, kMoney);
        else
            setEmpty(x, c);
        break;
    case col::EksikGun: case col::NormalMesai: case col::TatilMesai: case col::KesintiSaat:
        if (v != 0)
            setNum(x, c, v);
        else
            setEmpty(x, c);
        break;
    default:
        setNum(x, c, v);
        break;
    }
}

void setGivenFigure(SheetRecord& x, int c, double v)
{
    setFigure(x, c, v);
    x.markSet(c);
}

void setGivenWage(SheetRecord& x, int c, double v)
{
    const bool daily = c == col::Gucret;
    x.setGiven(c, sheetFormat(v, daily ? kDaily : kHourly), sheetRound(v, daily ? 4 : 3));
}

double extraShare(double monthly, const SheetRecord& x, const SheetMonthFacts& m)
{
    const int month = m.monthLength >= 7 ? m.monthLength : m.calendarDays;
    const int employed = int(x.number(col::AylikGun));
    if (x.number(col::EksikGun) <= 0 && (employed <= 0 || employed >= m.calendarDays))
        return monthly;
    return month > 0 ? monthly / month * std::min(rowDaysOf(x, m).paid, double(month)) : 0;
}

namespace {
// The row's figures made of what was set: the person's month days, the hourly wage of a set daily
// wage, the deduction, the paid days, the wage of the days (or the daily wage of a set wage of the
// days), the overtime amounts (or the hours of a set amount), the extras and the totals.
void rowFigures(SheetRecord& x, const SheetMonthFacts& m, int c)
{
    if (x.stillShowsSaved())
        return;
    auto n = [&](int column) { return x.number(column); };
    // What changed since the row was last made whole: only what a changed figure is made of is
    // made again (the one row rule); a figure none of whose parts changed is kept as set.
    const bool made = x.build.whole != nullptr;
    const auto moved = [&](std::initializer_list<int> columns) { return x.setSinceWhole(columns); };
    const bool monthFollows = monthDaysFollow(x);
    // 1, 2: the person's month days.
    if (n(col::AydakiGun) == 0 && n(col::AylikGun) > 0)
        setNum(x, col::AydakiGun, n(col::AylikGun));
    if (!monthFollows) {
        // kept as set
    } else if (x.paidByDay() || n(col::EksikGun) > 0) {
        if (const double own = rowMonthDays(x, m); n(col::AydakiGun) != own)
            setNum(x, col::AydakiGun, own);
    } else if (n(col::AydakiGun) > m.monthLength && n(col::EksikGun) == 0) {
        setNum(x, col::AydakiGun, m.monthLength);
    } else if (n(col::EksikGun) == 0 && n(col::AylikGun) == m.calendarDays && n(col::AydakiGun) < m.monthLength) {
        // A full month is the sheet's month (30 in February under the 30-day rule), as the day
        // balancing makes it: a row is whole by its first recalculation.
        setNum(x, col::AydakiGun, m.monthLength);
    }
    // A daily wage set (typed, or made of a typed wage of the days below) carries its hourly wage,
    // unless the hourly wage was set with it.
    const auto hourlyFollows = [&] {
        if (made && moved({col::Gucret}) && !moved({col::SaatUcreti}))
            setShown(x, col::SaatUcreti, hourlyWageOf(n(col::Gucret), m.dailyHours), kHourly);
    };
    hourlyFollows();
    // 3: the deduction follows its hours and the hourly wage, so hours fed from the leave
    // register always become a deduction.
    if (moved({col::KesintiSaat, col::SaatUcreti})) {
        if (const double cut = deductionAmount(n(col::KesintiSaat), n(col::SaatUcreti)); cut > 0)
            setFormatted(x, col::KesintiTutar, cut, kMoney);
        else
            setEmpty(x, col::KesintiTutar);
    }
    if ((c == col::Ad || c == col::Yakacak || c == col::KesintiSaat || c == col::KesintiTutar)
        && moved({col::ToplamGun, col::Gucret, col::KesintiTutar}))
        setFormatted(x, col::ToplamUcret, wageOfDays(n(col::Gucret), n(col::ToplamGun), n(col::KesintiTutar)), kMoney);
    // 4
    if (!monthFollows) {
        // kept as set
    } else if (x.paidByDay() || n(col::EksikGun) > 0) {
        if (const double own = rowMonthDays(x, m); n(col::AydakiGun) != own)
            setNum(x, col::AydakiGun, own);
    } else if (n(col::AydakiGun) > m.calendarDays && m.calendarDays > m.monthLength) {
        setNum(x, col::AydakiGun, m.calendarDays);
    }
    // 5, 6, 7: the paid days.
    const bool daysMoved = moved({col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::UcretliIzin,
                                  col::ToplamGun, col::EksikGun, col::AydakiGun});
    // Set by the clerk where no other day count was (the grid: typed in the cell current).
    const bool paidSet = c == col::ToplamGun
        || (c == kBySetFigures && moved({col::ToplamGun})
            && !moved({col::NormalGun, col::TatilGun, col::ResmiTatil, col::DiniBayram, col::UcretliIzin, col::EksikGun}));
    if (!paidSet && daysMoved)
        setNum(x, col::ToplamGun, n(col::NormalGun) + others(x));
    if ((paidSet || c == col::EksikNeden) && daysMoved) {
        setNum(x, col::NormalGun, n(col::ToplamGun) - others(x));
        setNum(x, col::AydakiGun, n(col::ToplamGun) + n(col::EksikGun));
    }
    if (c == col::EksikGun && daysMoved)
        setNum(x, col::NormalGun, n(col::ToplamGun) - others(x));
    // 8: the wage of the days, or the daily wage from a typed wage of the days.
    const bool wageOfDaysSet = (c == col::ToplamUcret || (c == kBySetFigures && !moved({col::Gucret})))
        && moved({col::ToplamUcret});
    if (wageOfDaysSet) {
        // Only a wage of the days the daily wage does not make gives a new daily wage: one made of
        // it (the column passed through) leaves the daily wage as it is, never a few ten-thousandths off.
        const double of = wageOfDays(n(col::Gucret), n(col::ToplamGun), n(col::KesintiTutar));
        if (n(col::ToplamGun) > 0 && std::llround(n(col::ToplamUcret) * 100) != std::llround(of * 100)) {
            // The hourly wage follows the new daily wage (unless set), and the deduction of its
            // hours is made at it, so the typed wage of the days is what is left after it.
            const bool hourlySet = !made || moved({col::SaatUcreti});
            const double hourlyNow = n(col::SaatUcreti);
            if (n(col::KesintiSaat) > 0) {
                const WageOfDaysMade w = wageOfDaysMakes(n(col::ToplamUcret), n(col::KesintiSaat), n(col::ToplamGun),
                                                         m.dailyHours, hourlySet ? &hourlyNow : nullptr);
                setShown(x, col::Gucret, w.daily, kDaily);
                if (!hourlySet)
                    setShown(x, col::SaatUcreti, w.hourly, kHourly);
                setFormatted(x, col::KesintiTutar, w.deduction, kMoney);
            } else {
                setShown(x, col::Gucret, dailyWageOf(n(col::ToplamUcret), n(col::KesintiTutar), n(col::ToplamGun)), kDaily);
                hourlyFollows();
            }
        }
        setFormatted(x, col::ToplamUcret, n(col::ToplamUcret), kMoney);
    } else if (moved({col::Gucret, col::ToplamGun, col::KesintiTutar})) {
        setFormatted(x, col::ToplamUcret, wageOfDays(n(col::Gucret), n(col::ToplamGun), n(col::KesintiTutar)), kMoney);
    } else {
        setFormatted(x, col::ToplamUcret, n(col::ToplamUcret), kMoney);
    }
    // 9, 10: overtime. An amount set with no change of its hours stands, and its hours are what it
    // pays for; otherwise the amount is made of the hours.
    auto overtime = [&](int hoursCol, int multCol, int amountCol) {
        if (moved({hoursCol, col::SaatUcreti, multCol})) {
            if (const double a = overtimeAmount(n(hoursCol), n(col::SaatUcreti), n(multCol)); a > 0)
                setFormatted(x, amountCol, a, kMoney);
            else
                setEmpty(x, amountCol);
        } else if (moved({amountCol})) {
            const double a = n(amountCol);
            if (a > 0) {
                setFormatted(x, amountCol, a, kMoney);
                const int hundredths = overtimeHundredths(a, n(multCol), n(col::SaatUcreti));
                x.setText(hoursCol, hundredths > 0 ? plainNumber(R2(hundredths / 100.0)) : QString(), R2(hundredths / 100.0));
            } else {
                setEmpty(x, amountCol);
                setEmpty(x, hoursCol);
            }
        }
    };
    overtime(col::NormalMesai, col::NormalCarpan, col::NormalTutar);
    overtime(col::TatilMesai, col::TatilCarpan, col::TatilTutar);
    // 11, 12
    setFormatted(x, col::Hakedis, n(col::ToplamUcret) + n(col::NormalTutar) + n(col::TatilTutar), kMoney);
    setShown(x, col::Gucret, n(col::Gucret), kDaily);
    setShown(x, col::SaatUcreti, n(col::SaatUcreti), kHourly);
    // The month's extra wage and risk pay of the card are paid for the days paid.
    const auto share = [&](int monthlyColumn, int column) {
        const double monthly = n(monthlyColumn);
        if (monthly <= 0)
            return;
        // Made again once the monthly figure or the days changed, unless the share itself was set
        // with them (a share typed stays); a row never made whole keeps a share it holds (put
        // back from the saved row), and gets one where it holds none (the build's).
        if (made ? moved({column}) || !moved({monthlyColumn, col::ToplamGun, col::EksikGun, col::AylikGun})
                 : n(column) != 0)
            return;
        setFormatted(x, column, extraShare(monthly, x, m), kMoney);
    };
    share(col::IlaveAylik, col::Ilave);
    share(col::RiskAylik, col::Risk);
    // 13, 14
    double sum = n(col::Hakedis);
    for (int k : {col::Prim, col::Ilave, col::Risk, col::Yemek, col::Aile, col::Yol, col::Yakacak}) {
        const double v = n(k);
        if (v > 0)
            setFormatted(x, k, v, kMoney);
        else
            setEmpty(x, k);
        sum += n(k);
    }
    setFormatted(x, col::HakedisToplami, sum, kMoney);
}
} // namespace

void writeTotals(SheetGrid& g)
{
    const int t = g.totalRow();
    for (int c = 0; c < kColumnCount; ++c)
        g.setText(t, c, QString());
    g.setText(t, col::Ad, kTotalCaption);
    for (int c = col::NormalGun; c < kColumnCount; ++c) {
        if (c == col::SaatUcreti || c == col::NormalCarpan || c == col::TatilCarpan || c == col::EksikNeden)
            continue;
        if (c == col::NormalMesai || c == col::TatilMesai || c == col::KesintiSaat) {
            // Hours,minutes add up in minutes: 1,30 + 1,30 is 3,00.
            int minutes = 0;
            for (int r = 0; r < g.dataRows(); ++r)
                minutes += hmToMinutes(g.number(r, c));
            g.setText(t, c, minutesText(minutes));
            continue;
        }
        double sum = 0;
        for (int r = 0; r < g.dataRows(); ++r)
            sum += g.number(r, c);
        const bool days = (c >= col::NormalGun && c <= col::ToplamGun) || c == col::EksikGun || c == col::AydakiGun
            || c == col::AylikGun;
        g.setText(t, c, sheetFormat(sum, days ? kWhole : kMoney));
    }
}

void rowRecalculation(SheetGrid& g)
{
    rowSteps(g);
    g.markWhole();
}

void moveTo(SheetGrid& g, int row, int column)
{
    if (!selectable(column) || row < 0 || row >= g.rowCount())
        return;
    click(g, row, column);
}

void recalcSheetLiteral(SheetGrid& g)
{
    const int c = g.currentColumn();
    click(g, 0, c);
    for (int i = 0; i < g.dataRows(); ++i) {
        rowSteps(g);
        click(g, i + 1, c);
    }
    click(g, 0, c);
    click(g, 0, col::EksikNeden);
    rowSteps(g);
    click(g, 0, col::UcretliIzin);
    g.markWhole();
}

void recalcSheet(SheetGrid& g)
{
    const int c = g.currentColumn();
    const int n = g.dataRows();
    // What the literal sequence does to each row, in order. A day balancing followed by the
    // row steps, and the row steps alone, are each unchanged by a repeat with the same column;
    // the "TOPLAM" row is written once at the end.
    const SheetMonthFacts m = g.facts();
    for (int r = 0; r < n; ++r) {
        if (r > 0)
            makeRowWhole(g.record(r), m, c, false); // the earlier rows' turns
        makeRowWhole(g.record(r), m, c, true);      // the row's own turn
    }
    // Back to the first row, then column 20 and column 8 current.
    makeRowWhole(g.record(0), m, c, true);
    for (int k : {int(col::EksikNeden), int(col::UcretliIzin)}) {
        makeRowWhole(g.record(0), m, k, true);
        for (int r = 1; r < n; ++r)
            makeRowWhole(g.record(r), m, k, false);
    }
    writeTotals(g);
    g.markWhole();
    g.setCurrent(0, col::UcretliIzin);
}

bool applyMonthDays(SheetGrid& g, bool allowed)
{
    if (!allowed) {
        prompter().info(QString::fromUtf8(kMsgMonthDaysNotAllowed));
        return false;
    }
    const int r = g.currentRow();
    if (g.isTotal(r))
        return false;
    setNum(g.record(r), col::AydakiGun, g.number(r, col::AylikGun));
    rowRecalculation(g);
    return true;
}

void revertMonthDays(SheetGrid& g)
{
    const int r = g.currentRow();
    if (g.isTotal(r))
        return;
    if (g.number(r, col::AylikGun) < g.number(r, col::AydakiGun) && g.paidByDay(r)) {
        setNum(g.record(r), col::AydakiGun, g.number(r, col::AylikGun));
        rowRecalculation(g);
    } else if (g.number(r, col::AydakiGun) > g.monthLength) {
        setNum(g.record(r), col::AydakiGun, g.monthLength);
        rowRecalculation(g);
    }
}

bool acceptsKey(const SheetGrid& g, int row, int column, QChar key)
{
    if (column <= col::Ad || g.isTotal(row))
        return false;
    switch (column) {
    case col::Hakedis: case col::AydakiGun: case col::IlaveAylik: case col::RiskAylik:
    case col::KesintiTutar: case col::HakedisToplami: case col::AylikGun:
        return false;
    default:
        break;
    }
    // The point is a Turkish amount's thousands point ("2.500,00"): kept as typed, never read as
    // a decimal comma; a text that is no figure is refused when the cell is left or saved. So is
    // every other key of a figure column (a minus, a letter): dropped, "-5" would be kept as 5.
    // The reason column keeps every key too: a text that is no reason code is refused the same way.
    if ((isFigureColumn(column) || column == col::EksikNeden) && key.isPrint())
        return true;
    return key.isDigit() || key == QLatin1Char(',') || key == QLatin1Char('.') || key == QChar(8);
}

bool isFigureColumn(int column)
{
    switch (column) {
    case col::Hakedis: case col::AydakiGun: case col::IlaveAylik: case col::RiskAylik: case col::EksikNeden:
    case col::KesintiTutar: case col::HakedisToplami: case col::AylikGun:
        return false;
    default:
        return column > col::Ad && column < kColumnCount;
    }
}

QString cellFigureMessage(const SheetGrid& g, int row, int column, bool typedNow)
{
    // A reason is one of the pick list's codes (or none), typed by the clerk or brought by a
    // source (a leave of the register): SGK takes no other code, so none is stored unasked.
    if (column == col::EksikNeden && row >= 0 && row < g.dataRows()) {
        const QString t = g.text(row, column);
        if (t.isEmpty() || std::any_of(missingDayReasons().cbegin(), missingDayReasons().cend(),
                                       [&t](const QString& item) { return item.left(2) == t; }))
            return {};
        const QString caption = columnHead(column, 0) + QLatin1Char(' ') + columnHead(column, 1);
        return g.text(row, col::Ad) + QStringLiteral(" isimli personelin satırında: ")
            + QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: bu alandaki değer listedeki iki haneli "
                             "eksik gün nedeni kodlarından biri olmalıdır (\"Eksik Gün Nedeni Seç\").\n\rKayıt yapılmadı.")
                  .arg(caption.simplified(), t);
    }
    const AmountRule rule = typedNow ? unsignedRule() : signedRule();
    if (row < 0 || row >= g.dataRows() || !isFigureColumn(column))
        return {};
    const auto captionOf = [](int c) { return columnHead(c, 0) + QLatin1Char(' ') + columnHead(c, 1); };
    if (!isAmountFor(g.text(row, column), rule))
        return g.text(row, col::Ad) + QStringLiteral(" isimli personelin satırında: ")
            + amountRuleMessage(captionOf(column), g.text(row, column), rule);
    // A wage of the days typed on a row of no paid day gives no daily wage: the recalculation
    // would turn it into 0 without a word.
    if (typedNow && column == col::ToplamUcret && g.number(row, col::ToplamUcret) != 0 && g.number(row, col::ToplamGun) <= 0)
        return g.text(row, col::Ad) + QStringLiteral(" isimli personelin satırında: ")
            + QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez: \"%3\" 0 iken günlerin ücreti yazılamaz; "
                             "önce ödenen günleri girin.\n\rKayıt yapılmadı.")
                  .arg(captionOf(column).simplified(), g.text(row, column), captionOf(col::ToplamGun).simplified());
    return {};
}

QString firstCellFigureMessage(const SheetGrid& g)
{
    for (int r = 0; r < g.dataRows(); ++r) {
        // A row still showing the file's row holds no typed text, its figures written by the
        // sheet itself; only its reason, as the file gave it, is checked.
        if (g.showsSaved(r)) {
            if (QString m = cellFigureMessage(g, r, col::EksikNeden); !m.isEmpty())
                return m;
            continue;
        }
        for (int c = 0; c < kColumnCount; ++c)
            if (QString m = cellFigureMessage(g, r, c); !m.isEmpty())
                return m;
    }
    return {};
}

const QStringList& missingDayReasons()
{
    static const QStringList items{
        QStringLiteral("01 İstirahat"), QStringLiteral("03 Disiplin Cezası"), QStringLiteral("04 Gözaltına Alınma"),
        QStringLiteral("05 Tutukluluk"), QStringLiteral("06 Kısmi İstihdam"), QStringLiteral("07 Puantaj Kayıtları"),
        QStringLiteral("08 Grev"), QStringLiteral("09 Lokavt"), QStringLiteral("10 GHE Olaylar"),
        QStringLiteral("11 Doğal Afet"), QStringLiteral("12 Birden Fazla"), QStringLiteral("13 Diğer"),
        QStringLiteral("15 Devamsızlık"), QStringLiteral("16 Fesih tarihinde çalışmamış"),
        QStringLiteral("17 Ev hizmetlerinde 30 g.a.ç..."), QStringLiteral("18 Kısa çalışma ödeneği"),
        QStringLiteral("19 Ücretsiz Doğum İzni"), QStringLiteral("20 Ücretsiz yol İzni"),
        QStringLiteral("21 Diğer Ücretsiz İzin"), QStringLiteral("22 5434 SK EK 76,GM 192"),
        QStringLiteral("23 Yarım Çalışma Ödeneği "), QStringLiteral("24 Yarım Çalışma Ödeneği ve Diğer n. "),
        QStringLiteral("25 Diğer Belge/Kanun Türlerinden Gün Tamamlama "),
        QStringLiteral("26 Kısmi İstihdama İzin Verilen Yabancı Uyruklu"),
        QStringLiteral("27 Kısa Çalışma Ödeneği Ve Diğer Nedenler"),
        QStringLiteral("28 Pandemi Ücretsiz İzin (4857 Geç. 10Md)"),
        QStringLiteral("29 Pandemi Ücretsiz İzin (4857 Geç. 10.Md) Ve Diğer")};
    return items;
}

bool pickReason(SheetGrid& g, const QString& item)
{
    const int r = g.currentRow();
    if (g.isTotal(r) || g.number(r, col::EksikGun) <= 0)
        return false;
    g.setText(r, col::EksikNeden, item.left(2));
    return true;
}

QString sheetSettingsPath() { return Paths::data(QStringLiteral("PuantajAyar.pua")); }

bool readMonthDaysPermission(const QString& path)
{
    return IniFile(path).readString(QStringLiteral("Aygunal"), QStringLiteral("aygunalCheck")) == QLatin1String("TRUE");
}

bool writeMonthDaysPermission(bool allowed, const QString& path)
{
    IniFile ini(path);
    ini.writeBool(QStringLiteral("Aygunal"), QStringLiteral("aygunalCheck"), allowed);
    return ini.save();
}

int capBulkMissingDays(const SheetGrid& g, int typed) { return typed > g.calendarDays ? g.calendarDays : typed; }

} // namespace velmora::attendance
