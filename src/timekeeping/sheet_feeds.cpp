#include "timekeeping/sheet_feeds.h"

#include "attendance/sheet_recalc.h"
#include "attendance/sheet_store.h"
#include "common/hours_minutes.h"
#include "common/number_text.h"
#include "common/rounding.h"

#include <QHash>

namespace velmora::timekeeping {

namespace c = attendance::col;
using attendance::plainNumber;
using attendance::sheetFormat;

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
    for (int r = 0; r < grid.dataRows(); ++r) {
        const Row* s = byCode.value(grid.text(r, c::Kod), nullptr);
        if (!s)
            continue;
        const double mucret = s->number(QStringLiteral("mucret"));
        if (mucret > 0) {
            // Hours,minutes become decimal hours before any division.
            const double L = halfEven(hmToDecimalHours(s->number(QStringLiteral("gtoplam"))) / h);
            double g = 0;
            if (L < F) {
                if (grid.number(r, c::AydakiGun) > F)
                    grid.setText(r, c::AydakiGun, QString::number(F));
                const double A = hmToDecimalHours(s->number(QStringLiteral("ntoplam"))) / h;
                double B = 0, C = 0;
                if (restDaysPaid) {
                    B = C = grid.number(r, c::TatilGun);
                    g = grid.number(r, c::Gucret) * C;
                } else {
                    B = hmToDecimalHours(s->number(QStringLiteral("htoplam"))) / h;
                    C = halfEven(B);
                }
                const double N = std::max(0.0, halfEven(A + B) - C);
                // Holidays and paid leave already on the row stay paid days, so after the
                // sheet's recalculation paid and missing days still add up to the month.
                const double kept = grid.number(r, c::ResmiTatil) + grid.number(r, c::DiniBayram) + grid.number(r, c::UcretliIzin);
                const double paid = C + N + kept;
                grid.setText(r, c::NormalGun, sheetFormat(N, QStringLiteral("#0")));
                grid.setText(r, c::TatilGun, sheetFormat(C, QStringLiteral("#0")));
                grid.setText(r, c::ToplamGun, sheetFormat(paid, QStringLiteral("#0")));
                // A row with missing days counts the person's own days of the month (column 34),
                // as the sheet's recalculation does: written so, the recalculation keeps the
                // paid days and the wage derived here (20 days stay 20 in a 31-day month).
                const double ownDays = grid.number(r, c::AylikGun);
                const double month = ownDays > 0 ? ownDays : grid.number(r, c::AydakiGun);
                if (paid < F && month - paid > 0) {
                    grid.setText(r, c::AydakiGun, sheetFormat(month, QStringLiteral("#0")));
                    grid.setText(r, c::EksikGun, sheetFormat(month - paid, QStringLiteral("#0")));
                    grid.setText(r, c::EksikNeden, QStringLiteral("07"));
                } else {
                    grid.setText(r, c::EksikGun, QString());
                    grid.setText(r, c::EksikNeden, QString());
                }
            }
            grid.setText(r, c::ToplamUcret, sheetFormat(mucret + g, QStringLiteral("#,##0.00")));
            grid.setText(r, c::SaatUcreti, sheetFormat(s->number(QStringLiteral("sucret")), QStringLiteral("#,##0.000")));
            if (grid.number(r, c::ToplamGun) > 0)
                grid.setText(r, c::Gucret, sheetFormat((mucret + g) / grid.number(r, c::ToplamGun), QStringLiteral("#,##0.0000")));
        }
        const auto overtime = [&](const char* hours, const char* factor, const char* amount, int at) {
            if (s->number(QString::fromLatin1(hours)) <= 0)
                return;
            grid.setText(r, at, plainNumber(s->number(QString::fromLatin1(hours))));
            grid.setText(r, at + 1, plainNumber(s->number(QString::fromLatin1(factor))));
            grid.setText(r, at + 2, sheetFormat(s->number(QString::fromLatin1(amount)), QStringLiteral("#,##0.00")));
        };
        overtime("fntoplam", "fncarpan", "fnmucret", c::NormalMesai);
        overtime("fhtoplam", "fhcarpan", "fhmucret", c::TatilMesai);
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
    const auto put = [&](int r, int column, double v) { grid.setText(r, column, v > 0 ? plainNumber(v) : QString()); };
    // An amount the previous month did not have leaves what was typed this month.
    const auto putAmount = [&](int r, int column, double v) {
        if (v > 0)
            grid.setText(r, column, plainNumber(v));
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
    if (card.text(QStringLiteral("gunluk_ucrettenmi")) == QLatin1String("E") && !card.isEmpty(QStringLiteral("gunluk_ucret"))) {
        if (h <= 0)
            return refuse(kMsgFeedNoDailyHours);
        daily = k * card.number(QStringLiteral("gunluk_ucret"));
        hourly = daily / h;
    } else {
        const QString kind = card.text(QStringLiteral("ucret_bruttenmi"));
        const bool gross = kind == QLatin1String("E") || kind == QLatin1String("B");
        const QString field = gross ? QStringLiteral("aldigi_ucret_brut") : QStringLiteral("aldigi_ucret_net");
        if (gross ? card.number(field) <= 0 : card.isEmpty(field))
            return false;
        if (d <= 0)
            return refuse(kMsgFeedNoMonthDays);
        if (fromMonthlyHours ? Ma <= 0 : h <= 0)
            return refuse(fromMonthlyHours ? kMsgNoMonthlyHours : kMsgFeedNoDailyHours);
        const double wage = k * card.number(field);
        daily = wage / d;
        hourly = fromMonthlyHours ? wage / Ma : wage / d / h;
    }
    grid.setText(row, c::SaatUcreti, sheetFormat(hourly, QStringLiteral("#,##0.000")));
    grid.setText(row, c::Gucret, sheetFormat(daily, QStringLiteral("#,##0.0000")));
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
