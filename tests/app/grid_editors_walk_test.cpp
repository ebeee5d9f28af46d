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
#include "common/checked_entry.h"
#include "common/date_text.h"
#include "common/prompter.h"
#include "common/secrets.h"
#include "common/session.h"
#include "shell/TfrmMain.h"
#include "shell/company_registry.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include "paste_ways.h"
#include "stored_rows.h"
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QSpinBox>
#include <QStackedWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <climits>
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
        startOnFullCompany();
        ASSERT_FALSE(HasFatalFailure());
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
        // A window closed for good since it was gathered (a company changed under it while the
        // windows were opened), and gathered in no later making, is opened again as its task-bar
        // item opens it; each window is walked once.
        QSet<QString> alive;
        for (const QPointer<QWidget>& w : std::as_const(windows))
            if (w)
                alive.insert(w->objectName());
        QSet<QWidget*> done;
        for (int i = 0; i < windows.size(); ++i) {
            if (const QString name = gatheredNames.value(i); !windows[i] && !name.isEmpty() && !alive.contains(name)) {
                windows[i] = shell::WindowRegistry::prepared(name);
                alive.insert(name);
            }
            const QPointer<QWidget>& w = windows[i];
            if (!w || done.contains(w))
                continue;
            done.insert(w);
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
    QStringList gatheredNames; // the names of the windows gathered, in their order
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
    gatheredNames.clear();
    const auto takeShown = [&] {
        for (const auto& [name, w] : everyWindowMade())
            if (w->isVisible() && !shell::WindowRegistry::isProgramWindow(name) && !seen.contains(w)) {
                seen.insert(w);
                windows << w;
                gatheredNames << w->objectName();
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
        // (A window shown meanwhile by what the task bars opened, after it was looked for, is
        // taken as it stands.)
        if (QWidget* w = shell::WindowRegistry::find(name); w && !seen.contains(w)) {
            if (!w->isVisible())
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
                    gatheredNames << top->objectName();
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
    // Key by key into whatever has the focus; a letter beyond ASCII ("İptal") as the key that
    // writes it.
    static void typeText(const QString& text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                keyToFocus(Qt::Key_unknown, ch.toLatin1());
            } else if (QWidget* to = QApplication::focusWidget()) {
                QTest::sendKeyEvent(QTest::Press, to, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                if (QWidget* still = QApplication::focusWidget())
                    QTest::sendKeyEvent(QTest::Release, still, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                QCoreApplication::processEvents();
            }
        }
    }

    // Ctrl+V of `text` into whatever has the focus, as the clerk pastes what he copied elsewhere.
    static void pasteToFocus(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        if (QWidget* to = QApplication::focusWidget())
            QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // A window shown since `before`, no dialog: what a key opened beside the grid.
    static QWidget* newlyShown(const QSet<QWidget*>& before)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !before.contains(top) && !qobject_cast<QDialog*>(top))
                return top;
        return nullptr;
    }

    // What a cell does with a typed key: a line editor or the cell itself takes it, a list opens
    // in the cell to pick from, another window opens to pick a code from, or nothing. Escape and
    // Down leave it as it was.
    enum class CellKind { None, Text, Pick, Code };
    CellKind cellKind(QAbstractItemView* view, int row, int column)
    {
        const QPointer<QAbstractItemView> guard(view);
        const QModelIndex at = view->model()->index(row, column);
        if (!view->isVisible())
            return CellKind::None; // a key closed the window (Escape in a list of codes)
        const QSet<QWidget*> before = shownNow();
        clickCell(view, row, column);
        QCoreApplication::processEvents();
        if (!guard || !view->isVisible())
            return CellKind::None;
        const QString was = cellText(view, at);
        scriptNo();
        keyToFocus(Qt::Key_5, '5');
        CellKind kind = CellKind::None;
        if (QWidget* editor = openEditor())
            kind = qobject_cast<QLineEdit*>(editor) ? CellKind::Text : qobject_cast<QComboBox*>(editor) ? CellKind::Pick : CellKind::None;
        else if (guard && cellText(view, at) != was)
            kind = CellKind::Text;
        else if (newlyShown(before))
            kind = CellKind::Code;
        keyToFocus(Qt::Key_Escape);
        backTo(view->window(), before);
        return guard && cellText(view, at) == was ? kind : CellKind::None;
    }

    // How a text goes into a cell or a box: key by key after a click, key by key over all of
    // what it held (Ctrl+A), or pasted over all of it (Ctrl+A, Ctrl+V).
    // Or pasted by the right-click menu of the box or the editor over all of it, or dropped on it
    // emptied by Delete.
    enum class Way { Keys, OverAll, Pasted, Menu, Dropped };
    static QString wayName(Way way)
    {
        switch (way) {
        case Way::Pasted: return QStringLiteral("pasted");
        case Way::Menu: return QStringLiteral("pasted by the menu");
        case Way::Dropped: return QStringLiteral("dropped");
        default: return QStringLiteral("typed");
        }
    }
    // `text` into whatever has the focus, all of it selected, by one of the ways of pasting; false
    // when that way is not open there (nothing takes a drop).
    bool putToFocus(const QString& text, Way way)
    {
        if (way == Way::Pasted) {
            pasteToFocus(text);
            return true;
        }
        if (way == Way::Menu) {
            if (pasteByMenu(text))
                return true;
            faults << QStringLiteral("%1: the menu of the box in focus offers no paste").arg(QApplication::focusWidget()
                                                                                               ? QApplication::focusWidget()->objectName()
                                                                                               : QString());
            return false;
        }
        keyToFocus(Qt::Key_Delete);
        return dropOnFocus(text);
    }

    void typeIntoCell(QAbstractItemView* view, int row, int column, const QString& typed, Way way)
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
            + QStringLiteral(" row %1 column %2 (%3) %4 \"%5\"").arg(row).arg(column).arg(simplifiedHeader(view, column), wayName(way), typed);
        scriptNo();
        if (way != Way::Keys) {
            // The cell's editor opened on its text (F2), all of it selected, and a figure typed.
            keyToFocus(Qt::Key_F2);
            if (QWidget* f = QApplication::focusWidget())
                QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        if (way == Way::Keys || way == Way::OverAll) {
            typeText(typed);
        } else if (!qobject_cast<QLineEdit*>(openEditor()) && way != Way::Pasted) {
            // The cell itself takes the keys: it has no editor of its own to paste into by its menu.
            keyToFocus(Qt::Key_Escape);
            backTo(view->window(), shown);
            return;
        } else if (!putToFocus(typed, way)) {
            keyToFocus(Qt::Key_Escape);
            backTo(view->window(), shown);
            return;
        }
        keyToFocus(Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ++textsTyped;
        if (!guard)
            return;
        const QString kept = cellText(view, at);
        const QStringList said = box->texts();
        if (said.isEmpty()) {
            if (kept != typed && !sameDate(typed, kept) && !(way != Way::Keys && sameFigure(typed, kept)))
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

    // An entry of a list stands in a cell or a field as itself, or by its code when the list
    // shows the code with its name ("01 - Tüm sigorta kolları").
    static bool standsFor(const QString& kept, const QString& entry)
    {
        return kept == entry || (!kept.isEmpty() && entry.size() > kept.size() && entry.startsWith(kept) && !entry.at(kept.size()).isLetterOrNumber());
    }
    // Whether the files got `shown` where a key or a move wrote anything: a field written holds
    // it (or a file written holds it among its lines).
    // A figure shown "3,5" is the number a field holds as 3.5.
    static bool filesGot(const QStringList& written, const QString& shown)
    {
        const std::optional<double> figure = moneyOf(shown);
        return written.isEmpty() || std::any_of(written.cbegin(), written.cend(), [&shown, &figure](const QString& v) {
                   bool number = false;
                   const double stored = v.trimmed().toDouble(&number);
                   return standsFor(v.trimmed(), shown) || (v.contains(u'\n') && v.contains(shown))
                       || (figure && number && std::llround(stored * 100) == std::llround(*figure * 100));
               });
    }

    // A pick cell: its list opened by F2, moved by `keys` or searched by typing `typed`, and
    // Enter. The cell then shows the entry the list showed, or a message names the column and
    // the cell keeps what it held; a text that is no entry of the list is never kept without a
    // word. What the grid writes of it to its files, at once or once the cursor moves on to
    // another row (Down), is the entry shown.
    void pickIntoCell(QAbstractItemView* view, int row, int column, const QString& how, const QList<Qt::Key>& keys, const QString& typed)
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
            + QStringLiteral(" row %1 column %2 (%3) %4").arg(row).arg(column).arg(simplifiedHeader(view, column), how);
        const QStringList storedBefore = storedNow();
        scriptNo();
        keyToFocus(Qt::Key_F2);
        const QPointer<QComboBox> list = qobject_cast<QComboBox*>(openEditor());
        if (!list) {
            faults << where + QStringLiteral(": F2 opened no list in the cell");
            keyToFocus(Qt::Key_Escape);
            backTo(view->window(), shown);
            return;
        }
        for (const Qt::Key key : keys)
            keyToFocus(key);
        typeText(typed);
        QStringList entries;
        QString chosen;
        if (list) {
            for (int i = 0; i < list->count(); ++i)
                entries << list->itemText(i);
            chosen = list->currentText();
        }
        keyToFocus(Qt::Key_Return);
        QCoreApplication::processEvents();
        ++picksTyped;
        if (!guard)
            return;
        const QString kept = cellText(view, at);
        const QStringList said = box->texts();
        const bool listed = entries.contains(chosen);
        if (said.isEmpty() && !listed && kept != before && standsFor(kept, chosen))
            faults << where + QStringLiteral(": \"%1\", no entry of the list, kept without a word (\"%2\" before)").arg(kept, before);
        else if (kept != before && !standsFor(kept, chosen))
            faults << where + QStringLiteral(": the list showed \"%1\", the cell keeps \"%2\" (\"%3\" before); said: %4")
                                  .arg(chosen, kept, before, said.join(u' ').simplified());
        else if (said.isEmpty() && kept == before && !standsFor(before, chosen))
            faults << where + QStringLiteral(": the list showed \"%1\", the cell kept \"%2\" without a word").arg(chosen, before);
        else if (!said.isEmpty() && kept == before && !standsFor(before, chosen) && !names(said, simplifiedHeader(view, column)))
            faults << where + QStringLiteral(": told without naming the column: ") + said.join(u' ').simplified();
        if (guard)
            keyToFocus(Qt::Key_Escape);
        if (guard && kept != before) {
            keyToFocus(Qt::Key_Down);
            const QStringList written = writtenValues(storedBefore, storedNow());
            if (!filesGot(written, kept))
                faults << where + QStringLiteral(": the cell shows \"%1\", the files got \"%2\"").arg(kept, written.join(QStringLiteral("\", \"")));
        }
        backTo(view->window(), shown);
    }

    void walkPickCell(QAbstractItemView* view, int row, int column)
    {
        struct Keys {
            const char* how;
            QList<Qt::Key> keys;
            const char* typed;
        };
        const Keys moves[] = {{"Down", {Qt::Key_Down}, ""},    {"End", {Qt::Key_End}, ""}, {"Up", {Qt::Key_Up}, ""},
                              {"Home", {Qt::Key_Home}, ""},    {"typed \"1.5\"", {}, "1.5"}, {"typed \"abc\"", {}, "abc"},
                              {"typed \"-5\"", {}, "-5"}};
        for (const Keys& k : moves)
            if (view)
                pickIntoCell(view, row, column, QString::fromLatin1(k.how), k.keys, QString::fromUtf8(k.typed));
        // The text of an entry the cell does not hold, typed whole (the list finds it as typed).
        if (!view)
            return;
        const QString held = cellText(view, view->model()->index(row, column));
        clickCell(view, row, column);
        keyToFocus(Qt::Key_F2);
        QString other;
        if (auto* list = qobject_cast<QComboBox*>(openEditor()))
            for (int i = 0; i < list->count() && other.isEmpty(); ++i)
                if (!list->itemText(i).isEmpty() && !standsFor(held, list->itemText(i)))
                    other = list->itemText(i);
        keyToFocus(Qt::Key_Escape);
        // Its first word: a blank opens the list, as in any list box.
        other = other.section(u' ', 0, 0);
        if (view && !other.isEmpty())
            pickIntoCell(view, row, column, QStringLiteral("typed \"%1\"").arg(other), {}, other);
    }

    // A code cell: a key opens the window of its codes. Keys typed on and Escape there leave the
    // cell as it was; a double click on a code there writes that code into the cell.
    void walkCodeCell(QAbstractItemView* view, int row, int column)
    {
        const QPointer<QAbstractItemView> guard(view);
        const QModelIndex at = view->model()->index(row, column);
        const QString where = view->window()->objectName() + u'.' + view->objectName()
            + QStringLiteral(" row %1 column %2 (%3)").arg(row).arg(column).arg(simplifiedHeader(view, column));
        for (const char* typed : {"1.5", "abc"}) {
            const QSet<QWidget*> shown = shownNow();
            clickCell(view, row, column);
            QCoreApplication::processEvents();
            if (!guard || !view->isVisible())
                return;
            const QString before = cellText(view, at);
            scriptNo();
            typeText(QString::fromLatin1(typed));
            keyToFocus(Qt::Key_Escape);
            ++picksTyped;
            if (guard && cellText(view, at) != before)
                faults << where + QStringLiteral(" typed \"%1\" and Escape: the cell shows \"%2\", \"%3\" before").arg(QString::fromLatin1(typed), cellText(view, at), before);
            backTo(view->window(), shown);
        }
        const QSet<QWidget*> shown = shownNow();
        clickCell(view, row, column);
        QCoreApplication::processEvents();
        if (!guard || !view->isVisible())
            return;
        scriptNo();
        keyToFocus(Qt::Key_A, 'a');
        QWidget* codes = newlyShown(shown);
        QAbstractItemView* list = nullptr;
        for (QAbstractItemView* v : codes ? codes->findChildren<QAbstractItemView*>() : QList<QAbstractItemView*>{})
            if (!list && v->isVisible() && v->model() && v->model()->rowCount() > 1)
                list = v;
        if (!list) {
            faults << where + QStringLiteral(": a key opened no list of codes");
            backTo(view->window(), shown);
            return;
        }
        QStringList picked;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            picked << list->model()->index(1, c).data().toString();
        doubleClickCell(list, 1, firstShownColumn(list));
        QCoreApplication::processEvents();
        ++picksTyped;
        if (guard && !picked.contains(cellText(view, at)))
            faults << where + QStringLiteral(": \"%1\" picked in the codes, the cell shows \"%2\"").arg(picked.join(u' '), cellText(view, at));
        backTo(view->window(), shown);
    }

    void walkCells(QWidget* w, QSet<QAbstractItemView*>& done)
    {
        const QPointer<QWidget> window(w);
        eachGridToWalk(w, done, [&](const QPointer<QAbstractItemView>& view) {
            auto* table = qobject_cast<QTableView*>(view.data());
            bool any = false;
            for (int c = 0; view && c < view->model()->columnCount(); ++c) {
                if (table && table->isColumnHidden(c))
                    continue;
                for (int r = 0; view && r < std::min(view->model()->rowCount(), 4); ++r) {
                    const CellKind kind = cellKind(view, r, c);
                    if (kind == CellKind::None)
                        continue;
                    any = true;
                    const QString cell = QStringLiteral("%1.%2 column %3 (%4)").arg(window->objectName(), view->objectName()).arg(c).arg(simplifiedHeader(view, c));
                    if (kind == CellKind::Text) {
                        ++cells;
                        if (mode == Mode::Typed) {
                            for (const char* typed : {"1.5", "-5", "abc", "1.2.3"})
                                if (view)
                                    typeIntoCell(view, r, c, QString::fromLatin1(typed), Way::Keys);
                            if (view)
                                typeIntoCell(view, r, c, QStringLiteral("7"), Way::OverAll);
                        } else if (mode == Mode::Pasted || mode == Mode::MenuOrDrop) {
                            const QList<Way> ways = mode == Mode::Pasted ? QList<Way>{Way::Pasted} : QList<Way>{Way::Dropped, Way::Menu};
                            // (A date cell of the payments judges its date once the cursor leaves
                            // it, which the walk of one cell does not do: a date taken by one way
                            // is not refused under the next one.)
                            for (const Way way : ways)
                                for (const char* typed : {"2500.00", "abc"})
                                    if (view)
                                        typeIntoCell(view, r, c, QString::fromLatin1(typed), way);
                        }
                    } else if (mode == Mode::Picked) {
                        picked << cell;
                        if (kind == CellKind::Pick)
                            walkPickCell(view, r, c);
                        else
                            walkCodeCell(view, r, c);
                    }
                    break;
                }
            }
            if (any && window && view)
                walked << window->objectName() + u'.' + view->objectName();
        });
    }

    // Key by key into the box, a letter beyond ASCII ("MAAŞ") as the key that writes it.
    static void keysInto(QWidget* box, const QString& text)
    {
        const QPointer<QWidget> guard(box);
        for (const QChar ch : text) {
            if (!guard)
                return;
            if (ch.unicode() < 128) {
                QTest::keyClick(box, ch.toLatin1());
                continue;
            }
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            if (guard)
                QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    static bool insideAGrid(const QWidget* e)
    {
        for (const QWidget* p = e->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p))
                return true;
        return false;
    }
    // The caption the clerk reads for a box: the label whose buddy it is, else the nearest label
    // of its window on its line to the left of it, else the nearest one above it.
    static QString captionBeside(const QWidget* box)
    {
        const QWidget* w = box->window();
        const QRect at(box->mapTo(w, QPoint(0, 0)), box->size());
        const QLabel* left = nullptr;
        const QLabel* above = nullptr;
        int leftGap = INT_MAX, aboveGap = INT_MAX;
        for (const QLabel* l : w->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().trimmed().isEmpty())
                continue;
            if (l->buddy() == box)
                return l->text().remove(u'&').simplified();
            const QRect r(l->mapTo(w, QPoint(0, 0)), l->size());
            const bool sameLine = r.top() < at.bottom() && r.bottom() > at.top();
            if (sameLine && r.right() <= at.left() + 2 && at.left() - r.right() < leftGap) {
                leftGap = at.left() - r.right();
                left = l;
            }
            const bool sameColumn = r.left() < at.right() && r.right() > at.left();
            if (sameColumn && r.bottom() <= at.top() + 2 && at.top() - r.bottom() < aboveGap) {
                aboveGap = at.top() - r.bottom();
                above = l;
            }
        }
        const QLabel* l = left ? left : above;
        QString caption = l ? l->text().remove(u'&').simplified() : QString();
        while (caption.endsWith(u':'))
            caption.chop(1);
        return caption.trimmed();
    }

    // The amount, count and date boxes and the number spinners of the window in sight: clicked,
    // all selected with Ctrl+A, typed (or pasted) and left with Tab; then given back what they
    // held, by the same keys.
    void walkBoxes(QWidget* w, QSet<QWidget*>& done)
    {
        // Every line the clerk can type into outside the grids, marked or not: a line edit of its
        // own, the line of an editable list, a number spinner. (A date box's spinner is walked
        // through its line, marked as a date.)
        QList<QPointer<QWidget>> edits;
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            if (e->window() != w || done.contains(e) || insideAGrid(e))
                continue;
            if (qobject_cast<QComboBox*>(e->parentWidget()))
                continue; // taken with its list below
            if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && !e->property(kDateEntryProperty).isValid())
                continue; // taken with its spinner below, or a date spinner's own line
            edits << e;
        }
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (c->window() == w && c->isEditable() && c->lineEdit() && !done.contains(c->lineEdit()) && !insideAGrid(c))
                edits << c->lineEdit();
        for (QAbstractSpinBox* s : w->findChildren<QAbstractSpinBox*>())
            if (s->window() == w && !done.contains(s) && (qobject_cast<QSpinBox*>(s) || qobject_cast<QDoubleSpinBox*>(s)))
                edits << s;
        for (const QPointer<QWidget>& e : std::as_const(edits)) {
            if (!e || !e->isVisible() || !e->isEnabled())
                continue;
            auto* spin = qobject_cast<QAbstractSpinBox*>(e.data());
            QPointer<QLineEdit> line = spin ? spin->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(e.data());
            if (!line || line->isReadOnly())
                continue;
            done.insert(e);
            const bool date = e->property(kDateEntryProperty).isValid();
            QString caption = spin ? spin->property(kAmountEntryProperty).toString()
                                   : (date ? e->property(kDateEntryProperty) : e->property(kAmountEntryProperty)).toString();
            if (e->property(kDigitsEntryProperty).isValid())
                caption = e->property(kDigitsEntryProperty).toString();
            if (e->property(kTextEntryProperty).isValid())
                caption = e->property(kTextEntryProperty).toString();
            if (e->parentWidget() && e->parentWidget()->property(kCodeBoxProperty).isValid())
                caption = e->parentWidget()->property(kCodeBoxProperty).toString();
            const bool codeBox = e->parentWidget() && e->parentWidget()->property(kCodeBoxProperty).isValid();
            auto* list = qobject_cast<QComboBox*>(e->parentWidget());
            const QString where = w->objectName() + u'.' + (list ? list->objectName() : e->objectName());
            // A box no rule marks: named by the caption beside it, as the clerk reads it.
            const bool marked = date || e->property(kAmountEntryProperty).isValid() || e->property(kDigitsEntryProperty).isValid()
                || e->property(kTextEntryProperty).isValid() || codeBox || spin;
            if (!marked)
                caption = captionBeside(list ? static_cast<QWidget*>(list) : e.data());
            // The figure the box takes: a day, a figure, or the next number of a spinner.
            QString taken = date ? QStringLiteral("07.03.2024") : QStringLiteral("7");
            if (auto* whole = qobject_cast<QSpinBox*>(spin))
                taken = QString::number(whole->value() < whole->maximum() ? whole->value() + 1 : whole->value() - 1);
            // A digits, text or code box takes what it held (a number or a code its own rules took).
            const bool checkedBox = e->property(kDigitsEntryProperty).isValid() || e->property(kTextEntryProperty).isValid() || codeBox;
            if (checkedBox)
                taken = line->text();
            QStringList texts;
            if (mode == Mode::Typed && marked && !e->property(kTextEntryProperty).isValid())
                texts << QStringLiteral("1.5") << QStringLiteral("-5") << QStringLiteral("abc") << QStringLiteral("1.2.3") << taken;
            // A letter among digits, and more digits than any number box of the program takes
            // (neither of them an entry of a list).
            if (mode == Mode::Typed && (checkedBox || !marked))
                texts << QStringLiteral("12a4") << QStringLiteral("1234567890123");
            // A box that holds a text of a length: one character more than it holds.
            if (mode == Mode::Typed && line->maxLength() < 1000 && line->maxLength() >= 13) {
                QString longer;
                while (longer.size() <= line->maxLength())
                    longer += QStringLiteral("abcdefghij");
                texts << longer.left(line->maxLength() + 1);
            }
            else if (mode == Mode::Pasted && marked)
                texts << QStringLiteral("2500.00") << taken;
            if (texts.isEmpty())
                continue;
            const QString held = line->text();
            const QSet<QWidget*> shown = shownNow();
            const QList<Way> ways = mode == Mode::Pasted ? QList<Way>{Way::Pasted}
                : mode == Mode::MenuOrDrop               ? QList<Way>{Way::Menu, Way::Dropped}
                                                         : QList<Way>{Way::Keys};
            for (const Way way : ways)
            for (const QString& typed : std::as_const(texts)) {
                if (!e || !line || !e->isVisible())
                    break;
                // The offscreen platform activates the menu of a date or number box (run in a loop
                // of its own, deleted by the box as soon as it closes) as a window of its own, and
                // goes on using it once deleted: those menus are walked by the paste walk alone.
                if ((date || spin) && way == Way::Menu)
                    break;
                makeActive(w);
                QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
                scriptNo();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                if (typed.isEmpty())
                    QTest::keyClick(e, Qt::Key_Backspace); // an empty box is typed empty
                if (way == Way::Keys)
                    keysInto(e, typed);
                else if (!putToFocus(typed, way)) {
                    backTo(w, shown);
                    break;
                }
                if (!e || !line)
                    break;
                const QString kept = line->text();
                keyToFocus(Qt::Key_Tab);
                ++textsTyped;
                const QStringList said = box->texts();
                const bool dateRead = date && dateOf(typed) && dateOf(typed)->isValid() && line && line->text() == dateShown(*dateOf(typed));
                const QString how = where + QStringLiteral(" %1 \"%2\"").arg(wayName(way), typed);
                const bool namedIt = std::any_of(said.cbegin(), said.cend(), [&caption](const QString& m) { return !caption.isEmpty() && m.contains(caption); });
                // A box of no marked rule may refuse a key as it comes, by its name (a time box).
                if (kept != typed && !dateRead && !(typed == taken && sameFigure(typed, kept)) && (marked || !namedIt))
                    faults << how + QStringLiteral(": the box shows \"%1\"%2").arg(kept, said.isEmpty() ? QString() : QStringLiteral(", told: ") + said.join(u' ').simplified());
                // A refusal names the box; a remark about a text kept as typed (a period that
                // overlaps another) may name it as it likes.
                if (!said.isEmpty() && line && line->text() != typed && !dateRead
                    && !std::any_of(said.cbegin(), said.cend(), [&caption](const QString& m) { return !caption.isEmpty() && m.contains(caption); }))
                    faults << how + QStringLiteral(": told without naming \"%1\": %2").arg(caption, said.join(u' ').simplified());
                // A spinner's number is the one typed, or the one it held when the text was refused.
                if (auto* whole = qobject_cast<QSpinBox*>(spin); whole && line && line->text() != typed) {
                    const QString now = QString::number(whole->value());
                    if (said.isEmpty() && now != typed)
                        faults << how + QStringLiteral(": the box holds %1 without a word").arg(now);
                    if (!said.isEmpty() && line->text() != held)
                        faults << how + QStringLiteral(": refused, the box then shows \"%1\", \"%2\" before").arg(line->text(), held);
                }
                backTo(w, shown);
            }
            if (e && line && e->isVisible()) {
                QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(e, Qt::Key_Backspace);
                keysInto(e, held);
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
        QSet<QWidget*> edits;
        walkCells(w, views);
        if (window)
            walkBoxes(w, edits);
        if (window)
            eachTabPage(w, [&] {
                walkCells(w, views);
                walkBoxes(w, edits);
            });
        // The pages a button of the window brings up in place of the one shown (the card's quick
        // entry): its buttons pressed in turn, every question answered No, until each page of it
        // has been in sight and walked.
        QList<QPointer<QStackedWidget>> stacks;
        for (QStackedWidget* st : w->findChildren<QStackedWidget*>())
            if (st->window() == w && st->count() > 1 && !qobject_cast<QTabWidget*>(st->parentWidget()))
                stacks << st;
        for (const QPointer<QStackedWidget>& st : std::as_const(stacks)) {
            if (!window || !st)
                break;
            QSet<int> seen{st->currentIndex()};
            QList<QPointer<QPushButton>> buttons;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->window() == w && b->isVisible() && b->isEnabled() && !b->text().isEmpty())
                    buttons << b;
            for (const QPointer<QPushButton>& b : std::as_const(buttons)) {
                if (!window || !st || seen.size() == st->count())
                    break;
                // A button before this one closed the window, or put another one in its place (an
                // SGK page): the clerk brings it back.
                if (!w->isVisible()) {
                    shell::showWindow(w);
                    makeActive(w);
                }
                if (!b || !b->isVisible() || !b->isEnabled())
                    continue;
                const QSet<QWidget*> shown = shownNow();
                scriptNo();
                makeActive(w);
                QTest::mouseClick(b, Qt::LeftButton);
                QCoreApplication::processEvents();
                if (!window || !st)
                    break;
                backTo(w, shown);
                if (!w->isVisible()) {
                    shell::showWindow(w);
                    makeActive(w);
                }
                if (seen.contains(st->currentIndex()))
                    continue;
                seen.insert(st->currentIndex());
                walkCells(w, views);
                if (window)
                    walkBoxes(w, edits);
            }
        }
    }

    // The buttons of the window that store what its boxes hold: their caption says so.
    static QList<QPointer<QPushButton>> saveButtons(QWidget* w)
    {
        QList<QPointer<QPushButton>> out;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            const QString t = b->text().remove(u'&').toLower();
            if (b->window() == w && b->isVisible() && b->isEnabled() && (t.contains(QStringLiteral("sakla")) || t.contains(QStringLiteral("kaydet"))))
                out << b;
        }
        return out;
    }
    // The saves pressed in turn, every question answered Yes, until one writes; what it wrote.
    QStringList pressSaves(QWidget* w, const QSet<QWidget*>& shown)
    {
        for (const QPointer<QPushButton>& b : saveButtons(w)) {
            if (!b || !w->isVisible())
                break;
            const QStringList before = storedNow();
            box->clear();
            for (int k = 0; k < 40; ++k) {
                box->queueAnswer(Answer::Yes);
                box->queueText(std::nullopt);
                box->queueSavePath(std::nullopt);
            }
            makeActive(w);
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
            backTo(w, shown);
            const QStringList written = writtenValues(before, storedNow());
            if (!written.isEmpty())
                return written;
        }
        return {};
    }
    // Every box of a rule of digits, of a field's width or of a list, typed into and the
    // window's own save pressed: a text the box refuses is named and nothing of it is written
    // (nor what a dropped letter or a cut would make of it); a text it takes is what the save
    // writes, where the save writes at all.
    void readBack(QWidget* w, QSet<QWidget*>& done, QStringList& stored, QStringList& unwritten)
    {
        if (saveButtons(w).isEmpty())
            return;
        QList<QPointer<QWidget>> boxes;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && !insideAGrid(e) && (e->property(kDigitsEntryProperty).isValid() || e->property(kTextEntryProperty).isValid()))
                boxes << e;
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (c->window() == w && !insideAGrid(c) && c->isEditable() && c->property(kCodeBoxProperty).isValid())
                boxes << c;
        for (const QPointer<QWidget>& b : std::as_const(boxes)) {
            if (!b || done.contains(b) || !b->isVisible() || !b->isEnabled())
                continue;
            auto* list = qobject_cast<QComboBox*>(b.data());
            const QPointer<QLineEdit> line = list ? list->lineEdit() : qobject_cast<QLineEdit*>(b.data());
            if (!line || line->isReadOnly())
                continue;
            done.insert(b);
            const char* property = list ? kCodeBoxProperty : b->property(kDigitsEntryProperty).isValid() ? kDigitsEntryProperty : kTextEntryProperty;
            const QString caption = b->property(property).toString().simplified();
            const QString where = w->objectName() + u'.' + b->objectName();
            // Refused: a letter among digits, a code of no entry, a text longer than any field.
            QString refused = QStringLiteral("12a4");
            QStringList mangled{QStringLiteral("124")};
            if (property == kCodeBoxProperty) {
                refused = QStringLiteral("zz9");
                mangled = QStringList{};
            } else if (property == kTextEntryProperty) {
                // Its last key starts a word: a box that capitalises it rewrites the text last.
                refused = QString(254, u'q') + QStringLiteral(" q");
                mangled = QStringList{QString(15, u'q')};
            }
            // Taken: a number of the form the box held, its last digit another (a number of a
            // check digit or a length stays of that form), a text of the window's own, a code
            // of another entry of the list.
            const QString held = line->text();
            QString taken = QStringLiteral("7");
            const bool heldDigits = !held.isEmpty() && std::all_of(held.cbegin(), held.cend(), [](QChar c) { return c.isDigit(); });
            if (property == kDigitsEntryProperty && heldDigits)
                taken = held.chopped(1) + (held.back() == u'7' ? u'8' : u'7');
            if (property == kTextEntryProperty)
                taken = QStringLiteral("Qx") + QString::number(stored.size() + unwritten.size() + 10);
            if (list)
                for (int i = list->count() - 1; i >= 0 && (taken == u"7" || taken == line->text()); --i)
                    taken = list->itemText(i).section(u' ', 0, 0);
            const QSet<QWidget*> shown = shownNow();
            bool wroteTaken = false;
            for (const QString& typed : {refused, taken}) {
                if (!line || !w->isVisible())
                    break;
                makeActive(w);
                QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
                scriptNo();
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                keysInto(line, typed);
                // A box that rewrites its text as it is typed (a capital at a word's start).
                if (line && line->text() != typed && !rewritten.contains(where))
                    rewritten << where;
                keyToFocus(Qt::Key_Tab);
                backTo(w, shown);
                QStringList said = box->texts();
                // A secret kept enciphered (an e-declaration password) read as the clerk typed it.
                QStringList written = pressSaves(w, shown);
                for (QString& v : written)
                    if (isEncryptedSecret(v.trimmed()))
                        v = decryptSecret(v.trimmed()).value_or(v);
                said << box->texts();
                ++textsTyped;
                const QString how = where + QStringLiteral(" \"%1\"").arg(typed.left(20));
                if (typed == refused) {
                    if (!std::any_of(said.cbegin(), said.cend(), [&caption](const QString& m) { return m.contains(u'"' + caption + u'"'); }))
                        faults << how + QStringLiteral(": not refused naming \"%1\": %2").arg(caption, said.join(u' ').simplified());
                    for (const QString& v : written)
                        if (v.contains(typed, Qt::CaseInsensitive) || std::any_of(mangled.cbegin(), mangled.cend(), [&v](const QString& m) { return v.trimmed() == m || (m.size() > 3 && v.contains(m)); }))
                            faults << how + QStringLiteral(": refused, yet the files got \"%1\"").arg(v.left(40));
                    continue;
                }
                if (written.isEmpty()) {
                    unwritten << where + QStringLiteral(" (%1)").arg(said.join(u' ').simplified().left(120));
                    continue;
                }
                // A field holds the text, or the entry of the list it names; a file written holds
                // it as one of its cells.
                // (A setting of an ini file is its value after the key's "=".)
                static const QRegularExpression cellsOf(QStringLiteral("[\n,|;\t=]"));
                const bool got = std::any_of(written.cbegin(), written.cend(), [&typed, list](const QString& v) {
                    const QStringList cells = v.split(cellsOf);
                    return std::any_of(cells.cbegin(), cells.cend(), [&typed, list](const QString& c) {
                        return c.trimmed() == typed || (list && c.trimmed().startsWith(typed + u' '));
                    });
                });
                wroteTaken = true;
                if (got)
                    stored << where;
                else
                    faults << how + QStringLiteral(": the save wrote \"%1\", not what was typed").arg(written.join(QStringLiteral("\", \"")).left(200));
            }
            // Given back what it held, so that no box the save refused stops the next one's save.
            if (line && w->isVisible() && line->text() != held) {
                makeActive(w);
                QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
                scriptNo();
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(line, Qt::Key_Backspace);
                keysInto(line, held);
                keyToFocus(Qt::Key_Tab);
                backTo(w, shown);
                // Stored as it was, so the next box's save writes only that box.
                if (wroteTaken)
                    pressSaves(w, shown);
            }
        }
    }

    enum class Mode { Typed, Pasted, MenuOrDrop, Picked } mode = Mode::Typed;
    QStringList boxes, picked, rewritten;
    int textsTyped = 0, picksTyped = 0;
};

TEST_F(TypedWalk, EveryCellAndBoxKeepsWhatIsTypedKeyByKeyOrRefusesItByName)
{
    walkEveryWindow([this](QWidget* w) { walkTyped(w); });
    std::cout << "Cells typed into: " << cells << ", boxes: " << boxes.size() << "; texts typed: " << textsTyped << "\n  "
              << walked.join(QStringLiteral("\n  ")).toStdString() << "\n  " << boxes.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    const QStringList found = faults;
    EXPECT_TRUE(found.isEmpty()) << found.size() << " faults:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(box->toldInsideEditor.isEmpty()) << "told from inside a cell editor's commit:\n  "
                                                 << box->toldInsideEditor.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"caritumuF.hizligir", "aylikpunajF.StringGrid1", "saatPuantajF.StringGrid1", "MuhtasarF.SGKGrid",
                                 "MuhtasarF.odemelerGrid", "MuhtasarF.VergiBildirimiGrid"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"avansF.islemTutariEdit", "izinucretF.islemTutariEdit", "bireyselF.islemTutariEdit", "MuhtasarF.TIDVEdit",
                                 "tatiltakvimiF.yilEdit", "MuhtasarF.VS_TC_Edit", "MuhtasarF.VS_Vergi_Edit", "ozluk.vergino",
                                 "ozluk.cep_tel", "izintakipF.izintelefonEdit", "izintakipF.sgknedenCombo", "izintakipF.bordroayCombo"})
        EXPECT_TRUE(boxes.contains(QString::fromLatin1(expected))) << expected;
}

// Pasted as a clerk pastes what he copied elsewhere: Ctrl+A, Ctrl+V and Enter (a cell) or Tab (a
// box). A pasted text follows the rule of the same text typed: kept as pasted, or refused by a
// message naming the column or the box. Every cell and box the typed walk reaches.
TEST_F(TypedWalk, EveryCellAndBoxTakesAPastedTextAsTypedOrRefusesItByName)
{
    mode = Mode::Pasted;
    walkEveryWindow([this](QWidget* w) { walkTyped(w); });
    std::cout << "Cells pasted into: " << cells << ", boxes: " << boxes.size() << "; texts pasted: " << textsTyped << std::endl;
    const QStringList found = faults;
    EXPECT_TRUE(found.isEmpty()) << found.size() << " faults:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(box->toldInsideEditor.isEmpty()) << "told from inside a cell editor's commit:\n  "
                                                 << box->toldInsideEditor.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"MuhtasarF.SGKGrid", "MuhtasarF.odemelerGrid", "caritumuF.hizligir"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"avansF.islemTutariEdit", "MuhtasarF.TIDVEdit", "tatiltakvimiF.yilEdit"})
        EXPECT_TRUE(boxes.contains(QString::fromLatin1(expected))) << expected;
}

// Pasted by the right-click menu of the cell's editor, over all of its text, or dragged in and
// dropped on it where it takes a drop: the rule of the same text pasted by Ctrl+V. (The boxes
// are walked so by the paste walk.)
TEST_F(TypedWalk, EveryCellTakesATextPastedByTheMenuOrDroppedAsTypedOrRefusesItByName)
{
    mode = Mode::MenuOrDrop;
    walkEveryWindow([this](QWidget* w) { walkTyped(w); });
    std::cout << "Cells pasted into by the menu or a drop: " << cells << "; texts put in: " << textsTyped << std::endl;
    const QStringList found = faults;
    EXPECT_TRUE(found.isEmpty()) << found.size() << " faults:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(box->toldInsideEditor.isEmpty()) << "told from inside a cell editor's commit:\n  "
                                                 << box->toldInsideEditor.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"MuhtasarF.SGKGrid", "MuhtasarF.odemelerGrid", "caritumuF.hizligir"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(expected))) << expected;
}

// Picked as a clerk picks: the list of a pick cell moved by Down, Up, Home and End or searched by
// typing, then Enter; the window of a code cell opened by a key, left by Escape, or a code
// double-clicked in it. The cell shows the entry picked and the files get that entry, or a
// message names the column and the cell keeps what it held.
TEST_F(TypedWalk, EveryPickAndCodeCellShowsAndStoresTheEntryPicked)
{
    mode = Mode::Picked;
    walkEveryWindow([this](QWidget* w) { walkTyped(w); });
    std::cout << "Pick and code cells: " << picked.size() << "; picks: " << picksTyped << "\n  "
              << picked.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    const QStringList found = faults;
    EXPECT_TRUE(found.isEmpty()) << found.size() << " faults:\n  " << found.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(box->toldInsideEditor.isEmpty()) << "told from inside a cell editor's commit:\n  "
                                                 << box->toldInsideEditor.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"ozluk.hizligir column 21", "ozluk.hizligir column 15", "caritumuF.hizligir column 4", "MuhtasarF.SGKGrid column 1",
                                 "MuhtasarF.odemelerGrid column 6", "MuhtasarF.IsyeriBilgileriGrid column 0"})
        EXPECT_TRUE(std::any_of(picked.cbegin(), picked.cend(), [expected](const QString& p) { return p.startsWith(QString::fromLatin1(expected)); }))
            << expected;
}

// Typed into every digits, width and code box of every window, and the window's own save
// pressed ("Sakla", "Kaydet"): the files get the text typed, or, for a text the box refuses, a
// message names the box and nothing of the text is written, also where the box rewrote the text
// as it was typed (the card's capitals at a word's start).
TEST_F(TypedWalk, EveryCheckedBoxSavesWhatIsTypedOrNothingOfARefusedText)
{
    QStringList stored, unwritten;
    walkEveryWindow([&](QWidget* w) {
        const QPointer<QWidget> window(w);
        QSet<QWidget*> done;
        pickFirstRows(w);
        readBack(w, done, stored, unwritten);
        if (window)
            eachTabPage(w, [&] { readBack(w, done, stored, unwritten); });
    });
    std::cout << "Texts typed and saved: " << textsTyped << "\n  rewritten as typed: " << rewritten.join(u' ').toStdString()
              << "\n  stored: " << stored.join(u' ').toStdString()
              << "\n  nothing written:\n    " << unwritten.join(QStringLiteral("\n    ")).toStdString() << std::endl;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"ozluk.vergino", "ozluk.cep_tel", "isyeriF.sskILKODU", "isyeriF.Ticaret_Sicil_No", "izintakipF.sgknedenCombo",
                                 "izintakipF.bordroayCombo", "izintakipF.izintelefonEdit", "yillikizinkullanimF.izintelefonEdit",
                                 "yillikizinkullanimF.adresEdit", "MuhtasarF.VS_TC_Edit", "sendikaF.sendika_kodu", "ucretF.aciklamaE",
                                 "ozluk.adi", "ozluk.banka_hesap_no"})
        EXPECT_TRUE(stored.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"ozluk.adi", "ozluk.soyadi", "ozluk.adres_genel", "ozluk.banka_hesap_no"})
        EXPECT_TRUE(rewritten.contains(QString::fromLatin1(expected))) << expected;
}

// The program's own windows walked as the company's are, found by their kind in the list of
// windows: the main window with its login panel in sight (brought up as the clerk does, by a
// double click on the company's code), the company window on the company shown, and the others.
// Every box typed into by keys and pasted into, then every box of a rule typed into and the
// window's own save pressed: the box keeps what was typed or a message names it, and the files
// get what was taken and nothing of what was refused.
TEST_F(TypedWalk, TheProgramsOwnWindowsKeepWhatIsTypedAndTheirSaveWritesNothingRefused)
{
    // The company logged into, registered as the company window registers it, so that the
    // window shows it.
    {
        shell::CompanyRow row = shell::CompanyRow::fresh(session().companyCode());
        row.set(QStringLiteral("firmaadi"), QStringLiteral("A Ticaret Ltd"));
        shell::CompanyTable(connections().db(Conn::Genel)).insert(row);
    }
    scriptNo();
    QTest::mouseDClick(main->findChild<QWidget*>(QStringLiteral("DBText2")), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->findChild<QWidget*>(QStringLiteral("JvXPContainer2"))->isVisible()) << box->texts().join(u' ').toStdString();
    QStringList stored, unwritten;
    for (const Mode m : {Mode::Typed, Mode::Pasted}) {
        mode = m;
        for (const QString& name : shell::WindowRegistry::registered()) {
            if (!shell::WindowRegistry::isProgramWindow(name))
                continue;
            const QPointer<QWidget> w = shell::WindowRegistry::prepared(name);
            if (!w)
                continue;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != w && top != main && top->isVisible() && !qobject_cast<QDialog*>(top))
                    top->hide();
            shell::showWindow(w);
            if (w)
                makeActive(w);
            QCoreApplication::processEvents();
            if (w && w->isVisible())
                walkTyped(w);
            if (w && w->isVisible() && mode == Mode::Typed) {
                QSet<QWidget*> done;
                readBack(w, done, stored, unwritten);
                if (w)
                    eachTabPage(w, [&] { readBack(w, done, stored, unwritten); });
            }
            if (w && w != main)
                w->hide();
        }
    }
    std::cout << "Boxes: " << boxes.size() << "; texts typed: " << textsTyped << "\n  " << boxes.join(QStringLiteral("\n  ")).toStdString()
              << "\n  stored: " << stored.join(u' ').toStdString() << "\n  nothing written:\n    "
              << unwritten.join(QStringLiteral("\n    ")).toStdString() << std::endl;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    for (const char* expected : {"frmMain.firmaedit", "frmMain.yiliedit", "frmMain.Password", "girisF.vergino", "girisF.TCKimlik_no",
                                 "girisF.sskILKODU", "girisF.sskISKOLU", "girisF.firmaadi"})
        EXPECT_TRUE(boxes.contains(QString::fromLatin1(expected))) << expected;
    for (const char* expected : {"girisF.vergino", "girisF.TCKimlik_no", "girisF.sskILKODU", "girisF.sskISKOLU", "girisF.firmaadi", "girisF.web"})
        EXPECT_TRUE(stored.contains(QString::fromLatin1(expected))) << expected;
}

} // namespace grid_editors
} // namespace velmora::test
