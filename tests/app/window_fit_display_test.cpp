// Every window of the program opened as its task-bar item opens it, on a real X display with a
// window manager, at 1366x768 and at 1280x800: the window and its frame fit the screen's free
// area, every button is reached without moving the window, no form needs scrolling sideways,
// and the maker and version lines cover nothing.
#include "app/program.h"
#include "common/paths.h"
#include "common/program_look.h"
#include "reporting/report_preview.h"
#include "second_process.h"
#include "shell/hooks.h"
#include "shell/status_bar.h"
#include "shell/windows.h"
#include "window_fit.h"

#include "assembled_program.h"
#include "x_display.h"
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// What keeps a shown window from being used at the size it opened at: its frame larger than the
// screen's free area, a button cut off, a form that needs scrolling sideways, the status lines drawn over
// another widget.
QStringList faultsOf(QWidget& w)
{
    QStringList out;
    // Whether the window can lie on the screen whole, frame included, and whether it is opened
    // so, are the program's.
    const QRect area = w.screen()->availableGeometry();
    if (w.frameGeometry().width() > area.width() || w.frameGeometry().height() > area.height())
        out << QStringLiteral("frame %1x%2 larger than the screen's free %3x%4")
                   .arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                   .arg(area.width()).arg(area.height());
    // The program places what it opens: a window that fits is opened whole on the screen.
    else if (!area.contains(w.frameGeometry()))
        out << QStringLiteral("opens partly off the screen: frame %1x%2 at %3,%4, free area %5x%6 at %7,%8")
                   .arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                   .arg(w.frameGeometry().x()).arg(w.frameGeometry().y())
                   .arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    const QSize opened = w.size();
    for (const QString& b : buttonsOutOfReach(w, opened))
        out << QStringLiteral("button %1 out of reach").arg(b);
    for (QScrollArea* s : w.findChildren<QScrollArea*>())
        if (s->isVisibleTo(&w) && s->horizontalScrollBar()->maximum() > 0)
            out << QStringLiteral("%1 scrolls sideways by %2 px").arg(s->objectName()).arg(s->horizontalScrollBar()->maximum());
    for (auto* bar : w.findChildren<shell::PanelStatusBar*>()) {
        if (!bar->isVisibleTo(&w))
            continue;
        const QRect barAt(bar->mapTo(&w, QPoint(0, 0)), bar->size());
        for (QWidget* other : w.findChildren<QWidget*>()) {
            if (!other->isVisibleTo(&w) || other == bar || bar->isAncestorOf(other) || other->isAncestorOf(bar)
                || qobject_cast<QScrollBar*>(other) || other->children().isEmpty() == false)
                continue;
            // Only what is drawn of it: a field scrolled under its area's edge is not covered.
            const QRect seen = other->visibleRegion().boundingRect();
            const QRect at(other->mapTo(&w, seen.topLeft()), seen.size());
            if (!seen.isEmpty() && at.intersects(barAt))
                out << QStringLiteral("status lines over %1 \"%2\"")
                           .arg(other->objectName().isEmpty() ? QString::fromLatin1(other->metaObject()->className())
                                                              : other->objectName(),
                                other->property("text").toString());
        }
    }
    out.removeDuplicates();
    return out;
}

// Shows a window as the program does, waits for the window manager's frame, and prints what
// keeps it from being used.
void look(QWidget& w, const QString& name)
{
    shell::restoreAndCentre(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w)) << name.toStdString();
    // A manager that draws no frame leaves the window as it is: looked at all the same.
    (void)QTest::qWaitFor([&w] { return w.frameGeometry() != w.geometry(); }, 2000);
    QTest::qWait(100);
    // A manager slowed down by a loaded machine may still be placing the window: a fault is one
    // that stays.
    QStringList faults = faultsOf(w);
    for (int i = 0; i < 6 && !faults.isEmpty(); ++i) {
        QTest::qWait(250);
        faults = faultsOf(w);
    }
    for (const QString& fault : faults)
        std::printf("FAULT %s (%s, %dx%d): %s\n", qPrintable(name), w.metaObject()->className(), w.width(), w.height(),
                    qPrintable(fault));
    std::printf("WINDOW %s\n", qPrintable(name));
    std::fflush(stdout);
    w.hide();
}

TEST(WindowFitDisplayChild, EveryWindow)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs as the second process of WindowFitOnADisplay";
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ASSERT_TRUE(Paths::ensureDataFolders());
    applyProgramLook(*qApp);
    assembleProgram();
    // As start-up does: the main window maximised first, then the status texts of a login.
    shell::WindowRegistry::createProgramWindows();
    QWidget* main = shell::WindowRegistry::find(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    shell::Hooks::run(shell::hook::StatusTexts);
    for (const QString& name : shell::WindowRegistry::registered()) {
        QWidget* w = shell::WindowRegistry::find(name);
        if (w && w->isWindow() && w != main)
            look(*w, name);
    }
    // A report's preview, as every print button shows it.
    {
        reporting::ReportPreview preview(reporting::RenderedDocument{}, main);
        look(preview, QStringLiteral("ReportPreview"));
    }
    // A question or message dialog nobody placed opens centred over the main window.
    {
        QDialog question(main);
        question.resize(340, 90);
        question.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
        (void)QTest::qWaitFor([&question] { return question.frameGeometry() != question.geometry(); }, 2000);
        QTest::qWait(100);
        const QPoint off = question.frameGeometry().center() - main->frameGeometry().center();
        if (off.manhattanLength() > 100)
            std::printf("FAULT question dialog: %d,%d off the main window's centre\n", off.x(), off.y());
    }
    takeProgramApart();
    SecondProcess::say("done");
}

class WindowFitOnADisplay : public ::testing::TestWithParam<QSize> {};

TEST_P(WindowFitOnADisplay, EveryWindowFitsUnderAWindowManager)
{
    XDisplay x(GetParam());
    if (!x.whyNot().isEmpty())
        GTEST_SKIP() << x.whyNot().toStdString();
    QProcessEnvironment env;
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    SecondProcess child("WindowFitDisplayChild.EveryWindow", env);
    ASSERT_TRUE(child.waitFor(QStringLiteral("done"), 120000)) << child.output().toStdString();
    const QString out = QString::fromUtf8(child.output());
    QStringList faults, windows;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("FAULT ")))
            faults << line.mid(6);
        if (line.startsWith(QLatin1String("WINDOW ")))
            windows << line.mid(7);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(windows.size(), 30) << out.toStdString();
    EXPECT_TRUE(child.finishedWell());
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFitOnADisplay, ::testing::Values(QSize(1366, 768), QSize(1280, 800)),
                         [](const auto& info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
} // namespace velmora::test
