#pragma once
// A clerk's clicks on a grid: the mouse event goes to whatever widget lies under the cell on the
// screen (a view of fixed columns lying over the grid, the grid's viewport), as the mouse sends it.
#include <QAbstractItemView>
#include <functional>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QWidget>

namespace velmora::test {

// The window of `w` active, as it is when the clerk works in it.
inline void makeActive(QWidget* w)
{
    QWidget* window = w->window();
    if (window->isActiveWindow())
        return;
    window->raise();
    window->activateWindow();
    const QPointer<QWidget> guarded(window); // what activating runs may close it
    // A window shown again is not made active by the offscreen platform, as a window manager
    // would make it on the clerk's click: the application is told so itself, and waits for nothing.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QApplication::setActiveWindow(window);
    (void)QTest::qWaitFor([&guarded] { return !guarded || guarded->isActiveWindow(); }, 2000);
}

// Key by key into whatever has the focus; a letter beyond ASCII as the key that writes it.
inline void typeKeysIntoFocus(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* to = QApplication::focusWidget();
        if (!to)
            return;
        QTest::sendKeyEvent(QTest::Press, to, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        if (QWidget* still = QApplication::focusWidget())
            QTest::sendKeyEvent(QTest::Release, still, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QCoreApplication::processEvents();
    }
}

// The widget under the centre of cell (row, column), scrolled into sight, with the point in it.
// A cell the grid counts as in sight may lie under its fixed columns (a view lying over the grid
// that shows other cells there, or a blank strip): the clerk sees it only once the grid is
// scrolled back until it comes out, and so the grid is scrolled before the cell is clicked.
inline QWidget* widgetOnCell(QAbstractItemView* view, int row, int column, QPoint* at)
{
    const QModelIndex i = view->model()->index(row, column);
    view->scrollTo(i);
    QWidget* window = view->window();
    QScrollBar* sideways = view->horizontalScrollBar();
    for (;;) {
        // The middle of the part of the cell in sight: a cell wider than the grid is clicked where
        // it is seen, not under the scroll bar.
        const QRect seen = view->visualRect(i) & view->viewport()->rect();
        const QPoint inWindow = view->viewport()->mapTo(window, seen.center());
        QWidget* target = window->childAt(inWindow);
        if (!target || !(target == view || view->isAncestorOf(target)))
            target = view->viewport();
        *at = target->mapFrom(window, inWindow);
        auto* over = target == view->viewport() ? nullptr : qobject_cast<QAbstractItemView*>(target->parentWidget());
        if (!over || over == view || over->indexAt(*at) == i || sideways->value() == sideways->minimum())
            return target;
        sideways->setValue(sideways->value() - sideways->singleStep());
    }
}

inline void clickCell(QAbstractItemView* view, int row, int column)
{
    const QPointer<QAbstractItemView> guarded(view);
    makeActive(view);
    if (!guarded || !guarded->model() || row >= guarded->model()->rowCount())
        return; // the window let go of its rows while it was activated
    QPoint at;
    QWidget* target = widgetOnCell(view, row, column, &at);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

// The grids of window `w` a walk goes through, each once: in sight, with rows, and not a view
// lying over another grid (its fixed columns). `done` holds the grids already walked; a grid
// that an earlier step closed or emptied is passed over.
inline void eachGridToWalk(QWidget* w, QSet<QAbstractItemView*>& done,
                           const std::function<void(const QPointer<QAbstractItemView>&)>& walk)
{
    const QPointer<QWidget> window(w);
    QList<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
        if (v->window() == w && !done.contains(v))
            views << v;
    for (const QPointer<QAbstractItemView>& view : std::as_const(views)) {
        if (!window || !view || !view->isVisible() || !view->model() || view->model()->rowCount() == 0
            || qobject_cast<QAbstractItemView*>(view->parentWidget()))
            continue;
        done.insert(view);
        walk(view);
    }
}

// The grid's pop-up opened by the right button on cell (row, column), and its item of that
// caption or object name clicked; false when the pop-up does not offer it enabled.
inline bool popupItemOnCell(QAbstractItemView* view, int row, int column, const QString& item)
{
    makeActive(view);
    QPoint at;
    QWidget* target = widgetOnCell(view, row, column, &at);
    bool clicked = false;
    // The pop-up runs its own loop: its item is clicked from inside it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if ((a->text() == item || a->objectName() == item) && a->isVisible() && a->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                clicked = true;
                return;
            }
        menu->close();
    });
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menu);
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    return clicked;
}

inline void doubleClickCell(QAbstractItemView* view, int row, int column)
{
    const QPointer<QAbstractItemView> guarded(view);
    makeActive(view);
    if (!guarded || !guarded->model() || row >= guarded->model()->rowCount())
        return;
    QPoint at;
    QWidget* target = widgetOnCell(view, row, column, &at);
    // A double click as the mouse sends it: press, release, double-click press, release.
    const QPointer<QWidget> on(target);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    if (on)
        QTest::mouseDClick(on, Qt::LeftButton, Qt::NoModifier, at);
}

// The column of a field of a list on a query (-1 when the model has no such field).
inline int columnOf(QAbstractItemView* view, const QString& field)
{
    if (auto* m = qobject_cast<QSqlQueryModel*>(view->model()))
        return m->record().indexOf(field);
    return -1;
}

// The first column the view shows (0 for a view without columns of its own).
inline int firstShownColumn(QAbstractItemView* view)
{
    auto* table = qobject_cast<QTableView*>(view);
    for (int c = 0; table && c < view->model()->columnCount(); ++c)
        if (!table->isColumnHidden(c))
            return c;
    return 0;
}

// The first row with a cell reading exactly `text`; -1 when none.
inline int rowOf(QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->index(r, c).data().toString() == text)
                return r;
    return -1;
}

// Every enabled page of the window's tab widgets brought up by a click on its tab, as a clerk
// does, `onPage` called on each (the window's first page is the caller's own).
inline void eachTabPage(QWidget* w, const std::function<void()>& onPage)
{
    QList<QPointer<QTabWidget>> tabs;
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->window() == w)
            tabs << t;
    for (const QPointer<QTabWidget>& t : std::as_const(tabs))
        for (int i = 0; t && i < t->count(); ++i) {
            if (!t->isVisible() || !t->isTabEnabled(i))
                continue;
            makeActive(w);
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
            QCoreApplication::processEvents();
            onPage();
        }
}

} // namespace velmora::test
