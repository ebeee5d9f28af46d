/*
 * Places items from left to right and starts a new line when the next one does not fit.
 * heightForWidth and setGeometry share one pass, place(): the first only measures, the second also
 * moves the items, so both break lines alike at the same width. The layout owns what addItem puts
 * in m_items until takeAt hands it to the caller. Items that report themselves empty take no room
 * in the sizes or on a line.
 */
#include "common/flow_layout.h"

#include <QSpacerItem>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace velmora {

namespace {
bool isStretch(QLayoutItem* item) { return item->spacerItem() && (item->expandingDirections() & Qt::Horizontal); }
} // namespace

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    // The default of -1 leaves the spacing unset, so that gap() can fall back to the style.
    if (spacing >= 0)
        setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Deleting a widget's item
    // leaves the widget itself alive.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

void FlowLayout::addLayout(QLayout* layout)
{
    // Gives the nested layout this one as its parent, so that its widgets come under the same
    // parent widget.
    addChildLayout(layout);
    addItem(layout);
}

void FlowLayout::addSpacing(int width) { addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)); }

void FlowLayout::addStretch(int) { addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)); }

int FlowLayout::count() const { return int(m_items.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const { return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr; }

QLayoutItem* FlowLayout::takeAt(int index) { return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr; }

Qt::Orientations FlowLayout::expandingDirections() const { return Qt::Horizontal; }

int FlowLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item; the height at a given width comes from heightForWidth.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    size += QSize(m.left() + m.right(), m.top() + m.bottom());
    return size;
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line when there is room.
    int width = 0, height = 0, visible = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++visible;
    }
    const QMargins m = contentsMargins();
    return {width + std::max(0, visible - 1) * gap() + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowLayout::gap() const
{
    if (spacing() >= 0)
        return spacing();
    const QWidget* parent = parentWidget();
    return parent ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent) : 6;
}

// Lays the items out line by line inside `rect`; returns the height used. A line's stretches
// share what its items leave of the width; items of a line are centred vertically.
int FlowLayout::place(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    // A style may answer this metric with a negative number, which would make items overlap.
    const int space = gap() < 0 ? 6 : gap();
    int y = area.y();
    int i = 0;
    const int n = int(m_items.size());
    while (i < n) {
        // Take items while they fit on the line (at least one).
        int width = 0, height = 0, stretches = 0, first = i;
        for (; i < n; ++i) {
            QLayoutItem* item = m_items.at(i);
            if (item->isEmpty())
                continue;
            const int w = item->sizeHint().width();
            const int next = width == 0 ? w : width + space + w;
            // While the width is 0 an item is taken however wide it is; otherwise i would stay put
            // and the outer loop would never end. With 200 of room, a gap of 6 and items 80 wide,
            // the line grows to 80, then 166; a third would need 252 and opens the next line.
            if (next > area.width() && width > 0)
                break;
            width = next;
            height = std::max(height, item->sizeHint().height());
            if (isStretch(item))
                ++stretches;
        }
        if (apply) {
            const int extra = stretches > 0 ? std::max(0, area.width() - width) / stretches : 0;
            int x = area.x();
            for (int k = first; k < i; ++k) {
                QLayoutItem* item = m_items.at(k);
                if (item->isEmpty())
                    continue;
                QSize s = item->sizeHint();
                if (isStretch(item))
                    s.setWidth(s.width() + extra);
                // An item wider than the whole area is cut to it.
                s.setWidth(std::min(s.width(), area.width()));
                item->setGeometry(QRect(QPoint(x, y + (height - s.height()) / 2), s));
                x += s.width() + space;
            }
        }
        y += height + (i < n ? space : 0);
    }
    return y - area.y() + m.top() + m.bottom();
}

} // namespace velmora
