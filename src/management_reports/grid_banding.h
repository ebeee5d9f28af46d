#pragma once
#include <QColor>

class QStandardItemModel;
class QTableView;

namespace velmora::management {

// The banding of the report grids: records 1, 3, 5 ... on light yellow, the others white; a
// selected cell keeps the system's highlight.
inline const QColor kOddRecordColour(255, 255, 192);
void bandRecords(QTableView* grid, QStandardItemModel* model);

} // namespace velmora::management
