#include "common/frozen_columns.h"

#include <QApplication>
#include <QEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

namespace velmora {

FrozenColumns::FrozenColumns(QTableView* view) : QObject(view), m_grid(view), m_overlay(new QTableView(view))
{
    m_overlay->setObjectName(view->objectName() + QStringLiteral("_frozen"));
    m_overlay->setModel(view->model());
    m_overlay->setSelectionModel(view->selectionModel());
    m_overlay->setItemDelegate(view->itemDelegate());
    m_overlay->setFocusPolicy(Qt::NoFocus);
    m_overlay->verticalHeader()->hide();
    // Rows the grid gets later take the grid's own height, not the overlay's style default.
    m_overlay->verticalHeader()->setMinimumSectionSize(view->verticalHeader()->minimumSectionSize());
    m_overlay->verticalHeader()->setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
    m_overlay->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed columns are widened on the overlay's titles like any other column: the grid
    // takes the width, and the overlay follows it back.
    m_overlay->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_overlay->horizontalHeader()->setMinimumSectionSize(view->horizontalHeader()->minimumSectionSize());
    m_overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setVerticalScrollMode(view->verticalScrollMode());
    m_overlay->setSelectionBehavior(view->selectionBehavior());
    // Fixed cells are not typed into (as a grid's fixed cells never are); the delegate shared for
    // drawing commits the grid's editors to the grid alone.
    m_overlay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (QAbstractItemDelegate* shared = view->itemDelegate()) {
        disconnect(shared, &QAbstractItemDelegate::commitData, m_overlay, nullptr);
        disconnect(shared, &QAbstractItemDelegate::closeEditor, m_overlay, nullptr);
    }
    m_overlay->setFrameShape(QFrame::NoFrame);
    m_overlay->hide();

    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section < m_count && this->view()) {
            m_overlay->setColumnWidth(section, size);
            place();
        }
    });
    connect(m_overlay->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        QTableView* grid = this->view();
        if (grid && section < m_count && grid->columnWidth(section) != size)
            grid->setColumnWidth(section, size);
    });
    connect(view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (this->view())
            m_overlay->setRowHeight(section, size);
    });
    connect(m_overlay->verticalScrollBar(), &QAbstractSlider::valueChanged, view->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, m_overlay->verticalScrollBar(), &QAbstractSlider::setValue);
    // Scrolled sideways, the column passing under the fixed ones is covered whole (below).
    connect(view->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { place(); });
    if (view->model()) {
        connect(view->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::refresh);
        connect(view->model(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        followRowHeights(first, last);
                });
    }
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { keepCurrentInView(current); });
    // A click on the overlay is a click on the grid's own cell: the mouse goes to the grid,
    // which makes the row current by its own rules and sees the double click and the menu.
    m_overlay->viewport()->installEventFilter(this);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

FrozenColumns::~FrozenColumns() = default;

QTableView* FrozenColumns::view() const
{
    // While the grid is being destroyed its table parts are gone before its children (a table
    // widget's own model among them, which still signals): it is then no table view any more.
    return qobject_cast<QTableView*>(m_grid.data());
}

void FrozenColumns::followRowHeights(int first, int last)
{
    QTableView* grid = view();
    if (!grid)
        return;
    for (int r = first; r <= last; ++r)
        m_overlay->setRowHeight(r, grid->rowHeight(r));
}

void FrozenColumns::setCount(int count)
{
    m_count = std::max(0, count);
    refresh();
}

void FrozenColumns::refresh()
{
    QTableView* const grid = view();
    if (!grid)
        return;
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        m_overlay->setColumnHidden(c, c >= m_count || grid->isColumnHidden(c));
        if (c < m_count)
            m_overlay->setColumnWidth(c, grid->columnWidth(c));
    }
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    m_overlay->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    followRowHeights(0, rows - 1);
    m_overlay->horizontalHeader()->setFixedHeight(grid->horizontalHeader()->height());
    m_overlay->setVisible(m_count > 0 && frozenWidth() > 0);
    place();
}

int FrozenColumns::frozenWidth() const
{
    QTableView* const grid = view();
    if (!grid)
        return 0;
    int w = 0;
    for (int c = 0; c < m_count && grid->model() && c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            w += grid->columnWidth(c);
    return w;
}

int FrozenColumns::coveredWidth() const
{
    // A column of the grid half under the fixed ones would show the tail of its figures beside
    // them ("345,67" of "12.345,67"): the overlay reaches over its visible part too, left blank.
    QTableView* const grid = view();
    const int frozen = frozenWidth();
    if (!grid || frozen == 0)
        return frozen;
    const int c = grid->columnAt(frozen);
    if (c < m_count || c < 0)
        return frozen;
    const int x = grid->columnViewportPosition(c);
    return x < frozen ? x + grid->columnWidth(c) : frozen;
}

void FrozenColumns::place()
{
    QTableView* const grid = view();
    if (!grid)
        return;
    const int left = grid->frameWidth() + (grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0);
    m_overlay->horizontalHeader()->setFixedHeight(grid->horizontalHeader()->height());
    m_overlay->setGeometry(left, grid->frameWidth(), coveredWidth(),
                           grid->viewport()->height() + grid->horizontalHeader()->height());
    m_overlay->verticalScrollBar()->setValue(grid->verticalScrollBar()->value());
    m_overlay->raise();
}

void FrozenColumns::keepCurrentInView(const QModelIndex& current)
{
    // A cell that scrolled under the fixed columns is brought out from under them.
    QTableView* const grid = view();
    if (!grid || m_count == 0 || !current.isValid() || current.column() < m_count)
        return;
    QScrollBar* bar = grid->horizontalScrollBar();
    // Scrolled by whole columns, a wide fixed part may hide several: step until it is out.
    for (int hidden = frozenWidth() - grid->columnViewportPosition(current.column()); hidden > 0 && bar->value() > bar->minimum();
         hidden = frozenWidth() - grid->columnViewportPosition(current.column()))
        bar->setValue(bar->value() - (grid->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel ? hidden : 1));
}

void FrozenColumns::setTypedInto(bool on)
{
    QTableView* const grid = view();
    if (!grid || on == m_typedInto)
        return;
    m_typedInto = on;
    if (!on) {
        m_overlay->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    // Its own delegate: the grid's one commits to the grid alone (above).
    auto* own = new QStyledItemDelegate(m_overlay);
    m_overlay->setItemDelegate(own);
    m_overlay->setEditTriggers(grid->editTriggers());
    // After a fixed cell was typed into, the keys are the grid's again.
    connect(own, &QAbstractItemDelegate::closeEditor, this, [this] {
        if (QTableView* g = view())
            QMetaObject::invokeMethod(g, [g] { g->setFocus(); }, Qt::QueuedConnection);
    });
}

QPoint FrozenColumns::toGrid(QPoint overlayPoint) const
{
    // The overlay never scrolls sideways; the grid may have: the same fixed column lies at
    // another x in the grid's viewport (left of it when scrolled, where its cells still answer).
    // Right of the fixed columns (the blank cover) the grid's own column lies beneath.
    QTableView* const grid = view();
    int dx = 0;
    if (overlayPoint.x() >= frozenWidth())
        return grid ? grid->viewport()->mapFrom(m_overlay->viewport(), overlayPoint) : overlayPoint;
    for (int c = 0; grid && c < m_count && grid->model() && c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            dx = grid->columnViewportPosition(c) - m_overlay->columnViewportPosition(c);
            break;
        }
    const QPoint inGrid = m_overlay->viewport()->mapTo(grid, overlayPoint);
    const QPoint inViewport = grid->viewport()->mapFrom(grid, inGrid);
    return QPoint(overlayPoint.x() + dx, inViewport.y());
}

bool FrozenColumns::forwardMouse(QEvent* event)
{
    QTableView* const grid = view();
    if (!grid)
        return false;
    if (event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        QContextMenuEvent copy(menu->reason(), toGrid(menu->pos()), menu->globalPos(), menu->modifiers());
        QApplication::sendEvent(grid->viewport(), &copy);
        return true;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // A fixed cell typed into where it stands opens its editor on the overlay.
    if (event->type() == QEvent::MouseButtonDblClick && m_typedInto) {
        const QModelIndex i = m_overlay->indexAt(at);
        if (i.isValid() && (i.flags() & Qt::ItemIsEditable) && (m_overlay->editTriggers() & QAbstractItemView::DoubleClicked)) {
            m_overlay->edit(i);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && (grid->focusPolicy() & Qt::ClickFocus))
        grid->setFocus(Qt::MouseFocusReason);
    // The grid would bring the clicked fixed cell into its own view, scrolling the figures away
    // (between a press and its release, so that it were no click any more).
    const bool autoScroll = grid->hasAutoScroll();
    grid->setAutoScroll(false);
    QMouseEvent copy(mouse->type(), QPointF(toGrid(at)), mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
                     mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    copy.setTimestamp(mouse->timestamp());
    QApplication::sendEvent(grid->viewport(), &copy);
    if (view() == grid)
        grid->setAutoScroll(autoScroll);
    return true;
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_overlay->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
            // A move without a button only hovers over the overlay's own cells.
            if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                return false;
            return forwardMouse(event);
        default:
            return QObject::eventFilter(watched, event);
        }
    }
    // A key that would open the editor of a fixed cell opens it on the overlay, where it is seen.
    if (m_typedInto && watched == m_grid && event->type() == QEvent::KeyPress) {
        // The overlay opened its editor and left the key unaccepted, so the key goes on to its
        // parent, the grid: the grid must not open a second editor that takes the focus away.
        if (m_forwarding)
            return true;
        QTableView* const grid = view();
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex at = grid ? grid->currentIndex() : QModelIndex();
        const bool opens = key->key() == Qt::Key_F2
                           || (!key->text().isEmpty() && key->text().at(0).isPrint()
                               && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        // Not while a cell is being typed into (its editor has the keys).
        const QWidget* focus = QApplication::focusWidget();
        const bool typing = focus && focus != grid && grid && grid->isAncestorOf(focus);
        if (grid && at.isValid() && at.column() < m_count && !typing && opens && (at.flags() & Qt::ItemIsEditable)) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            m_forwarding = true;
            QApplication::sendEvent(m_overlay, &copy);
            m_forwarding = false;
            return true;
        }
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
