/*
 * Works out which wage the payroll pays when the saved attendance sheet and the personnel card may
 * disagree, and words the questions put to the user. A card is first read as daily, net or gross,
 * then turned into the figure a sheet would use; what the saved row recorded is compared with the
 * card of now to decide whether to ask. The functions keep no state and work only on what is
 * passed in, and the question builders just return text.
 */
#include "payroll/sheet_wages.h"

#include "common/number_text.h"
#include "common/rounding.h"

#include <algorithm>
#include <cmath>

namespace velmora::payroll {

namespace {
// Whether the sheet reads the card's wage as a net: neither gross nor minimum wage, and a net held.
bool sheetReadsNet(const CardWage& card)
{
    // A kind other than E or B, even an empty one, reads as net, but only with a net above 0;
    // otherwise the card falls back to gross.
    return card.kind != QLatin1String("E") && card.kind != QLatin1String("B") && card.net > 0;
}
} // namespace

// Daily wins over the card's kind, but needs both the flag and a held daily wage. That is why
// callers may dereference `card.daily` once they get Daily.
WageKind wageKindOfCard(const CardWage& card)
{
    if (card.byDay && card.daily)
        return WageKind::Daily;
    return sheetReadsNet(card) ? WageKind::Net : WageKind::Gross;
}

// Gives a kind only where the sheet overrules the card; no value means that they agree or that the
// sheet names none. Sheet H with a gross card gives Net, sheet H with a net card gives nothing. A
// non-empty kind other than H counts as gross, and daily pay is not looked at.
std::optional<WageKind> sheetWageKind(const QString& sheetKind, const CardWage& card)
{
    if (sheetKind.isEmpty())
        return std::nullopt;
    const bool sheetNet = sheetKind == QLatin1String("H");
    if (sheetNet == sheetReadsNet(card))
        return std::nullopt;
    return sheetNet ? WageKind::Net : WageKind::Gross;
}

QString wageKindWord(WageKind kind)
{
    switch (kind) {
    case WageKind::Net: return QStringLiteral("net");
    case WageKind::Daily: return QStringLiteral("günlük");
    case WageKind::Gross: break;
    }
    return QStringLiteral("brüt");
}

namespace {
// The monthly figure of a card paid by the month, as the sheet divides it.
double monthlyOfCard(const CardWage& card, double minimumWage)
{
    if (wageKindOfCard(card) == WageKind::Net)
        return card.net;
    // A minimum wage card follows the minimum wage passed in, so its figure moves with that wage
    // while the card stays untouched. Without one above 0 the card's gross is used.
    if (card.kind == QLatin1String("B") && minimumWage > 0)
        return minimumWage;
    return card.gross;
}
} // namespace

// A daily card is multiplied by the paid days, so 1000.00 a day over 26 days gives 26000.00; other
// cards give their monthly figure whatever the days.
double sheetWageOfCard(const CardWage& card, double minimumWage, const SheetMonthDays& days)
{
    if (wageKindOfCard(card) == WageKind::Daily)
        return R2(*card.daily * days.paidDays);
    return monthlyOfCard(card, minimumWage);
}

CardRecord cardRecordOf(const CardWage& card, double minimumWage)
{
    const WageKind kind = wageKindOfCard(card);
    const double figure = kind == WageKind::Daily ? *card.daily : monthlyOfCard(card, minimumWage);
    // A card without a wage gives an empty record, so it differs from a saved record that holds a
    // figure.
    if (figure <= 0)
        return {};
    return {figure, kind == WageKind::Daily ? QStringLiteral("G") : kind == WageKind::Net ? QStringLiteral("H") : QStringLiteral("E")};
}

std::optional<WageKind> savedWageKind(const SavedSheetWage& saved)
{
    if (saved.kind != QLatin1String("E") && saved.kind != QLatin1String("H"))
        return std::nullopt;
    // The row's own kind is only E or H here, so daily pay can be told only from the G in the card
    // record saved with it.
    if (saved.card.kind == QLatin1String("G"))
        return WageKind::Daily;
    return saved.kind == QLatin1String("H") ? WageKind::Net : WageKind::Gross;
}

namespace {
// Amounts compared at the four decimals the sheet keeps.
bool sameAmount(double a, double b) { return std::llround(a * 10000) == std::llround(b * 10000); }
} // namespace

// True means the user has to be asked before the saved wage is paid.
bool sheetWageAsked(const SavedSheetWage& saved, const CardWage& card, double minimumWage, const SheetMonthDays& days)
{
    if (saved.daily <= 0)
        return saved.paidDays > 0; // nothing paid for the days is never taken unasked
    const CardRecord now = cardRecordOf(card, minimumWage);
    // For these two origins the card recorded with the row is compared with the card of now, by
    // kind and figure. The row's own daily wage plays no part, so a sheet wage that differs from
    // an unchanged card raises no question.
    if (saved.origin == QLatin1String("KART") || saved.origin == QLatin1String("ELLE"))
        return saved.card.kind != now.kind || !sameAmount(saved.card.figure, now.figure);
    // Saved before the origin was kept: only the card's own wage of now, in the row's kind, is
    // taken as built from it; half of it, or a wage of no kind, may be anything.
    if (!savedWageKind(saved) || sheetWageKind(saved.kind, card))
        return true;
    // Rebuilds the daily wage from the card: 30000 over a 31-day month is 967.7419 at four
    // decimals, and a saved 967.7419 passes unasked. A month length of 0 builds 0, which a real
    // saved wage does not match.
    const double built = wageKindOfCard(card) == WageKind::Daily ? *card.daily
                         : days.monthLength > 0 ? monthlyOfCard(card, minimumWage) / days.monthLength : 0;
    return !sameAmount(saved.daily, R4(built));
}

// Tests whether the saved daily wage can be reproduced from the hourly pay, first alone and then
// with rest days paid at the card's daily wage.
bool wageFromHourlySheet(const SavedSheetWage& saved, double hourlyPay, const SheetMonthDays& days)
{
    if (hourlyPay <= 0 || saved.paidDays <= 0 || saved.daily <= 0)
        return false;
    // The feed writes the daily wage at the four decimals the sheet shows.
    const auto gives = [&](double restPay) { return sameAmount(saved.daily, R4((hourlyPay + restPay) / saved.paidDays)); };
    // Hourly pay alone: 20000 over 26 paid days gives 769.2308.
    if (gives(0))
        return true;
    if (saved.restDays <= 0 || saved.card.figure <= 0)
        return false;
    // The rest days are priced from the card saved with the row, not the card of now, so a later
    // raise does not break the match. With a monthly 30000, 30 days and 4 rest days, 1000 * 4 is
    // added: (22000 + 4000) / 26 = 1000.
    const double cardDaily = saved.card.kind == QLatin1String("G") ? saved.card.figure
                             : days.monthLength > 0                ? saved.card.figure / days.monthLength
                                                                   : 0;
    return cardDaily > 0 && gives(R4(cardDaily) * saved.restDays);
}

// The row's own E or H wins; the card decides only when the row holds neither.
QString paidSheetKind(const QString& sheetKind, const CardWage& card)
{
    if (sheetKind == QLatin1String("E") || sheetKind == QLatin1String("H"))
        return sheetKind;
    return sheetReadsNet(card) ? QStringLiteral("H") : QStringLiteral("E");
}

// Turns a sheet's daily wage back into the period's wage. Rounding to two decimals absorbs what
// four-decimal storage lost: 967.7419 * 31 = 29999.9989 becomes 30000.00.
double sheetMonthlyWage(double sheetDaily, WageKind kind, const SheetMonthDays& days)
{
    return R2(sheetDaily * (kind == WageKind::Daily ? days.paidDays : days.monthLength));
}

QString sheetWageQuestion(const QString& monthName, const std::vector<SheetWageDifference>& differences)
{
    const QString br = QStringLiteral("\n\r");
    QString t = QStringLiteral("DİKKAT! Aşağıdaki personelin kayıtlı puantajındaki ücreti personel kartındaki ücretinden farklı:") + br;
    bool unknown = false;
    for (const SheetWageDifference& d : differences) {
        // The figure and the kind Yes pays; a row that keeps no kind says so beside its daily wage.
        QString sheet = wageKindWord(d.sheetKind) + QLatin1Char(' ') + formatMoney(d.sheet);
        if (!d.kindKept)
            sheet += QStringLiteral(" (günlük ücret ") + formatMoney(d.daily)
                     + QStringLiteral(", türü kayıtlı değil: kartın şimdiki türüyle)");
        // One row without a kept kind is enough to add the extra explanation after the list.
        unknown = unknown || !d.kindKept;
        t += br + d.name + QStringLiteral(" (") + d.code + QStringLiteral("): puantajda ") + sheet + QStringLiteral(", kartta ")
             + (d.card > 0 ? wageKindWord(d.cardKind) + QLatin1Char(' ') + formatMoney(d.card) : QStringLiteral("ücret yok"));
    }
    t += br + br + QStringLiteral("Devam edilirse bordro puantajda kayıtlı ücretlerle, puantajdaki ücret türüyle hesaplanır ve kartlardaki ücretler değiştirilmez.");
    if (unknown)
        t += br + QStringLiteral("Türü kayıtlı olmayan ücret kartın şimdiki türüyle ödenir; puantaj satırını karttan yeniden kurmak için Hayır deyin.");
    t += QString()
         + br + QStringLiteral("Kartlardaki ücretlerle hesaplamak için Hayır deyip ") + monthName
         + QStringLiteral(" ayının puantajını yeniden yükleyip kaydedin.") + br + br
         + QStringLiteral("Puantajdaki ücretlerle devam edilsinmi?");
    return t;
}

QString missingSheetQuestion(const QString& monthName, const std::vector<PersonWithoutSheet>& persons)
{
    const QString br = QStringLiteral("\n\r");
    QString t = QStringLiteral("DİKKAT! Aşağıdaki personelin ") + monthName + QStringLiteral(" ayı için kayıtlı puantajı yok:") + br;
    for (const PersonWithoutSheet& p : persons)
        t += br + p.name + QStringLiteral(" (") + p.code + QStringLiteral(")");
    t += br + br + QStringLiteral("Devam edilirse bu personelin bordrosu puantajsız, personel kartındaki ücret ve tarihlerle hesaplanır.")
         + br + QStringLiteral("Puantajdaki günleri ve ücretleriyle hesaplamak için Hayır deyip ") + monthName
         + QStringLiteral(" ayının puantajını açıp kaydedin.") + br + br
         + QStringLiteral("Kayıtlı puantajı olmayan personelle devam edilsinmi?");
    return t;
}

QString hourlySheetQuestion(const QString& monthName, const std::vector<HourlySheetChange>& changes)
{
    const QString br = QStringLiteral("\n\r");
    QString t = QStringLiteral("DİKKAT! Aşağıdaki personelin ") + monthName
        + QStringLiteral(" ayı puantajı saatlik puantajdan alındıktan sonra saatlik puantajı değişmiş:") + br;
    for (const HourlySheetChange& c : changes)
        t += br + c.name + QStringLiteral(" (") + c.code + QStringLiteral("): saatlik puantaj kayıtta ") + c.then
             + QStringLiteral("; şimdi ") + c.now;
    t += br + br + QStringLiteral("Devam edilirse bu personelin bordrosu kayıtlı puantajdaki gün ve ücretlerle hesaplanır.") + br
         + QStringLiteral("Saatlik puantajdaki yeni saatlerle hesaplamak için Hayır deyip puantajda \"Saatlik Puantaj Veri Al\" ile "
                          "yeniden alıp kaydedin.")
         + br + br + QStringLiteral("Kayıtlı puantajla devam edilsinmi?");
    return t;
}

QString deletedSheetQuestion(const QString& monthName, const std::vector<PersonWithoutSheet>& rows)
{
    const QString br = QStringLiteral("\n\r");
    QString t = QStringLiteral("DİKKAT! ") + monthName
        + QStringLiteral(" ayının kayıtlı puantajı, siz programı açtıktan sonra başka bir kullanıcı/program tarafından "
                         "silinmiş. Silinen puantaj satırları:")
        + br;
    // A deleted row may come without a name, and then the code stands alone instead of in
    // brackets.
    for (const PersonWithoutSheet& p : rows)
        t += br + (p.name.isEmpty() ? p.code : p.name + QStringLiteral(" (") + p.code + QStringLiteral(")"));
    t += br + br + QStringLiteral("Devam edilirse bu ayın bordrosu puantajsız, personel kartlarındaki ücret ve tarihlerle hesaplanır.")
         + br + br + QStringLiteral("Puantajsız devam edilsinmi?");
    return t;
}

} // namespace velmora::payroll
