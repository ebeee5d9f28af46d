#include "management_reports/grid_banding.h"

#include <QStandardItemModel>
#include <QTableView>

namespace velmora::management {

void bandRecords(QTableView* grid, QStandardItemModel* model)
{
    grid->setAlternatingRowColors(false);
    grid->setStyleSheet(QString());
    for (int row = 0; row < model->rowCount(); ++row) {
        // The record number counts from 1: the first row is an odd record.
        const QColor colour = row % 2 == 0 ? kOddRecordColour : QColor(Qt::white);
        for (int c = 0; c < model->columnCount(); ++c)
            if (QStandardItem* item = model->item(row, c))
                item->setBackground(colour);
    }
}

} // namespace velmora::management
