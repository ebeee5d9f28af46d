/*
 * Creates the program's windows for each test and drives them as a user would, by filled boxes and
 * button clicks, then checks the visible panels, the session and the company files. A login starts
 * from the main window's boxes and ends in girisF when the code is unknown or its files are
 * missing, or in the logged-in panel when the company opens. Questions take their answers from a
 * scripted queue, so the answers must be queued, in the order asked, before the click that raises
 * them.
 */
#include "shell/TayarlarF.h"
#include "shell/TfrmMain.h"
#include "shell/TgirisF.h"
#include "shell/TgirisRF.h"
#include "shell/company_files.h"
#include "shell/company_start.h"
#include "shell/relabel.h"
#include "shell/settings_start.h"
#include "shell/task_bars.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::shell;

namespace {

// The registry's windows in the running program: the login's calls, the task-bar items and
// the return to the login panel.
class CompanyStartTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        QFile::remove(WorkingSettings::path());
        RelabelService::resetForTests();
        // login() types this same password and no user name, so the two texts must stay equal.
        addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
        registerShellWindows();
        registerCompanyWindows();
        registerSettingsWindow();
        WindowRegistry::createAll();
        main = WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        giris = WindowRegistry::get<TgirisF>(QStringLiteral("girisF"));
        main->show();
    }
    void TearDown() override
    {
        // No answers are scripted here, so the flag must be set before close() for the window to
        // go without a question.
        main->closeWithoutAsking = true;
        main->close();
        RelabelService::resetForTests();
        ShellFixture::TearDown();
    }
    // Gives null unless both the name and the type match; the callers use the result at once, so a
    // widget renamed in its window must be renamed here too.
    template <class T> T* child(QWidget* w, const char* name) const { return w->findChild<T*>(QString::fromLatin1(name)); }

    // The company code is not touched: the caller puts it into firmaedit first, or relies on what
    // an earlier step left there, as the second login of the ABC test does.
    void login()
    {
        child<QLineEdit>(main, "yiliedit")->setText(QStringLiteral("2024"));
        child<QLineEdit>(main, "Password")->setText(QStringLiteral("gizli"));
        QTest::mouseClick(child<QPushButton>(main, "OKBtn"), Qt::LeftButton);
    }

    TfrmMain* main = nullptr;
    TgirisF* giris = nullptr;
};

TEST_F(CompanyStartTest, WindowsTakeTheirPlacesAndItemsLightUp)
{
    const QStringList made = WindowRegistry::created();
    EXPECT_EQ(made.indexOf(QStringLiteral("girisF")), 1);
    EXPECT_LT(made.indexOf(QStringLiteral("girisRF")), made.indexOf(QStringLiteral("ayarlarF")));
    // isEnabledTo() looks no higher than the bar's own children, so an item can count as enabled
    // here even while the bar as a whole is disabled.
    EXPECT_TRUE(main->taskBars()->item(QStringLiteral("CalismaAyarlariClick"))->isEnabledTo(main->taskBars()));
    EXPECT_TRUE(main->taskBars()->item(QStringLiteral("dxWinXPBar2Items0Click"))->isEnabledTo(main->taskBars()));
    EXPECT_TRUE(child<QPushButton>(main, "JvXPButton3")->isEnabled()); // "Yeni Firma"
}

TEST_F(CompanyStartTest, UnknownCodeRegistersLogsInAndDeletingItReturnsToTheLoginPanel)
{
    ScopedScriptedPrompter p;
    child<QLineEdit>(main, "firmaedit")->setText(QStringLiteral("ABC"));
    p->queueAnswer(Answer::Yes); // register the unknown code
    login();
    ASSERT_TRUE(giris->isVisible());
    EXPECT_EQ(giris->editor().state(), CompanyEditor::State::Insert);
    EXPECT_EQ(child<QLineEdit>(giris, "JvDotNetDBEdit1")->text(), QStringLiteral("ABC"));

    QTest::keyClicks(child<QLineEdit>(giris, "firmaadi"), QStringLiteral("ABC Tekstil"));
    p->queueAnswer(Answer::Yes);
    QTest::mouseClick(child<QPushButton>(giris, "JvXPButton1"), Qt::LeftButton);
    EXPECT_EQ(CompanyFiles::existing(QStringLiteral("ABC")).size(), 3);

    p->queueAnswer(Answer::Yes); // the new working year
    login();
    ASSERT_TRUE(session().isLoggedIn());
    EXPECT_TRUE(child<QWidget>(main, "JvXPContainer3")->isVisible());
    EXPECT_EQ(child<QLabel>(main, "DBText3")->text(), QStringLiteral("ABC Tekstil"));

    // Two questions follow one click: Yes confirms the delete, and No declines to stop it.
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::No);
    QTest::mouseClick(child<QPushButton>(giris, "JvXPButton4"), Qt::LeftButton);
    EXPECT_TRUE(p->allAnswersUsed());
    EXPECT_FALSE(session().isLoggedIn());
    EXPECT_TRUE(child<QWidget>(main, "JvXPContainer2")->isVisible());
    EXPECT_FALSE(child<QWidget>(main, "JvXPContainer3")->isVisible());
    EXPECT_FALSE(child<QWidget>(main, "cntWinXPBar")->isEnabled());
    EXPECT_TRUE(CompanyFiles::existing(QStringLiteral("ABC")).isEmpty());
}

TEST_F(CompanyStartTest, CompanyWithoutFilesIsShownChangedSoSavingMakesThem)
{
    // The row is written straight into the registry, past the editor, so the code is known but
    // none of its files has been made.
    exec(genel(), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES ('DEF', 'DEF Gıda', 'H')"));
    ScopedScriptedPrompter p;
    child<QLineEdit>(main, "firmaedit")->setText(QStringLiteral("DEF"));
    login();
    EXPECT_EQ(p->lastText(), kMsgCompanyFilesMissing);
    ASSERT_TRUE(giris->isVisible());
    // Nothing has been typed, yet the state is already Edit, so the save has something to do and
    // goes on to ask about the two files.
    EXPECT_EQ(giris->editor().state(), CompanyEditor::State::Edit);
    p->queueAnswer(Answer::Yes); // save
    p->queueAnswer(Answer::Yes); // make the company file
    p->queueAnswer(Answer::Yes); // make the time-clock file
    giris->JvXPButton1Click();
    EXPECT_TRUE(p->allAnswersUsed());
    EXPECT_TRUE(QFile::exists(companyDbPath(QStringLiteral("DEF"))));
    EXPECT_TRUE(QFile::exists(timeClockDbPath(QStringLiteral("DEF"), 2024)));
}

TEST_F(CompanyStartTest, ChangeCompanyShowsTheListOnTheCurrentCompany)
{
    exec(genel(), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, bostext2) VALUES ('B1', 'Birinci', 'Aktif')"));
    exec(genel(), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, bostext2) VALUES ('B2', 'İkinci', 'Aktif')"));
    // B2 is the later of the two rows, so a list that merely opened on its first row would fail
    // the check below.
    giris->editor().loadCode(QStringLiteral("B2"));
    QTest::mouseClick(child<QPushButton>(main, "JvXPButton7"), Qt::LeftButton); // "Firmayı Değiştir"
    auto* list = WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentCode(), QStringLiteral("B2"));
    EXPECT_TRUE(list->listReady());
}

} // namespace
