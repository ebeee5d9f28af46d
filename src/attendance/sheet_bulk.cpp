#include "attendance/sheet_bulk.h"

#include "attendance/sheet_recalc.h"
#include "attendance/sheet_store.h"
#include "common/number_text.h"
#include "common/prompter.h"

#include <QList>
#include <algorithm>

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

// What the save's day balancing makes of a row with missing days, done now: the row's month
// (rowMonthDays), and the normal days what the month leaves after the missing days and the
// others; where that is below zero, the paid holidays give way first.
void balanceAsSaved(SheetGrid& g, int r)
{
    if (r < 0 || r >= g.dataRows() || g.number(r, col::EksikGun) <= 0)
        return;
    const double days = rowMonthDays(g, r);
    g.setText(r, col::AydakiGun, plainNumber(days));
    const double others = g.number(r, col::TatilGun) + g.number(r, col::ResmiTatil) + g.number(r, col::DiniBayram)
        + g.number(r, col::UcretliIzin);
    const double left = days - (g.number(r, col::EksikGun) + others);
    if (left < 0)
        g.setText(r, col::NormalGun, plainNumber(left));
    daysGiveWay(g, r);
}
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
    // Worked out on a copy: a person whose month holds fewer days than the entry would be left
    // with negative days that no save takes, so then nobody's row changes.
    const SheetGrid before = g;
    QStringList tooFew;
    QList<int> changed;
    for (int r = 0; r < g.dataRows(); ++r) {
        if (g.number(r, col::EksikGun) >= 1)
            continue;
        auto n = [&](int c) { return g.number(r, c); };
        g.setText(r, col::EksikGun, plainNumber(e));
        g.setText(r, col::EksikNeden, code);
        // The month the missing days come off, as every reader of the row counts it.
        const double d = rowMonthDays(g, r);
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
        changed << r;
        // A month absent leaves no room for paid holidays: they give way before the normal
        // days go below zero. Every row entered is balanced as the save will balance it (not
        // only the cursor's row), so that each is left as the save takes it.
        for (int row : {r, g.currentRow()})
            balanceAsSaved(g, row);
    }
    // Each row as the save's recalculation will leave it.
    SheetGrid saved = g;
    recalcSheet(saved);
    for (int r : std::as_const(changed))
        if (rowHasNegative(g, r) || rowHasNegative(saved, r))
            tooFew << g.text(r, col::Ad);
    if (!tooFew.isEmpty()) {
        g = before;
        prompter().warning(bulkMissingDaysRefusal(e, tooFew));
        return false;
    }
    return true;
}

QString bulkMissingDaysRefusal(int days, const QStringList& names)
{
    return QStringLiteral("%1 günlük eksik gün şu personelin bu aydaki günlerinden fazladır:\n\r%2\n\r"
                          "Eksik günler hiçbir personele girilmedi.")
        .arg(days)
        .arg(names.join(QStringLiteral(", ")));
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
