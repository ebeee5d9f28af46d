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
    const SheetMonthFacts month = g.facts();
    for (int r = 0; r < g.dataRows(); ++r) {
        if (g.number(r, col::EksikGun) >= 1)
            continue;
        // The entry gives the missing days and their reason; the one rule makes the rest of the
        // row of them, as for the same days typed into the row.
        SheetRecord& x = g.record(r);
        setGivenFigure(x, col::EksikGun, e);
        x.setText(col::EksikNeden, code);
        // A long absence (11 days or more, or a month of 27 days or fewer) earns no weekly rest
        // day: the rest days are none, the days paid what the month leaves after the missing days.
        if (e >= 11 || rowMonthDays(x, month) <= 27)
            setGivenFigure(x, col::TatilGun, 0);
        makeRowWhole(x, month);
        changed << r;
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
    writeTotals(g);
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
            setGivenFigure(g.record(r), col::Prim, amount);
    recalcSheet(g);
    return true;
}

} // namespace velmora::attendance
