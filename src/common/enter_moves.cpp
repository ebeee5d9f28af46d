#include "common/enter_moves.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

namespace velmora {

namespace {

const char* const kWrapProperty = "velmoraEnterWrap";

// Enter or Shift+Enter (from the keypad too) and nothing else held.
bool isEnter(const QKeyEvent* key, bool* back)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    *back = mods == Qt::ShiftModifier;
    return true;
}

// The grid's header along a direction (columns or rows); none for a view without one.
const QHeaderView* headerOf(const QAbstractItemView* grid, Qt::Orientation o)
{
    if (const auto* table = qobject_cast<const QTableView*>(grid))
        return o == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(grid); tree && o == Qt::Horizontal)
        return tree->header();
    return nullptr;
}

// The sections a clerk sees, in the order the header shows them (a moved column where it was
// put), leaving out hidden ones and ones made zero wide.
QList<int> shownSections(const QAbstractItemView* grid, Qt::Orientation o, int count)
{
    const QHeaderView* header = headerOf(grid, o);
    QList<int> out;
    for (int v = 0; v < count; ++v) {
        const int logical = header ? header->logicalIndex(v) : v;
        if (logical < 0)
            continue;
        if (header && (header->isSectionHidden(logical) || header->sectionSize(logical) <= 0))
            continue;
        out << logical;
    }
    return out;
}

// Where `logical` stands among the shown sections: its place when shown; otherwise the place
// of the first shown section after it (a cursor on a hidden column moves on to what follows).
qsizetype placeAmong(const QAbstractItemView* grid, Qt::Orientation o, const QList<int>& shown, int logical, bool* exact)
{
    *exact = false;
    if (const qsizetype k = shown.indexOf(logical); k >= 0) {
        *exact = true;
        return k;
    }
    const QHeaderView* header = headerOf(grid, o);
    const int at = header ? header->visualIndex(logical) : logical;
    qsizetype k = 0;
    while (k < shown.size() && (header ? header->visualIndex(shown[k]) : shown[k]) < at)
        ++k;
    return k;
}

void makeCurrent(QAbstractItemView* grid, const QModelIndex& to)
{
    grid->setCurrentIndex(to);
    grid->scrollTo(to);
}

// The next (or previous) column of the grid's current cell in the order the header shows
// them, hidden ones passed over, wrapping as asked.
void moveInGrid(QAbstractItemView* grid, bool back)
{
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const QModelIndex root = grid->rootIndex();
    const QList<int> cols = shownSections(grid, Qt::Horizontal, model->columnCount(root));
    const QList<int> rows = shownSections(grid, Qt::Vertical, model->rowCount(root));
    if (cols.isEmpty() || rows.isEmpty())
        return;
    const auto wrap = static_cast<GridWrap>(grid->property(kWrapProperty).toInt());
    const QModelIndex at = grid->currentIndex();
    if (!at.isValid() || at.parent() != root) {
        // No cell yet: Enter lands on the first cell shown (Shift+Enter on the last).
        makeCurrent(grid, model->index(back ? rows.last() : rows.first(), back ? cols.last() : cols.first(), root));
        return;
    }
    bool rowShown = false;
    qsizetype r = placeAmong(grid, Qt::Vertical, rows, at.row(), &rowShown);
    bool colShown = false;
    qsizetype c = placeAmong(grid, Qt::Horizontal, cols, at.column(), &colShown);
    if (!rowShown)
        r = std::min(r, rows.size() - 1);
    if (!colShown && grid->selectionBehavior() == QAbstractItemView::SelectRows) {
        // A list marks the whole row: a cursor left on a column this list hides (by another
        // view of the same list) stands on the row's first column shown.
        c = 0;
        colShown = true;
    }
    // A cursor on a hidden column stands between two shown ones: Enter takes the one after it.
    if (back)
        --c;
    else if (colShown)
        ++c;
    if (c < 0 || c >= cols.size()) {
        c = back ? cols.size() - 1 : 0;
        if (wrap == GridWrap::NextRow) {
            const qsizetype nextRow = r + (back ? -1 : 1);
            if (nextRow < 0 || nextRow >= rows.size())
                return; // the grid's first or last cell: Enter stays
            r = nextRow;
        }
    }
    const QModelIndex to = model->index(rows[r], cols[c], root);
    if (to != at)
        makeCurrent(grid, to);
}

void takeCombos(QWidget* widget);

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            takeCombos(static_cast<QWidget*>(watched));
        if (event->type() != QEvent::KeyPress)
            return false;
        bool back = false;
        if (!isEnter(static_cast<QKeyEvent*>(event), &back))
            return false;
        auto* grid = qobject_cast<QAbstractItemView*>(watched);
        // A view lying over the grid (its fixed columns) moves the grid.
        if (grid && !grid->property(kWrapProperty).isValid())
            if (auto* under = qobject_cast<QAbstractItemView*>(grid->parentWidget()); under && under->property(kWrapProperty).isValid())
                grid = under;
        if (grid && grid->property(kWrapProperty).isValid()) {
            // A cell being edited: its editor hands its value over and closes first (the item
            // delegate does so on the same Enter, queued), then the cursor moves.
            // (The editor is found by the focus, or as the current cell's open editor when its
            // window is not the active one.)
            QWidget* editor = QApplication::focusWidget();
            if ((editor && editor != grid && grid->isAncestorOf(editor)) || grid->indexWidget(grid->currentIndex())) {
                QPointer<QAbstractItemView> later(grid);
                QMetaObject::invokeMethod(grid, [later, back] {
                    if (later)
                        moveInGrid(later, back);
                }, Qt::QueuedConnection);
                return true;
            }
            moveInGrid(grid, back);
            return true;
        }
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
            return false; // a line break in a memo
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // An Enter that reaches a window from a grid without the grid behaviour stays the grid's.
        for (QWidget* w = focus; w && w != widget; w = w->parentWidget())
            if (qobject_cast<QAbstractItemView*>(w))
                return false;
        // The focus moves on as Tab moves it between the boxes, a scrolled page bringing the next
        // box into view; a date box passes the key to what holds it (its own Tab only moves
        // between its day, month and year).
        QWidget* from = focus && focus->window() == widget->window() ? focus : widget;
        if (qobject_cast<QDateTimeEdit*>(from) && from->parentWidget())
            from = from->parentWidget();
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(from, &tab);
        return true;
    }
};

EnterFilter* filter()
{
    static EnterFilter* f = new EnterFilter(qApp);
    return f;
}

// A combo typed into keeps its Enter from the window: it takes the behaviour itself (again each
// time the window shows, for the combos added since).
void takeCombos(QWidget* widget)
{
    for (QComboBox* box : widget->findChildren<QComboBox*>()) {
        bool inGrid = false;
        for (QWidget* w = box->parentWidget(); w && w != widget && !inGrid; w = w->parentWidget())
            inGrid = qobject_cast<QAbstractItemView*>(w) != nullptr;
        if (!inGrid)
            box->installEventFilter(filter());
    }
}

} // namespace

void enterMovesOn(QWidget* widget)
{
    widget->installEventFilter(filter());
    takeCombos(widget);
}

void enterMovesInGrid(QAbstractItemView* grid, GridWrap wrap)
{
    grid->setProperty(kWrapProperty, static_cast<int>(wrap));
    grid->installEventFilter(filter());
    // A cell typed into on a view lying over the grid (its fixed columns) passes its Enter there.
    for (QAbstractItemView* over : grid->findChildren<QAbstractItemView*>(Qt::FindDirectChildrenOnly))
        over->installEventFilter(filter());
}

} // namespace velmora
