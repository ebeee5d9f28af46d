#include "payroll/sheet_wages.h"

#include "common/number_text.h"
#include "common/rounding.h"

#include <cmath>

namespace velmora::payroll {

double sheetWageOfCard(const CardWage& card, double minimumWage, int W)
{
    if (card.byDay && card.daily)
        return R2(*card.daily * W);
    if (card.kind == QLatin1String("B") && minimumWage > 0)
        return minimumWage;
    const bool net = card.kind != QLatin1String("E") && card.kind != QLatin1String("B") && card.net > 0;
    return net ? card.net : card.gross;
}

bool sheetWageDiffers(double sheetDaily, double cardWage, int W)
{
    if (sheetDaily <= 0 || W <= 0)
        return false;
    // The sheet keeps the daily wage to four decimals: one unit of the fourth is its rounding.
    const qint64 sheet = std::llround(sheetDaily * 10000);
    const qint64 card = std::llround(cardWage / W * 10000);
    return std::abs(sheet - card) > 1;
}

double sheetMonthlyWage(double sheetDaily, int W) { return R2(sheetDaily * W); }

QString sheetWageQuestion(const QString& monthName, const std::vector<SheetWageDifference>& differences)
{
    const QString br = QStringLiteral("\n\r");
    QString t = QStringLiteral("DİKKAT! Aşağıdaki personelin kayıtlı puantajındaki ücreti personel kartındaki ücretinden farklı:") + br;
    for (const SheetWageDifference& d : differences)
        t += br + d.name + QStringLiteral(" (") + d.code + QStringLiteral("): puantajda ") + formatMoney(d.sheet)
             + QStringLiteral(", kartta ") + formatMoney(d.card);
    t += br + br + QStringLiteral("Devam edilirse bordro puantajda kayıtlı ücretlerle hesaplanır ve kartlardaki ücretler değiştirilmez.")
         + br + QStringLiteral("Kartlardaki ücretlerle hesaplamak için Hayır deyip ") + monthName
         + QStringLiteral(" ayının puantajını yeniden yükleyip kaydedin.") + br + br
         + QStringLiteral("Puantajdaki ücretlerle devam edilsinmi?");
    return t;
}

} // namespace velmora::payroll
