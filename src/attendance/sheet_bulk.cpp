#include "attendance/sheet_bulk.h"

#include "attendance/sheet_recalc.h"
#include "common/number_text.h"
#include "common/prompter.h"

namespace velmora::attendance {

namespace {
double numberOf(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        return 0;
    }
}
const QString kMoney = QStringLiteral("#,##0.00");
} // namespace

bool bulkMissingDays(SheetGrid& g, QString& typed, const QString& reasonItem)
{
    const QString q = QStringLiteral("Bu işlem her personele ") + typed
        + QStringLiteral(" gün\n\rçalışmadığı gün olarak girecektir!\n\rİşleme devam etmek istiyormusunuz?");
    if (prompter().yesNo(q, Icon::None) != Answer::Yes)
        return false;
    const int e = capBulkMissingDays(g, int(numberOf(typed)));
    if (e != int(numberOf(typed)))
        typed = QString::number(e);
    if (e <= 0)
        return false;
    const QString item = reasonItem.isEmpty() ? missingDayReasons().front() : reasonItem;
    const QString code = item.left(2);
    for (int r = 0; r < g.dataRows(); ++r) {
        if (g.number(r, col::EksikGun) >= 1)
            continue;
        auto n = [&](int c) { return g.number(r, c); };
        double d = n(col::AydakiGun);
        if (g.monthLength == d)
            d = n(col::AylikGun);
        g.setText(r, col::EksikGun, plainNumber(e));
        g.setText(r, col::EksikNeden, code);
        if (e >= 11 || d <= 27) {
            g.setText(r, col::TatilGun, QStringLiteral("0"));
            g.setText(r, col::NormalGun, plainNumber(d - n(col::UcretliIzin) - e));
        } else {
            g.setText(r, col::NormalGun, plainNumber(d - n(col::TatilGun) - e));
        }
        const double paid = d - e;
        g.setText(r, col::ToplamGun, plainNumber(paid));
        g.setText(r, col::ToplamUcret, sheetFormat(paid * n(col::Gucret) - n(col::KesintiTutar), kMoney));
        g.setText(r, col::Hakedis, sheetFormat(paid * n(col::Gucret) + n(col::NormalTutar) + n(col::TatilTutar), kMoney));
        if (n(col::IlaveAylik) > 0)
            g.setText(r, col::Ilave, sheetFormat(paid * n(col::IlaveAylik) / 30, kMoney));
        if (n(col::RiskAylik) > 0)
            g.setText(r, col::Risk, sheetFormat(paid * n(col::RiskAylik) / 30, kMoney));
        dayBalance(g);
    }
    return true;
}

bool bulkBonus(SheetGrid& g, const QString& typed)
{
    const QString q = QStringLiteral("Bu işlem her personele ") + typed
        + QStringLiteral(" TL\n\rPrim/İkramiye olarak girecektir!\n\rİşleme devam etmek istiyormusunuz?");
    if (prompter().yesNo(q, Icon::None) != Answer::Yes)
        return false;
    const double amount = numberOf(typed);
    if (amount > 0)
        for (int r = 0; r < g.dataRows(); ++r)
            g.setText(r, col::Prim, sheetFormat(amount, kMoney));
    recalcSheet(g);
    return true;
}

} // namespace velmora::attendance
