#pragma once
#include <QRect>
#include <QString>

class QFont;
class QPainter;

namespace velmora {

// Alignment codes of the grids' cell drawing.
enum CellAlignment { CellLeft = 0, CellRight = 1, CellCentre = 2 };

// The x position of a cell's text, in the grids' terms: the cell runs from cell.left() to
// the right edge cell.left() + cell.width() (the edge just past the last pixel, like a
// Windows rectangle). Left: the text starts 2 px right of the left edge. Right: it ends
// 2 px left of the right edge. Centre: it is centred on (left + right edge) / 2, halved as a
// whole number. Any other alignment: it starts at x = 0.
// Returns where the text starts for a text `textWidth` pixels wide.
int cellTextStartX(const QRect& cell, int alignment, int textWidth);
// The point the text is aligned on (start for left, end for right, middle for centre).
int cellTextAnchorX(const QRect& cell, int alignment);

// Paints `text` in `cell` with `font` at the x position above, its top 2 px below the
// cell's top, clipped to the cell. When the painter has a brush the cell is first filled
// with it, as an opaque Windows text rectangle would be; with no brush (QPainter's default)
// only the text is drawn. The painter's state is restored afterwards.
void drawAlignedCellText(QPainter& painter, const QString& text, const QRect& cell, int alignment, const QFont& font);

} // namespace velmora
