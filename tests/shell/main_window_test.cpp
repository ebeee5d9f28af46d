/*
 * Drives the main window and the shell's smaller windows through their widgets, as a user would,
 * and checks what is shown, asked, stored and opened. A test prepares companies, users, files or
 * hooks, calls start() to create the registered windows, then types and clicks while a scripted
 * prompter answers questions and records the texts. Results are read from widgets, session(),
 * connections(), hook counters and the list of addresses handed to the desktop opener. The order
 * matters: the task bars are dark until a login or lightBars(), and a test that closes the window
 * itself must set main to null so that TearDown does not use it again.
 */
#include "common/export_open.h"
#include "common/ini_file.h"
#include "shell/TfrmMain.h"
#include "shell/ThakkindaF.h"
#include "shell/TsifreF.h"
#include "shell/TyardimF.h"
#include "shell/desktop.h"
#include "shell/firma_ini.h"
#include "shell/shell_start.h"
#include "shell/status_bar.h"
#include "shell/task_bars.h"
#include "shell_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace velmora;
using namespace velmora::shell;

namespace {

// Holds the main window under test and a substitute for the desktop, so that no browser or viewer
// is started by a click on a link or document.
class MainWindowTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Records the address whether or not the opening is to succeed, so a test can tell a
        // failed opening from one never tried. The lambda holds this, which is why TearDown takes
        // it out again.
        setDesktopOpener([this](const QUrl& u) {
            opened << u;
            return openerWorks;
        });
        // The windows are only registered here and are made in start(). That gap lets a test write
        // Firma.ini, add hooks or register a further window first.
        registerShellWindows();
    }
    void TearDown() override
    {
        // Null when the test never called start() or closed the window itself.
        if (main) {
            // Without this flag close() would ask its question at a point where no test has an
            // answer queued.
            main->closeWithoutAsking = true;
            main->close();
        }
        setDesktopOpener({});
        ShellFixture::TearDown();
    }
    // Makes the registered windows and brings the main one to the front. child() and item() go
    // through main, so they can be used only after this.
    void start()
    {
        WindowRegistry::createAll();
        main = WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_NE(main, nullptr);
        main->show();
        // Many tests depend on keyboard focus, which Qt gives only to widgets of the active
        // window.
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    // Looks the widget up by its object name and type. The result is null when either does not
    // match, and callers use it without a check.
    template <class T> T* child(const char* name) const { return main->findChild<T*>(QString::fromLatin1(name)); }
    QPushButton* item(const char* name) const { return main->taskBars()->item(QString::fromLatin1(name)); }
    // Whether the item itself can run, apart from the task bars being dark before login.
    bool usable(const char* name) const { return item(name)->isEnabledTo(main->taskBars()); }
    // The task bars as a login leaves them.
    void lightBars() const { child<QWidget>("cntWinXPBar")->setEnabled(true); }
    // Fills the three login boxes and clicks "Tamam". The company ABC and a user must be
    // registered by the test beforehand. newYear queues the Yes for opening 2024; pass false when
    // the login is expected to stop before that question, or the answer would be left over.
    void logIn(ScriptedPrompter& p, bool newYear = true)
    {
        auto* code = child<QLineEdit>("firmaedit");
        code->setText(QStringLiteral("ABC"));
        child<QLineEdit>("yiliedit")->setText(QStringLiteral("2024"));
        QLineEdit* pw = child<QLineEdit>("Password");
        pw->setFocus();
        QTest::keyClicks(pw, QStringLiteral("gizli"));
        if (newYear)
            p.queueAnswer(Answer::Yes);
        QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
    }

    // Null before start(); tests that close the window set it back to null.
    TfrmMain* main = nullptr;
    QList<QUrl> opened;
    // What the substitute opener returns: false plays a system where nothing opens the address.
    bool openerWorks = true;
};

TEST_F(MainWindowTest, StartsBeforeLoginWithDarkTaskBars)
{
    start();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velmora - Ana Menü"));
    EXPECT_EQ(main->statusPanels()->panelText(2), QStringLiteral(" Version: 8.2 Güncelleme: 10"));
    EXPECT_TRUE(main->statusPanels()->panelText(1).startsWith(QStringLiteral("   ")));
    EXPECT_EQ(child<QLineEdit>("firmaedit")->text(), QStringLiteral("Deneme")); // no Firma.ini
    EXPECT_EQ(child<QLineEdit>("yiliedit")->text(), QString::number(QDate::currentDate().year()));
    EXPECT_FALSE(child<QWidget>("cntWinXPBar")->isEnabled());
    // Before login the login panel JvXPContainer2 is shown and the company panel JvXPContainer3 is
    // hidden; a login swaps the two.
    EXPECT_TRUE(child<QWidget>("JvXPContainer2")->isVisible());
    EXPECT_FALSE(child<QWidget>("JvXPContainer3")->isVisible());
    EXPECT_TRUE(child<QPushButton>("JvXPButton7")->isEnabled());
    // Items whose window is not built are disabled; the shell's own are not.
    EXPECT_FALSE(item("dxWinXPBar2Items1Click")->isEnabled());
    EXPECT_FALSE(usable("YeniPersonel"));
    EXPECT_FALSE(usable("BordroHesap"));
    // The same item was reported as disabled above, only because its parent bars are dark.
    // usable() leaves the parent out and so sees the item's own state.
    EXPECT_TRUE(usable("dxWinXPBar2Items1Click"));
    EXPECT_TRUE(usable("tfXPButton2Click"));
    // The windows made at start, in their order.
    EXPECT_EQ(WindowRegistry::created(), (QStringList{QStringLiteral("frmMain"), QStringLiteral("sifreF"),
                                                      QStringLiteral("RaporMemoF"), QStringLiteral("hakkindaF"),
                                                      QStringLiteral("yardimF")}));
    // A subsystem's handler enables its item.
    Hooks::add(hook::PayrollRun, [] {});
    // The handler came after the start, so the items are worked out again before looking at
    // BordroHesap.
    main->refreshTaskBars();
    EXPECT_TRUE(usable("BordroHesap"));
}

TEST_F(MainWindowTest, RemembersTheLastCodeInFirmaIni)
{
    {
        // The inner block ends the IniFile's life, with its value saved, before start() reads the
        // file.
        IniFile ini(firmaIniPath());
        ini.writeString(QStringLiteral("Firma2"), QStringLiteral("FirmaNe"), QStringLiteral("XYZ"));
        ASSERT_TRUE(ini.save());
    }
    start();
    EXPECT_EQ(child<QLineEdit>("firmaedit")->text(), QStringLiteral("XYZ"));
    child<QLineEdit>("firmaedit")->setText(QStringLiteral("KLM"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    EXPECT_TRUE(main->close());
    // The window is already closed; null keeps TearDown from closing it a second time.
    main = nullptr;
    EXPECT_EQ(readLastCompany(), QStringLiteral("KLM"));
    // Read once more by section and key, so a change of the names on the disk is noticed even if
    // readLastCompany changes along with it.
    EXPECT_EQ(IniFile(firmaIniPath()).readString(QStringLiteral("Firma2"), QStringLiteral("FirmaNe")), QStringLiteral("KLM"));
}

TEST_F(MainWindowTest, CloseQuestion)
{
    int backups = 0;
    // The connection check has to sit inside the hook, because only there can it be seen that the
    // files were closed before the backup and not after. The counter proves that the hook, and
    // with it the check, really ran.
    Hooks::add(hook::CloseBackups, [&] {
        ++backups;
        EXPECT_FALSE(connections().isOpen(Conn::Genel)); // every file is free for the backup
    });
    start();
    ScopedScriptedPrompter p;
    // No and Cancel mean the same here: close() returns false, the window stays and the registry
    // connection stays open.
    for (Answer a : {Answer::No, Answer::Cancel}) {
        p->queueAnswer(a);
        EXPECT_FALSE(main->close());
        EXPECT_EQ(p->lastText(), QStringLiteral("Programı kapatmak istediğinize eminmisiniz?"));
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(connections().isOpen(Conn::Genel));
    }
    EXPECT_EQ(backups, 0);
    // A leftover picture in the data folder, which a confirmed close has to delete.
    QFile tmp(Paths::data(QStringLiteral("RaporR.jpg")));
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.close();
    p->queueAnswer(Answer::Yes);
    EXPECT_TRUE(main->close());
    main = nullptr;
    EXPECT_FALSE(connections().isOpen(Conn::Genel));
    EXPECT_FALSE(QFile::exists(Paths::data(QStringLiteral("RaporR.jpg"))));
    EXPECT_EQ(backups, 1);
}

TEST_F(MainWindowTest, NoDefaultPrinterIsSaidOnceInTurkishAndTheStartGoesOn)
{
    ScopedScriptedPrompter p;
    // The argument is the name of the default printer. The result is true only when there was
    // something to warn about, that is when the name is empty.
    EXPECT_FALSE(shell::warnWhenNoDefaultPrinter(QStringLiteral("Microsoft Print to PDF")));
    EXPECT_TRUE(p->records().empty());
    EXPECT_TRUE(shell::warnWhenNoDefaultPrinter(QString()));
    ASSERT_EQ(p->records().size(), 1u);
    EXPECT_EQ(p->records().front().kind, QStringLiteral("warning"));
    EXPECT_EQ(p->records().front().title, QStringLiteral("Velmora"));
    // Advice that fits this system: its printer settings (CUPS), and that PDFs need no printer;
    // never that the program will not work, nor a Windows control panel or printer.
    const QString said = p->records().front().text;
    EXPECT_TRUE(said.contains(QStringLiteral("CUPS"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("PDF'e yazdırmak için yazıcı gerekmez"))) << said.toStdString();
    for (const char* windowsOnly : {"Denetim Masası", "Microsoft", "çalışmayacaktır", "XPS"})
        EXPECT_FALSE(said.contains(QString::fromUtf8(windowsOnly))) << said.toStdString();
    // The prompter is still in place, so a second warning raised by the start itself would show up
    // in the count below.
    start();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(p->records().size(), 1u) << "said once";
}

TEST_F(MainWindowTest, CloseOrderedByTheUpdateAsksNothing)
{
    start();
    QFile tmp(Paths::data(QStringLiteral("EvrakR.bmp")));
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.close();
    ScopedScriptedPrompter p;
    // This flag skips more than the question: the leftover picture is not deleted either, while
    // the connections are closed all the same.
    main->closeWithoutAsking = true;
    EXPECT_TRUE(main->close());
    main = nullptr;
    EXPECT_TRUE(p->records().empty());
    EXPECT_TRUE(QFile::exists(Paths::data(QStringLiteral("EvrakR.bmp"))));
    EXPECT_FALSE(connections().isOpen(Conn::Genel));
}

TEST_F(MainWindowTest, YearBoxTakesOnlyYears)
{
    start();
    ScopedScriptedPrompter p;
    auto* year = child<QLineEdit>("yiliedit");
    year->setFocus();
    year->clear();
    // Each prefix, 1, 19, 199 and 1999, must pass the key rule without a message.
    QTest::keyClicks(year, QStringLiteral("1999"));
    EXPECT_EQ(year->text(), QStringLiteral("1999"));
    EXPECT_TRUE(p->records().empty());
    // A key the box does not take is refused naming the box: a first 3, a letter, a 0 after a
    // first 1, a fifth digit.
    year->clear();
    // Traced key by key: 3 is refused as first digit, x is no digit, 1 is taken, 0 after the first
    // 1 is refused, 9 and 1 are taken. That leaves "191".
    QTest::keyClicks(year, QStringLiteral("3x1091"));
    EXPECT_EQ(year->text(), QStringLiteral("191"));
    // The 9 completes "1919" and the 5 is refused as a fifth digit. With the three refusals before
    // it that makes the four messages counted below.
    QTest::keyClicks(year, QStringLiteral("95"));
    EXPECT_EQ(year->text(), QStringLiteral("1919"));
    const QStringList told = p->texts();
    EXPECT_EQ(told.size(), 4) << told.join(u' ').toStdString();
    for (const QString& m : told)
        EXPECT_TRUE(m.startsWith(QStringLiteral("\"Çalışma Yılı\""))) << m.toStdString();
    // Leaving the box with no working year puts this year in its place, and says so.
    for (const char* out : {"1949", "2060"}) {
        p->clear();
        year->setText(QString::fromLatin1(out));
        // Called directly, so the check on leaving is tested without moving the focus. The key
        // rule does not get in the way either, as setText sends no keys.
        main->yilieditExit();
        EXPECT_EQ(year->text(), QString::number(QDate::currentDate().year())) << out;
        EXPECT_TRUE(p->lastText().contains(QStringLiteral("\"Çalışma Yılı\" alanına girilen \"%1\"").arg(QString::fromLatin1(out))))
            << p->lastText().toStdString();
    }
    p->clear();
    // The last year accepted: 2059 stays without a word, while 2060 above was replaced.
    year->setText(QStringLiteral("2059"));
    main->yilieditExit();
    EXPECT_EQ(year->text(), QStringLiteral("2059"));
    EXPECT_TRUE(p->records().empty());
}

TEST_F(MainWindowTest, YearBoxSelectsItsYearOnEntrySoATypedYearReplacesIt)
{
    start();
    auto* year = child<QLineEdit>("yiliedit");
    year->setText(QStringLiteral("2026"));
    // The focus is put elsewhere first, so that the click is a real entry into the box.
    child<QLineEdit>("Password")->setFocus();
    QTest::mouseClick(year, Qt::LeftButton); // a click puts the focus and the cursor in the box
    // Pending events are run before the selection is read, so that anything the box leaves for
    // later on entry has been done.
    QCoreApplication::processEvents();
    EXPECT_TRUE(year->hasFocus());
    EXPECT_EQ(year->selectedText(), QStringLiteral("2026"));
    // Works only because the old year is selected: with the cursor merely placed in "2026", each
    // key would be a fifth digit and be refused.
    QTest::keyClicks(year, QStringLiteral("2025"));
    EXPECT_EQ(year->text(), QStringLiteral("2025"));
    // A selected year is replaced under the key rule of an empty box: a first 3 is refused by
    // the box's name.
    ScopedScriptedPrompter p;
    year->selectAll();
    QTest::keyClicks(year, QStringLiteral("3"));
    // The refused key must not delete the selection either, so the old year is still whole.
    EXPECT_EQ(year->text(), QStringLiteral("2025"));
    EXPECT_TRUE(p->lastText().startsWith(QStringLiteral("\"Çalışma Yılı\""))) << p->lastText().toStdString();
}

// A short year left by Enter, by Tab or by a click on "Tamam" (the login read straight after) is
// put back to this year and said so naming the box, before any login goes on with it.
TEST_F(MainWindowTest, AShortYearLeftInAnyWayIsSaidBeforeTheLogin)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    auto* year = child<QLineEdit>("yiliedit");
    auto* pw = child<QLineEdit>("Password");
    for (const char* way : {"enter", "tab", "ok"}) {
        SCOPED_TRACE(way);
        ScopedScriptedPrompter p;
        // More answers than may be needed, so that a login that goes on after the year message
        // stops at a No. How many are used is not checked.
        for (int k = 0; k < 4; ++k)
            p->queueAnswer(Answer::No);
        main->activateWindow();
        QApplication::setActiveWindow(main);
        QTest::mouseClick(pw, Qt::LeftButton);
        QTest::keyClicks(pw, QStringLiteral("gizli"));
        QTest::mouseClick(year, Qt::LeftButton);
        ASSERT_TRUE(year->hasFocus());
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        // Each of the three digits passes the key rule, so only the check on leaving the box can
        // find the year too short.
        QTest::keyClicks(year, QStringLiteral("202"));
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        if (way == std::string_view("enter"))
            QTest::keyClick(year, Qt::Key_Return);
        else if (way == std::string_view("tab"))
            QTest::keyClick(year, Qt::Key_Tab);
        else
            QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(year->text(), QString::number(QDate::currentDate().year()));
        ASSERT_FALSE(p->records().empty());
        // The first text is checked, not the last: the year must be complained about before the
        // login says anything of its own.
        EXPECT_TRUE(p->texts().first().contains(QStringLiteral("\"Çalışma Yılı\" alanına girilen \"202\""))) << p->texts().join(u" / ").toStdString();
        // The next round types the password again and would otherwise add it to this one.
        pw->clear();
    }
}

TEST_F(MainWindowTest, YearBoxProposesTheYearOfTheLastLogin)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    ScopedScriptedPrompter p;
    logIn(*p); // the working year 2024
    ASSERT_TRUE(session().isLoggedIn());
    // The window is still open, so the year was stored by the login and not by the closing.
    EXPECT_EQ(readLastYear(), 2024);
    // Made directly and not through the registry, so it stands beside the first window and fills
    // its boxes from what is stored.
    TfrmMain next; // the next start of the program
    EXPECT_EQ(next.findChild<QLineEdit*>(QStringLiteral("yiliedit"))->text(), QStringLiteral("2024"));
}

// A start after the program was killed (no clean exit wrote anything) proposes the company of
// the last login, as a clean exit does.
TEST_F(MainWindowTest, CompanyBoxProposesTheLastLoginAfterTheProgramWasKilled)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    auto* code = child<QLineEdit>("firmaedit");
    // Fixes the starting point: with "Deneme" here, an "ABC" in the next window can only come from
    // what the login stored.
    ASSERT_EQ(code->text(), QStringLiteral("Deneme")); // no Firma.ini yet
    code->setFocus();
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(code, QStringLiteral("ABC"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes); // the working year 2024 is opened
    child<QLineEdit>("yiliedit")->setText(QStringLiteral("2024"));
    QLineEdit* pw = child<QLineEdit>("Password");
    pw->setFocus();
    QTest::keyClicks(pw, QStringLiteral("gizli"));
    QTest::keyClick(pw, Qt::Key_Return);
    ASSERT_TRUE(session().isLoggedIn());
    // Killed here: the main window is never closed. The next start reads what is on the disk.
    TfrmMain next;
    EXPECT_EQ(next.findChild<QLineEdit*>(QStringLiteral("firmaedit"))->text(), QStringLiteral("ABC"));
}

TEST_F(MainWindowTest, BackupsHeaderAsksBeforeLeavingTheCompany)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    ScopedScriptedPrompter p;
    logIn(*p);
    ASSERT_TRUE(session().isLoggedIn());
    // The header of the backups bar is a button of its own; a click on it with a company open
    // raises the question.
    QToolButton* header = main->taskBars()->bar(QStringLiteral("JvXPBar1"))->header();
    // Drops the records of the login, so that the count of 1 below means the header's question
    // alone.
    p->clear();
    p->queueAnswer(Answer::No);
    QTest::mouseClick(header, Qt::LeftButton);
    ASSERT_EQ(p->records().size(), 1u);
    EXPECT_EQ(p->records().front().kind, QStringLiteral("yesNo"));
    EXPECT_TRUE(session().isLoggedIn()) << "No keeps the company open";
    EXPECT_TRUE(child<QWidget>("JvXPContainer3")->isVisible());
    p->queueAnswer(Answer::Yes);
    // Same click, now answered with Yes: the session ends and the login panel is back.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(session().isLoggedIn());
    EXPECT_TRUE(child<QWidget>("JvXPContainer2")->isVisible());
    EXPECT_TRUE(p->allAnswersUsed());
}

TEST_F(MainWindowTest, LoginAndMonthChange)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    ScopedScriptedPrompter p;
    logIn(*p);
    ASSERT_TRUE(p->allAnswersUsed());
    EXPECT_TRUE(session().isLoggedIn());
    EXPECT_TRUE(child<QWidget>("cntWinXPBar")->isEnabled());
    EXPECT_FALSE(child<QWidget>("JvXPContainer2")->isVisible());
    EXPECT_TRUE(child<QWidget>("JvXPContainer3")->isVisible());
    EXPECT_EQ(child<QLabel>("DBText2")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(child<QLabel>("DBText3")->text(), QStringLiteral("ABC Tekstil Ltd"));
    EXPECT_EQ(child<QLabel>("DBText5")->text(), QStringLiteral("ali"));
    // Filled by the login with the twelve months of the working year, in order, so index 0 is
    // January.
    auto* months = child<QComboBox>("JvDBLookupCombo1");
    ASSERT_EQ(months->count(), 12);
    EXPECT_EQ(months->currentText(), QStringLiteral("Ocak"));
    // Year and month written together: 2024 and month 1 give "202401".
    EXPECT_EQ(child<QLineEdit>("JvDotNetDBEdit1")->text(), QStringLiteral("202401"));
    EXPECT_TRUE(child<QLineEdit>("Password")->text().isEmpty());

    // Index 1 is February. The choice in the box has to reach the session, and the bounds follow:
    // the month ends on the 29th in the leap year 2024 and the one before it on 31 January.
    months->setCurrentIndex(1);
    EXPECT_EQ(session().period(), WorkingPeriod(2024, 2));
    EXPECT_EQ(child<QLineEdit>("JvDotNetDBEdit1")->text(), QStringLiteral("202402"));
    EXPECT_EQ(session().boundsEnd(), QDate(2024, 2, 29));
    EXPECT_EQ(session().previousMonthEnd(), QDate(2024, 1, 31));

    // Changing company goes back to the login panel with the task bars dark.
    main->DBText2DblClick();
    EXPECT_FALSE(child<QWidget>("cntWinXPBar")->isEnabled());
    EXPECT_TRUE(child<QWidget>("JvXPContainer2")->isVisible());
    // Leaving through the company label has to end the session as well as change the panels.
    EXPECT_FALSE(session().isLoggedIn());
    // The company left, its files are let go.
    EXPECT_FALSE(connections().isOpen(Conn::Company));
}

TEST_F(MainWindowTest, EnterInThePasswordLogsInAndCaptionsNameTheCompany)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    // A window of a later subsystem, made before the login: its caption follows the company.
    WindowRegistry::add(50, QStringLiteral("BordroFor"), [] { return new QWidget; });
    // The extra window is created here, while nobody is logged in. Its factory returns a bare
    // QWidget, so the caption checked at the end is set from outside, found by the window's
    // registered name.
    start();
    // The last company's code is there: the password is typed first.
    EXPECT_EQ(main->focusWidget(), child<QLineEdit>("Password"));
    // setText does not move the focus, so the boxes can be filled while the cursor stays in the
    // password box.
    child<QLineEdit>("firmaedit")->setText(QStringLiteral("ABC"));
    child<QLineEdit>("yiliedit")->setText(QStringLiteral("2024"));
    QLineEdit* pw = child<QLineEdit>("Password");
    QTest::keyClicks(pw, QStringLiteral("gizli"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    // Enter alone must start the login; "Tamam" is not clicked in this test.
    QTest::keyClick(pw, Qt::Key_Return);
    ASSERT_TRUE(session().isLoggedIn());
    EXPECT_EQ(WindowRegistry::find(QStringLiteral("BordroFor"))->windowTitle(),
              QStringLiteral("Velmora - Aylık Bordro - ABC Tekstil Ltd"));
}

TEST_F(MainWindowTest, EnterAndShiftEnterMoveBetweenTheLoginBoxes)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    auto* code = child<QLineEdit>("firmaedit");
    auto* year = child<QLineEdit>("yiliedit");
    code->setFocus();
    code->setText(QStringLiteral("ABC"));
    // Enter moves forward and Shift+Enter moves back; the steps below walk from code to year to
    // password and back.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), year);
    QTest::keyClick(year, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), code);
    // The year proposed, selected on entry, is taken by Enter; so is one typed over it.
    QTest::keyClick(code, Qt::Key_Return);
    // The year is selected only once pending events have run, so the check waits for them.
    QApplication::processEvents();
    ASSERT_TRUE(year->hasSelectedText());
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>("Password"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), year);
    // Needed before typing: the digits of "2024" must meet a selected year to replace it. Typed
    // after an unselected one they would be refused as too many.
    QApplication::processEvents();
    QTest::keyClicks(year, QStringLiteral("2024"));
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>("Password"));
    // On "Tamam" Enter goes where Tab goes, and logs nobody in.
    auto* ok = child<QPushButton>("OKBtn");
    ok->setFocus();
    // Tab is pressed first to learn where it leads, so the test does not fix the next widget by
    // name. Enter must then end on that same widget.
    QTest::keyClick(ok, Qt::Key_Tab);
    QWidget* afterOk = QApplication::focusWidget();
    ASSERT_NE(afterOk, ok);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), afterOk);
    EXPECT_FALSE(session().isLoggedIn());
}

TEST_F(MainWindowTest, DeletingAllRecordsAsksForTheWorkingYearAgain)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    ScopedScriptedPrompter p;
    logIn(*p);
    QStringList closed;
    // Collects the names of the tables that are to be closed, so the test can see whether the
    // deletion began.
    Hooks::add(hook::CloseTable, [&](const QString& t) { closed << t; });
    // Declined at the second question: nothing is deleted, nothing is reported.
    p->queueAnswer(Answer::Yes);
    // This second Yes is the refusal. The two questions are answered differently to go ahead: Yes
    // to the first and No to the second, so hurried double confirmation deletes nothing.
    p->queueAnswer(Answer::Yes);
    item("TumKayitlariSilClick")->click();
    EXPECT_TRUE(session().isLoggedIn());
    EXPECT_TRUE(closed.isEmpty());
    // Yes and then No carries the deletion out.
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::No);
    item("TumKayitlariSilClick")->click();
    EXPECT_EQ(p->lastText(), QStringLiteral("Tüm kayıtlar silindi!"));
    EXPECT_TRUE(closed.contains(QStringLiteral("bordroay")));
    EXPECT_FALSE(session().isLoggedIn());
    EXPECT_TRUE(child<QWidget>("JvXPContainer2")->isVisible());
    // Company and user outlive the deletion, since the same login works again. The year's months
    // do not, so logIn() has to queue the Yes for 2024 once more.
    logIn(*p);
    EXPECT_EQ(p->lastText(), kMsgNoWorkingYear);
    EXPECT_TRUE(session().isLoggedIn());
}

TEST_F(MainWindowTest, LeavingTheCodeBoxChecksTheCode)
{
    start();
    auto* code = child<QLineEdit>("firmaedit");
    code->setFocus();
    code->setText(QStringLiteral("XYZ"));
    ScopedScriptedPrompter p;
    // No, so that the unknown code is not offered for registration any further.
    p->queueAnswer(Answer::No);
    // Moving the focus away is what starts the check; nothing is clicked.
    child<QLineEdit>("yiliedit")->setFocus();
    EXPECT_EQ(p->lastText(), kMsgUnknownCompany);
    EXPECT_TRUE(p->allAnswersUsed());
    // An unknown code keeps the focus in the box.
    EXPECT_TRUE(code->hasFocus());
    // A double-click on the box is the change-company action: the company list is shown.
    int lists = 0;
    Hooks::add(hook::ShowCompanyList, [&] { ++lists; });
    // Unlike the step above this needs no answer: the double-click goes straight to the hook.
    QTest::mouseDClick(code, Qt::LeftButton);
    EXPECT_EQ(lists, 1);
}

// A code longer than any company's, typed or pasted, stays in the box as put in; leaving it is
// refused naming the box, no registry question is asked, and "Tamam" logs into nothing and says
// it no second time. Thirty characters, a registered code, log in.
TEST_F(MainWindowTest, ACodeLongerThanAnyIsRefusedByNameNeverCut)
{
    // Thirty characters is the longest code taken, and it is registered so that the last part of
    // the test can log in with it.
    const QString code30(30, u'K');
    registerCompany(code30, QStringLiteral("Uzun Kod AS"));
    addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    start();
    auto* code = child<QLineEdit>("firmaedit");
    for (const bool pasted : {false, true}) {
        // Thirty-one characters. The last one differs between the rounds, so the pasted text
        // cannot be mistaken for the typed text left from the first round.
        const QString typed = code30 + (pasted ? u'P' : u'X');
        code->setFocus();
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(code, typed);
        }
        EXPECT_EQ(code->text().toStdString(), typed.toStdString()) << (pasted ? "pasted" : "typed");
        ScopedScriptedPrompter p;
        // Ready in case the question about an unknown company were asked after all; the single
        // text counted below, which is not that question, shows that it was not.
        p->queueAnswer(Answer::Yes);
        child<QLineEdit>("yiliedit")->setFocus();
        ASSERT_EQ(p->texts().size(), 1) << p->texts().join(u' ').toStdString();
        EXPECT_TRUE(p->lastText().contains(u"\"Firma Kodu\""_qs)) << p->lastText().toStdString();
        EXPECT_NE(p->lastText(), kMsgUnknownCompany);
        child<QLineEdit>("Password")->setText(QStringLiteral("gizli"));
        QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
        // The login refused says why again, naming the box; nothing else is asked.
        ASSERT_EQ(p->texts().size(), 2) << p->texts().join(u' ').toStdString();
        EXPECT_TRUE(p->lastText().contains(u"\"Firma Kodu\""_qs)) << p->lastText().toStdString();
        EXPECT_FALSE(session().isLoggedIn());
        // Neither leaving the box nor the refused login may shorten the code.
        EXPECT_EQ(code->text().toStdString(), typed.toStdString());
    }
    // The password is not typed again: a login refused because of the code leaves it in its box,
    // unlike one refused because of the password.
    code->setText(code30);
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes); // the working year
    QTest::mouseClick(child<QPushButton>("OKBtn"), Qt::LeftButton);
    EXPECT_TRUE(session().isLoggedIn()) << p->texts().join(u' ').toStdString();
}

TEST_F(MainWindowTest, WrongPasswordClearsTheBox)
{
    registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
    // The stored password is "baska" while logIn() types "gizli".
    addUser(QStringLiteral("ali"), QStringLiteral("baska"));
    start();
    ScopedScriptedPrompter p;
    // No answer is queued, as the password is judged before the question about the working year.
    logIn(*p, false);
    EXPECT_EQ(p->lastText(), QStringLiteral("Şifreyi yalnış girdiniz!"));
    EXPECT_TRUE(child<QLineEdit>("Password")->text().isEmpty());
    EXPECT_FALSE(child<QWidget>("cntWinXPBar")->isEnabled());
}

TEST_F(MainWindowTest, MasterPasswordGuardsTheUsersWindow)
{
    setMaster(QStringLiteral("usta"));
    start();
    ScopedScriptedPrompter p;
    // Calls the item's handler directly, which works although the task bars are still dark.
    main->dxWinXPBar2Items1Click();
    auto* box = child<QWidget>("JvXPContainer4");
    auto* masst = child<QLineEdit>("masst");
    EXPECT_TRUE(box->isVisible());
    // The gate remembers which window waits for the master password, so one box can serve several
    // windows.
    EXPECT_EQ(main->masterGate(), TfrmMain::MasterGate::Users);
    QTest::keyClicks(masst, QStringLiteral("yanlis"));
    QTest::mouseClick(child<QPushButton>("JvXPButton1"), Qt::LeftButton);
    EXPECT_EQ(p->lastText(), QStringLiteral("Şifreyi yalnış girdiniz!"));
    auto* users = WindowRegistry::get<TsifreF>(QStringLiteral("sifreF"));
    // A wrong password leaves the gate as it was: the box stays and the users window is still
    // waiting.
    EXPECT_FALSE(users->isVisible());
    // A second, right password opens the waiting window without the item again.
    masst->setText(QStringLiteral("usta"));
    QTest::mouseClick(child<QPushButton>("JvXPButton1"), Qt::LeftButton);
    EXPECT_TRUE(users->isVisible());
    EXPECT_FALSE(box->isVisible());
    // Once the window is open the gate is cleared, so no window is left waiting.
    EXPECT_EQ(main->masterGate(), TfrmMain::MasterGate::None);
}

TEST_F(MainWindowTest, RatesWaitBehindTheMasterPasswordToo)
{
    setMaster(QStringLiteral("usta"));
    int shown = 0;
    // A hook stands in for the rates window; its counter tells whether the window would have been
    // shown.
    Hooks::add(hook::RatesWindow, [&] { ++shown; });
    start();
    main->VergiSSK();
    EXPECT_EQ(shown, 0);
    // Same box as for the users window, told apart by the gate's value alone.
    EXPECT_EQ(main->masterGate(), TfrmMain::MasterGate::Rates);
    child<QLineEdit>("masst")->setText(QStringLiteral("usta"));
    main->JvXPButton1Click();
    EXPECT_EQ(shown, 1);
}

TEST_F(MainWindowTest, UsersWindowStoresPasswordsMasked)
{
    start();
    auto* users = WindowRegistry::get<TsifreF>(QStringLiteral("sifreF"));
    users->reload();
    QTableWidget* grid = users->grid();
    // The single row is the one to fill in, which the test does by writing to its cells.
    ASSERT_EQ(grid->rowCount(), 1);
    grid->item(0, 0)->setText(QStringLiteral("veli"));
    ScopedScriptedPrompter p;
    // A code without a password is refused as a whole; OKBtnClick() returns false and says so.
    EXPECT_FALSE(users->OKBtnClick()); // no password
    EXPECT_EQ(p->lastText(), kMsgEmptyPassword);
    // The password itself lives in the cell's data under this role and the cell's text carries
    // only stars. Both are set here as an edit of the cell would leave them.
    grid->item(0, 1)->setData(Qt::UserRole + 1, QStringLiteral("sifre9"));
    grid->item(0, 1)->setText(QStringLiteral("******"));
    EXPECT_TRUE(users->OKBtnClick());
    // The plain password finds the user again, so what was stored came from the cell's data and
    // not from the stars.
    EXPECT_EQ(UserStore(genel()).findByPassword(QStringLiteral("sifre9"))->code, QStringLiteral("veli"));
    users->reload();
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("******"));
    users->masterEdit()->setText(QStringLiteral("yeni"));
    // The master password has a button of its own and is not part of what OKBtnClick() stores.
    EXPECT_TRUE(users->JvXPButton2Click());
    EXPECT_TRUE(UserStore(genel()).masterMatches(QStringLiteral("yeni")));
}

TEST_F(MainWindowTest, OnlyOneOfTheLowerBarsIsOpen)
{
    start();
    // A disabled widget takes no mouse clicks, so the header click below needs the bars lit.
    lightBars();
    TaskBarPanel* bars = main->taskBars();
    // Opens two of the lower bars first, so that there is something for the header click to close.
    bars->bar(QStringLiteral("JvXPBar2"))->setCollapsed(false);
    bars->bar(QStringLiteral("dxWinXPBar3"))->setCollapsed(false);
    // dxWinXPBar1 stands outside the rule: opening a lower bar does not close it, and closing it
    // leaves the open lower bar alone.
    EXPECT_FALSE(bars->bar(QStringLiteral("dxWinXPBar1"))->isCollapsed());
    QTest::mouseClick(bars->bar(QStringLiteral("dxWinXPBar2"))->header(), Qt::LeftButton);
    EXPECT_FALSE(bars->bar(QStringLiteral("dxWinXPBar2"))->isCollapsed());
    for (const char* other : {"JvXPBar2", "JvXPBar4", "JvXPBar3", "JvXPBar1", "dxWinXPBar3"})
        EXPECT_TRUE(bars->bar(QString::fromLatin1(other))->isCollapsed()) << other;
    EXPECT_FALSE(bars->bar(QStringLiteral("dxWinXPBar1"))->isCollapsed());
    bars->bar(QStringLiteral("dxWinXPBar1"))->setCollapsed(true);
    EXPECT_FALSE(bars->bar(QStringLiteral("dxWinXPBar2"))->isCollapsed());
}

TEST_F(MainWindowTest, TransferQuestionDeclinedOpensNothing)
{
    // A local counter of hook runs; inside this test it hides the fixture's list of addresses with
    // the same name.
    int opened = 0;
    // Added before start(), so the item is already enabled when the windows are made and no
    // refresh is needed.
    Hooks::add(hook::TransferPersonnel, [&] { ++opened; });
    start();
    lightBars();
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::No);
    item("PersonelAktarClick")->click();
    EXPECT_EQ(opened, 0);
    p->queueAnswer(Answer::Yes);
    item("PersonelAktarClick")->click();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainWindowTest, HelpTopicsAndHelpButton)
{
    start();
    auto* help = WindowRegistry::get<TyardimF>(QStringLiteral("yardimF"));
    auto* topics = help->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_EQ(topics->count(), 20);
    // No topic is loaded until one is chosen in the list.
    EXPECT_TRUE(help->text().isEmpty());
    topics->setCurrentIndex(2);
    EXPECT_TRUE(help->text().startsWith(QStringLiteral("VERGİ VE SGK ORANLARI")));
    // A help button loads its own file whatever the list shows.
    QTest::mouseClick(child<QWidget>("tfXPButton1"), Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->text().startsWith(QStringLiteral("GİRİŞ VE ANAMENÜ")));
    // The button changed the text without moving the list, so list and text may show different
    // topics.
    EXPECT_EQ(topics->currentIndex(), 2);
    // A file that is not there leaves the text as it was; an unknown name is no path.
    EXPECT_FALSE(help->loadHelp(QStringLiteral("../CMakeLists.txt")));
    EXPECT_TRUE(help->text().startsWith(QStringLiteral("GİRİŞ VE ANAMENÜ")));
}

TEST_F(MainWindowTest, AboutLinksOpenThroughTheDesktop)
{
    start();
    lightBars();
    item("dxWinXPBar3Items2Click")->click();
    auto* about = WindowRegistry::get<ThakkindaF>(QStringLiteral("hakkindaF"));
    EXPECT_TRUE(about->isVisible());
    auto* mail = about->findChild<QLabel*>(QStringLiteral("MailItem"));
    // Sends the label's signal instead of clicking, as the place of the link inside the label's
    // text is not known to the test.
    emit mail->linkActivated(QStringLiteral("mailto:destek@velmora.com.tr"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("mailto"));
    about->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    EXPECT_FALSE(about->isVisible());
}

TEST_F(MainWindowTest, AWebAddressNothingOpensIsSaidWithTheAddress)
{
    start();
    lightBars();
    ScopedScriptedPrompter p;
    // The address is still recorded, but the opener now reports failure.
    openerWorks = false;
    item("JvXPBar2Items6Click")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(p->lastText(), QString::fromUtf8(kMsgNoBrowserOpens).arg(opened.first().toString()));
    // The links of the main window and the about window say so too.
    p->clear();
    // The about window does not have to be shown for this; its label's signal is enough.
    emit WindowRegistry::get<ThakkindaF>(QStringLiteral("hakkindaF"))->findChild<QLabel*>(QStringLiteral("WebItem"))
        ->linkActivated(QStringLiteral("https://www.velmora.com.tr"));
    EXPECT_EQ(p->lastText(), QString::fromUtf8(kMsgNoBrowserOpens).arg(QStringLiteral("https://www.velmora.com.tr")));
}

TEST_F(MainWindowTest, DocumentsOpenWhenTheyAreThere)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("docs"));
    QFile guide(program.path() + QStringLiteral("/docs/PersonelYardim.pdf"));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.write("%PDF-1.4\n");
    guide.close();
    // This variable names the folder in which docs/ is looked for, here a temporary one.
    qputenv("VELMORA_PROGRAM", program.path().toLocal8Bit());
    start();
    lightBars();
    // Taken away again to look at the law item without that folder; it has to be enabled even so.
    qunsetenv("VELMORA_PROGRAM");
    QPushButton* guideItem = item("JvXPBar3Items8");
    QPushButton* lawItem = item("JvXPBar3Items0");
    EXPECT_TRUE(lawItem->isEnabled()) << "a law text without its PDF still says where the text is";
    qputenv("VELMORA_PROGRAM", program.path().toLocal8Bit());
    // The guide's item depends on its file, so it is worked out again while the variable is set.
    main->refreshTaskBars();
    ASSERT_TRUE(guideItem->isEnabled());
    guideItem->click();
    // The variable belongs to the whole process. Left set, it would point later tests to a folder
    // deleted together with program.
    qunsetenv("VELMORA_PROGRAM");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().isLocalFile());
    EXPECT_TRUE(opened.first().toLocalFile().endsWith(QStringLiteral("docs/PersonelYardim.pdf")));
}

// The two law texts are not shipped: without their PDF in docs/ the item says where the official
// text is; a PDF of that name placed there opens.
TEST_F(MainWindowTest, LawTextsOpenTheirPdfOrSayWhereTheOfficialTextIs)
{
    // One row for each law: the item to click, the law's number and name as they appear in the
    // message, and the PDF looked for in docs/. The name holds Turkish letters and is therefore
    // read as UTF-8.
    struct Law { const char* item; const char* number; const char* name; const char* file; };
    const Law laws[] = {
        {"JvXPBar3Items0", "5510", "Sosyal Sigortalar ve Genel Sağlık Sigortası Kanunu", "5510kanun.pdf"},
        {"JvXPBar3Items1", "4857", "İş Kanunu", "4857SayiliIsKanunu.pdf"}};
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("docs"));
    start();
    lightBars();
    ScopedScriptedPrompter p;
    qputenv("VELMORA_PROGRAM", program.path().toLocal8Bit());
    for (const Law& law : laws) {
        const QString file = QString::fromLatin1(law.file);
        ASSERT_TRUE(item(law.item)->isEnabled()) << law.item;
        item(law.item)->click();
        EXPECT_TRUE(opened.isEmpty()) << law.item;
        const QString said = p->lastText();
        // This expected text comes from the program's own function, so it would agree with a wrong
        // wording too. The three checks after it pin the address, the opening words and the folder
        // on their own.
        EXPECT_EQ(said, TfrmMain::lawTextWhereMessage(QString::fromLatin1(law.number), QString::fromUtf8(law.name), file));
        EXPECT_TRUE(said.contains(QStringLiteral("https://www.mevzuat.gov.tr"))) << said.toStdString();
        EXPECT_TRUE(said.startsWith(QString::fromLatin1(law.number) + QStringLiteral(" sayılı "))) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(program.path() + QStringLiteral("/docs/"))))
            << said.toStdString();

        // Placed after the first click and without a refresh: the item looks for its PDF at the
        // moment it is clicked.
        QFile pdf(program.path() + QStringLiteral("/docs/") + file);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
        pdf.close();
        p->clear();
        item(law.item)->click();
        ASSERT_EQ(opened.size(), 1) << law.item;
        EXPECT_TRUE(opened.first().toLocalFile().endsWith(QStringLiteral("docs/") + file));
        EXPECT_TRUE(p->texts().isEmpty());
        // A placed PDF that no program opens is said once, as any document.
        openerWorks = false;
        item(law.item)->click();
        ASSERT_EQ(p->texts().size(), 1) << law.item;
        // The list now holds two addresses, one for each opening, so the last is the one that
        // failed.
        EXPECT_EQ(p->lastText(), QString::fromUtf8(kMsgNoProgramOpens).arg(QDir::toNativeSeparators(opened.last().toLocalFile())));
        openerWorks = true;
        // Emptied because the next law begins by checking that nothing was opened.
        opened.clear();
        p->clear();
    }
    qunsetenv("VELMORA_PROGRAM");
}

// The six forms are printed by the documents subsystem: each item runs it with the form's name and
// can be used only while it is there.
TEST_F(MainWindowTest, FormItemsPrintTheBlankFormOfTheirName)
{
    start();
    lightBars();
    // The item numbers 2 to 7 are the six forms; without a handler for hook::BlankForm they are
    // all disabled.
    for (int i = 2; i <= 7; ++i)
        EXPECT_FALSE(item(QStringLiteral("JvXPBar3Items%1").arg(i).toLatin1().constData())->isEnabled()) << i;
    QStringList asked;
    Hooks::add(hook::BlankForm, [&asked](const QString& form) { asked << form; });
    main->refreshTaskBars();
    // The Latin-1 text is a temporary that lives to the end of the statement, and item() makes its
    // own QString from it before then.
    for (int i = 2; i <= 7; ++i)
        item(QStringLiteral("JvXPBar3Items%1").arg(i).toLatin1().constData())->click();
    // The names arrive in the order of the clicks, so this list also fixes which item prints which
    // form.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("BelirliIsSozlesme"), QStringLiteral("BelirsizIsSozlesme"),
                                  QStringLiteral("FesihBildirimi"), QStringLiteral("YillikIzinTalepFormu"),
                                  QStringLiteral("HizmetBelgesi"), QStringLiteral("BasvuruFormu")}));
    // Forms go to the hook alone and never reach the desktop opener.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MainWindowTest, DocumentThatNoProgramOpensSaysWhereItIs)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("docs"));
    QFile guide(program.path() + QStringLiteral("/docs/PersonelYardim.pdf"));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    // Left empty on purpose of the test: the file's existence is enough for the item to be usable.
    guide.close();
    qputenv("VELMORA_PROGRAM", program.path().toLocal8Bit());
    start();
    lightBars();
    main->refreshTaskBars();
    openerWorks = false;
    ScopedScriptedPrompter p;
    item("JvXPBar3Items8")->click();
    qunsetenv("VELMORA_PROGRAM");
    // The opening was tried once and failed; the message then gives the path in the system's own
    // notation.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(p->lastText(),
              QString::fromUtf8(kMsgNoProgramOpens).arg(QDir::toNativeSeparators(opened.first().toLocalFile())));
}

TEST_F(MainWindowTest, FirstStartAsksForThePasswords)
{
    start();
    ScopedScriptedPrompter p;
    // The answers in the order they are asked for: the user's name, that user's password twice,
    // then the master password twice.
    p->queueText(QStringLiteral("Yönetici"));
    p->queueText(QStringLiteral("ilk1"));
    p->queueText(QStringLiteral("ilk1"));
    p->queueText(QStringLiteral("usta"));
    p->queueText(QStringLiteral("usta"));
    EXPECT_TRUE(firstStartSetup());
    EXPECT_TRUE(p->allAnswersUsed());
    // The next start asks nothing.
    EXPECT_TRUE(firstStartSetup());
    // Still the five records of the first call: with the passwords stored, the second call
    // succeeds without asking.
    EXPECT_EQ(p->records().size(), 5u);
}

} // namespace
