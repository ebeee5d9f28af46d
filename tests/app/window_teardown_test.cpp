// Every window of the assembled program taken down as the program's exit takes it down, in the
// states a user leaves a window in: shown, a cell of its grid being edited, a line edit of it
// focused with text typed. Nothing run on the way (a focus-out handler, a model's reset, a
// header's paint) may read what the window already freed: the sanitizer build turns any such
// read into a failure, a plain build often aborts on it.
#include "app/program.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "payroll/bordro_window_parts.h"
#include "shell/TfrmMain.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"
#include "timekeeping/saatpuantaj_schema.h"

#include "assembled_program.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

enum class State { Shown, CellEdited, TextTyped };

const char* nameOf(State s)
{
    switch (s) {
    case State::Shown: return "shown";
    case State::CellEdited: return "a grid cell being edited";
    case State::TextTyped: return "a line edit focused with text typed";
    }
    return "";
}

bool isInside(const QWidget* w, const QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

bool reachable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// Types into a cell of the first grid of `window` that shows rows: into the cell's editor where
// the grid has editors, else straight into the grid (the sheets take keys into the current cell).
// False when no cell of the window took the typing.
bool editACell(QWidget* window)
{
    const QString typed = QStringLiteral("12");
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!reachable(view) || !view->model() || view->focusPolicy() == Qt::NoFocus)
            continue;
        const QAbstractItemModel* m = view->model();
        const int rows = std::min(m->rowCount(), 3);
        const int columns = std::min(m->columnCount(), 40);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QModelIndex i = m->index(r, c);
                if (!(m->flags(i) & Qt::ItemIsEditable) || view->editTriggers() == QAbstractItemView::NoEditTriggers)
                    continue;
                view->setFocus();
                view->setCurrentIndex(i);
                view->edit(i);
                QWidget* editor = QApplication::focusWidget();
                if (!editor || editor == view || !isInside(editor, view->viewport()))
                    continue;
                if (auto* line = qobject_cast<QLineEdit*>(editor)) {
                    line->selectAll();
                    QTest::keyClicks(line, typed);
                }
                return true;
            }
        for (int c = 0; rows > 0 && c < columns; ++c) {
            const QModelIndex i = m->index(0, c);
            if (!(m->flags(i) & Qt::ItemIsSelectable))
                continue;
            view->setFocus();
            view->setCurrentIndex(i);
            const QVariant before = m->data(i);
            QTest::keyClicks(view, typed);
            if (m->data(i) != before)
                return true;
        }
    }
    return false;
}

// Focuses the first line edit of `window` a user can type into (outside its grids) and types;
// false when it has none.
bool typeIntoALineEdit(QWidget* window)
{
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!reachable(e) || e->isReadOnly() || e->window() != window)
            continue;
        bool inGrid = false;
        for (QWidget* p = e->parentWidget(); p && p != window; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<QAbstractItemView*>(p);
        if (inGrid)
            continue;
        e->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() != e)
            continue;
        QTest::keyClicks(e, QStringLiteral("12"));
        return true;
    }
    return false;
}

struct Case {
    State state;
    QString window;
};

// Every window start-up adds, in each state that needs it alone on the screen; read from the
// program's registration alone, nothing made.
std::vector<Case> cases()
{
    registerProgram();
    const QStringList windows = shell::WindowRegistry::registered();
    shell::WindowRegistry::clear();
    shell::Hooks::clear();
    payroll::clearBordroWindowParts();
    std::vector<Case> out;
    for (State s : {State::CellEdited, State::TextTyped})
        for (const QString& w : windows)
            out.push_back({s, w});
    return out;
}

class WindowTeardown : public ::testing::Test {
protected:
    // The program as a user has it: started, logged into a company with a person on the
    // payroll and the sheets of the working month, the payroll window and both sheets open.
    void SetUp() override
    {
        home = std::make_unique<QTemporaryDir>();
        prompts = std::make_unique<ScopedScriptedPrompter>();
        startAssembledProgram(home->path());
        shell::WindowRegistry::createAll();
        shell::WindowRegistry::find(QStringLiteral("frmMain"))->showMaximized();
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        ASSERT_TRUE(logIntoCompany(**prompts, QStringLiteral("A"), 2024));
        const QSqlDatabase db = connections().db(Conn::Company);
        RowStore(db, QStringLiteral("pers"))
            .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P1")},
                        {QStringLiteral("perno"), 1},
                        {QStringLiteral("adi"), QStringLiteral("Ali")},
                        {QStringLiteral("soyadi"), QStringLiteral("Veli")},
                        {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                        {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                        {QStringLiteral("aldigi_ucret_brut"), 22500.0}});
        RowStore(db, timekeeping::saatpuantajTable())
            .insert(Row{{QStringLiteral("bordro_ay"), session().periodText()},
                        {QStringLiteral("personel_kodu"), QStringLiteral("P1")},
                        {QStringLiteral("gtoplam"), 150.0},
                        {QStringLiteral("mucret"), 2000.0}});
        RowStore(db, QStringLiteral("bordro"))
            .insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P1")}, {QStringLiteral("bordro_ay"), session().periodText()}});
        shell::Hooks::run(shell::hook::PayrollRun);
        shell::Hooks::run(shell::hook::AttendanceSheet);
        shell::Hooks::run(shell::hook::HourlyAttendance);
        QApplication::processEvents();
    }
    // The exit of the program: the main window closes (datasets released, connections
    // closed), then every window is destroyed while the others are still shown.
    void TearDown() override
    {
        auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->closeWithoutAsking = true;
        main->close();
        shell::WindowRegistry::destroyAll();
        QApplication::processEvents();
        takeProgramApart();
        session().resetForTests();
        prompts.reset();
        home.reset();
    }

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<ScopedScriptedPrompter> prompts;
};

// Every window open at once, the last one active.
TEST_F(WindowTeardown, EveryWindowShown)
{
    for (const QString& name : shell::WindowRegistry::created())
        if (QWidget* w = shell::WindowRegistry::find(name); w && w->isWindow())
            shell::showWindow(w);
    QApplication::processEvents();
}

class WindowInAState : public WindowTeardown, public ::testing::WithParamInterface<Case> {};

TEST_P(WindowInAState, IsTakenDownWithoutTouchingWhatItFreed)
{
    const auto& [state, name] = GetParam();
    QWidget* w = shell::WindowRegistry::find(name);
    ASSERT_TRUE(w && w->isWindow()) << "start-up made no window " << name.toStdString();
    shell::showWindow(w);
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    const bool put = state == State::CellEdited ? editACell(w) : typeIntoALineEdit(w);
    // The sheets of the working month hold the person's row.
    const bool mustEdit = state == State::CellEdited
                          && (name == QLatin1String("aylikpunajF") || name == QLatin1String("saatPuantajF"));
    EXPECT_TRUE(put || !mustEdit) << name.toStdString() << " had no cell to type into";
    if (!put)
        std::cout << name.toStdString() << " has no place for " << nameOf(state) << std::endl;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowInAState, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return i.param.window.toStdString()
                                    + (i.param.state == State::CellEdited ? "_CellBeingEdited" : "_TextTypedInAFocusedEdit");
                         });

} // namespace
} // namespace velmora::test
