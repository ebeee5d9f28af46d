#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

class QTableView;
class QModelIndex;

namespace velmora {

// The first columns of a grid that stay in place while the grid scrolls right (a name and a
// date beside a long row of amounts). A second view over the same model and selection lies
// on the grid's left edge showing only those columns; it follows the grid's rows, widths,
// hidden columns and row heights. Any QTableView can have it; count 0 removes it from view.
class FrozenColumns : public QObject {
    Q_OBJECT
public:
    explicit FrozenColumns(QTableView* view);
    ~FrozenColumns() override;

    // The number of leading columns (hidden ones included) that stay; 0 for none.
    void setCount(int count);
    int count() const { return m_count; }
    // The view lying over the grid (tests look at it).
    QTableView* overlay() const { return m_overlay; }
    // After the grid's columns were shown or hidden, or its model was reset.
    void refresh();
    // The fixed cells are typed into as the grid's are (a code and a name of an entry grid):
    // a key or a double click on a fixed cell opens its editor over the grid.
    void setTypedInto(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* view() const; // the grid, null once it is gone or going
    void place();
    void followRowHeights(int first, int last);
    int frozenWidth() const;
    // The overlay's width: the fixed columns and the visible part of a column passing under them.
    int coveredWidth() const;
    void keepCurrentInView(const QModelIndex& current);
    // A point of the overlay's viewport in the grid's viewport, on the same cell.
    QPoint toGrid(QPoint overlayPoint) const;
    // A mouse or menu event on the overlay handed to the grid's viewport.
    bool forwardMouse(QEvent* event);

    // Held as a plain object: while the grid is being destroyed it is no table view any more,
    // and only a checked cast may tell so.
    QPointer<QObject> m_grid;
    QTableView* m_overlay;
    int m_count = 0;
    bool m_typedInto = false;
    bool m_forwarding = false; // a key is being handed to the overlay
};

} // namespace velmora
