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
#include "common/amount_text.h"
#include "common/date_text.h"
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
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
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
        startLoggedInto(QStringLiteral("A"));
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

    void gatherWindows(QList<QPointer<QWidget>>& windows, QSet<QWidget*>& keptAsOpened);
    // Every window gathered, prepared as its way in prepares it, shown and active, walked by
    // `walk`, then hidden; a window the walk closed is passed over. The windows, in their order.
    template <class Walk> QList<QPointer<QWidget>> walkEveryWindow(Walk walk)
    {
        QList<QPointer<QWidget>> windows;
        QSet<QWidget*> keptAsOpened;
        gatherWindows(windows, keptAsOpened);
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
                walk(w.data());
            if (w)
                w->hide();
        }
        return windows;
    }

    TfrmMain* main = nullptr;
    BoxLikePrompter* box = nullptr;
    std::unique_ptr<Prompter> previous;
    QStringList faults, walked;
    int cells = 0, refusalsTyped = 0;
};

// The windows as the task bars open them, then the others as they are shown, then those another
// window's buttons open (the bulk correction of the accounts window), each button pressed once
// and every question answered No; all hidden again. `keptAsOpened`: the windows a button opened,
// whose rows are the ones the button showed.
void GridEditorsWalk::gatherWindows(QList<QPointer<QWidget>>& windows, QSet<QWidget*>& keptAsOpened)
{
    QSet<QWidget*> seen;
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
}

TEST_F(GridEditorsWalk, EscapeGivesBackTheCellAndARefusalIsToldAfterTheEditorClosed)
{
    const QList<QPointer<QWidget>> windows = walkEveryWindow([this](QWidget* w) { walkWindow(w); });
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

// Typed as a clerk types, key by key into whatever has the focus and ended with Enter (a cell) or
// Tab (a box): "1.5", "-5", "abc", "1.2.3", and Ctrl+A followed by a figure. What the cell or the
// box keeps is what was typed (a date read from the day and month typed, a figure shown grouped
// as the same figure), or a refusal told names the column or the box and, once Escape has given
// back a text kept for mending, the cell shows what it held before the keys. Every editable cell
// of every grid (the first of a column's first four rows that takes a typed key) and every
// amount, count or date box of every window, each page of its tabs in turn, found by effect.
class TypedWalk : public GridEditorsWalk {
protected:
    static QString simplifiedHeader(QAbstractItemView* view, int column)
    {
        auto* table = qobject_cast<QTableView*>(view);
        if (table && table->horizontalHeader()->isHidden()) {
            // A grid whose titles are its first rows (the declaration's grids).
            QStringList rows;
            for (int r = 0; r < 2 && r < view->model()->rowCount(); ++r)
                rows << view->model()->index(r, column).data().toString();
            return rows.join(u' ').simplified();
        }
        return view->model()->headerData(column, Qt::Horizontal).toString().simplified();
    }
    // Whether one of the messages names the column titled `caption` (or a line of it).
    static bool names(const QStringList& said, const QString& caption)
    {
        QStringList parts{caption};
        for (const QString& line : caption.split(u' ', Qt::SkipEmptyParts))
            if (line.size() >= 4)
                parts << line;
        return std::any_of(said.cbegin(), said.cend(), [&parts](const QString& m) {
            return std::any_of(parts.cbegin(), parts.cend(), [&m](const QString& p) { return !p.isEmpty() && m.simplified().contains(p); });
        });
    }
    // A date cell reads "1.5" as the 1st of May: kept is a date whose day and month are the ones typed.
    static bool sameDate(const QString& typed, const QString& kept)
    {
        const QDate d = QDate::fromString(kept.trimmed(), QStringLiteral("dd.MM.yyyy"));
        const QStringList parts = typed.split(u'.');
        return d.isValid() && parts.size() >= 2 && parts[0].toInt() == d.day() && parts[1].toInt() == d.month();
    }
    static bool sameFigure(const QString& typed, const QString& kept)
    {
        const auto a = moneyOf(typed), b = moneyOf(kept);
        return a && b && std::llround(*a * 100) == std::llround(*b * 100);
    }
    // A window another key opened (the code lists of the declaration) hidden again, `w` active.
    void backTo(QWidget* w, const QSet<QWidget*>& shownBefore)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w && top->isVisible() && !shownBefore.contains(top) && !qobject_cast<QDialog*>(top))
                top->hide();
        if (w && w->isVisible())
            makeActive(w);
    }
    static QSet<QWidget*> shownNow()
    {
        QSet<QWidget*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                out.insert(top);
        return out;
    }
    static void typeText(const QString& text)
    {
        for (const QChar ch : text)
            keyToFocus(Qt::Key_unknown, ch.toLatin1());
    }

    // What a cell does with a typed key: a line editor or the cell itself takes it (true), or it
    // is a list, a picker or no typed cell at all (false). Escape and Down leave it as it was.
    bool takesText(QAbstractItemView* view, int row, int column)
    {
        const QPointer<QAbstractItemView> guard(view);
        const QModelIndex at = view->model()->index(row, column);
        const QSet<QWidget*> before = shownNow();
        clickCell(view, row, column);
        QCoreApplication::processEvents();
        if (!guard || !view->isVisible())
            return false;
        const QString was = cellText(view, at);
        scriptNo();
        keyToFocus(Qt::Key_5, '5');
        bool takes = false;
        if (QWidget* editor = openEditor())
            takes = qobject_cast<QLineEdit*>(editor) != nullptr;
        else
            takes = guard && cellText(view, at) != was;
        keyToFocus(Qt::Key_Escape);
        backTo(view->window(), before);
        return takes && guard && cellText(view, at) == was;
    }

    void typeIntoCell(QAbstractItemView* view, int row, int column, const QString& typed, bool selectFirst)
    {
        const QPointer<QAbstractItemView> guard(view);
        const QModelIndex at = view->model()->index(row, column);
        const QSet<QWidget*> shown = shownNow();
        clickCell(view, row, column);
        QCoreApplication::processEvents();
        if (!guard || !view->isVisible())
            return;
        const QString before = cellText(view, at);
        const QString where = view->window()->objectName() + u'.' + view->objectName()
            + QStringLiteral(" row %1 column %2 (%3) typed \"%4\"").arg(row).arg(column).arg(simplifiedHeader(view, column), typed);
        scriptNo();
        if (selectFirst) {
            // The cell's editor opened on its text (F2), all of it selected, and a figure typed.
            keyToFocus(Qt::Key_F2);
            if (QWidget* f = QApplication::focusWidget())
                QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        typeText(typed);
        keyToFocus(Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ++textsTyped;
        if (!guard)
            return;
        const QString kept = cellText(view, at);
        const QStringList said = box->texts();
        if (said.isEmpty()) {
            if (kept != typed && !sameDate(typed, kept) && !(selectFirst && sameFigure(typed, kept)))
                faults << where + QStringLiteral(": the cell keeps \"%1\" without a word (\"%2\" before)").arg(kept, before);
        } else {
            // A remark about a text kept as typed (a number one digit short) may name it as it
            // likes; a refusal names the column.
            if (kept != typed && !names(said, simplifiedHeader(view, column)))
                faults << where + QStringLiteral(": told without naming the column: ") + said.join(u' ').simplified();
            // A text kept for mending is given back by Escape; a refused one left the cell as it was.
            if (kept != before) {
                keyToFocus(Qt::Key_Escape);
                if (guard && cellText(view, at) != before && cellText(view, at) != typed)
                    faults << where + QStringLiteral(": refused, the cell then shows \"%1\", \"%2\" before").arg(cellText(view, at), before);
            }
        }
        if (guard)
            keyToFocus(Qt::Key_Escape);
        backTo(view->window(), shown);
    }

    void walkCells(QWidget* w, QSet<QAbstractItemView*>& done)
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
            auto* table = qobject_cast<QTableView*>(view.data());
            bool any = false;
            for (int c = 0; view && c < view->model()->columnCount(); ++c) {
                if (table && table->isColumnHidden(c))
                    continue;
                for (int r = 0; view && r < std::min(view->model()->rowCount(), 4); ++r) {
                    if (!takesText(view, r, c))
                        continue;
                    any = true;
                    ++cells;
                    for (const char* typed : {"1.5", "-5", "abc", "1.2.3"})
                        if (view)
                            typeIntoCell(view, r, c, QString::fromLatin1(typed), false);
                    if (view)
                        typeIntoCell(view, r, c, QStringLiteral("7"), true);
                    break;
                }
            }
            if (any && window)
                walked << window->objectName() + u'.' + view->objectName();
        }
    }

    // The amount, count and date boxes of the window in sight: clicked, all selected with Ctrl+A,
    // typed and left with Tab; then given back what they held, by the same keys.
    void walkBoxes(QWidget* w, QSet<QLineEdit*>& done)
    {
        QList<QPointer<QLineEdit>> edits;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && !done.contains(e)
                && (e->property(kAmountEntryProperty).isValid() || e->property(kDateEntryProperty).isValid()))
                edits << e;
        for (const QPointer<QLineEdit>& e : std::as_const(edits)) {
            if (!e || !e->isVisible() || !e->isEnabled() || e->isReadOnly())
                continue;
            done.insert(e);
            const bool date = e->property(kDateEntryProperty).isValid();
            const QString caption = (date ? e->property(kDateEntryProperty) : e->property(kAmountEntryProperty)).toString();
            const QString where = w->objectName() + u'.' + e->objectName();
            QStringList texts{QStringLiteral("1.5"), QStringLiteral("-5"), QStringLiteral("abc"), QStringLiteral("1.2.3")};
            texts << (date ? QStringLiteral("07.03.2024") : QStringLiteral("7"));
            const QString held = e->text();
            const QSet<QWidget*> shown = shownNow();
            for (const QString& typed : std::as_const(texts)) {
                if (!e || !e->isVisible())
                    break;
                makeActive(w);
                QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
                scriptNo();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, typed);
                if (!e)
                    break;
                const QString kept = e->text();
                keyToFocus(Qt::Key_Tab);
                ++textsTyped;
                const QStringList said = box->texts();
                const bool dateRead = date && dateOf(typed) && dateOf(typed)->isValid() && e && e->text() == dateShown(*dateOf(typed));
                if (kept != typed && !dateRead && !(typed == QLatin1String("7") && sameFigure(typed, kept)))
                    faults << where + QStringLiteral(" typed \"%1\": the box shows \"%2\"").arg(typed, kept);
                // A refusal names the box; a remark about a text kept as typed (a period that
                // overlaps another) may name it as it likes.
                if (!said.isEmpty() && e && e->text() != typed && !dateRead
                    && !std::any_of(said.cbegin(), said.cend(), [&caption](const QString& m) { return m.contains(caption); }))
                    faults << where + QStringLiteral(" typed \"%1\": told without naming \"%2\": %3").arg(typed, caption, said.join(u' ').simplified());
                backTo(w, shown);
            }
            if (e && e->isVisible()) {
                QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(e, Qt::Key_Backspace);
                QTest::keyClicks(e, held);
                scriptNo();
                keyToFocus(Qt::Key_Tab);
                backTo(w, shown);
            }
            boxes << where;
        }
    }

    // The window's cells and boxes, then those of each page of each of its tabs, the tab
    // clicked as the clerk clicks it.
    void walkTyped(QWidget* w)
    {
        const QPointer<QWidget> window(w);
        QSet<QAbstractItemView*> views;
        QSet<QLineEdit*> edits;
        walkCells(w, views);
        if (window)
            walkBoxes(w, edits);
        QList<QPointer<QTabWidget>> tabs;
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->window() == w)
                tabs << t;
        for (const QPointer<QTabWidget>& t : std::as_const(tabs))
            for (int i = 0; window && t && i < t->count(); ++i) {
                if (!t->isVisible() || !t->isTabEnabled(i))
                    continue;
                makeActive(w);
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
                QCoreApplication::processEvents();
                if (window)
                    walkCells(w, views);
                if (window)
                    walkBoxes(w, edits);
            }
    }

    QStringList boxes;
    int textsTyped = 0;
};

TEST_F(TypedWalk, EveryCellAndBoxKeepsWhatIsTypedKeyByKeyOrRefusesItByName)
{
    walkEveryWindow([this](QWidget* w) { walkTyped(w); });
    std::cout << "Cells typed into: " << cells << ", boxes: " << boxes.size() << "; texts typed: " << textsTyped << "\n  "
              << walked.join(QStringLiteral("\n  ")).toStdString() << "\n  " << boxes.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(box->toldInsideEditor.isEmpty()) << "told from inside a cell editor's commit:\n  "
                                                 << box->toldInsideEditor.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"caritumuF.hizligir", "aylikpunajF.StringGrid1", "saatPuantajF.StringGrid1", "MuhtasarF.SGKGrid",
                                 "MuhtasarF.odemelerGrid", "MuhtasarF.VergiBildirimiGrid"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"avansF.islemTutariEdit", "izinucretF.islemTutariEdit", "bireyselF.islemTutariEdit", "MuhtasarF.TIDVEdit"})
        EXPECT_TRUE(boxes.contains(QString::fromLatin1(expected))) << expected;
}

} // namespace grid_editors
} // namespace velmora::test
