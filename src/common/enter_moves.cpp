#include "common/enter_moves.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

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

bool columnShown(const QAbstractItemView* grid, int column)
{
    if (const auto* table = qobject_cast<const QTableView*>(grid))
        return !table->isColumnHidden(column) && table->horizontalHeader()->sectionSize(column) > 0;
    return true;
}

// The next (or previous) visible column of the grid's current cell, wrapping as asked.
void moveInGrid(QAbstractItemView* grid, bool back)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0 || model->columnCount() == 0)
        return;
    const auto wrap = static_cast<GridWrap>(grid->property(kWrapProperty).toInt());
    QModelIndex at = grid->currentIndex();
    if (!at.isValid())
        at = model->index(0, 0);
    const int rows = model->rowCount();
    const int cols = model->columnCount();
    int r = at.row();
    int c = at.column();
    // At most one round of the row's columns: a row with no visible column stays put.
    for (int step = 0; step < cols; ++step) {
        c += back ? -1 : 1;
        if (c >= cols || c < 0) {
            const int nextRow = r + (back ? -1 : 1);
            if (wrap == GridWrap::NextRow) {
                if (nextRow < 0 || nextRow >= rows)
                    return; // the grid's first or last cell: Enter stays
                r = nextRow;
            }
            c = back ? cols - 1 : 0;
        }
        if (columnShown(grid, c)) {
            const QModelIndex to = model->index(r, c);
            grid->setCurrentIndex(to);
            grid->scrollTo(to);
            return;
        }
    }
}

class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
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
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(focus && widget->isAncestorOf(focus) ? focus : widget, &tab);
        return true;
    }
};

EnterFilter* filter()
{
    static EnterFilter* f = new EnterFilter(qApp);
    return f;
}

} // namespace

void enterMovesOn(QWidget* widget)
{
    widget->installEventFilter(filter());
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
