#pragma once
// The program put together as start-up does it (every subsystem registered, the shared files
// open) and taken apart again, for the tests of the assembled program.
#include "app/program.h"
#include "common/connections.h"
#include "payroll/bordro_window_parts.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora::test {

inline void assembleProgram()
{
    shell::Hooks::clear();
    shell::WindowRegistry::clear();
    payroll::clearBordroWindowParts();
    registerProgram();
    connections().openShared();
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
