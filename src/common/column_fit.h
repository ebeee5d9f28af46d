#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <vector>

class QTableView;

namespace velmora {

// A grid whose columns widen to show their texts, at a cost that follows what changed, not the
// grid's size. Loading the grid (a reset, rows added, a new layout) measures every row once;
// a changed cell measures only the cells of the change; and the measuring waits for the event
// loop, so that any number of changes made in one go (a bulk fill, an import) are measured
// once. A column only ever widens (never narrower than the user made it); hidden columns are
// left alone.
class ColumnFit : public QObject {
    Q_OBJECT
public:
    // Follows the grid's model (set before this call).
    explicit ColumnFit(QTableView* grid);

    // Measures at once what is waiting to be measured (after a load, when the widths are needed
    // before the event loop runs again).
    void fitNow();
    // Measures every row now.
    void fitAll();

private:
    // A block of cells changed: rows first..last, columns left..right.
    void cellsChanged(int first, int last, int left, int right);
    void everyRow();
    void later();
    void widenTo(const std::vector<int>& wanted);

    QPointer<QTableView> m_grid;
    bool m_all = false;                       // every row waits
    bool m_titles = false;                    // the column titles wait
    struct Block {
        int first, last, left, right;
    };
    std::vector<Block> m_blocks;              // changed cells waiting
    bool m_queued = false;
    std::vector<QHash<QString, int>> m_looks; // per column: a cell's text (and font) and its width
};

} // namespace velmora
