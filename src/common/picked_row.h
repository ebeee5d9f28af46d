#pragma once
#include <functional>

class QAbstractItemView;

namespace velmora {

// Runs `step` each time the clerk moves the current row of `view`: a click on any of its cells
// (a fixed column's included), or a key that moves the row (arrows, page keys, Home and End,
// Enter, a letter that finds the next person). Keys and clicks are one path: the view's current
// row. A move the program makes while the view has not the focus (a rebuild of the rows, another
// window sharing the same rows and current row) does not run it. The step gets the new row.
// Call it after the view has its model and selection model.
void onRowPicked(QAbstractItemView* view, std::function<void(int row)> step);

} // namespace velmora
