#include "timekeeping/sheet_feeds.h"

#include "attendance/sheet_recalc.h"
#include "attendance/sheet_store.h"
#include "attendance/sheet_sources.h"
#include "common/hours_minutes.h"
#include "common/number_text.h"
#include "common/rounding.h"

#include <QHash>

namespace velmora::timekeeping {

namespace c = attendance::col;
using attendance::plainNumber;
using attendance::sheetFormat;

namespace {

// The missing days of a fed row's `paid` days by the one count of a row's days, with their
// reason (`reason` where there are any): the one rule makes the row's month, normal and paid days
// of them (a day the month adds goes to the normal days, so that it carries its pay).
void settleDays(attendance::SheetRecord& x, const attendance::SheetMonthFacts& month, double paid,
                const QString& reason)
{
    const double missing = attendance::missingDaysFor(x, month, paid);
    attendance::setGivenFigure(x, c::EksikGun, missing);
    x.setText(c::EksikNeden, missing > 0 ? reason : QString());
}

} // namespace

QString hourlyFedText(const Row& s)
{
    const auto n = [&s](const char* f) { return s.number(QString::fromLatin1(f)); };
    const auto hours = [&](const char* f) { return sheetFormat(n(f), QStringLiteral("#,##0.00")) + QStringLiteral(" saat"); };
    const auto money = [&](const char* f) { return sheetFormat(n(f), QStringLiteral("#,##0.00")); };
    return QStringLiteral("normal %1, pazar %2, tutar %3, saat ücreti %4, fazla mesai %5 %6, pazar fazla mesai %7 %8")
        .arg(hours("ntoplam"), hours("htoplam"), money("mucret"), sheetFormat(n("sucret"), QStringLiteral("#,##0.000")),
             hours("fntoplam"), money("fnmucret"), hours("fhtoplam"), money("fhmucret"));
}

void registerHourlyFiguresReader()
{
    attendance::setHourlyFiguresReader([](const QSqlDatabase& db, const WorkingPeriod& month) {
        attendance::HourlyFigures out;
        for (const Row& r : HourlyStore(db).saved(month))
            out.insert(r.text(QStringLiteral("personel_kodu")), hourlyFedText(r));
        return out;
    });
}

QString hourlyToMonthly(attendance::SheetGrid& grid, const std::vector<Row>& hourlyRows, const QString& aydakigunuygula,
                        bool restDaysPaid)
{
    const double h = grid.dailyHours;
    if (h <= 0)
        return QString::fromUtf8(kMsgFeedNoDailyHours);
    QHash<QString, const Row*> byCode;
    for (const Row& r : hourlyRows)
        byCode.insert(r.text(QStringLiteral("personel_kodu")), &r);
    const int calendarDays = grid.calendarDays;
    const int F = aydakigunuygula != QLatin1String("H") ? std::min(calendarDays, 30) : calendarDays;
    const auto halfEven = [](double v) { return roundTo(v, 0); };
    // Holidays and paid leave of a row fed with a whole month's hours stay paid days.
    const auto kept = [&grid](int r) {
        return grid.number(r, c::ResmiTatil) + grid.number(r, c::DiniBayram) + grid.number(r, c::UcretliIzin);
    };
    const attendance::SheetMonthFacts month = grid.facts();
    for (int r = 0; r < grid.dataRows(); ++r) {
        const Row* s = byCode.value(grid.text(r, c::Kod), nullptr);
        if (!s)
            continue;
        attendance::SheetRecord& x = grid.record(r);
        // What the row held is told from what the feed gives: a row never made whole is taken
        // as it stands.
        if (!x.madeWhole())
            x.markWhole();
        // What the row is fed from, kept with it: a sheet opened again names a change of it.
        x.build.hourlyFed = x.build.hourlyNow = hourlyFedText(*s);
        const double mucret = s->number(QStringLiteral("mucret"));
        if (mucret > 0) {
            // Hours,minutes become decimal hours before any division.
            const double L = halfEven(hmToDecimalHours(s->number(QStringLiteral("gtoplam"))) / h);
            double g = 0;
            // Hours of fewer days than the row's month are the days worked: the sheet's month (30
            // under the 30-day rule) for a row paid monthly, every employed day for one paid by
            // the day (30 days of hours in March leave a day-paid person one missing day).
            const double wholeMonth = grid.paidByDay(r) ? std::max(double(F), grid.number(r, c::AylikGun)) : double(F);
            if (L < wholeMonth) {
                const double A = hmToDecimalHours(s->number(QStringLiteral("ntoplam"))) / h;
                double B = 0, C = 0;
                if (restDaysPaid) {
                    B = C = x.number(c::TatilGun);
                    g = x.number(c::Gucret) * C;
                } else {
                    B = hmToDecimalHours(s->number(QStringLiteral("htoplam"))) / h;
                    C = halfEven(B);
                }
                const double N = std::max(0.0, halfEven(A + B) - C);
                // The wage of the month is the pay of the hours: a paid day is a day with hours
                // (a holiday worked among them, once). A holiday or a day of leave without hours
                // carries no pay here, so it is no paid day and no SGK day.
                attendance::setGivenFigure(x, c::NormalGun, N);
                attendance::setGivenFigure(x, c::TatilGun, C);
                for (int unpaid : {c::ResmiTatil, c::DiniBayram, c::UcretliIzin})
                    attendance::setGivenFigure(x, unpaid, 0);
                settleDays(x, month, C + N, QStringLiteral("07"));
            } else {
                // Hours of a whole month: the row's own days stay (paid days as the sheet adds
                // them up), their missing days counted as the recalculation counts them.
                const double paid = x.number(c::NormalGun) + x.number(c::TatilGun) + kept(r);
                const QString reason = x.text(c::EksikNeden);
                settleDays(x, month, paid, reason.isEmpty() ? QStringLiteral("07") : reason);
            }
            // The pay of the hours is the wage of the days: the one rule gives the daily wage of it
            // over the paid days, as for the same wage of the days typed.
            attendance::setGivenFigure(x, c::ToplamUcret, mucret + g);
            attendance::setGivenWage(x, c::SaatUcreti, s->number(QStringLiteral("sucret")));
        }
        const auto overtime = [&](const char* hours, const char* factor, const char* amount, int at) {
            if (s->number(QString::fromLatin1(hours)) <= 0)
                return;
            attendance::setGivenFigure(x, at, s->number(QString::fromLatin1(hours)));
            attendance::setGivenFigure(x, at + 1, s->number(QString::fromLatin1(factor)));
            attendance::setGivenFigure(x, at + 2, s->number(QString::fromLatin1(amount)));
        };
        overtime("fntoplam", "fncarpan", "fnmucret", c::NormalMesai);
        overtime("fhtoplam", "fhcarpan", "fhmucret", c::TatilMesai);
        attendance::makeRowWhole(x, month);
    }
    return {};
}

void previousMonthFeed(attendance::SheetGrid& grid, const QSqlDatabase& company, const WorkingPeriod& month, PreviousMonthMode mode)
{
    struct Sums {
        double normalHours = 0, restHours = 0, bonus = 0, extra = 0, risk = 0, meal = 0, family = 0, travel = 0, fuel = 0;
    };
    QHash<QString, Sums> sums;
    for (const attendance::SheetRow& s : attendance::SheetStore(company).month(month.previous())) {
        Sums& x = sums[s.personel_kodu];
        // The stored overtime is hours,minutes x 100.
        x.normalHours = minutesToHm(hmToMinutes(x.normalHours) + hmToMinutes(hundredthsToHm(s.normal_mesai_saat)));
        x.restHours = minutesToHm(hmToMinutes(x.restHours) + hmToMinutes(hundredthsToHm(s.tatil_mesai_saat)));
        x.bonus += s.ikramiye;
        x.extra += s.ilaveucret;
        x.risk += s.isriski;
        x.meal += s.yemekparasi;
        x.family += s.aileyardimi;
        x.travel += s.yolparasi;
        x.fuel += s.yakacakparasi;
    }
    // The previous month's figures are given; the window's recalculation makes the overtime
    // amounts and the totals of them.
    const auto put = [&](int r, int column, double v) {
        attendance::setGivenFigure(grid.record(r), column, std::max(v, 0.0));
    };
    // An amount the previous month did not have leaves what was typed this month.
    const auto putAmount = [&](int r, int column, double v) {
        if (v > 0)
            attendance::setGivenFigure(grid.record(r), column, v);
    };
    for (int r = 0; r < grid.dataRows(); ++r) {
        const auto it = sums.constFind(grid.text(r, c::Kod));
        if (it == sums.constEnd())
            continue;
        if (mode == PreviousMonthMode::Overtime) {
            put(r, c::NormalMesai, it->normalHours);
            put(r, c::TatilMesai, it->restHours);
        } else {
            putAmount(r, c::Prim, it->bonus);
            putAmount(r, c::Ilave, it->extra);
            putAmount(r, c::Risk, it->risk);
            putAmount(r, c::Yemek, it->meal);
            putAmount(r, c::Aile, it->family);
            putAmount(r, c::Yol, it->travel);
            putAmount(r, c::Yakacak, it->fuel);
        }
    }
}

bool applyCardWage(attendance::SheetGrid& grid, int row, const Row& card, double k, const FeedHours& hours, bool fromMonthlyHours,
                   QString* refusal)
{
    const auto refuse = [&](const char* message) {
        if (refusal)
            *refusal = QString::fromUtf8(message);
        return false;
    };
    double daily = 0, hourly = 0;
    const double h = hours.dailyHours, d = hours.monthDays, Ma = hours.monthlyHours;
    const QString kind = card.text(QStringLiteral("ucret_bruttenmi"));
    // The kind of wage the daily wage now stands for, by the month build's rule: a net only where
    // the card holds one above zero, else the gross (a net card without a net is paid its gross).
    const bool net = kind != QLatin1String("E") && kind != QLatin1String("B") && card.number(QStringLiteral("aldigi_ucret_net")) > 0;
    const QString builtKind = net ? QStringLiteral("H") : QStringLiteral("E");
    const bool byDay = card.text(QStringLiteral("gunluk_ucrettenmi")) == QLatin1String("E") && !card.isEmpty(QStringLiteral("gunluk_ucret"));
    const QString field = net ? QStringLiteral("aldigi_ucret_net") : QStringLiteral("aldigi_ucret_brut");
    if (byDay) {
        if (h <= 0)
            return refuse(kMsgFeedNoDailyHours);
        daily = k * card.number(QStringLiteral("gunluk_ucret"));
        hourly = daily / h;
    } else {
        if (card.number(field) <= 0)
            return false;
        if (d <= 0)
            return refuse(kMsgFeedNoMonthDays);
        if (fromMonthlyHours ? Ma <= 0 : h <= 0)
            return refuse(fromMonthlyHours ? kMsgNoMonthlyHours : kMsgFeedNoDailyHours);
        const double wage = k * card.number(field);
        daily = wage / d;
        hourly = fromMonthlyHours ? wage / Ma : wage / d / h;
    }
    grid.build(row).wageKind = builtKind;
    // The card's wage is given; the window's recalculation makes the row of it.
    attendance::setGivenWage(grid.record(row), c::SaatUcreti, hourly);
    attendance::setGivenWage(grid.record(row), c::Gucret, daily);
    if (k == 1) {
        // The card's whole wage again: the row is the card's, as the build left it.
        attendance::RowBuild::CardWage& cw = grid.build(row).card;
        cw.held = true;
        cw.daily = grid.number(row, c::Gucret);
        cw.hourly = grid.number(row, c::SaatUcreti);
        cw.kind = builtKind;
        cw.cardKind = byDay ? attendance::kCardPaidByDay : builtKind;
        cw.figure = card.number(byDay ? QStringLiteral("gunluk_ucret") : field);
        grid.build(row).saved = attendance::RowBuild::SavedWage::AsCard;
    }
    return true;
}

std::vector<int> shortTimeRows(const attendance::SheetGrid& grid)
{
    std::vector<int> rows;
    for (int r = 0; r < grid.dataRows(); ++r)
        if (grid.text(r, c::EksikNeden) == QLatin1String("18") || grid.text(r, c::EksikNeden) == QLatin1String("27"))
            rows.push_back(r);
    return rows;
}

} // namespace velmora::timekeeping
