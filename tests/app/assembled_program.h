#pragma once
// The program put together as start-up does it (every subsystem registered, the shared files
// open) and taken apart again, for the tests of the assembled program.
#include "app/program.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/secrets.h"
#include "common/session.h"
#include "payroll/bordro_window_parts.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include <QString>
#include <gtest/gtest.h>

namespace velmora::test {

inline void assembleProgram()
{
    shell::Hooks::clear();
    shell::WindowRegistry::clear();
    payroll::clearBordroWindowParts();
    registerProgram();
    connections().openShared();
}

// A fresh start on the data root `home`: no session, no login run yet, the program assembled.
inline void startAssembledProgram(const QString& home)
{
    qputenv("VELMORA_HOME", home.toLocal8Bit());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ASSERT_TRUE(Paths::ensureDataFolders());
    setFastPasswordHashing(true);
    session().resetForTests();
    shell::Login::resetRunState();
    assembleProgram();
}

inline void takeProgramApart()
{
    shell::WindowRegistry::destroyAll();
    shell::WindowRegistry::clear();
    connections().closeAll();
    payroll::clearBordroWindowParts();
    shell::Hooks::clear();
}

} // namespace velmora::test
