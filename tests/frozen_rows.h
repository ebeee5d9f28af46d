#pragma once
// Whether the fixed columns lying over a grid show each row beside the same row of the grid.
#include "common/frozen_columns.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QString>
#include <QTableView>

namespace velmora::test {

// The first row of `frozen` whose place (top and height, in the grid's coordinates) differs
// from the grid's own row among the rows the grid shows, as a text; empty when all agree.
inline QString frozenRowsApart(const FrozenColumns& frozen)
{
    auto* grid = qobject_cast<QTableView*>(frozen.parent());
    QTableView* over = frozen.overlay();
    if (!grid || !grid->model() || !over->isVisible())
        return {};
    const int shownHeight = grid->viewport()->height();
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->isRowHidden(r))
            continue;
        const int gridTop = grid->rowViewportPosition(r);
        if (gridTop + grid->rowHeight(r) <= 0 || gridTop >= shownHeight)
            continue;
        const int top = grid->viewport()->mapTo(grid, QPoint(0, gridTop)).y();
        const int overTop = over->viewport()->mapTo(grid, QPoint(0, over->rowViewportPosition(r))).y();
        if (top != overTop || grid->rowHeight(r) != over->rowHeight(r) || over->isRowHidden(r))
            return QStringLiteral("%1: row %2 at y %3 height %4, beside it y %5 height %6")
                .arg(grid->objectName())
                .arg(r)
                .arg(top)
                .arg(grid->rowHeight(r))
                .arg(overTop)
                .arg(over->isRowHidden(r) ? 0 : over->rowHeight(r));
    }
    // Below the grid's last row the overlay shows no row of its own.
    const int last = grid->model()->rowCount() - 1;
    if (last >= 0 && over->rowViewportPosition(last) >= 0) {
        const int gridBottom = grid->viewport()->mapTo(grid, QPoint(0, grid->rowViewportPosition(last) + grid->rowHeight(last))).y();
        const int overBottom = over->viewport()->mapTo(grid, QPoint(0, over->rowViewportPosition(last) + over->rowHeight(last))).y();
        if (gridBottom != overBottom)
            return QStringLiteral("%1: the last row ends at y %2, beside it at y %3").arg(grid->objectName()).arg(gridBottom).arg(overBottom);
    }
    return {};
}

} // namespace velmora::test
