// On a real X display with a window manager and the real message boxes: a figure a grid's cell
// editor refuses is told in a message box the clerk closes with Enter, and the grid goes on: the
// next cell typed into after a refusal is refused or taken again, and the program stays alive.
// A message box run from inside the editor's commit let the box's own focus change close the
// editor under the commit that was still using it ("Cari Hareket ve Ödeme Tümü Düzeltme": a
// refused Alacak, then a refused Borç, and the program was gone).
#include "common/paths.h"
#include "common/program_look.h"
#include "common/prompter.h"
#include "common/session.h"
#include "second_process.h"
#include "shell/company_files.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "x_display.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdio>
#include <optional>

namespace velmora::test {
namespace grid_refusal {

void fault(const QString& what)
{
    std::printf("FAULT %s\n", qPrintable(what));
    std::fflush(stdout);
}

void step(const QString& what)
{
    std::printf("STEP %s\n", qPrintable(what));
    std::fflush(stdout);
}

// Keys typed as the keyboard sends them: each to the widget that has the focus then (the grid
// for the first key, which opens the cell's editor, the editor for the next ones).
void typeKeys(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* to = QApplication::focusWidget();
        if (!to) {
            fault(QStringLiteral("no widget has the focus for \"%1\"").arg(ch));
            return;
        }
        QTest::keyClick(to, ch.toLatin1());
    }
}

void pressEnter()
{
    if (QWidget* to = QApplication::focusWidget())
        QTest::keyClick(to, Qt::Key_Return);
    else
        fault(QStringLiteral("no widget has the focus for Enter"));
}

// Every message box shown is read and closed with Enter, as the clerk does, once it has the focus.
class BoxCloser {
public:
    BoxCloser()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->isActiveWindow() || !QApplication::focusWidget()
                || QApplication::focusWidget()->window() != box)
                return;
            if (m_seen.contains(box))
                return;
            m_seen << box;
            said << box->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        m_timer.start();
    }
    QStringList said;

private:
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_seen;
};

TEST(GridRefusalDisplayChild, RefusedCellsOneAfterAnotherWithRealMessageBoxes)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs as the second process of GridRefusalOnADisplay";
    QTemporaryDir home;
    startAssembledProgram(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    applyProgramLook(*qApp);
    WalkableProgram walkable;
    {
        ScopedScriptedPrompter prompts;
        ASSERT_TRUE(logIntoFullCompany(*prompts));
    }
    // From here on the program's own message boxes.
    BoxCloser closer;

    QWidget* accounts = shell::WindowRegistry::prepared(QStringLiteral("perscariF"));
    ASSERT_TRUE(accounts);
    accounts->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(accounts));
    auto* bulkButton = accounts->findChild<QPushButton*>(QStringLiteral("JvXPButton1"));
    ASSERT_TRUE(bulkButton);
    QTest::mouseClick(bulkButton, Qt::LeftButton);
    QWidget* bulk = shell::WindowRegistry::existing(QStringLiteral("caritumuF"));
    ASSERT_TRUE(bulk);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bulk));
    bulk->activateWindow();
    (void)QTest::qWaitFor([bulk] { return bulk->isActiveWindow(); }, 5000);
    auto* grid = bulk->findChild<QTableWidget*>(QStringLiteral("hizligir"));
    ASSERT_TRUE(grid);
    ASSERT_GT(grid->rowCount(), 0);
    const auto column = [grid](const char* title) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->horizontalHeaderItem(c)->text() == QString::fromUtf8(title))
                return c;
        return -1;
    };

    const struct {
        const char* column;
        const char* typed;
    } steps[] = {{"Alacak", "-5"}, {"Borç", "1.5"}, {"Alacak", "1.2.3"}, {"Borç", "-7"}};
    for (const auto& s : steps) {
        const QString what = QStringLiteral("row 1's %1 typed \"%2\" and Enter").arg(QString::fromUtf8(s.column), QString::fromLatin1(s.typed));
        step(what);
        const int c = column(s.column);
        if (c < 0) {
            fault(what + QStringLiteral(": no such column"));
            continue;
        }
        const QString before = grid->item(0, c)->text();
        const int boxes = int(closer.said.size());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, c)).center());
        QTest::qWait(100);
        typeKeys(QString::fromLatin1(s.typed));
        pressEnter();
        if (!QTest::qWaitFor([&] { return closer.said.size() > boxes && !QApplication::activeModalWidget(); }, 10000)) {
            fault(what + QStringLiteral(": no refusal was shown and closed"));
            continue;
        }
        QTest::qWait(300); // what the closed box left behind runs
        if (!closer.said.last().contains(QString::fromLatin1(s.typed)))
            fault(what + QStringLiteral(": the box said ") + closer.said.last());
        if (grid->item(0, c)->text() != before)
            fault(what + QStringLiteral(": the cell shows \"%1\" instead of \"%2\"").arg(grid->item(0, c)->text(), before));
    }

    walkable.stop();
    takeProgramApart();
    session().resetForTests();
    SecondProcess::say("done");
}

TEST(GridRefusalOnADisplay, RefusedCellsOneAfterAnotherLeaveTheProgramAlive)
{
    XDisplay x(QSize(1366, 768));
    if (!x.whyNot().isEmpty())
        GTEST_SKIP() << x.whyNot().toStdString();
    const DisplayChild child = runChildOnDisplay(x, "GridRefusalDisplayChild.RefusedCellsOneAfterAnotherWithRealMessageBoxes", 300000);
    const QStringList faults = child.lines(QStringLiteral("FAULT")), steps = child.lines(QStringLiteral("STEP"));
    ASSERT_TRUE(child.done) << "the program ended after: " << steps.join(QStringLiteral(", ")).toStdString() << "\n" << child.out.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(child.finishedWell) << child.out.toStdString();
}

} // namespace grid_refusal
} // namespace velmora::test
