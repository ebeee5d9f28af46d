// Failures met through the program's windows say in Turkish what happened and what to do: a
// login while another copy commits waits with the usual wait dialog and goes on; a backup that
// is no archive is refused in Turkish, never with the zip library's English.
#include "common/busy_wait_dialog.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/TfrmMain.h"
#include "shell/backup.h"
#include "shell/backup_actions.h"
#include "shell/company_files.h"
#include "shell/users.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>

namespace velmora::test {
namespace {

// English words of a library's or the system's text.
const QRegularExpression kLibraryEnglish(
    QStringLiteral("\\b(error|unable|cannot|failed|fetch|row|locked|database|file|already|exists|archive|"
                   "inconsistent|zip archive|not a|device|resource|busy|permission|denied|read-only)\\b"),
    QRegularExpression::CaseInsensitiveOption);

class TurkishFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAssembledProgram(home.path());
        if (HasFatalFailure())
            return;
        exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES ('A', 'A Ltd.', 'H')"));
        shell::CompanyFiles::create(QStringLiteral("A"), 2024);
        shell::UserStore(connections().db(Conn::Genel)).addUser(QStringLiteral("u1"), QStringLiteral("1"));
        // The first login writes the working year; later ones only read.
        ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        shell::Login::logOut();
        shell::WindowRegistry::createProgramWindows();
        main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->show();
        QApplication::setActiveWindow(main);
    }
    void TearDown() override
    {
        setBusyWaitObserver({});
        shell::backup::setFileChooser({});
        takeProgramApart();
        session().resetForTests();
    }
    // What was said, the paths left out (a temporary folder's name is no English).
    QString said() { return prompts->texts().join(u'\n').remove(QRegularExpression(QStringLiteral("/\\S*"))); }
    // Replaces the text of a line edit as the clerk does.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    // The login panel filled in key by key, Enter in the password.
    void logInThroughThePanel()
    {
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes);
        typeInto(main->findChild<QLineEdit*>(QStringLiteral("firmaedit")), QStringLiteral("A"));
        typeInto(main->findChild<QLineEdit*>(QStringLiteral("yiliedit")), QStringLiteral("2024"));
        auto* password = main->findChild<QLineEdit*>(QStringLiteral("Password"));
        typeInto(password, QStringLiteral("1"));
        QTest::keyClick(password, Qt::Key_Return);
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    TfrmMain* main = nullptr;
};

// The other copy: the company file held in a commit (its write lock taken) until the parent says
// to go on.
TEST(TurkishFailuresChild, HoldsTheCompanyFileInACommit)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the failure tests";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable("VELMORA_HELD_FILE")).constData(), &db,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    SecondProcess::say("holding");
    SecondProcess::hear();
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    SecondProcess::say("released");
}

// A login while another copy commits to the company file: the usual wait dialog shows, and once
// the other copy is done the login goes on. Before, the first read of the file waited a few
// seconds without a word and the login failed with the driver's "database is locked".
TEST_F(TurkishFailures, ALoginDuringAnotherCopysCommitWaitsWithTheWaitDialog)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_HELD_FILE"), companyDbPath(QStringLiteral("A")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    SecondProcess other("TurkishFailuresChild.HoldsTheCompanyFileInACommit", env);
    ASSERT_TRUE(other.waitFor(QStringLiteral("holding"))) << other.output().toStdString();

    installBusyWaitDialog();
    bool dialogSeen = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("baskaProgramYaziyorDialog") && w->isVisible() && !dialogSeen) {
                dialogSeen = true;
                EXPECT_EQ(static_cast<QProgressDialog*>(w)->labelText(), QString::fromUtf8(kMsgBaskaProgramYaziyor));
                other.tell(QStringLiteral("go"));
            }
    });
    watch.start();
    logInThroughThePanel();
    watch.stop();
    EXPECT_TRUE(dialogSeen) << "the login waited without the wait dialog";
    EXPECT_TRUE(session().isLoggedIn()) << said().toStdString();
    EXPECT_FALSE(said().contains(kLibraryEnglish)) << said().toStdString();
    if (!dialogSeen)
        other.tell(QStringLiteral("go"));
    EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
}

// A one-company restore from a file that is no zip archive, or from a zip archive cut short:
// refused in Turkish, naming the cause; never the zip library's English.
TEST_F(TurkishFailures, ARestoreFromAFileThatIsNoArchiveSaysWhyInTurkish)
{
    const QString archive = home.filePath(QStringLiteral("A.ydk"));
    ASSERT_TRUE(shell::backup::storePassword(QStringLiteral("yedek1")));
    ASSERT_TRUE(shell::backup::writeDatabases(archive, {companyDbPath(QStringLiteral("A"))}, QStringLiteral("yedek1")).ok);
    const QByteArray whole = readWholeFile(archive).value_or(QByteArray());
    ASSERT_GT(whole.size(), 200);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* cause;
    };
    const QList<Case> cases{
        {"a text file", QByteArray("bu bir yedek degil\n").repeated(50), "zip arşivi değil"},
        {"an archive cut short", whole.left(whole.size() - 60), "arşiv"},
    };
    shell::backup::setFileChooser([&archive](const shell::backup::FileChoice&) { return archive; });
    QTest::mouseClick(main->findChild<QPushButton*>(QStringLiteral("JvXPButton7")), Qt::LeftButton); // the company list
    QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
    ASSERT_TRUE(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFileAtomically(archive, c.bytes));
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("TekFirmaGeriYukleBtn")), Qt::LeftButton);
        const QString text = said();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.cause), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_FALSE(text.contains(kLibraryEnglish)) << text.toStdString();
        EXPECT_FALSE(text.contains(shell::backup::kMsgRestoreDone)) << text.toStdString();
    }
}

// The backup settings file set read-only (0444) by its owner: "Oto.Yed.Ayarlarını Sakla" does not
// write over it, keeps its permissions, and says so in Turkish. Before, the file was silently
// rewritten with the program's own permissions (0600).
TEST_F(TurkishFailures, ASettingsFileMadeReadOnlyIsNotRewrittenAndTheClerkIsTold)
{
    QTest::mouseClick(main->findChild<QPushButton*>(QStringLiteral("JvXPButton7")), Qt::LeftButton); // the company list
    QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
    ASSERT_TRUE(list);
    auto* save = list->findChild<QPushButton*>(QStringLiteral("OtoYedAyarSaklaBtn"));
    auto* days = list->findChild<QLineEdit*>(QStringLiteral("yedekgunEdit"));
    ASSERT_TRUE(save && days);
    prompts->clear();
    typeInto(days, QStringLiteral("7"));
    QTest::mouseClick(save, Qt::LeftButton);
    const QString settings = Paths::data(QStringLiteral("Yedekler.dan"));
    ASSERT_TRUE(QFileInfo::exists(settings)) << said().toStdString();
    const QByteArray before = readWholeFile(settings).value_or(QByteArray());
    ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0444), 0);
    prompts->clear();
    typeInto(days, QStringLiteral("9"));
    QTest::mouseClick(save, Qt::LeftButton);
    const QString text = prompts->texts().join(u'\n');
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(settings))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("salt okunur olarak işaretlenmiş"))) << text.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(readWholeFile(settings).value_or(QByteArray()), before);
    ::chmod(QFile::encodeName(settings).constData(), 0600);
}

// "Tek Firma Yedek Al" onto a backup file on a read-only mount of its own: the cause said is the
// read-only disk, never the system's "Device or resource busy".
TEST_F(TurkishFailures, ABackupOntoAReadOnlyMountSaysReadOnly)
{
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("A.ydk"));
    ASSERT_TRUE(writeFileAtomically(target, "eski yedek"));
    if (::mount(QFile::encodeName(target).constData(), QFile::encodeName(target).constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a file cannot be mounted here: " << std::strerror(errno);
    const bool readOnly =
        ::mount(nullptr, QFile::encodeName(target).constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    ASSERT_TRUE(readOnly) << std::strerror(errno);
    ASSERT_TRUE(shell::backup::storePassword(QStringLiteral("yedek1")));
    shell::backup::setFileChooser([&target](const shell::backup::FileChoice&) { return target; });
    QTest::mouseClick(main->findChild<QPushButton*>(QStringLiteral("JvXPButton7")), Qt::LeftButton); // the company list
    QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
    ASSERT_TRUE(list);
    pickFirstRows(list);
    prompts->clear();
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("TekFirmaYedekBtn")), Qt::LeftButton);
    const QString text = said();
    ::umount2(QFile::encodeName(target).constData(), MNT_DETACH);
    EXPECT_TRUE(text.contains(QStringLiteral("salt okunur"))) << text.toStdString();
    EXPECT_FALSE(text.contains(kLibraryEnglish)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("başarılı"))) << text.toStdString();
    EXPECT_EQ(readWholeFile(target).value_or(QByteArray()), QByteArray("eski yedek"));
}

} // namespace
} // namespace velmora::test
