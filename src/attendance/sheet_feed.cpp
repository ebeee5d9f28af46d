#include "attendance/sheet_feed.h"

#include "attendance/row_rule.h"
#include "attendance/sheet_recalc.h"
#include "common/hours_minutes.h"
#include "common/rounding.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace velmora::attendance {

namespace {
QHash<QString, const SheetRow*> byCode(const std::vector<SheetRow>& saved)
{
    QHash<QString, const SheetRow*> out;
    for (const SheetRow& s : saved)
        out.insert(s.personel_kodu, &s);
    return out;
}
} // namespace

QString missingDayReason(const std::vector<leave::LeaveSums>& reasons, const QString& pkod)
{
    QSet<QString> codes;
    for (const leave::LeaveSums& s : reasons)
        if (s.pkod == pkod && s.days > 0 && !s.sgkReason.trimmed().isEmpty())
            codes.insert(s.sgkReason.trimmed().left(2));
    if (codes.isEmpty())
        return {};
    return codes.size() == 1 ? *codes.cbegin() : QStringLiteral("12");
}

void leaveFeed(SheetGrid& g, const leave::SheetLeave& leave)
{
    QHash<QString, const leave::LeaveSums*> persons;
    for (const leave::LeaveSums& s : leave.persons)
        persons.insert(s.pkod, &s);
    QHash<QString, std::vector<leave::LeaveSums>> reasons;
    for (const leave::LeaveSums& s : leave.reasons)
        reasons[s.pkod].push_back(s);
    const double h = g.dailyHours > 0 ? g.dailyHours : 7.5;

    const SheetMonthFacts month = g.facts();
    for (int r = 0; r < g.dataRows(); ++r) {
        const QString pkod = g.text(r, col::Kod);
        const leave::LeaveSums* s = persons.value(pkod, nullptr);
        if (!s || (s->days <= 0 && s->hours <= 0))
            continue;
        SheetRecord& x = g.record(r);
        // What the row held is told from what the register gives: a row never made whole (as
        // built) is taken as it stands.
        if (!x.madeWhole())
            x.markWhole();
        int workdays = std::max(0, int(std::lround(s->workdays)));
        const int rest = std::max(0, int(std::lround(s->rest)));
        const int official = std::max(0, int(std::lround(s->official)));
        const int religious = std::max(0, int(std::lround(s->religious)));
        const double t = s->hours;
        bool given = false;
        if (t > 0) {
            // Whole days of the hours; what is left stays hours (12 h at 7,5 is a day and 4,30).
            const int minutes = decimalHoursToMinutes(t);
            const int dayMinutes = decimalHoursToMinutes(h);
            const int days = dayMinutes > 0 ? minutes / dayMinutes : 0;
            workdays += days;
            const int rem = minutes - days * dayMinutes;
            x.setGiven(col::KesintiSaat, rem > 0 ? minutesText(rem) : QString(), rem > 0 ? minutesToHm(rem) : 0.0);
            given = true;
        }
        const int total = workdays + rest + official + religious;
        if (total > 0) {
            // The register gives the missing days and their reason; the one rule makes the row's
            // month, normal and paid days of them, as for the same days typed.
            setGivenFigure(x, col::EksikGun, total);
            x.setText(col::EksikNeden, missingDayReason(reasons.value(pkod), pkod));
            // Rest and holiday days of the leave come off the counts the build wrote, while the
            // cells still hold them (a hand-edited cell is left alone).
            const RowBuild& b = x.build;
            auto takeOff = [&](int column, int leaveDays, int built) {
                if (leaveDays > 0 && built > 0 && x.number(column) == built)
                    setGivenFigure(x, column, built - leaveDays);
            };
            takeOff(col::TatilGun, rest, b.rest);
            takeOff(col::ResmiTatil, official, b.official);
            takeOff(col::DiniBayram, religious, b.religious);
            given = true;
        }
        if (given)
            makeRowWhole(x, month);
    }
    recalcSheet(g);
}

namespace {
QString daysText(double normal, double rest, double official, double religious, double missing, double paid)
{
    const auto n = [](double v) { return QString::number(std::llround(v)); };
    return QStringLiteral("Normal Gün %1, Tatil Gün %2, Resmi Tatil %3, Dini Bayram %4, Eksik Gün %5, Toplam Gün %6")
        .arg(n(normal), n(rest), n(official), n(religious), n(missing), n(paid));
}
} // namespace

QString sourceDaysText(const SheetGrid& g, int r)
{
    return daysText(g.number(r, col::NormalGun), g.number(r, col::TatilGun), g.number(r, col::ResmiTatil),
                    g.number(r, col::DiniBayram), g.number(r, col::EksikGun), g.number(r, col::ToplamGun));
}

QString sourceDaysText(const SheetRow& s)
{
    return daysText(s.normal_gun, s.tatil_gun, s.ntoplam, s.htoplam, s.ucretsizizin, s.toplam_gun);
}

void showSaved(SheetRecord& x, const SheetRow& s)
{
    static const QString money = QStringLiteral("#,##0.00");
    const auto figure = [&](int c, double v, const QString& pattern) { x.setText(c, sheetFormat(v, pattern), v); };
    const auto amount = [&](int c, double v) {
        if (v != 0)
            figure(c, v, money);
        else
            x.setText(c, QString(), 0.0);
    };
    const auto whole = [&](int c, double v) { x.setText(c, plainNumber(v), v); };
    const auto hours = [&](int c, double v) {
        if (v > 0)
            x.setText(c, plainNumber(v), v);
        else
            x.setText(c, QString(), 0.0);
    };
    x.setText(col::Kod, s.personel_kodu);
    figure(col::Gucret, s.gucret, QStringLiteral("#,##0.0000"));
    whole(col::NormalGun, s.normal_gun);
    whole(col::TatilGun, s.tatil_gun);
    whole(col::ResmiTatil, s.ntoplam);
    whole(col::DiniBayram, s.htoplam);
    whole(col::UcretliIzin, s.ucizinli);
    whole(col::ToplamGun, s.toplam_gun);
    figure(col::ToplamUcret, s.normal_ucret, money);
    figure(col::SaatUcreti, s.saatucreti, QStringLiteral("#,##0.000"));
    hours(col::NormalMesai, R2(s.normal_mesai_saat / 100.0));
    x.setText(col::NormalCarpan, plainNumber(s.ncarpan), s.ncarpan);
    amount(col::NormalTutar, s.nmucret);
    hours(col::TatilMesai, R2(s.tatil_mesai_saat / 100.0));
    x.setText(col::TatilCarpan, plainNumber(s.hcarpan), s.hcarpan);
    amount(col::TatilTutar, s.hmucret);
    figure(col::Hakedis, s.toplam_ucret, money);
    hours(col::EksikGun, s.ucretsizizin);
    x.setText(col::EksikNeden, s.eksikgunnedeni);
    whole(col::AydakiGun, s.gun);
    double sum = s.toplam_ucret;
    const std::pair<int, double> amounts[] = {{col::Prim, s.ikramiye}, {col::Ilave, s.ilaveucret}, {col::Risk, s.isriski},
                                              {col::Yemek, s.yemekparasi}, {col::Aile, s.aileyardimi}, {col::Yol, s.yolparasi},
                                              {col::Yakacak, s.yakacakparasi}};
    for (const auto& [c, v] : amounts) {
        amount(c, v);
        sum += v;
    }
    hours(col::KesintiSaat, s.ucretten_kesinti_saat);
    amount(col::KesintiTutar, s.ucretten_kesinti_tutar);
    figure(col::HakedisToplami, sum, money);
    RowBuild& b = x.build;
    b.wageKind = s.ucret_bruttenmi; // the saved wage's kind, not the card's
    b.savedOrigin = s.ucret_kaynagi;
    b.savedCardFigure = s.kart_ucreti;
    b.savedCardKind = s.kart_ucret_turu;
    b.savedSourceDays = s.kaynak_gunleri;
    b.hourlyFed = s.saatlik_puantaj;
    x.markShownAsSaved();
}

void showSavedRow(SheetGrid& g, int r, const SheetRow& s) { showSaved(g.record(r), s); }

void mergeSaved(SheetGrid& g, const std::vector<SheetRow>& saved)
{
    if (saved.empty())
        return;
    const auto index = byCode(saved);
    // Rows whose wage follows a changed card, with their saved overtime amounts: the amounts
    // stay as set, their hours are what they pay for at the new hourly wage.
    std::vector<std::pair<int, const SheetRow*>> amountsKept;
    for (int r = 0; r < g.dataRows(); ++r) {
        const SheetRow* s = index.value(g.text(r, col::Kod), nullptr);
        if (!s || g.text(r, col::Kod).isEmpty())
            continue;
        // The row shows what the file holds, unless its wage was built from a card changed
        // since: that one follows the card (named at the save), the rest of it as typed.
        mergeSavedWage(g, r, *s);
        if (g.build(r).saved == RowBuild::SavedWage::FollowedCard && (s->nmucret > 0 || s->hmucret > 0))
            amountsKept.emplace_back(r, s);
        if (g.build(r).saved != RowBuild::SavedWage::FollowedCard) {
            showSavedRow(g, r, *s);
            if (!s->saatlik_puantaj.isEmpty() && !s->kart_ucret_turu.isEmpty()
                && (s->kart_ucret_turu == kCardPaidByDay) != g.paidByDay(r))
                // Fed from the hourly sheet, and the card's kind changed since: the row keeps the
                // days and pay it was fed (the next feed counts them by the new kind); the save says so.
                g.build(r).fedKindChanged = true;
            continue;
        }
        if ((s->kart_ucret_turu == kCardPaidByDay) != g.paidByDay(r)) {
            // The card now pays by the day where it paid by the month, or the other way: the month
            // and the paid days follow the new kind, the days the clerk entered stay.
            SheetRecord& x = g.record(r);
            setFigure(x, col::TatilGun, s->tatil_gun);
            setFigure(x, col::ResmiTatil, s->ntoplam);
            setFigure(x, col::DiniBayram, s->htoplam);
            setFigure(x, col::UcretliIzin, s->ucizinli);
            setFigure(x, col::NormalCarpan, s->ncarpan);
            setFigure(x, col::TatilCarpan, s->hcarpan);
            if (s->normal_mesai_saat > 0)
                setFigure(x, col::NormalMesai, R2(s->normal_mesai_saat / 100.0));
            if (s->tatil_mesai_saat > 0)
                setFigure(x, col::TatilMesai, R2(s->tatil_mesai_saat / 100.0));
            setFigure(x, col::EksikGun, s->ucretsizizin);
            x.setText(col::EksikNeden, s->eksikgunnedeni);
            const std::pair<int, double> amounts[] = {
                {col::Prim, s->ikramiye}, {col::Ilave, s->ilaveucret}, {col::Risk, s->isriski},
                {col::Yemek, s->yemekparasi}, {col::Aile, s->aileyardimi}, {col::Yol, s->yolparasi},
                {col::Yakacak, s->yakacakparasi}};
            for (const auto& [c, v] : amounts)
                if (v > 0)
                    setFigure(x, c, v);
            setFigure(x, col::KesintiSaat, std::max(0.0, s->ucretten_kesinti_saat));
            setFigure(x, col::KesintiTutar, std::max(0.0, s->ucretten_kesinti_tutar));
            continue;
        }
        // The wage follows the card of the same kind: the row as saved with the card's wage in its
        // place, so the recalculation makes again only what is made of the wage, and keeps what was set.
        const double daily = g.number(r, col::Gucret), hourly = g.number(r, col::SaatUcreti);
        const QString kind = g.build(r).wageKind;
        showSavedRow(g, r, *s);
        g.build(r).wageKind = kind;
        setFigure(g.record(r), col::Gucret, daily);
        setFigure(g.record(r), col::SaatUcreti, hourly);
    }
    recalcSheet(g);
    if (amountsKept.empty())
        return;
    // The amounts set on the rows made whole at the new wage: the one rule makes their hours (what
    // they pay for) and the totals.
    for (const auto& [r, s] : amountsKept) {
        SheetRecord& x = g.record(r);
        if (s->nmucret > 0)
            setFigure(x, col::NormalTutar, s->nmucret);
        if (s->hmucret > 0)
            setFigure(x, col::TatilTutar, s->hmucret);
        makeRowWhole(x, g.facts());
    }
    writeTotals(g);
}

void mergeSavedWage(SheetGrid& g, int r, const SheetRow& s)
{
    RowBuild& b = g.build(r);
    b.saved = RowBuild::SavedWage::AsCard;
    const auto same = [](double a, double x, double scale) { return std::llround(a * scale) == std::llround(x * scale); };
    const bool wageSame = g.record(r).holdsWage(s.gucret, s.saatucreti);
    const bool savedByDay = s.kart_ucret_turu == kCardPaidByDay;
    // The card the row was saved beside against the card of now (a row that does not say: as now).
    const bool cardSame = s.ucret_kaynagi.isEmpty()
        || (b.card.held ? s.kart_ucret_turu == b.card.cardKind && same(s.kart_ucreti, b.card.figure, 10000) : s.kart_ucreti <= 0);
    b.savedDaily = s.gucret;
    b.savedHourly = s.saatucreti;
    b.savedKind = savedByDay ? kCardPaidByDay : s.ucret_bruttenmi;
    b.savedCardFigure = s.kart_ucreti;
    b.savedCardKind = s.kart_ucret_turu;
    const auto keepSaved = [&] {
        setFigure(g.record(r), col::Gucret, s.gucret);
        setFigure(g.record(r), col::SaatUcreti, s.saatucreti);
        b.wageKind = s.ucret_bruttenmi;
    };
    if (!s.saatlik_puantaj.isEmpty()) {
        // Fed from the hourly sheet: its wage is the pay of the hours, whatever the card gives
        // now; it stays as saved (a change of the hourly sheet is named at the save).
        keepSaved();
    } else if (s.ucret_kaynagi == kWageFromCard && !b.card.held && s.gucret > 0) {
        // Built from a card that gives no wage now: the saved wage is never dropped unasked; it
        // stays until the clerk says at the save.
        keepSaved();
        b.saved = RowBuild::SavedWage::ChosenCardChanged;
    } else if (s.ucret_kaynagi == kWageFromCard) {
        // Built from the card: it follows the card, and a card changed since is named at the save.
        if (!wageSame || s.ucret_bruttenmi != b.wageKind || !cardSame)
            b.saved = RowBuild::SavedWage::FollowedCard;
    } else if (s.ucret_kaynagi == kWageChosen) {
        // Chosen by the clerk: it stays; a card changed since is put to the clerk at the save.
        keepSaved();
        if (!cardSame)
            b.saved = RowBuild::SavedWage::ChosenCardChanged;
    } else if (!wageSame || !cardSame || (!s.ucret_bruttenmi.isEmpty() && s.ucret_bruttenmi != b.wageKind)) {
        // Saved before the origin was kept and not the card's wage of now: nobody can tell
        // whether it was typed or built from an older card; it stays until the clerk says.
        keepSaved();
        b.saved = RowBuild::SavedWage::CannotTell;
    }
}

bool loadSaved(SheetGrid& g, const std::vector<SheetRow>& saved)
{
    if (saved.empty())
        return false;
    const auto index = byCode(saved);
    for (int r = 0; r < g.dataRows(); ++r)
        if (const SheetRow* s = index.value(g.text(r, col::Kod), nullptr); s && !g.text(r, col::Kod).isEmpty())
            showSavedRow(g, r, *s);
    recalcSheet(g);
    return true;
}

} // namespace velmora::attendance
