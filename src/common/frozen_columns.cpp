#include "common/frozen_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

namespace velmora {

FrozenColumns::FrozenColumns(QTableView* view) : QObject(view), m_view(view), m_overlay(new QTableView(view))
{
    m_overlay->setObjectName(view->objectName() + QStringLiteral("_frozen"));
    m_overlay->setModel(view->model());
    m_overlay->setSelectionModel(view->selectionModel());
    m_overlay->setItemDelegate(view->itemDelegate());
    m_overlay->setFocusPolicy(Qt::NoFocus);
    m_overlay->verticalHeader()->hide();
    m_overlay->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setVerticalScrollMode(view->verticalScrollMode());
    m_overlay->setSelectionBehavior(view->selectionBehavior());
    m_overlay->setEditTriggers(view->editTriggers());
    m_overlay->setFrameShape(QFrame::NoFrame);
    m_overlay->hide();

    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section < m_count && this->view()) {
            m_overlay->setColumnWidth(section, size);
            place();
        }
    });
    connect(view->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { m_overlay->setRowHeight(section, size); });
    connect(m_overlay->verticalScrollBar(), &QAbstractSlider::valueChanged, view->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, m_overlay->verticalScrollBar(), &QAbstractSlider::setValue);
    if (view->model())
        connect(view->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::refresh);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { keepCurrentInView(current); });
    // A click on the overlay moves the grid's cursor, as a click on the grid would.
    connect(m_overlay, &QTableView::clicked, view, [this](const QModelIndex& i) { m_view->setCurrentIndex(i); });
    connect(m_overlay, &QTableView::doubleClicked, view, &QTableView::doubleClicked);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

FrozenColumns::~FrozenColumns() = default;

QTableView* FrozenColumns::view() const
{
    // While the grid is being destroyed its table parts are gone before its children (a table
    // widget's own model among them, which still signals): it is then no table view any more.
    return qobject_cast<QTableView*>(m_view.data());
}

void FrozenColumns::setCount(int count)
{
    m_count = std::max(0, count);
    refresh();
}

void FrozenColumns::refresh()
{
    if (!view())
        return;
    const int columns = m_view->model() ? m_view->model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        m_overlay->setColumnHidden(c, c >= m_count || m_view->isColumnHidden(c));
        if (c < m_count)
            m_overlay->setColumnWidth(c, m_view->columnWidth(c));
    }
    const int rows = m_view->model() ? m_view->model()->rowCount() : 0;
    for (int r = 0; r < rows; ++r)
        m_overlay->setRowHeight(r, m_view->rowHeight(r));
    m_overlay->horizontalHeader()->setFixedHeight(m_view->horizontalHeader()->height());
    m_overlay->setVisible(m_count > 0 && frozenWidth() > 0);
    place();
}

int FrozenColumns::frozenWidth() const
{
    int w = 0;
    for (int c = 0; c < m_count && m_view->model() && c < m_view->model()->columnCount(); ++c)
        if (!m_view->isColumnHidden(c))
            w += m_view->columnWidth(c);
    return w;
}

void FrozenColumns::place()
{
    if (!view())
        return;
    const int left = m_view->frameWidth() + (m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0);
    m_overlay->horizontalHeader()->setFixedHeight(m_view->horizontalHeader()->height());
    m_overlay->setGeometry(left, m_view->frameWidth(), frozenWidth(),
                           m_view->viewport()->height() + m_view->horizontalHeader()->height());
    m_overlay->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    m_overlay->raise();
}

void FrozenColumns::keepCurrentInView(const QModelIndex& current)
{
    // A cell that scrolled under the fixed columns is brought out from under them.
    if (!view() || m_count == 0 || !current.isValid() || current.column() < m_count)
        return;
    const int x = m_view->columnViewportPosition(current.column());
    const int hidden = frozenWidth() - x;
    if (hidden > 0) {
        QScrollBar* bar = m_view->horizontalScrollBar();
        bar->setValue(bar->value() - (m_view->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel ? hidden : 1));
    }
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
