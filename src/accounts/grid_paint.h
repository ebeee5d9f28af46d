#pragma once
#include <QColor>

class QTableWidget;

namespace velmora::accounts {

// The grids' rows: odd record numbers light yellow, even ones white (the selection keeps the
// system's highlight).
inline const QColor kOddRowColour(255, 255, 192);
void paintRows(QTableWidget* grid);
// A read-only grid with whole-row selection, as the account lists show.
void prepareListGrid(QTableWidget* grid);

} // namespace velmora::accounts
