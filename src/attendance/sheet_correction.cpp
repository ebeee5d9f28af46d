#include "attendance/sheet_correction.h"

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
// The month's facts of a correction: the calendar's days where known, else the month's days.
SheetMonthFacts correctionFacts(const CorrectionContext& ctx)
{
    SheetMonthFacts m;
    m.calendarDays = ctx.calendarDays > 0 ? ctx.calendarDays : ctx.monthDays;
    m.monthLength = ctx.monthLength > 0 ? ctx.monthLength : ctx.monthDays;
    m.dailyHours = ctx.dailyHours;
    return m;
}

// The day counts of a record, as the window's day rule decides them.
constexpr int kDayColumns[] = {col::AydakiGun,  col::NormalGun,   col::TatilGun, col::ResmiTatil,
                               col::DiniBayram, col::UcretliIzin, col::EksikGun, col::ToplamGun};
double dayCountOf(const SheetRow& r, int c)
{
    switch (c) {
    case col::AydakiGun: return r.gun;
    case col::NormalGun: return r.normal_gun;
    case col::TatilGun: return r.tatil_gun;
    case col::ResmiTatil: return r.ntoplam;
    case col::DiniBayram: return r.htoplam;
    case col::UcretliIzin: return r.ucizinli;
    case col::EksikGun: return r.ucretsizizin;
    default: return r.toplam_gun;
    }
}

// A figure the clerk changed (against the stored row), set on the record as the grid's cell
// takes it: a whole number plainly, an amount, hours,minutes (stored x 100).
void setChanged(SheetRecord& x, int c, double now, double was)
{
    if (now != was)
        x.setText(c, plainNumber(now), now);
}
void setDays(SheetRecord& x, const SheetRow& days)
{
    for (int c : kDayColumns)
        if (x.number(c) != dayCountOf(days, c))
            x.setText(c, c == col::EksikGun && dayCountOf(days, c) == 0 ? QString() : plainNumber(dayCountOf(days, c)),
                      dayCountOf(days, c));
}
bool daysAre(const SheetRecord& x, const SheetRow& days)
{
    return std::all_of(std::begin(kDayColumns), std::end(kDayColumns),
                       [&](int c) { return x.number(c) == dayCountOf(days, c); });
}

// The stored row as the sheet's record, with the figures the clerk changed (and the days the
// window's rules gave) set on it and made whole by the one rule of a sheet row, in the order a
// clerk types them into the grid's cells: the days, the daily and hourly wage and the deduction,
// the wage of the days (it gives the daily wage), the overtime hours, multipliers and extras, then
// the overtime amounts (an amount set stands, its hours are what it pays for). The row the record
// makes, with the row's own fields (identity, kinds, origin) kept.
SheetRow madeWhole(const SheetRow& e, const SheetRow& s, const CorrectionContext& ctx)
{
    const SheetMonthFacts m = correctionFacts(ctx);
    SheetRecord x;
    const int employed = ctx.employedDays > 0 ? ctx.employedDays : m.calendarDays;
    x.setText(col::AylikGun, QString::number(employed) + QLatin1Char(ctx.byDay ? 'G' : 'N'));
    x.setText(col::Ad, s.aciklama);
    showSaved(x, s);
    // The days: the window's own rules decide every count ("Genel Gün" too); the one rule makes
    // what they pay. Where it counts another "Genel Gün" (one the clerk set), the window's stands.
    if (e.eksikgunnedeni != s.eksikgunnedeni)
        x.setText(col::EksikNeden, e.eksikgunnedeni);
    setDays(x, e);
    makeRowWhole(x, m);
    if (!daysAre(x, e)) {
        setDays(x, e);
        makeRowWhole(x, m);
    }
    // The wages and the deduction.
    setChanged(x, col::Gucret, e.gucret, s.gucret);
    setChanged(x, col::SaatUcreti, e.saatucreti, s.saatucreti);
    setChanged(x, col::KesintiSaat, e.ucretten_kesinti_saat, s.ucretten_kesinti_saat);
    setChanged(x, col::KesintiTutar, e.ucretten_kesinti_tutar, s.ucretten_kesinti_tutar);
    makeRowWhole(x, m);
    // The wage of the days: a changed one gives the daily wage.
    setChanged(x, col::ToplamUcret, e.normal_ucret, s.normal_ucret);
    makeRowWhole(x, m);
    // The overtime hours and multipliers, the extras.
    setChanged(x, col::NormalMesai, R2(e.normal_mesai_saat / 100.0), R2(s.normal_mesai_saat / 100.0));
    setChanged(x, col::TatilMesai, R2(e.tatil_mesai_saat / 100.0), R2(s.tatil_mesai_saat / 100.0));
    setChanged(x, col::NormalCarpan, e.ncarpan, s.ncarpan);
    setChanged(x, col::TatilCarpan, e.hcarpan, s.hcarpan);
    const std::pair<int, double SheetRow::*> extras[] = {
        {col::Prim, &SheetRow::ikramiye},        {col::Ilave, &SheetRow::ilaveucret}, {col::Risk, &SheetRow::isriski},
        {col::Yemek, &SheetRow::yemekparasi},    {col::Aile, &SheetRow::aileyardimi}, {col::Yol, &SheetRow::yolparasi},
        {col::Yakacak, &SheetRow::yakacakparasi}};
    for (const auto& [c, member] : extras)
        setChanged(x, c, e.*member, s.*member);
    makeRowWhole(x, m);
    // The overtime amounts.
    setChanged(x, col::NormalTutar, e.nmucret, s.nmucret);
    setChanged(x, col::TatilTutar, e.hmucret, s.hmucret);
    makeRowWhole(x, m);

    const SheetRow made = sheetRowOf(x, s.bordro_ay);
    SheetRow out = e;
    // A figure the record holds as stored keeps its stored value to the last decimal.
    const auto take = [&](auto member) {
        out.*member = made.*member == s.*member || made.*member == R4(s.*member) ? s.*member : made.*member;
    };
    for (int SheetRow::*member :
         {&SheetRow::gun, &SheetRow::normal_gun, &SheetRow::tatil_gun, &SheetRow::ucizinli, &SheetRow::ucretsizizin,
          &SheetRow::toplam_gun, &SheetRow::normal_mesai_saat, &SheetRow::tatil_mesai_saat})
        out.*member = made.*member;
    for (double SheetRow::*member :
         {&SheetRow::ntoplam, &SheetRow::htoplam, &SheetRow::gucret, &SheetRow::saatucreti, &SheetRow::normal_ucret,
          &SheetRow::nmucret, &SheetRow::hmucret, &SheetRow::ucretten_kesinti_saat, &SheetRow::ucretten_kesinti_tutar})
        take(member);
    // The two totals the grid makes of their amounts: one the clerk typed here (the window's
    // own figure, the grid has no cell for it) stands as typed.
    if (e.toplam_ucret == s.toplam_ucret)
        take(&SheetRow::toplam_ucret);
    if (e.tmucret == s.tmucret)
        take(&SheetRow::tmucret);
    return out;
}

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
    if (changed && ((newDaily && clamped.toplam_gun <= 0) || (newHourly && ctx.dailyHours <= 0)))
        return Made::NoWageBasis;
    if (save)
        multiplierRule(clamped);
    if (!changed) {
        edited = clamped;
        return Made::Unchanged;
    }
    edited = madeWhole(clamped, stored, ctx);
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
