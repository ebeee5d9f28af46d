/*
 * Places and paints the text of one grid cell: drawAlignedCellText measures the text, and
 * cellTextStartX turns that width into a start position from the anchor cellTextAnchorX gives.
 */
#include "common/cell_draw.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace velmora {

int cellTextAnchorX(const QRect& cell, int alignment)
{
    const int left = cell.left();
    const int right = cell.left() + cell.width();
    switch (alignment) {
    case CellLeft: return left + 2;
    case CellRight: return right - 2;
    // A cell at left 10, 21 wide, has its edge at 31 and its centre at 20; a text 7 wide then
    // starts at 17.
    case CellCentre: return (left + right) / 2;
    default: return 0;
    }
}

int cellTextStartX(const QRect& cell, int alignment, int textWidth)
{
    const int anchor = cellTextAnchorX(cell, alignment);
    switch (alignment) {
    case CellRight: return anchor - textWidth;
    case CellCentre: return anchor - textWidth / 2;
    default: return anchor;
    }
}

void drawAlignedCellText(QPainter& painter, const QString& text, const QRect& cell, int alignment, const QFont& font)
{
    painter.save();
    painter.setFont(font);
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(cell, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (painter.brush().style() != Qt::NoBrush)
        painter.fillRect(cell, painter.brush());
    const QFontMetrics metrics(painter.font());
    const int x = cellTextStartX(cell, alignment, metrics.horizontalAdvance(text));
    // drawText takes the baseline, so the ascent is added to the top.
    painter.drawText(QPoint(x, cell.top() + 2 + metrics.ascent()), text);
    painter.restore();
}

} // namespace velmora
