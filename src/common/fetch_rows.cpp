/*
 * Drains a model batch by batch, taking growth of the row count as the only proof that a fetch
 * worked.
 */
#include "common/fetch_rows.h"

#include <QAbstractItemModel>

namespace velmora {

int fetchAllRows(QAbstractItemModel& model, const QModelIndex& parent)
{
    int rows = model.rowCount(parent);
    while (model.canFetchMore(parent)) {
        model.fetchMore(parent);
        const int now = model.rowCount(parent);
        if (now <= rows)
            break;
        rows = now;
    }
    return rows;
}

} // namespace velmora
