#include "shell/windows.h"

#include "common/program_look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velmora::shell;

namespace {

QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// A window that is not maximised opens centred inside the screen's free area.
TEST(CentreOnScreen, ASmallWindowIsCentred)
{
    QWidget w;
    w.resize(freeArea().width() / 2, freeArea().height() / 2);
    centreOnScreen(&w);
    const QRect g = w.frameGeometry();
    EXPECT_TRUE(freeArea().contains(g));
    EXPECT_LE(std::abs(g.center().x() - freeArea().center().x()), 1);
    EXPECT_LE(std::abs(g.center().y() - freeArea().center().y()), 1);
}

// A window made larger than the screen is fitted into the free area, its title bar and
// buttons on the screen, never centred off its top or left edge.
TEST(CentreOnScreen, ALargerWindowIsFittedIntoTheFreeArea)
{
    QWidget w;
    w.setMinimumSize(200, 150);
    w.resize(freeArea().width() + 600, freeArea().height() + 400);
    centreOnScreen(&w);
    EXPECT_TRUE(freeArea().contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << "x"
        << w.frameGeometry().height();
    restoreAndCentre(&w);
    EXPECT_TRUE(freeArea().contains(w.frameGeometry()))
        << w.frameGeometry().x() << "," << w.frameGeometry().y() << " " << w.frameGeometry().width() << "x"
        << w.frameGeometry().height() << " in " << freeArea().width() << "x" << freeArea().height();
}

// A window whose layout needs more than the screen still keeps its top-left corner on it.
TEST(CentreOnScreen, AWindowThatCannotShrinkKeepsItsTitleBarOnTheScreen)
{
    QWidget w;
    w.setMinimumSize(freeArea().width() + 100, freeArea().height() + 100);
    centreOnScreen(&w);
    // The frame it will be drawn with starts at the free area's corner.
    const QMargins frame = velmora::windowFrame(w);
    EXPECT_EQ(w.geometry().topLeft() - QPoint(frame.left(), frame.top()), freeArea().topLeft());
}
