// Every cell a clerk can type into, in every grid of every window, on a company full of data:
// found by effect (a digit typed after a click on the cell opens an editor or changes the cell),
// then typed into as the clerk does, by keys into whatever has the focus.
// - Escape takes back what is being typed: the cell shows what it held before, also after the
//   cursor moves on (Down), as in Qt's own editors.
// - A refused figure ("-5", "1.5", "1.2.3" and Enter) is told once the cell's editor has handed
//   its text over and closed, never from inside that editor's commit: a message box there runs an
//   event loop in which the grid closes and deletes the editor the commit is still using. The
//   prompter here runs such a loop, as a message box does, and notes a message told while a cell's
//   editor is still open.
#include "common/prompter.h"
#include "common/session.h"
#include "shell/TfrmMain.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace grid_editors {

// The cell editor that has the focus: a widget inside a grid that is no grid itself.
QWidget* openEditor()
{
    QWidget* f = QApplication::focusWidget();
    if (!f || qobject_cast<QAbstractItemView*>(f))
        return nullptr;
    for (QWidget* w = f->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w))
            return f;
    return nullptr;
}

// Answers as scripted; every message and question first runs an event loop, as a message box
// does, and one told while a cell's editor is still open is noted.
class BoxLikePrompter : public ScriptedPrompter {
public:
    void info(const QString& text, const QString& title = {}) override
    {
        asBox(text);
        ScriptedPrompter::info(text, title);
    }
    void warning(const QString& text, const QString& title = {}) override
    {
        asBox(text);
        ScriptedPrompter::warning(text, title);
    }
    void error(const QString& text, const QString& title = {}) override
    {
        asBox(text);
        ScriptedPrompter::error(text, title);
    }
    Answer yesNo(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override
    {
        asBox(text);
        return ScriptedPrompter::yesNo(text, icon, title);
    }
    Answer yesNoCancel(const QString& text, Icon icon = Icon::Question, const QString& title = {}) override
    {
        asBox(text);
        return ScriptedPrompter::yesNoCancel(text, icon, title);
    }
    QStringList toldInsideEditor;

private:
    void asBox(const QString& text)
    {
        if (QWidget* editor = openEditor())
            toldInsideEditor << QString::fromLatin1(editor->metaObject()->className()) + QStringLiteral(": ") + text.simplified();
        // What a message box's own loop runs meanwhile: the posted events (a queued move of the
        // cursor), and the widgets they let go of deleted.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QString cellText(QAbstractItemView* view, const QModelIndex& at)
{
    return view && at.isValid() ? at.data(Qt::DisplayRole).toString() : QString();
}

void keyToFocus(Qt::Key key, char ch = 0)
{
    if (QWidget* to = QApplication::focusWidget()) {
        if (ch)
            QTest::keyClick(to, ch);
        else
            QTest::keyClick(to, key);
    }
    QCoreApplication::processEvents();
}

class GridEditorsWalk : public ProgramWalk {
protected:
    void SetUp() override
    {
        startWalk({QStringLiteral("A")});
        if (HasFatalFailure())
            return;
        logInto(QStringLiteral("A"));
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        fillCompanyWithPersons(session().period());
        logInto(QStringLiteral("A"));
        shell::Login::changeMonth(WorkingPeriod(2024, 1));
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->showMaximized();
        auto own = std::make_unique<BoxLikePrompter>();
        box = own.get();
        previous = setPrompter(std::move(own));
    }
    void TearDown() override
    {
        if (previous)
            setPrompter(std::move(previous));
        ProgramWalk::TearDown();
    }
    void scriptNo()
    {
        box->clear();
        for (int k = 0; k < 40; ++k) {
            box->queueAnswer(Answer::No);
            box->queueText(std::nullopt);
            box->queueSavePath(std::nullopt);
        }
    }

    // A click on the cell and a digit: true when it opened an editor or changed the cell. Escape
    // and the cell's earlier text are checked on the way.
    bool typeAndEscape(QAbstractItemView* view, int row, int column, const QString& where)
    {
        const QPointer<QAbstractItemView> guard(view);
        const QModelIndex at = view->model()->index(row, column);
        clickCell(view, row, column);
        QCoreApplication::processEvents();
        if (!guard || !view->isVisible())
            return false;
        const QString before = cellText(view, at);
        scriptNo();
        keyToFocus(Qt::Key_5, '5');
        if (!guard)
            return false;
        const bool editor = openEditor() != nullptr;
        if (!editor && cellText(view, at) == before)
            return false; // nothing takes a typed key here
        for (const char ch : {'.', '5', '5', '5'})
            keyToFocus(Qt::Key_unknown, ch);
        keyToFocus(Qt::Key_Escape);
        if (guard && cellText(view, at) != before)
            faults << where + QStringLiteral(": \"%1\" after Escape, \"%2\" before the keys").arg(cellText(view, at), before);
        keyToFocus(Qt::Key_Down);
        if (guard && cellText(view, at) != before)
            faults << where + QStringLiteral(": \"%1\" after Escape and Down, \"%2\" before the keys").arg(cellText(view, at), before);
        return true;
    }

    // Texts no figure column takes, each typed and ended with Enter. Where the grid told a
    // refusal, nothing of the refused text stays: a click on the cell again, Escape and Down
    // leave the cell as it was before the keys (a grid that keeps the clerk in the refused cell
    // gives it back on Escape; the click takes nothing of it as typed).
    void typeRefused(QAbstractItemView* view, int row, int column)
    {
        for (const char* typed : {"-5", "1.5", "1.2.3"}) {
            const QPointer<QAbstractItemView> guard(view);
            const QModelIndex at = view->model()->index(row, column);
            clickCell(view, row, column);
            QCoreApplication::processEvents();
            if (!guard || !view->isVisible())
                return;
            const QString before = cellText(view, at);
            scriptNo();
            for (const char* c = typed; *c; ++c)
                keyToFocus(Qt::Key_unknown, *c);
            keyToFocus(Qt::Key_Return);
            QCoreApplication::processEvents();
            ++refusalsTyped;
            const bool refused = !box->records().empty();
            if (!guard || !view->isVisible())
                return;
            clickCell(view, row, column);
            QCoreApplication::processEvents();
            keyToFocus(Qt::Key_Escape);
            keyToFocus(Qt::Key_Down);
            if (refused && guard && cellText(view, at) != before)
                faults << view->window()->objectName() + u'.' + view->objectName()
                              + QStringLiteral(" row %1 column %2: \"%3\" refused, then a click on the cell, Escape and Down: \"%4\", \"%5\" before")
                                    .arg(row)
                                    .arg(column)
                                    .arg(QString::fromLatin1(typed), cellText(view, at), before);
        }
    }

public:
    // A figure that every figure column takes, typed into the cell and ended with Enter.
    void typeTaken(QAbstractItemView* view, int row, int column)
    {
        const QPointer<QAbstractItemView> guard(view);
        clickCell(view, row, column);
        QCoreApplication::processEvents();
        if (!guard || !view->isVisible())
            return;
        scriptNo();
        keyToFocus(Qt::Key_7, '7');
        keyToFocus(Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Every cell that takes a typed key, the first of a column's first four rows that does: the
    // Escape check, then `after` on it.
    void walkWindow(QWidget* window, void (GridEditorsWalk::*after)(QAbstractItemView*, int, int) = &GridEditorsWalk::typeRefused)
    {
        const QPointer<QWidget> w(window);
        QList<QPointer<QAbstractItemView>> views;
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
            views << v;
        for (const QPointer<QAbstractItemView>& view : std::as_const(views)) {
            if (!w || !view || !view->isVisible() || !view->model() || view->model()->rowCount() == 0
                || qobject_cast<QAbstractItemView*>(view->parentWidget()))
                continue;
            const QString name = w->objectName() + u'.' + view->objectName();
            auto* table = qobject_cast<QTableView*>(view.data());
            bool any = false;
            for (int c = 0; view && c < view->model()->columnCount(); ++c) {
                if (table && table->isColumnHidden(c))
                    continue;
                for (int r = 0; view && r < std::min(view->model()->rowCount(), 4); ++r) {
                    const QString where = name + QStringLiteral(" row %1 column %2 (%3)").arg(r).arg(c).arg(
                                                     view->model()->headerData(c, Qt::Horizontal).toString().simplified());
                    if (!typeAndEscape(view, r, c, where))
                        continue;
                    any = true;
                    ++cells;
                    if (view)
                        (this->*after)(view, r, c);
                    break;
                }
            }
            if (any && w)
                walked << name;
        }
    }

    TfrmMain* main = nullptr;
    BoxLikePrompter* box = nullptr;
    std::unique_ptr<Prompter> previous;
    QStringList faults, walked;
    int cells = 0, refusalsTyped = 0;
};

TEST_F(GridEditorsWalk, EscapeGivesBackTheCellAndARefusalIsToldAfterTheEditorClosed)
{
    // The windows as the task bars open them, then the others as they are shown.
    QList<QPointer<QWidget>> windows;
    QSet<QWidget*> seen, keptAsOpened;
    const auto takeShown = [&] {
        for (const auto& [name, w] : everyWindowMade())
            if (w->isVisible() && !shell::WindowRegistry::isProgramWindow(name) && !seen.contains(w)) {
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
    // The windows another window's buttons open (the bulk correction of the accounts window):
    // each button pressed once, every question answered No.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const QPointer<QWidget> w = windows[i];
        if (!w)
            continue;
        QList<QPointer<QPushButton>> buttons;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->window() == w && b->isVisible() && b->isEnabled() && !b->text().isEmpty())
                buttons << b;
        for (const QPointer<QPushButton>& b : std::as_const(buttons)) {
            if (!b || !w || !w->isVisible())
                break;
            QSet<QWidget*> before;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    before.insert(top);
            scriptNo();
            b->click();
            QCoreApplication::processEvents();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && !before.contains(top) && !seen.contains(top) && !top->objectName().isEmpty()
                    && !qobject_cast<QDialog*>(top)) {
                    seen.insert(top);
                    windows << top;
                    // Kept as the button left it: its rows are the ones the button showed.
                    keptAsOpened.insert(top);
                }
        }
    }
    for (const QPointer<QWidget>& w : windows)
        if (w)
            w->hide();
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        if (!keptAsOpened.contains(w) && shell::WindowRegistry::existing(w->objectName()) == w)
            shell::WindowRegistry::prepared(w->objectName());
        if (!w)
            continue;
        shell::showWindow(w);
        if (w)
            makeActive(w);
        QCoreApplication::processEvents();
        if (w)
            walkWindow(w);
        if (w)
            w->hide();
    }
    // The working month moved on while the windows stayed open (another month picked in the main
    // window): a figure typed into a cell of what a window still shows is refused or written, and
    // whatever the clerk is told of it comes once the editor has closed too.
    shell::Login::changeMonth(WorkingPeriod(2024, 2));
    QCoreApplication::processEvents();
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        w->show();
        if (w)
            makeActive(w);
        QCoreApplication::processEvents();
        if (w)
            walkWindow(w, &GridEditorsWalk::typeTaken);
        if (w)
            w->hide();
    }
    std::cout << "Cells typed into: " << cells << "; refused texts typed: " << refusalsTyped << "\n  "
              << walked.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(box->toldInsideEditor.isEmpty()) << "told from inside a cell editor's commit:\n  "
                                                 << box->toldInsideEditor.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"caritumuF.hizligir", "aylikpunajF.StringGrid1", "saatPuantajF.StringGrid1"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(expected))) << expected;
}

} // namespace grid_editors
} // namespace velmora::test
