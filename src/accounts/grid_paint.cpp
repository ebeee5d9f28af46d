#include "accounts/grid_paint.h"

#include <QHeaderView>
#include <QTableWidget>

namespace velmora::accounts {

void paintRows(QTableWidget* grid)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (auto* item = grid->item(r, c))
                item->setBackground(r % 2 == 0 ? kOddRowColour : QColor(Qt::white));
}

void prepareListGrid(QTableWidget* grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace velmora::accounts
