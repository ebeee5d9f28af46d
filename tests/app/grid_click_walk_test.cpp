// Every grid of every window, clicked as a clerk clicks it, on a company full of data: each window
// opened by its task-bar item (or, when no item opens it, as another window shows it), every list
// or grid showing two rows or more clicked in each visible column of a row other than the current
// one. The click makes that row the current row (a cell the grid never makes current, a total of
// the row, leaves the current row where it was), and what the window then does with a row (the
// form a click or a double click fills, the window it opens, the items of its pop-up menu) acts
// on the person of the row clicked, never on another; a figure typed after the click lands in
// that row alone.
#include "common/session.h"
#include "shell/TfrmMain.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace velmora::test {
namespace grid_walk {

// The texts a clerk reads on the screen: boxes, labels and titles of every window shown.
QStringList textsOnScreen()
{
    QStringList out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        out << top->windowTitle();
        for (auto* e : top->findChildren<QLineEdit*>())
            if (e->isVisible())
                out << e->text();
        for (auto* l : top->findChildren<QLabel*>())
            if (l->isVisible())
                out << l->text();
    }
    return out;
}

// The persons named by texts that came on the screen (one each), beside what was there before.
QSet<int> personsNamedAnew(const QStringList& before, const QStringList& after)
{
    QStringList left = before;
    QSet<int> named;
    for (const QString& t : after) {
        if (left.removeOne(t))
            continue;
        if (const int p = personNamedIn(t); p >= 0)
            named.insert(p);
    }
    return named;
}

// The person of a row: the one fixture person its cells name, -1 when none or several.
int personOfRow(const QAbstractItemModel* m, int row)
{
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c)
        cells << m->index(row, c).data().toString();
    return personNamedIn(cells.join(u'\n'));
}

QList<int> shownColumns(QAbstractItemView* view)
{
    QList<int> out;
    auto* table = qobject_cast<QTableView*>(view);
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!table || !table->isColumnHidden(c))
            out << c;
    if (!table)
        out = {0};
    return out;
}

class GridClickWalk : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        ASSERT_FALSE(HasFatalFailure());
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->showMaximized();
    }

    // Every question answered No, no text given, no file chosen: nothing is deleted or written.
    void scriptNo()
    {
        prompts->clear();
        for (int k = 0; k < 40; ++k) {
            prompts->queueAnswer(Answer::No);
            prompts->queueText(std::nullopt);
            prompts->queueSavePath(std::nullopt);
        }
    }

    // The company windows on show, each once.
    QList<QPointer<QWidget>> shownWindows()
    {
        QList<QPointer<QWidget>> out;
        for (const auto& [name, w] : everyWindowMade())
            if (w->isVisible() && !shell::WindowRegistry::isProgramWindow(name))
                out << w;
        return out;
    }

    struct Place {
        QString where;
    };
    static Place placeOf(QAbstractItemView* view) { return {view->window()->objectName() + u'/' + view->objectName()}; }
    void fault(const Place& at, const QString& what) { faults << at.where + u": "_qs + what; }

    // A row other than the current one, the person of which is known where the rows name one.
    static int otherRow(QAbstractItemView* view)
    {
        const int current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
        const QAbstractItemModel* m = view->model();
        int fallback = -1;
        for (int r = 0; r < m->rowCount() && r < 30; ++r) {
            if (r == current)
                continue;
            if (personOfRow(m, r) >= 0)
                return r;
            if (fallback < 0)
                fallback = r;
        }
        return fallback;
    }

    // Runs `act`; a person other than `person` named anew on the screen is a fault.
    template <class Act> void expectActsOn(QAbstractItemView* view, int person, const QString& what, Act act)
    {
        const Place at = placeOf(view);
        const QStringList before = textsOnScreen();
        scriptNo();
        act();
        QCoreApplication::processEvents();
        if (person < 0)
            return;
        QSet<int> named = personsNamedAnew(before, textsOnScreen());
        named.remove(person);
        for (int other : named)
            fault(at, what + QStringLiteral(" on %1 shows %2").arg(fixturePersons()[person].fullName(),
                                                                     fixturePersons()[other].fullName()));
        ++actions;
    }

    void walkGrid(QPointer<QAbstractItemView> view)
    {
        ++grids;
        walked << placeOf(view).where + QStringLiteral(" (%1 rows)").arg(view->model()->rowCount());
        // Each visible column clicked on a row other than the current one.
        for (int column : shownColumns(view)) {
            if (!view || !view->isVisible() || !view->model() || view->model()->rowCount() < 2)
                return;
            if (column >= view->model()->columnCount())
                continue;
            const int row = otherRow(view);
            if (row < 0)
                return;
            const int person = personOfRow(view->model(), row);
            const QString header = view->model()->headerData(column, Qt::Horizontal).toString();
            const Place at = placeOf(view);
            // A cell the grid never makes current (a total worked out from the row) takes no
            // click: the current row stays where it was, on no other row.
            const Qt::ItemFlags flags = view->model()->flags(view->model()->index(row, column));
            const bool takesClick = (flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable);
            const int before = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
            expectActsOn(view, person, QStringLiteral("a click in column \"%1\"").arg(header), [&] {
                if (view)
                    clickCell(view, row, column);
            });
            ++clicks;
            if (!view)
                return;
            const int now = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
            if (takesClick && now != row)
                fault(at, QStringLiteral("a click on row %1 in column \"%2\" leaves the current row at %3").arg(row).arg(header).arg(now));
            // A grid that makes single cells current makes the cell clicked current, not another
            // one of the row (a fixed cell lying over it).
            const int nowColumn = view->currentIndex().isValid() ? view->currentIndex().column() : -1;
            if (takesClick && view->selectionBehavior() == QAbstractItemView::SelectItems && nowColumn != column)
                fault(at, QStringLiteral("a click on row %1 in column \"%2\" makes column %3 current").arg(row).arg(header).arg(nowColumn));
            if (!takesClick && now != before)
                fault(at, QStringLiteral("a click on row %1 in column \"%2\", a cell never made current, moves the current row from %3 to %4")
                              .arg(row).arg(header).arg(before).arg(now));
        }
        // A figure typed into a cell of another row, clicked first, lands in that row alone.
        for (int column : shownColumns(view)) {
            if (!view || !view->isVisible() || view->model()->rowCount() < 2)
                return;
            if (view->editTriggers() == QAbstractItemView::NoEditTriggers)
                break;
            const int row = otherRow(view);
            if (row < 0 || !(view->model()->flags(view->model()->index(row, column)) & Qt::ItemIsEditable))
                continue;
            const Place at = placeOf(view);
            const QString header = view->model()->headerData(column, Qt::Horizontal).toString();
            QStringList before;
            for (int r = 0; r < view->model()->rowCount(); ++r)
                before << view->model()->index(r, column).data().toString();
            scriptNo();
            clickCell(view, row, column);
            // The figure goes into the cell clicked: that cell is the current one.
            if (view && view->currentIndex() != view->model()->index(row, column))
                fault(at, QStringLiteral("a click on row %1 in column \"%2\" to type into it makes row %3, column %4 current")
                              .arg(row).arg(header).arg(view->currentIndex().row()).arg(view->currentIndex().column()));
            if (QWidget* focus = QApplication::focusWidget(); view && focus && (focus == view || view->isAncestorOf(focus))) {
                QTest::keyClick(focus, Qt::Key_7);
                if (QWidget* editor = QApplication::focusWidget())
                    QTest::keyClick(editor, Qt::Key_Return);
            }
            ++typed;
            for (int r = 0; view && r < view->model()->rowCount() && r < before.size(); ++r)
                if (r != row && view->model()->index(r, column).data().toString() != before[r])
                    fault(at, QStringLiteral("\"7\" typed into row %1 of column \"%2\" changed row %3").arg(row).arg(header).arg(r));
        }
        // A double click on another row, then each item of the pop-up menu on another row.
        if (!view || !view->isVisible() || view->model()->rowCount() < 2)
            return;
        const QList<int> columns = shownColumns(view);
        if (columns.isEmpty())
            return;
        if (const int row = otherRow(view); row >= 0)
            expectActsOn(view, personOfRow(view->model(), row), QStringLiteral("a double click"),
                         [&] {
                             if (view)
                                 doubleClickCell(view, row, columns.first());
                         });
        hideOthersThan(view ? view->window() : nullptr);
        QList<QPointer<QAction>> items;
        if (view && view->contextMenuPolicy() == Qt::ActionsContextMenu)
            for (QAction* a : view->actions())
                if (!a->isSeparator() && a->isEnabled() && !a->text().isEmpty())
                    items << a;
        for (const QPointer<QAction>& a : items) {
            if (!view || !view->isVisible() || !a || view->model()->rowCount() < 2)
                return;
            const int row = otherRow(view);
            if (row < 0)
                return;
            clickCell(view, row, columns.first());
            if (!view)
                return;
            expectActsOn(view, personOfRow(view->model(), row), QStringLiteral("\"%1\"").arg(a->text()), [&] { a->trigger(); });
            hideOthersThan(view ? view->window() : nullptr);
        }
    }

    // What an action opened is closed again: the walk goes on in the window it walks.
    void hideOthersThan(QWidget* keep)
    {
        if (!keep)
            return;
        for (const QPointer<QWidget>& w : shownWindows())
            if (w && w != keep && !opened.contains(w))
                w->hide();
        keep->show();
    }

    void walkWindow(QWidget* w)
    {
        QList<QPointer<QAbstractItemView>> views;
        for (auto* v : w->findChildren<QAbstractItemView*>())
            if (v->isVisible() && v->window() == w && v->model() && v->model()->rowCount() >= 2
                && !qobject_cast<QAbstractItemView*>(v->parentWidget()))
                views << v;
        for (const QPointer<QAbstractItemView>& v : views) {
            if (!w->isVisible())
                shell::showWindow(w);
            if (v && v->isVisible())
                walkGrid(v);
        }
    }

    TfrmMain* main = nullptr;
    QStringList faults, walked;
    QList<QPointer<QWidget>> opened;
    int grids = 0, clicks = 0, actions = 0, typed = 0;
};

TEST_F(GridClickWalk, EveryClickOnEveryGridActsOnTheRowClicked)
{
    // The windows as the task bars open them, then the others as they are shown.
    QList<QPointer<QWidget>> windows;
    QSet<QWidget*> seen;
    const auto takeShown = [&] {
        for (const QPointer<QWidget>& w : shownWindows())
            if (w && !seen.contains(w)) {
                seen.insert(w);
                windows << w;
            }
    };
    for (shell::XpBar* bar : main->taskBars()->bars())
        for (QPushButton* item : bar->items()) {
            if (!item->isEnabled())
                continue;
            scriptNo();
            clickStayingInTheCompany(item, *prompts);
            takeShown();
        }
    for (const QString& name : shell::WindowRegistry::registered()) {
        if (shell::WindowRegistry::isProgramWindow(name) || name == u"ebeyannameF")
            continue;
        if (QWidget* w = shell::WindowRegistry::find(name); w && !w->isVisible() && !seen.contains(w)) {
            shell::showWindow(w);
            takeShown();
        }
    }
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->hide();
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        opened = {w};
        // Prepared again as its task-bar item prepares it: the shared list, its month's rows.
        if (shell::WindowRegistry::existing(w->objectName()) == w)
            shell::WindowRegistry::prepared(w->objectName());
        if (!w)
            continue;
        shell::showWindow(w);
        QCoreApplication::processEvents();
        walkWindow(w);
        if (w)
            w->hide();
    }
    std::cout << "Windows: " << windows.size() << "; grids: " << grids << "; clicks: " << clicks << "; row actions: " << actions << "; figures typed: " << typed
              << "\n  " << walked.join(u"\n  "_qs).toStdString() << std::endl;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  " << faults.join(u"\n  "_qs).toStdString();
    EXPECT_GE(grids, 20);
}

} // namespace grid_walk
} // namespace velmora::test
