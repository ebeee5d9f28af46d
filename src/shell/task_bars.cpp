/*
 * Builds a panel of collapsible bars whose items are flat buttons that run an action or a named
 * hook. A click on a header folds its bar or runs the action set for it; unfolding a bar of the
 * exclusive group folds the others in that group through a signal. Whether an item can be used is
 * worked out when items are added and on refresh, so the panel must be refreshed after hooks or
 * conditions change.
 */
#include "shell/task_bars.h"

#include "common/error_handler.h"

#include "shell/hooks.h"

#include <QVBoxLayout>

namespace velmora::shell {

XpBar::XpBar(const QString& objectName, const QString& caption, QWidget* parent) : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new QToolButton(this);
    m_header->setObjectName(objectName + QStringLiteral("Header"));
    m_header->setText(caption);
    m_header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setStyleSheet(QStringLiteral(
        "QToolButton { font-weight: bold; color: white; text-align: left; padding: 5px 8px;"
        " background: qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #2f5fb3, stop:1 #7fa4e0); border: none; }"));
    layout->addWidget(m_header);
    m_body = new QWidget(this);
    m_body->setStyleSheet(QStringLiteral("background: #dfe8f7;"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(6, 4, 6, 6);
    m_bodyLayout->setSpacing(1);
    layout->addWidget(m_body);
    // The header action is looked up at each click, so it can be set after construction. While one
    // is set, a click no longer folds the bar.
    connect(m_header, &QToolButton::clicked, this, [this] {
        if (m_headerAction)
            m_headerAction();
        else
            setCollapsed(!m_collapsed);
    });
}

QString XpBar::caption() const { return m_header->text(); }

void XpBar::setCollapsed(bool c)
{
    // A repeated state emits nothing. This keeps the signal to real changes, which the exclusive
    // group relies on when it folds bars that may already be folded.
    if (c == m_collapsed)
        return;
    m_collapsed = c;
    m_body->setVisible(!c);
    emit collapsedChanged(c);
}

QPushButton* XpBar::addItem(const TaskItem& item)
{
    auto* b = new QPushButton(m_body);
    b->setObjectName(item.objectName);
    b->setText(item.caption);
    b->setToolTip(item.hint);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #1c3f94; padding: 3px 4px; border: none; }"
                                    "QPushButton:hover { text-decoration: underline; }"
                                    "QPushButton:disabled { color: #8a93a6; }"));
    b->setVisible(!item.hidden);
    m_bodyLayout->addWidget(b);
    // The click handler runs long after this call, so it holds its own copy and not the caller's
    // reference.
    const TaskItem def = item;
    // A failure of what the item opens (a company file emptied or damaged under the program) is
    // told here, at once, and never leaves through the button's own code.
    connect(b, &QPushButton::clicked, this, [def] {
        try {
            // An action of the item's own takes precedence; the hook runs only when there is none.
            if (def.action)
                def.action();
            else
                Hooks::run(def.hookName);
        } catch (const std::exception& e) {
            reportUnhandledError(e);
        }
    });
    m_items << b;
    // Both lists must grow together and before the refresh, which pairs button and definition by
    // index.
    m_defs << item;
    refreshItems();
    return b;
}

void XpBar::refreshItems()
{
    for (int i = 0; i < m_items.size(); ++i) {
        // An item without a hook name needs an action; one with a name needs something registered
        // under that hook. The item's own condition is asked only after that, so it can switch an
        // item off but never on.
        const TaskItem& d = m_defs[i];
        // An item whose window is not built yet cannot be used.
        bool on = d.hookName.isEmpty() ? bool(d.action) : Hooks::has(d.hookName);
        if (on && d.available)
            on = d.available();
        m_items[i]->setEnabled(on);
    }
}

TaskBarPanel::TaskBarPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JvXPContainer1"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(8);
    // The stretch stays the last entry of the layout and takes the spare height, keeping the bars
    // packed at the top.
    m_layout->addStretch(1);
}

XpBar* TaskBarPanel::addBar(const QString& objectName, const QString& caption, bool exclusive, bool collapsed)
{
    auto* bar = new XpBar(objectName, caption, this);
    // The starting state is set before the signal is connected, so adding an open bar does not
    // fold the exclusive ones already there.
    bar->setCollapsed(collapsed);
    // Inserted just before the closing stretch: with only the stretch present the count is 1 and
    // the first bar goes to index 0, the next to index 1.
    m_layout->insertWidget(m_layout->count() - 1, bar);
    m_bars << bar;
    if (exclusive) {
        m_exclusive << bar;
        connect(bar, &XpBar::collapsedChanged, this, [this, bar](bool c) { barChanged(bar, c); });
    }
    return bar;
}

void TaskBarPanel::barChanged(XpBar* bar, bool collapsed)
{
    // Folding the others below emits the same signal for each of them and re-enters this method;
    // returning here ends that chain. It also lets the user fold the open bar and leave the whole
    // group closed.
    if (collapsed)
        return;
    for (XpBar* other : m_exclusive)
        if (other != bar)
            other->setCollapsed(true);
}

XpBar* TaskBarPanel::bar(const QString& objectName) const
{
    // Names are expected to be unique: the first bar that matches is returned, and nullptr when
    // none does.
    for (XpBar* b : m_bars)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

QPushButton* TaskBarPanel::item(const QString& objectName) const
{
    // Searches across the bars in the order they were added. Hidden and disabled items are found
    // too, so a result does not mean the item can be clicked.
    for (XpBar* b : m_bars)
        for (QPushButton* i : b->items())
            if (i->objectName() == objectName)
                return i;
    return nullptr;
}

void TaskBarPanel::refreshItems()
{
    for (XpBar* b : m_bars)
        b->refreshItems();
}

} // namespace velmora::shell
