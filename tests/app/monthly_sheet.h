#pragma once
// The working month's sheet opened as a clerk opens it: from its task bar item, every question of
// the opening answered Yes, shown at 1366x768 and made the active window.
#include "attendance/TaylikpunajF.h"
#include "common/prompter.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include "grid_clicks.h"
#include <gtest/gtest.h>

namespace velmora::test {

// The sheet, or null (with the test failed) when it did not open. The questions answered are
// cleared once it is open.
inline attendance::TaylikpunajF* openMonthlySheet(ScriptedPrompter& prompts)
{
    prompts.clear();
    for (int k = 0; k < 10; ++k)
        prompts.queueAnswer(Answer::Yes);
    if (const int opened = shell::Hooks::run(shell::hook::AttendanceSheet); opened != 1) {
        ADD_FAILURE() << "the sheet's task bar item ran " << opened << " times";
        return nullptr;
    }
    auto* sheet = shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    if (!sheet) {
        ADD_FAILURE() << "no sheet window";
        return nullptr;
    }
    sheet->showNormal();
    sheet->resize(1366, 768);
    makeActive(sheet);
    prompts.clear();
    return sheet;
}

} // namespace velmora::test
