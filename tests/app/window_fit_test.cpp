// Every window of the program, as start-up makes it, on a 1366x768 screen with the program's
// own font: every button can be reached.
#include "app/program.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/program_look.h"
#include "payroll/bordro_window_parts.h"
#include "shell/hooks.h"
#include "shell/shell_settings.h"
#include "shell/status_bar.h"
#include "shell/windows.h"
#include "window_fit.h"

#include "assembled_program.h"
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// A 1366x768 screen less the desktop's task bar and the window's title bar.
constexpr QSize kScreen{1366, 768 - 40 - 28};

TEST(WindowFit, EveryWindowFitsTheSmallScreen)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ASSERT_TRUE(Paths::ensureDataFolders());
    const QFont wasFont = QApplication::font();
    applyProgramLook(*qApp);
    assembleProgram();
    shell::WindowRegistry::createAll();
    QStringList tried;
    for (const QString& name : shell::WindowRegistry::created()) {
        QWidget* w = shell::WindowRegistry::find(name);
        if (!w || !w->isWindow())
            continue;
        tried << name;
        const QStringList out = buttonsOutOfReach(*w, kScreen);
        EXPECT_TRUE(out.isEmpty()) << name.toStdString() << " " << w->metaObject()->className() << ": "
                                   << out.join(QStringLiteral(", ")).toStdString() << " (window "
                                   << w->width() << "x" << w->height() << ", needs "
                                   << w->minimumSizeHint().width() << "x" << w->minimumSizeHint().height() << ")";
        w->hide();
    }
    EXPECT_GT(tried.size(), 30) << tried.join(QStringLiteral(" ")).toStdString();

    // The maker and version lines reach every window that shows them at the first login.
    shell::Hooks::run(shell::hook::StatusTexts);
    for (const QString& name : shell::statusLineWindows()) {
        QWidget* w = shell::WindowRegistry::find(name);
        ASSERT_TRUE(w) << name.toStdString();
        auto* bar = w->findChild<shell::PanelStatusBar*>(QStringLiteral("StatusBar1"));
        ASSERT_TRUE(bar) << name.toStdString();
        EXPECT_TRUE(bar->isVisibleTo(w)) << name.toStdString();
        EXPECT_EQ(bar->panelText(2), shell::kVersionLine) << name.toStdString();
        EXPECT_FALSE(bar->panelText(1).trimmed().isEmpty()) << name.toStdString();
    }
    takeProgramApart();
    QApplication::setFont(wasFont);
}

} // namespace
} // namespace velmora::test
