#include "payroll/sheet_wages.h"

#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"

#include <QHash>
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

std::vector<SheetWageDifference> sheetWageDifferences(const QSqlDatabase& db, const RunPeriod& period,
                                                      const PayrollParams& p, const RunRestriction& rs)
{
    std::vector<SheetWageDifference> out;
    const std::vector<attendance::SheetRow> rows = attendance::SheetStore(db).month(period.month);
    if (rows.empty())
        return out;
    QHash<QString, double> daily; // the later row of a code wins, as in the run
    for (const attendance::SheetRow& s : rows)
        daily.insert(s.personel_kodu, s.gucret);
    const int W = period.prorationDays;
    const RowStore cards(db, pers::table);
    QStringList columns;
    for (const char* n : {"pkod", "perno", "adi", "soyadi", "isyeri", "calistigi_bolum", "giris_tarihi", "cikis_tarihi"})
        columns << QString::fromLatin1(n);
    columns << pers::bruttenmi << pers::brut << pers::net << pers::gunluktenmi << pers::gunluk;
    for (const Row& c : cards.listColumns(columns, {}, {Order{QStringLiteral("pkod")}})) {
        const QString code = c.text(QStringLiteral("pkod"));
        const auto s = daily.constFind(code);
        if (s == daily.constEnd())
            continue;
        if (!dueIn(c.date(QStringLiteral("giris_tarihi")), c.date(QStringLiteral("cikis_tarihi")), period))
            continue;
        if (rs.workplaceApplies() && c.text(QStringLiteral("isyeri")) != rs.workplace)
            continue;
        if (rs.departmentApplies() && c.text(QStringLiteral("calistigi_bolum")) != rs.department)
            continue;
        if (rs.single() && c.integer(QStringLiteral("perno")) != rs.singlePerno)
            continue;
        CardWage w{c.text(pers::bruttenmi), c.number(pers::brut), c.number(pers::net),
                   c.text(pers::gunluktenmi) == QLatin1String("E"),
                   c.isEmpty(pers::gunluk) ? std::nullopt : std::optional<double>(c.number(pers::gunluk))};
        const double card = sheetWageOfCard(w, p.asgariucret, W);
        if (sheetWageDiffers(*s, card, W))
            out.push_back({code, c.text(QStringLiteral("adi")) + QLatin1Char(' ') + c.text(QStringLiteral("soyadi")),
                           sheetMonthlyWage(*s, W), card});
    }
    return out;
}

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
