#pragma once
// The program put together as start-up does it (every subsystem registered, the shared files
// open) and taken apart again, for the tests of the assembled program.
#include "app/program.h"
#include "common/connections.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/secrets.h"
#include "common/session.h"
#include "payroll/bordro_window_parts.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include <QApplication>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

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

// Logs into `code` for `year` (user password "1") as the login panel does, answering Yes to the
// questions that open a missing working year; true when the company is open.
inline bool logIntoCompany(ScriptedPrompter& prompts, const QString& code, int year)
{
    prompts.clear();
    for (int k = 0; k < 4; ++k)
        prompts.queueAnswer(Answer::Yes); // the working year is opened when missing
    const bool open = shell::Login::openCompany(code, year, QStringLiteral("1"));
    prompts.clear();
    return open;
}

// Every window the program has made, each once, named as start-up names it: the registered
// windows made so far, any other top-level window, and the windows inside those (a window one
// opens), named after the window that opens it.
inline QList<std::pair<QString, QWidget*>> everyWindowMade()
{
    QList<std::pair<QString, QWidget*>> windows;
    QSet<QWidget*> seen;
    for (const QString& name : shell::WindowRegistry::created())
        if (QWidget* w = shell::WindowRegistry::find(name); w && !seen.contains(w)) {
            seen.insert(w);
            windows << std::make_pair(name, w);
        }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!seen.contains(w) && !w->objectName().isEmpty()) {
            seen.insert(w);
            windows << std::make_pair(w->objectName(), w);
        }
    for (qsizetype i = 0; i < windows.size(); ++i)
        for (QWidget* child : windows[i].second->findChildren<QWidget*>())
            if (child->isWindow() && !seen.contains(child) && !child->objectName().isEmpty()) {
                seen.insert(child);
                windows << std::make_pair(windows[i].first + u'/' + child->objectName(), child);
            }
    return windows;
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
