/*
 * Turns the window's choices into one SELECT over `pers`, with the dates as bound values in the
 * order of their placeholders.
 */
#include "personnel/transfer.h"

#include "common/database.h"

namespace velmora {

namespace {
// The upper bound stands first, so `last` must be appended before `first`. Both ends count as
// inside.
const QString kInRange = QStringLiteral("(%1 <= ? AND %1 >= ?)");
const QString kNoExit = QStringLiteral("(cikis_tarihi IS NULL OR cikis_tarihi = '')");
} // namespace

SqlText transferListSql(const TransferOptions& o)
{
    SqlText out{QStringLiteral("SELECT * FROM pers"), {}};
    const QVariant last = dateValue(o.last);
    const QVariant first = dateValue(o.first);
    QString where;
    if (o.hired) {
        where = kInRange.arg(QStringLiteral("giris_tarihi"));
        // With both boxes and no exclusion the values end up as last, first, last, first.
        out.values << last << first;
        if (o.left) {
            // kNoExit has no placeholder, so nothing is appended.
            if (o.noLeavers)
                where += QStringLiteral(" AND ") + kNoExit;
            else {
                where += QStringLiteral(" OR ") + kInRange.arg(QStringLiteral("cikis_tarihi"));
                out.values << last << first;
            }
        }
    } else if (o.left) {
        if (o.noLeavers)
            where = kNoExit;
        else {
            where = kInRange.arg(QStringLiteral("cikis_tarihi"));
            out.values << last << first;
        }
    }
    if (!where.isEmpty())
        out.sql += QStringLiteral(" WHERE ") + where;
    out.sql += QStringLiteral(" ORDER BY pid");
    return out;
}

} // namespace velmora
