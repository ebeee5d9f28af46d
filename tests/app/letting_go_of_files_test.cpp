// A copy of the program that left its company lets go of the company's files: another copy's
// "Veritabanına Bakım Yap" and one-company restore then go through, instead of being refused as
// files another program holds.
#include "common/connections.h"
#include "common/database.h"
#include "common/file_io.h"
#include "common/maintenance.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/TfrmMain.h"
#include "shell/backup.h"
#include "shell/backup_actions.h"
#include "shell/company_files.h"
#include "shell/task_bars.h"
#include "shell/users.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The company A registered, with its 2024 files and the user whose password is "1".
void registerLeavingCompanyA()
{
    exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES ('A', 'A Ltd.', 'H')"));
    shell::CompanyFiles::create(QStringLiteral("A"), 2024);
    shell::UserStore(connections().db(Conn::Genel)).addUser(QStringLiteral("u1"), QStringLiteral("1"));
}

QPushButton* leavingTaskItem(TfrmMain* main, const char* name)
{
    for (shell::XpBar* bar : main->findChildren<shell::XpBar*>())
        for (QPushButton* b : bar->items())
            if (b->objectName() == QLatin1String(name))
                return b;
    return nullptr;
}

// Replaces the text of a line edit as the clerk does: clicked into, everything selected, typed.
void typeIntoLoginBox(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// The ways a clerk leaves the company for the login panel and the company list, each ending with
// the list closed by its KAPAT.
enum class WayOut { BackupsHeader, ChangeCompanyButton };

// The first copy: logs into A through the login panel, leaves the company the way the parent
// names, closes the company list, says "left" and stays running until the parent is done.
TEST(LettingGoChild, LogsInAndLeavesThroughTheWindows)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the letting-go test";
    const QString home = qEnvironmentVariable("VELMORA_CHILD_HOME");
    ScopedScriptedPrompter prompts;
    startAssembledProgram(home);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    shell::WindowRegistry::createProgramWindows();
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    main->show();
    QApplication::setActiveWindow(main);
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes); // the working year, when it asks
    typeIntoLoginBox(main->findChild<QLineEdit*>(QStringLiteral("firmaedit")), QStringLiteral("A"));
    typeIntoLoginBox(main->findChild<QLineEdit*>(QStringLiteral("yiliedit")), QStringLiteral("2024"));
    auto* password = main->findChild<QLineEdit*>(QStringLiteral("Password"));
    typeIntoLoginBox(password, QStringLiteral("1"));
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(session().isLoggedIn()) << prompts->texts().join(u'\n').toStdString();
    ASSERT_TRUE(connections().isOpen(Conn::Company));
    prompts->clear();

    const auto way = static_cast<WayOut>(qEnvironmentVariableIntValue("VELMORA_WAY_OUT"));
    if (way == WayOut::BackupsHeader) {
        prompts->queueAnswer(Answer::Yes); // leave the company for the backups: Evet
        QTest::mouseClick(main->taskBars()->bar(QStringLiteral("JvXPBar1"))->header(), Qt::LeftButton);
    } else {
        QTest::mouseClick(main->findChild<QPushButton*>(QStringLiteral("JvXPButton7")), Qt::LeftButton);
    }
    ASSERT_FALSE(session().isLoggedIn());
    QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
    ASSERT_TRUE(list && list->isVisible());
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("JvXPButton4")), Qt::LeftButton);
    ASSERT_FALSE(list->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SecondProcess::say("left");
    SecondProcess::hear(); // the parent is done
    takeProgramApart();
    session().resetForTests();
}

// Copy 1 (a second process) logs into A and leaves it through the windows; copy 2, logged into A,
// then runs "Veritabanına Bakım Yap" and restores A from its backup through the company list:
// both go through. Before, copy 1 kept A's files open at its login panel and both were refused
// with "orada firmadan çıkın".
TEST(ACopyThatLeftItsCompany, LetsTheOtherCopyCompactAndRestoreIt)
{
    if (SecondProcess::isChild())
        GTEST_SKIP();
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    startAssembledProgram(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    registerLeavingCompanyA();
    ASSERT_TRUE(shell::backup::storePassword(QStringLiteral("yedek1")));
    shell::WindowRegistry::createProgramWindows();
    auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
    ASSERT_TRUE(main);
    const QString company = companyDbPath(QStringLiteral("A"));
    const QString archive = home.filePath(QStringLiteral("A.ydk"));
    shell::backup::setFileChooser([&archive](const shell::backup::FileChoice&) { return archive; });

    for (WayOut way : {WayOut::BackupsHeader, WayOut::ChangeCompanyButton}) {
        SCOPED_TRACE(way == WayOut::BackupsHeader ? "the Yedekler header" : "Firmayı Değiştir");
        ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_HOME"), home.path());
        env.insert(QStringLiteral("VELMORA_WAY_OUT"), QString::number(int(way)));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        SecondProcess first("LettingGoChild.LogsInAndLeavesThroughTheWindows", env);
        ASSERT_TRUE(first.waitFor(QStringLiteral("left"), 60000)) << first.output().toStdString();
        EXPECT_FALSE(openByAnotherProgram(company)) << "the copy at its login panel still holds A's file";

        prompts->clear();
        QTest::mouseClick(leavingTaskItem(main, "BakimYapClick"), Qt::LeftButton);
        const QString maintained = prompts->texts().join(u'\n');
        EXPECT_TRUE(maintained.contains(QString::fromUtf8(kMsgBakimYapildi))) << maintained.toStdString();
        EXPECT_FALSE(maintained.contains(kOpenInAnotherProgram)) << maintained.toStdString();

        // The restore of A from its backup, through the company list's button.
        ASSERT_TRUE(shell::backup::writeDatabases(archive, {company, leaveDbPath(QStringLiteral("A")), timeClockDbPath(QStringLiteral("A"), 2024)},
                                                  QStringLiteral("yedek1"))
                        .ok);
        QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
        ASSERT_TRUE(list);
        prompts->clear();
        prompts->queueAnswer(Answer::Yes); // put A back from the backup
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("TekFirmaGeriYukleBtn")), Qt::LeftButton);
        const QString restored = prompts->texts().join(u'\n');
        EXPECT_TRUE(restored.contains(shell::backup::kMsgRestoreDone)) << restored.toStdString();
        EXPECT_FALSE(restored.contains(kOpenInAnotherProgram)) << restored.toStdString();
        list->hide();

        first.tell(QStringLiteral("done"));
        EXPECT_TRUE(first.finishedWell(60000)) << first.output().toStdString();
    }
    shell::backup::setFileChooser({});
    takeProgramApart();
    session().resetForTests();
}

} // namespace
} // namespace velmora::test
