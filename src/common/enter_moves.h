#pragma once

class QWidget;
class QAbstractItemView;

namespace velmora {

// Enter as the program's entry windows know it: in an edit or box it moves the focus to the
// next control and Shift+Enter to the previous one; in a grid it moves to the next column as
// the header shows them (a moved column where it stands, hidden and zero-wide ones passed over)
// and Shift+Enter to the previous one, also from a cell being typed into (what was typed is
// handed to the grid first). The key is swallowed either way.
enum class GridWrap {
    NextRow, // after the last column, the first column of the next row (and back)
    SameRow, // after the last column, the first column of the same row (and back)
};

// Installs the behaviour on an edit, a box or a whole window. On a window it takes every
// Enter that reaches it (the edits pass the key on), except inside a multi-line text, and the
// Enter of its combos made before the call (a combo typed into keeps the key).
void enterMovesOn(QWidget* widget);
// Installs the grid behaviour on a grid (also while a cell is being edited, on the grid or on a
// view lying over it, such as its fixed columns: made before this call).
void enterMovesInGrid(QAbstractItemView* grid, GridWrap wrap = GridWrap::NextRow);

} // namespace velmora
