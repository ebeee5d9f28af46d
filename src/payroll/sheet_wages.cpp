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
    const std::vector<attendance::SheetRow> rows = attendance::SheetStore(db).monthWages(period.month);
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
    // Read in place, the card's columns by their place in `columns`.
    enum { Pkod, Perno, Adi, Soyadi, Isyeri, Bolum, Giris, Cikis, Bruttenmi, Brut, Net, Gunluktenmi, Gunluk };
    cards.read(columns, {}, {Order{QStringLiteral("pkod"), false, true}}, [&](const ColumnReader& c) {
        const QString code = c.text(Pkod);
        const auto s = daily.constFind(code);
        if (s == daily.constEnd())
            return true;
        if (!dueIn(c.date(Giris), c.date(Cikis), period))
            return true;
        if (rs.workplaceApplies() && c.text(Isyeri) != rs.workplace)
            return true;
        if (rs.departmentApplies() && c.text(Bolum) != rs.department)
            return true;
        if (rs.single() && c.integer(Perno) != rs.singlePerno)
            return true;
        CardWage w{c.text(Bruttenmi), c.number(Brut), c.number(Net), c.text(Gunluktenmi) == QLatin1String("E"),
                   c.isEmpty(Gunluk) ? std::nullopt : std::optional<double>(c.number(Gunluk))};
        const double card = sheetWageOfCard(w, p.asgariucret, W);
        if (sheetWageDiffers(*s, card, W))
            out.push_back({code, c.text(Adi) + QLatin1Char(' ') + c.text(Soyadi), sheetMonthlyWage(*s, W), card});
        return true;
    });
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
