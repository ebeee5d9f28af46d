// On a real X display with a window manager, the mouse moved and pressed through the X server's
// test extension as a clerk's mouse is: a double click on a fixed column (the code, the name) of
// the monthly sheet opens the correction of that row, as a double click on a day cell does. The
// window system delivers the fixed columns Press, Release, Press, Release there; a test's
// double-click event is never seen.
#include "app/program.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "common/frozen_columns.h"
#include "common/program_look.h"
#include "common/session.h"
#include "second_process.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "x_display.h"
#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdio>
#include <dlfcn.h>

namespace velmora::test {
namespace fixed_double_click {

void fault(const QString& what)
{
    std::printf("FAULT %s\n", qPrintable(what));
    std::fflush(stdout);
}

// The X server's test extension (the one a desktop automation tool drives): the pointer moved
// and its button pressed as if by the hand, each event going through the server to the window
// manager and the program. Loaded at run time from the X libraries every desktop has.
class XTestMouse {
public:
    XTestMouse()
    {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_x11 || !m_xtst)
            return;
        open = reinterpret_cast<void* (*)(const char*)>(dlsym(m_x11, "XOpenDisplay"));
        close = reinterpret_cast<int (*)(void*)>(dlsym(m_x11, "XCloseDisplay"));
        flush = reinterpret_cast<int (*)(void*, int)>(dlsym(m_x11, "XSync"));
        motion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(m_xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(m_xtst, "XTestFakeButtonEvent"));
        if (open && close && flush && motion && button)
            m_dpy = open(nullptr);
    }
    ~XTestMouse()
    {
        if (m_dpy)
            close(m_dpy);
        for (void* lib : {m_xtst, m_x11})
            if (lib)
                dlclose(lib);
    }
    bool ready() const { return m_dpy != nullptr; }
    void moveTo(QPoint global)
    {
        motion(m_dpy, -1, global.x(), global.y(), 0);
        sync();
    }
    void click()
    {
        button(m_dpy, 1, 1, 0);
        button(m_dpy, 1, 0, 20);
        sync();
    }
    // Two clicks of the left button, 60 ms apart as a quick hand makes them.
    void doubleClick()
    {
        button(m_dpy, 1, 1, 0);
        button(m_dpy, 1, 0, 20);
        button(m_dpy, 1, 1, 60);
        button(m_dpy, 1, 0, 20);
        sync();
    }

private:
    void sync() { flush(m_dpy, 0); }
    void* m_x11 = nullptr;
    void* m_xtst = nullptr;
    void* m_dpy = nullptr;
    void* (*open)(const char*) = nullptr;
    int (*close)(void*) = nullptr;
    int (*flush)(void*, int) = nullptr; // XSync: every request sent has been handled
    int (*motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*button)(void*, unsigned, int, unsigned long) = nullptr;
};

// What a widget is given by the mouse, in order.
class MouseLog : public QObject {
public:
    QStringList events;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress: events << QStringLiteral("Press"); break;
        case QEvent::MouseButtonRelease: events << QStringLiteral("Release"); break;
        case QEvent::MouseButtonDblClick: events << QStringLiteral("DoubleClick"); break;
        default: break;
        }
        return false;
    }
};

TEST(FixedColumnDoubleClickChild, ADoubleClickOnAFixedColumnOpensTheRowsCorrection)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs as the second process of FixedColumnDoubleClickOnADisplay";
    QTemporaryDir home;
    startAssembledProgram(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    applyProgramLook(*qApp);
    ScopedScriptedPrompter prompts;
    WalkableProgram walkable;
    walkable.start();
    ASSERT_TRUE(logIntoFullCompany(*prompts));

    XTestMouse mouse;
    if (!mouse.ready()) {
        std::printf("SKIP the X test extension could not be loaded\n");
        SecondProcess::say("done");
        return;
    }
    prompts->clear();
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    auto* sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_TRUE(sheet);
    sheet->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    (void)QTest::qWaitFor([sheet] { return sheet->isActiveWindow(); }, 5000);
    QTableView* grid = sheet->view();
    FrozenColumns* fixed = grid->findChild<FrozenColumns*>();
    ASSERT_TRUE(fixed && fixed->overlay()->isVisible());
    QTableView* over = fixed->overlay();
    MouseLog log;
    over->viewport()->installEventFilter(&log);

    QStringList opened;
    QObject::connect(sheet, &attendance::TaylikpunajF::correctionRequested, sheet,
                     [&opened](const attendance::SheetRow& row) { opened << row.personel_kodu; });
    int steps = 0;
    // The clerk's first click into the window (the window manager gives it the pointer's focus):
    // P001's day cell made current.
    mouse.moveTo(grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(0, attendance::col::NormalGun)).center()));
    QTest::qWait(300);
    mouse.click();
    (void)QTest::qWaitFor([sheet] { return sheet->grid().currentRow() == 0; }, 3000);
    QTest::qWait(600);
    // A day cell, then the code and the name of persons whose rows were not current before.
    const struct {
        const char* pkod;
        int column;
    } cases[] = {{"P001", attendance::col::NormalGun}, {"P003", attendance::col::Kod}, {"P002", attendance::col::Ad},
                 {"P004", attendance::col::Kod}};
    for (const auto& c : cases) {
        const QString pkod = QString::fromLatin1(c.pkod);
        const QString step = QStringLiteral("a double click on column %1 of %2").arg(c.column).arg(pkod);
        std::printf("STEP %s\n", qPrintable(step));
        std::fflush(stdout);
        ++steps;
        if (auto* correction = sheet->correctionWindow())
            correction->hide();
        sheet->activateWindow();
        (void)QTest::qWaitFor([sheet] { return sheet->isActiveWindow(); }, 3000);
        const int row = sheet->grid().findRow(pkod);
        if (row < 0) {
            fault(step + QStringLiteral(": the person is not on the sheet"));
            continue;
        }
        const bool onFixed = c.column < fixed->count();
        QTableView* target = onFixed ? over : grid;
        const QModelIndex at = target->model()->index(row, c.column);
        const QPoint global = target->viewport()->mapToGlobal(target->visualRect(at).center());
        opened.clear();
        log.events.clear();
        mouse.moveTo(global);
        QTest::qWait(300); // the pointer has arrived, and no earlier click counts with these
        mouse.doubleClick();
        if (!QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, 3000))
            fault(step + QStringLiteral(": no correction opened (the fixed columns got: %1; the current row is %2)")
                             .arg(log.events.join(u' '))
                             .arg(sheet->grid().text(sheet->grid().currentRow(), attendance::col::Kod)));
        else if (opened != QStringList{pkod})
            fault(step + QStringLiteral(": the correction opened for ") + opened.join(u' '));
        std::printf("EVENTS %s: %s\n", qPrintable(step), qPrintable(log.events.join(u' ')));
        std::fflush(stdout);
        QTest::qWait(600); // past the double-click time before the next
    }
    std::printf("STEPS %d\n", steps);
    over->viewport()->removeEventFilter(&log);
    walkable.stop();
    takeProgramApart();
    session().resetForTests();
    SecondProcess::say("done");
}

TEST(FixedColumnDoubleClickOnADisplay, ARealDoubleClickOnAFixedColumnOpensTheCorrection)
{
    XDisplay x(QSize(1366, 768));
    if (!x.whyNot().isEmpty())
        GTEST_SKIP() << x.whyNot().toStdString();
    const DisplayChild child = runChildOnDisplay(x, "FixedColumnDoubleClickChild.ADoubleClickOnAFixedColumnOpensTheRowsCorrection", 300000);
    ASSERT_TRUE(child.done) << child.out.toStdString();
    if (const QStringList skip = child.lines(QStringLiteral("SKIP")); !skip.isEmpty())
        GTEST_SKIP() << skip.first().toStdString();
    const QStringList faults = child.lines(QStringLiteral("FAULT")), steps = child.lines(QStringLiteral("STEPS"));
    std::printf("%s\n", qPrintable(child.lines(QStringLiteral("EVENTS")).join(u'\n')));
    EXPECT_EQ(steps.isEmpty() ? 0 : steps.last().toInt(), 4) << child.out.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(child.finishedWell) << child.out.toStdString();
}

} // namespace fixed_double_click
} // namespace velmora::test
