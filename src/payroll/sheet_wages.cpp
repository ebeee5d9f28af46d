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
    return card.kind != QLatin1String("E") && card.kind != QLatin1String("B") && card.net > 0;
}
} // namespace

WageKind wageKindOfCard(const CardWage& card)
{
    if (card.byDay && card.daily)
        return WageKind::Daily;
    return sheetReadsNet(card) ? WageKind::Net : WageKind::Gross;
}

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
    if (card.kind == QLatin1String("B") && minimumWage > 0)
        return minimumWage;
    return card.gross;
}
} // namespace

double sheetWageOfCard(const CardWage& card, double minimumWage, const SheetMonthDays& days)
{
    if (wageKindOfCard(card) == WageKind::Daily)
        return R2(*card.daily * days.paidDays);
    return monthlyOfCard(card, minimumWage);
}

std::vector<double> sheetDailiesOfCard(const CardWage& card, double minimumWage, const SheetMonthDays& days)
{
    double daily = 0;
    if (wageKindOfCard(card) == WageKind::Daily)
        daily = *card.daily;
    else if (days.monthLength > 0)
        daily = monthlyOfCard(card, minimumWage) / days.monthLength;
    return {R4(daily), R4(daily / 2)};
}

bool sheetWageDiffers(double sheetDaily, const std::vector<double>& builtFromCard)
{
    if (sheetDaily <= 0)
        return false;
    // Both are held to four decimals: compared there, a rebuilt sheet always agrees.
    const qint64 sheet = std::llround(sheetDaily * 10000);
    return std::none_of(builtFromCard.begin(), builtFromCard.end(),
                        [sheet](double d) { return std::llround(d * 10000) == sheet; });
}

double sheetMonthlyWage(double sheetDaily, WageKind kind, const SheetMonthDays& days)
{
    return R2(sheetDaily * (kind == WageKind::Daily ? days.paidDays : days.monthLength));
}

QString sheetWageQuestion(const QString& monthName, const std::vector<SheetWageDifference>& differences)
{
    const QString br = QStringLiteral("\n\r");
    QString t = QStringLiteral("DİKKAT! Aşağıdaki personelin kayıtlı puantajındaki ücreti personel kartındaki ücretinden farklı:") + br;
    for (const SheetWageDifference& d : differences)
        t += br + d.name + QStringLiteral(" (") + d.code + QStringLiteral("): puantajda ") + wageKindWord(d.sheetKind)
             + QLatin1Char(' ') + formatMoney(d.sheet) + QStringLiteral(", kartta ") + wageKindWord(d.cardKind) + QLatin1Char(' ')
             + formatMoney(d.card);
    t += br + br + QStringLiteral("Devam edilirse bordro puantajda kayıtlı ücretlerle, puantajdaki ücret türüyle hesaplanır ve kartlardaki ücretler değiştirilmez.")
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

QString deletedSheetQuestion(const QString& monthName, const std::vector<PersonWithoutSheet>& rows)
{
    const QString br = QStringLiteral("\n\r");
    QString t = QStringLiteral("DİKKAT! ") + monthName
        + QStringLiteral(" ayının kayıtlı puantajı, siz programı açtıktan sonra başka bir kullanıcı/program tarafından "
                         "silinmiş. Silinen puantaj satırları:")
        + br;
    for (const PersonWithoutSheet& p : rows)
        t += br + (p.name.isEmpty() ? p.code : p.name + QStringLiteral(" (") + p.code + QStringLiteral(")"));
    t += br + br + QStringLiteral("Devam edilirse bu ayın bordrosu puantajsız, personel kartlarındaki ücret ve tarihlerle hesaplanır.")
         + br + br + QStringLiteral("Puantajsız devam edilsinmi?");
    return t;
}

} // namespace velmora::payroll
