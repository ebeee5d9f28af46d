#include "attendance/sheet_correction.h"

#include "attendance/row_rule.h"
#include "attendance/sheet_feed.h"
#include "attendance/sheet_postings.h"
#include "attendance/sheet_recalc.h"
#include "common/hours_minutes.h"
#include "common/prompter.h"
#include "common/rounding.h"

#include <algorithm>
#include <cmath>

namespace velmora::attendance {

bool clampGeneralDays(SheetRow& row, int monthDays)
{
    if (row.gun <= monthDays)
        return false;
    row.gun = monthDays;
    return true;
}

int generalDaysCap(const CorrectionContext& ctx, const SheetRow& stored) { return std::max(ctx.monthDays, stored.gun); }

int correctionMonthDays(int calendarDays, int monthLength) { return std::max(calendarDays, monthLength); }

CorrectionContext correctionContext(const SheetGrid& g, int row)
{
    CorrectionContext ctx;
    ctx.monthDays = correctionMonthDays(g.calendarDays, g.monthLength);
    ctx.dailyHours = g.dailyHours;
    ctx.fromSheet = true;
    ctx.calendarDays = g.calendarDays;
    ctx.monthLength = g.monthLength;
    if (row >= 0 && row < g.dataRows()) {
        ctx.employedDays = int(g.number(row, col::AylikGun));
        ctx.byDay = g.paidByDay(row);
    }
    return ctx;
}

RowDays correctionDays(const CorrectionContext& ctx, const SheetRow& row)
{
    DaysSet set;
    set.byDay = ctx.byDay;
    set.timeClock = !row.saatlik_puantaj.isEmpty();
    set.employedDays = ctx.employedDays;
    set.missing = row.ucretsizizin;
    set.partTime = row.eksikgunnedeni.left(2) == QLatin1String(kPartTimeReason);
    return rowDays(MonthOfRow{ctx.calendarDays, ctx.monthLength > 0 ? ctx.monthLength : ctx.monthDays}, set);
}

int ruleNormalDays(const SheetRow& r)
{
    return int(std::lround(r.gun - r.tatil_gun - r.ntoplam - r.htoplam - r.ucizinli - r.ucretsizizin));
}

int rulePaidDays(const SheetRow& r) { return int(std::lround(r.tatil_gun + r.ntoplam + r.htoplam + r.ucizinli + r.normal_gun)); }

void leaveGeneralDays(SheetRow& r)
{
    r.normal_gun = ruleNormalDays(r);
    r.toplam_gun = rulePaidDays(r);
}

QString followDays(SheetRow& edited, const SheetRow& s)
{
    // Worked on a copy: a refused row is left as typed.
    SheetRow e = edited;
    const auto typed = [&](auto member) { return e.*member != s.*member; };
    const bool typedNormal = typed(&SheetRow::normal_gun), typedPaid = typed(&SheetRow::toplam_gun);
    const bool anyCount = typedNormal || typedPaid || typed(&SheetRow::gun) || typed(&SheetRow::tatil_gun)
        || typed(&SheetRow::ntoplam) || typed(&SheetRow::htoplam) || typed(&SheetRow::ucizinli)
        || typed(&SheetRow::ucretsizizin);
    if (!anyCount)
        return {};
    if (typedPaid && !typed(&SheetRow::ucretsizizin))
        leaveTotalDays(e);
    SheetRow byRule = e;
    byRule.normal_gun = ruleNormalDays(e);
    const int normal = byRule.normal_gun, paid = rulePaidDays(byRule);
    if (!typedNormal)
        e.normal_gun = normal;
    if (!typedPaid)
        e.toplam_gun = paid;
    const auto n = [](double v) { return QString::number(std::lround(v)); };
    const QString counts = QStringLiteral("Tatil Gün %1 + Resmi Tatil %2 + Dini Bayram %3 + İzinli Gün %4")
                               .arg(n(e.tatil_gun), n(e.ntoplam), n(e.htoplam), n(e.ucizinli));
    QStringList lines;
    if (normal < 0) {
        lines << counts + QStringLiteral(" + Eksik Gün %1 = %2: Genel Gün %3 aşılıyor.")
                              .arg(n(e.ucretsizizin), n(e.gun - normal), n(e.gun));
    } else {
        if (e.normal_gun != normal)
            lines << QStringLiteral("Normal Gün %1 girildi; Genel Gün %2 - Tatil Gün %3 - Resmi Tatil %4 - Dini Bayram %5 - "
                                    "İzinli Gün %6 - Eksik Gün %7 = %8 olmalı.")
                         .arg(n(e.normal_gun), n(e.gun), n(e.tatil_gun), n(e.ntoplam), n(e.htoplam), n(e.ucizinli),
                              n(e.ucretsizizin), n(normal));
        if (e.toplam_gun != paid)
            lines << QStringLiteral("Toplam Gün %1 girildi; %2 + Normal Gün %3 = %4 olmalı.")
                         .arg(n(e.toplam_gun), counts, n(normal), n(paid));
    }
    if (!lines.isEmpty())
        return QString::fromUtf8(kMsgDaysDisagree)
            .arg((e.personel_kodu + QLatin1Char(' ') + e.aciklama).simplified(), lines.join(QStringLiteral("\n\r")));
    // The paid days are what is paid: at the daily wage, unless the clerk typed the wage of the days.
    if (e.toplam_gun != s.toplam_gun && !typed(&SheetRow::normal_ucret)) {
        e.normal_ucret = wageOfDays(e.gucret, e.toplam_gun, e.ucretten_kesinti_tutar);
        if (!typed(&SheetRow::toplam_ucret))
            e.toplam_ucret = R2(e.normal_ucret + e.nmucret + e.hmucret);
    }
    edited = e;
    return {};
}

void leaveTotalDays(SheetRow& r) { r.ucretsizizin = std::max(0, r.gun - r.toplam_gun); }

bool sameSavedValues(const SheetRow& a, const SheetRow& b)
{
    return toRow(a, savedFields()).toMap() == toRow(b, savedFields()).toMap();
}

namespace {
void multiplierRule(SheetRow& r)
{
    if (r.ncarpan < 0.01)
        r.ncarpan = 1;
    if (r.hcarpan < 0.01)
        r.hcarpan = 1;
}

} // namespace

double correctionDailyHours(double ratesHours, const SheetRow& saved)
{
    if (ratesHours > 0)
        return ratesHours;
    if (saved.gucret > 0 && saved.saatucreti > 0)
        return R2(saved.gucret / saved.saatucreti);
    return 7.5;
}

namespace {
// A daily or hourly wage the window changed is the clerk's, whatever the card gives.
void markChosenWage(SheetRow& row, const SheetRow& loaded)
{
    if (row.gucret != loaded.gucret || row.saatucreti != loaded.saatucreti)
        row.ucret_kaynagi = kWageChosen;
}
} // namespace

SaveOutcome saveCorrected(SheetStore& store, const SheetRow& row, const SheetRow& loaded)
{
    const std::optional<WorkingPeriod> month = WorkingPeriod::fromText(row.bordro_ay.left(6));
    if (!month) // a row of no month: no lock to read
        return store.updateChanged(row, loaded, true).outcome == RowsWrite::Outcome::Written ? SaveOutcome::Saved
                                                                                               : SaveOutcome::Refused;
    return saveUnderMonthLock(store.db(), *month, [&](bool agreed) { return store.updateChanged(row, loaded, agreed); });
}

namespace {
enum class Made { Changed, Unchanged, DaysDisagree, NoWageBasis };

// SAKLA (`save`) and KAPAT alike: what the typed figures make is computed again, so the row
// written never holds a wage of the days beside a daily wage it was not made of (the sheet
// opened again builds the row from the daily wage). KAPAT alone leaves the multipliers as typed.
// `edited` is left as typed when the days disagree (`refusal` names them) or no wage can be made.
Made makeCorrection(SheetRow& edited, const SheetRow& stored, const CorrectionContext& ctx, bool save, QString* refusal)
{
    SheetRow clamped = edited;
    if (clampGeneralDays(clamped, generalDaysCap(ctx, stored)))
        leaveGeneralDays(clamped);
    // Changed missing days come off the month the one count of a row's days gives, where "Genel
    // Gün" is the count's (one set by the clerk, now or before, stays), and the rest days and
    // holidays not typed give way to them as in the sheet.
    if ((clamped.ucretsizizin != stored.ucretsizizin || clamped.eksikgunnedeni != stored.eksikgunnedeni)
        && clamped.gun == stored.gun && ctx.calendarDays > 0 && stored.gun == int(correctionDays(ctx, stored).month)) {
        clamped.gun = int(correctionDays(ctx, clamped).month);
        const auto giveWay = [&](auto member) {
            if (const int normal = ruleNormalDays(clamped); normal < 0 && clamped.*member == stored.*member)
                clamped.*member = std::max<std::decay_t<decltype(clamped.*member)>>(clamped.*member + normal, 0);
        };
        giveWay(&SheetRow::tatil_gun);
        giveWay(&SheetRow::htoplam);
        giveWay(&SheetRow::ntoplam);
    }
    // Only what the clerk changed (and the clamp's days) is taken as changed: a wage is
    // computed again only from a figure it is made of that changed, never from a bonus.
    const auto typed = [&](auto member) { return clamped.*member != stored.*member; };
    const bool typedDaily = typed(&SheetRow::gucret), typedHourly = typed(&SheetRow::saatucreti);
    // The daily wage comes from a typed wage of the days (over the paid days as the day rule
    // makes them); changed days alone are paid at the daily wage (followDays).
    const bool newDaily = typed(&SheetRow::normal_ucret);
    const bool newHourly = !typedHourly && (newDaily || typedDaily);
    if (QString r = followDays(clamped, stored); !r.isEmpty()) {
        if (refusal)
            *refusal = r;
        return Made::DaysDisagree;
    }
    const bool changed = !sameSavedValues(clamped, stored);
    const auto differs = [&](auto member) { return clamped.*member != stored.*member; };
    if (changed && ((newDaily && clamped.toplam_gun <= 0) || (newHourly && ctx.dailyHours <= 0)))
        return Made::NoWageBasis;
    edited = clamped;
    if (save)
        multiplierRule(edited);
    if (!changed)
        return Made::Unchanged;
    // The wage of the days is what is left after the wage deduction (as the sheet computes
    // it): the daily wage is made of both, so the deduction stays a deduction.
    if (newDaily && edited.ucretten_kesinti_saat > 0 && !differs(&SheetRow::ucretten_kesinti_tutar)) {
        // The deduction of its hours is made at the hourly wage the new daily wage gives (or the
        // one typed), so the typed wage of the days is what is left after it.
        const WageOfDaysMade m = wageOfDaysMakes(edited.normal_ucret, edited.ucretten_kesinti_saat, edited.toplam_gun,
                                                 ctx.dailyHours, typedHourly ? &edited.saatucreti : nullptr);
        edited.gucret = m.daily;
        if (newHourly)
            edited.saatucreti = m.hourly;
        edited.ucretten_kesinti_tutar = m.deduction;
    } else {
        if (newDaily)
            edited.gucret = dailyWageOf(edited.normal_ucret, edited.ucretten_kesinti_tutar, edited.toplam_gun);
        if (newHourly)
            edited.saatucreti = hourlyWageOf(edited.gucret, ctx.dailyHours);
    }
    // The wage deduction follows its hours at the hourly wage, as the sheet makes it, unless typed.
    if (!newDaily && !differs(&SheetRow::ucretten_kesinti_tutar)
        && (differs(&SheetRow::ucretten_kesinti_saat) || edited.saatucreti != stored.saatucreti)
        && (edited.ucretten_kesinti_saat > 0 || edited.ucretten_kesinti_tutar > 0))
        edited.ucretten_kesinti_tutar = deductionAmount(edited.ucretten_kesinti_saat, edited.saatucreti);
    // A typed daily wage pays the paid days, as the sheet pays them: the row never holds a daily
    // wage beside a wage of the days it is not made of; so does a changed deduction.
    // What the row now holds against what it held (a typed figure, or one made of it here).
    const auto now = [&](auto member) { return edited.*member != stored.*member; };
    if ((typedDaily && !newDaily) || (!newDaily && !differs(&SheetRow::normal_ucret) && now(&SheetRow::ucretten_kesinti_tutar)))
        edited.normal_ucret = wageOfDays(edited.gucret, edited.toplam_gun, edited.ucretten_kesinti_tutar);
    // Overtime, as the sheet makes it: a typed amount stands and its hours are what it pays for;
    // otherwise an amount is made of its hours at the hourly wage and the multiplier once any of
    // them changed.
    const bool newRate = edited.saatucreti != stored.saatucreti;
    const auto overtime = [&](int SheetRow::*hours, double SheetRow::*amount, double SheetRow::*multiplier) {
        if (differs(amount)) {
            // An amount set to nothing pays no hours.
            if (!differs(hours))
                edited.*hours = edited.*amount > 0 ? overtimeHundredths(edited.*amount, edited.*multiplier, edited.saatucreti) : 0;
        } else if ((differs(hours) || edited.*multiplier != stored.*multiplier || newRate)
                   && (edited.*hours > 0 || edited.*amount > 0)) {
            edited.*amount = overtimeAmount(edited.*hours / 100.0, edited.saatucreti, edited.*multiplier);
        }
    };
    overtime(&SheetRow::normal_mesai_saat, &SheetRow::nmucret, &SheetRow::ncarpan);
    overtime(&SheetRow::tatil_mesai_saat, &SheetRow::hmucret, &SheetRow::hcarpan);
    if (!differs(&SheetRow::toplam_ucret) && (now(&SheetRow::normal_ucret) || now(&SheetRow::nmucret) || now(&SheetRow::hmucret)))
        edited.toplam_ucret = R2(edited.normal_ucret + edited.nmucret + edited.hmucret);
    // The overtime total printed on the sheet's payslips follows its two amounts, as the sheet
    // makes it, unless the clerk typed it.
    if (!differs(&SheetRow::tmucret) && (now(&SheetRow::nmucret) || now(&SheetRow::hmucret)))
        edited.tmucret = R4(edited.nmucret + edited.hmucret);
    markChosenWage(edited, stored);
    return Made::Changed;
}

CorrectionOutcome writeCorrection(SheetStore& store, SheetRow& edited, const SheetRow& stored,
                                  const CorrectionContext& ctx, SheetGrid* grid, bool save)
{
    QString refusal;
    SheetRow made = edited;
    switch (makeCorrection(made, stored, ctx, save, &refusal)) {
    case Made::DaysDisagree:
        prompter().warning(refusal);
        return CorrectionOutcome::Refused;
    case Made::NoWageBasis:
        prompter().error(QString::fromUtf8(kMsgNoWageBasis));
        return CorrectionOutcome::Refused;
    case Made::Unchanged:
        edited = made;
        // Only the multipliers' own rule changed the row: written while the month is open,
        // asking nothing.
        if (save && !sameSavedValues(edited, stored))
            store.updateChanged(edited, stored, false);
        return CorrectionOutcome::Unchanged;
    case Made::Changed:
        break;
    }
    edited = made;
    if (saveCorrected(store, edited, stored) != SaveOutcome::Saved)
        return CorrectionOutcome::Refused;
    if (ctx.fromSheet && grid)
        copyIntoGrid(*grid, edited, save);
    return CorrectionOutcome::Saved;
}
} // namespace

QString correctionShown(SheetRow& row, const SheetRow& stored, const CorrectionContext& ctx)
{
    QString refusal;
    makeCorrection(row, stored, ctx, false, &refusal);
    return refusal;
}

CorrectionOutcome saveCorrection(SheetStore& store, SheetRow& edited, const SheetRow& stored,
                                 const CorrectionContext& ctx, SheetGrid* grid)
{
    return writeCorrection(store, edited, stored, ctx, grid, true);
}

CorrectionOutcome closeCorrection(SheetStore& store, SheetRow& edited, const SheetRow& stored,
                                  const CorrectionContext& ctx, SheetGrid* grid)
{
    return writeCorrection(store, edited, stored, ctx, grid, false);
}

bool deleteCorrection(SheetStore& store, const SheetRow& row)
{
    const QString q = row.aciklama + QStringLiteral(" adlı Personele ait puantaj silinecektir. \n\rDevam edilsinmi?");
    if (prompter().yesNoCancel(q, Icon::Question, QStringLiteral("Velmora")) != Answer::Yes)
        return false;
    SheetPostingsRemoved postings; // named once the row is gone
    if (!store.removeRow(row.pid))
        return false;
    if (const QString gone = postings.text(); !gone.isEmpty())
        prompter().info(gone);
    return true;
}

void copyDaysIntoGrid(SheetGrid& g, const SheetRow& s) { copyIntoGrid(g, s, true); }

void copyIntoGrid(SheetGrid& g, const SheetRow& s, bool)
{
    // The row as the file now holds it, every column, shown as saved.
    for (int r = 0; r < g.dataRows(); ++r)
        if (g.text(r, col::Kod) == s.personel_kodu)
            showSavedRow(g, r, s);
}

} // namespace velmora::attendance
