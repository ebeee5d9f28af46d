// The maker and version lines in the status bar of every window the program makes: the windows
// made at start-up and those made on demand after the login, walked over the application's
// top-level windows.
#include "attendance/TaylikpunajF.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/session.h"
#include "leave/TyillikizinF.h"
#include "shell/TfrmMain.h"
#include "shell/shell_settings.h"
#include "shell/status_bar.h"
#include "shell/users.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

TEST(ProgramLines, EveryWindowTheProgramMakesShowsThem)
{
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    startAssembledProgram(home.path());
    ASSERT_FALSE(HasFatalFailure());
    shell::WindowRegistry::createAll();
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    main->show();

    // The first login of the run writes the lines.
    shell::UserStore(connections().db(Conn::Genel)).addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES ('ABC', 'Deneme Ltd.', 'H')"));
    createDatabaseFile(companyDbPath(QStringLiteral("ABC")), DbKind::Company);
    main->findChild<QLineEdit*>(QStringLiteral("firmaedit"))->setText(QStringLiteral("ABC"));
    main->findChild<QLineEdit*>(QStringLiteral("yiliedit"))->setText(QStringLiteral("2025"));
    main->findChild<QLineEdit*>(QStringLiteral("Password"))->setText(QStringLiteral("gizli"));
    prompts->queueAnswer(Answer::Yes); // the working year's months are made on the first login
    QTest::mouseClick(main->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    prompts->clear();
    ASSERT_TRUE(session().isLoggedIn());

    // Every window the program registers, made fresh in this login, then windows made on demand
    // from them.
    for (const QString& name : shell::WindowRegistry::registered())
        if (QWidget* w = shell::WindowRegistry::find(name); w && w->isWindow() && !w->isVisible())
            w->show();
    shell::WindowRegistry::get<leave::TyillikizinF>(QStringLiteral("yillikizinF"))->openReport();
    shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"))->openYearlyTotals();

    QStringList walked;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!shell::isFormWindow(w) || !w->isVisible())
            continue;
        const std::string name = w->objectName().toStdString();
        walked << w->objectName();
        auto* bar = w->findChild<shell::PanelStatusBar*>(QStringLiteral("StatusBar1"));
        ASSERT_TRUE(bar) << name;
        EXPECT_TRUE(bar->isVisibleTo(w)) << name;
        EXPECT_FALSE(bar->panelText(1).trimmed().isEmpty()) << name;
        EXPECT_EQ(bar->panelText(2), shell::kVersionLine) << name;
    }
    EXPECT_TRUE(walked.contains(QStringLiteral("yillikizinraporF"))) << walked.join(u' ').toStdString();
    EXPECT_TRUE(walked.contains(QStringLiteral("aylikpunajRF"))) << walked.join(u' ').toStdString();
    EXPECT_GT(walked.size(), 30) << walked.join(u' ').toStdString();

    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    main->closeWithoutAsking = true;
    takeProgramApart();
    session().resetForTests();
}

} // namespace
} // namespace velmora::test
