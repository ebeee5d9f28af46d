// Messages that tell the truth, met through the assembled program: a backup of all companies
// that cannot take a file of Data says which and why instead of "başarılı"; a company file that
// is there but may not be read is not called missing (and no restore is advised, which would
// throw away work); a posting of the sheet on a read-only data root names the file and the cause
// in Turkish.
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_grid.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/error_handler.h"
#include "common/file_io.h"
#include "common/maintenance.h"
#include "app/program.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "shell/backup.h"
#include "shell/backup_actions.h"
#include "shell/backup_panel.h"
#include "shell/company_files.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "grid_clicks.h"
#include "second_process.h"
#include "small_disk.h"
#include <QDirIterator>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {
namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// English words of a library's text: never on a message's first line.
const QRegularExpression kEnglish(QStringLiteral("\\b(attempt|readonly|database|unable|open|file|error|permission)\\b"),
                                  QRegularExpression::CaseInsensitiveOption);

QString firstLine(const QString& text) { return text.section(QRegularExpression(QStringLiteral("[\\n\\r]")), 0, 0, QString::SectionSkipEmpty); }

// ---- a backup of all companies ----

class BackupOfAll : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAssembledProgram(home.path());
        if (HasFatalFailure())
            return;
        for (const char* code : {"A", "B"}) {
            exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES (?, ?, 'H')"),
                 {QString::fromLatin1(code), QStringLiteral("%1 Ltd.").arg(QString::fromLatin1(code))});
            shell::CompanyFiles::create(QString::fromLatin1(code), 2024);
        }
        archive = QDir(outside.path()).filePath(QStringLiteral("Tumu.zip"));
        shell::backup::setFileChooser([this](const shell::backup::FileChoice&) { return archive; });
    }
    void TearDown() override
    {
        shell::backup::setFileChooser({});
        takeProgramApart();
        session().resetForTests();
    }

    QTemporaryDir home;
    QTemporaryDir outside;
    QString archive;
    ScopedScriptedPrompter prompts;
};

// A folder in place of A's company file, or an empty time-clock file of an earlier year: the
// backup of all companies names it and says why, never "başarılı", and writes no archive that
// lacks it or holds an empty database for it.
TEST_F(BackupOfAll, AFileItCannotTakeIsNamedNeverLeftOutWithoutAWord)
{
    struct Case {
        const char* name;
        std::function<QString()> spoil; // gives the file spoilt
    };
    const QList<Case> cases{
        {"a folder in place of the company file",
         [] {
             const QString path = companyDbPath(QStringLiteral("A"));
             connections().closeAll();
             EXPECT_TRUE(QFile::remove(path));
             EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/icinde")));
             return path;
         }},
        {"an empty time-clock file of an earlier year",
         [] {
             const QString path = timeClockDbPath(QStringLiteral("B"), 2023);
             QFile f(path);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             return path;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString spoilt = c.spoil();
        connections().openShared();
        QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
        ASSERT_TRUE(list);
        auto* button = list->findChild<QPushButton*>(QStringLiteral("TumFirmaYedekBtn"));
        ASSERT_TRUE(button);
        prompts->clear();
        button->click();
        const QString said = prompts->texts().join(QStringLiteral(" / "));
        EXPECT_FALSE(said.contains(QStringLiteral("başarılı"))) << said.toStdString();
        EXPECT_TRUE(said.contains(shown(spoilt))) << said.toStdString();
        EXPECT_FALSE(firstLine(said).contains(kEnglish)) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(archive)) << said.toStdString();
        QFile::remove(archive);
        QFile::remove(shell::backup::genPart(archive));
        // Put right for the next case.
        if (QFileInfo(spoilt).isDir()) {
            QDir(spoilt).removeRecursively();
            createDatabaseFile(spoilt, DbKind::Company);
        } else {
            QFile::remove(spoilt);
        }
    }
}

// "Tüm Firmaları Yedek Al" onto a full disk: an earlier backup of that name is said to stay only
// where there was one, and named; where there was none the clerk reads that none was made.
TEST_F(BackupOfAll, OntoAFullDiskTheEarlierBackupIsSaidToStayOnlyWhereThereWasOne)
{
    SmallDisk disk("8m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    archive = disk.filePath(QStringLiteral("Tumu.zip"));
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an earlier backup there" : "no earlier backup");
        QFile::remove(disk.filePath(QStringLiteral("dolgu")));
        QFile::remove(archive);
        QFile::remove(shell::backup::genPart(archive));
        if (earlier) {
            for (const QString& f : {archive, shell::backup::genPart(archive)})
                ASSERT_TRUE(writeFileAtomically(f, "önceki"));
        }
        disk.fill();
        QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
        ASSERT_TRUE(list);
        prompts->clear();
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("TumFirmaYedekBtn")), Qt::LeftButton);
        const QString said = prompts->texts().join(QStringLiteral(" / "));
        EXPECT_TRUE(said.startsWith(shell::backup::kMsgBackupFailed)) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("Önceki yedek olduğu gibi duruyor")), earlier) << said.toStdString();
        if (earlier) {
            EXPECT_TRUE(said.contains(QStringLiteral("Önceki yedek olduğu gibi duruyor: ") + shown(archive))) << said.toStdString();
        }
        EXPECT_EQ(said.contains(QStringLiteral("önceden alınmış bir yedek de yok")), !earlier) << said.toStdString();
        if (earlier) {
            EXPECT_EQ(readWholeFile(archive).value(), QByteArray("önceki"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(archive));
        }
    }
}

// "Tüm Firmaları Yedekten Geri Yükle" and "Otomatik Yedeklemeden Geri Yükle" with a backup file
// that is not there or is no zip archive: the file is named and why, and nothing is asked about
// deleting the data it could never replace.
TEST_F(BackupOfAll, ARestoreFromAFileThatIsNoBackupAsksNothing)
{
    const QString notZip = QDir(outside.path()).filePath(QStringLiteral("Notlar.zip"));
    ASSERT_TRUE(writeFileAtomically(notZip, "bu bir yedek değil"));
    ASSERT_TRUE(writeFileAtomically(shell::backup::genPart(notZip), "bu da değil"));
    const QString missing = QDir(outside.path()).filePath(QStringLiteral("Yok.zip"));
    for (const char* button : {"TumFirmaGeriYukleBtn", "OtoYedekGeriYukleBtn"})
        for (const QString& file : {missing, notZip}) {
            SCOPED_TRACE(std::string(button) + " " + file.toStdString());
            archive = file;
            QWidget* list = shell::WindowRegistry::find(QStringLiteral("girisRF"));
            ASSERT_TRUE(list);
            prompts->clear();
            for (int k = 0; k < 4; ++k)
                prompts->queueAnswer(Answer::Yes);
            QTest::mouseClick(list->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            const QString said = prompts->texts().join(QStringLiteral(" / "));
            for (const ScriptedPrompter::Record& r : prompts->records())
                EXPECT_NE(r.kind, QStringLiteral("yesNo")) << said.toStdString();
            EXPECT_TRUE(said.contains(shown(file))) << said.toStdString();
            EXPECT_TRUE(said.contains(file == missing ? QStringLiteral("bulunamadı") : QStringLiteral("bozuk"))) << said.toStdString();
            EXPECT_TRUE(connections().isOpen(Conn::Genel));
        }
}

// ---- a company file that may not be read ----

// For the length of a scope the test runs as a user without the super-user's rights over
// files (the super-user reads any file, whatever its permissions): the data root becomes that
// user's, as it is the clerk's own.
class AsAnOrdinaryUser {
public:
    explicit AsAnOrdinaryUser(const QString& root)
    {
        if (::geteuid() != 0)
            return;
        const uid_t nobody = 65534;
        chownAll(root, nobody);
        m_switched = ::setegid(nobody) == 0 && ::seteuid(nobody) == 0;
    }
    ~AsAnOrdinaryUser()
    {
        if (m_switched) {
            [[maybe_unused]] const int u = ::seteuid(0);
            [[maybe_unused]] const int g = ::setegid(0);
        }
    }
    bool ok() const { return ::geteuid() != 0; }

private:
    static void chownAll(const QString& root, uid_t who)
    {
        [[maybe_unused]] int rc = ::chown(QFile::encodeName(root).constData(), who, who);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            rc = ::lchown(QFile::encodeName(it.next()).constData(), who, who);
    }
    bool m_switched = false;
};

// The leave file made unreadable (mode 000): the login says that the file is there and may not
// be read, names it, and neither calls it missing nor advises a restore.
TEST(UnreadableFile, IsToldAsNotReadableNeverAsMissing)
{
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    startAssembledProgram(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    shell::CompanyFiles::create(QStringLiteral("A"), 2024);
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    session().logOut();
    connections().closeAll();
    const QString leave = leaveDbPath(QStringLiteral("A"));
    ASSERT_EQ(::chmod(QFile::encodeName(leave).constData(), 0), 0);
    QString said;
    {
        AsAnOrdinaryUser user(home.path());
        ASSERT_TRUE(user.ok());
        connections().openShared();
        prompts->clear();
        try {
            shell::Login::openCompany(QStringLiteral("A"), 2024, QStringLiteral("1"));
        } catch (const std::exception& e) {
            reportUnhandledError(e); // the program's own handler, as for a click
        }
        said = prompts->texts().join(QStringLiteral(" / "));
        connections().closeAll();
    }
    ::chmod(QFile::encodeName(leave).constData(), 0600);
    EXPECT_TRUE(said.contains(shown(leave))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("izni yok"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("bulunamadı"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("geri yükleyin"))) << said.toStdString();
    takeProgramApart();
    session().resetForTests();
}

// ---- the sheet's postings on a read-only data root ----

// "Tahakkuk Et" and "Ödeme Yap" of the monthly sheet, the data root's disk made read-only after
// the sheet was opened: each says which file could not be written and why, in Turkish first.
TEST(ReadOnlyDataRoot, TheSheetsPostingsNameTheFileAndTheCauseInTurkish)
{
    SmallDisk disk("16m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    ScopedScriptedPrompter prompts;
    const QString home = disk.filePath(QStringLiteral("veri"));
    startAssembledProgram(home);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    shell::CompanyFiles::create(QStringLiteral("A"), 2024);
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    RowStore(connections().db(Conn::Company), QStringLiteral("pers"))
        .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P0001")},
                    {QStringLiteral("adi"), QStringLiteral("Ali")},
                    {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
                    {QStringLiteral("giris_tarihi"), QDate(2023, 6, 1)}});
    auto* sheet = shell::WindowRegistry::get<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_TRUE(sheet);
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    ASSERT_GE(sheet->grid().dataRows(), 1);
    sheet->grid().setText(0, attendance::col::Ilave, QStringLiteral("100,00"));

    // The disk goes read-only under the open program; its files are opened again as they are.
    connections().closeAll();
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    connections().openShared();
    connections().openCompany(QStringLiteral("A"), 2024);

    for (const char* name : {"ilavecariButton", "JvXPButton1"}) {
        SCOPED_TRACE(name);
        auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button);
        prompts->clear();
        for (int k = 0; k < 5; ++k)
            prompts->queueAnswer(Answer::Yes);
        button->click();
        const QString said = prompts->texts().join(QStringLiteral(" / "));
        ASSERT_FALSE(prompts->records().empty());
        const ScriptedPrompter::Record& told = prompts->records().back();
        EXPECT_EQ(told.kind, QStringLiteral("error")) << said.toStdString();
        EXPECT_TRUE(told.text.contains(shown(companyDbPath(QStringLiteral("A"))))) << said.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("salt okunur"))) << said.toStdString();
        EXPECT_FALSE(firstLine(told.text).contains(kEnglish)) << said.toStdString();
    }
    connections().closeAll();
    takeProgramApart();
    session().resetForTests();
}

// ---- files and disks nothing may be written to, told at the start and at the opening ----

// A company file its owner marked read-only (the company file, its leave or its time-clock
// file): the login names it and opens nothing, and the file is not written, also when the
// program runs as the super-user, who could write over it.
class ReadOnlyCompanyFile : public ProgramWalk {
protected:
    void SetUp() override { startWalk({QStringLiteral("A")}); }
};

TEST_F(ReadOnlyCompanyFile, IsNamedAtTheLoginAndNeverWritten)
{
    for (const QString& file : {companyDbPath(QStringLiteral("A")), leaveDbPath(QStringLiteral("A")),
                                timeClockDbPath(QStringLiteral("A"), 2024)}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFileInfo(file).isFile());
        const QByteArray before = readWholeFile(file).value();
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        prompts->clear();
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes);
        EXPECT_FALSE(shell::Login::openCompany(QStringLiteral("A"), 2024, QStringLiteral("1")));
        const QString said = prompts->texts().join(QStringLiteral(" / "));
        EXPECT_TRUE(said.contains(QStringLiteral("salt okunur olarak işaretlenmiş"))) << said.toStdString();
        EXPECT_TRUE(said.contains(shown(QFileInfo(file).absoluteFilePath()))) << said.toStdString();
        EXPECT_FALSE(connections().isOpen(Conn::Company));
        EXPECT_EQ(readWholeFile(file).value(), before);
        ::chmod(QFile::encodeName(file).constData(), 0644);
    }
}

// The data root on a disk mounted read-only: the start says so, naming the folder.
TEST(ReadOnlyDataRootAtStart, IsToldAtTheStart)
{
    SmallDisk disk("8m");
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    const QString home = disk.filePath(QStringLiteral("veri"));
    qputenv("VELMORA_HOME", home.toLocal8Bit());
    ASSERT_TRUE(Paths::ensureDataFolders());
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    ScopedScriptedPrompter prompts;
    prepareDataRoot();
    const QString said = prompts->texts().join(QStringLiteral(" / "));
    EXPECT_TRUE(said.contains(QStringLiteral("salt okunur bir diskte"))) << said.toStdString();
    EXPECT_TRUE(said.contains(shown(Paths::dataRoot()))) << said.toStdString();
}

// ---- a company file deleted under the running program ----

// The company file deleted (by another program or a user) while the program has it open, and an
// advance then typed and saved in its window: the clerk reads that the file was deleted, never
// that a maintenance or a restore put a new one in its place.
class DeletedUnderTheProgram : public ProgramWalk {
protected:
    void SetUp() override { startLoggedInto(QStringLiteral("A")); }
};

TEST_F(DeletedUnderTheProgram, IsToldAsDeletedNeverAsReplaced)
{
    RowStore(connections().db(Conn::Company), QStringLiteral("pers"))
        .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P0001")},
                    {QStringLiteral("adi"), QStringLiteral("Ali")},
                    {QStringLiteral("soyadi"), QStringLiteral("Kaya")},
                    {QStringLiteral("aldigi_ucret_brut"), 30000.0},
                    {QStringLiteral("giris_tarihi"), QDate(2023, 6, 1)}});
    shell::Hooks::run(shell::hook::Advances);
    QWidget* advances = shell::WindowRegistry::existing(QStringLiteral("avansF"));
    ASSERT_TRUE(advances);
    auto* people = advances->findChild<QTableView*>(QStringLiteral("ozlukizle"));
    ASSERT_TRUE(people);
    ASSERT_GE(people->model()->rowCount(), 1);
    prompts->clear();
    doubleClickCell(people, 0, firstShownColumn(people));
    auto* amount = advances->findChild<QLineEdit*>(QStringLiteral("islemTutariEdit"));
    ASSERT_TRUE(amount);
    QTest::mouseClick(amount, Qt::LeftButton);
    QTest::keyClicks(amount, QStringLiteral("1000"));

    const QString company = companyDbPath(QStringLiteral("A"));
    for (const QString& f : {company, company + QStringLiteral("-wal"), company + QStringLiteral("-shm")})
        QFile::remove(f);
    ASSERT_FALSE(QFileInfo::exists(company));
    prompts->clear();
    for (int k = 0; k < 4; ++k)
        prompts->queueAnswer(Answer::Yes);
    // What nobody caught reaches the program's default handler, as the program's application routes
    // it. The press is the button's signal: an exception thrown through Qt's own event and button
    // code (built without unwinding cleanup) would leave Qt's copies of the event behind.
    try {
        Q_EMIT advances->findChild<QAbstractButton*>(QStringLiteral("SaklaBut"))->clicked(false);
    } catch (const std::exception& e) {
        reportUnhandledError(e);
    }
    const QString said = prompts->texts().join(QStringLiteral(" / "));
    EXPECT_TRUE(said.contains(QStringLiteral("silindi"))) << said.toStdString();
    EXPECT_TRUE(said.contains(shown(company))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("yenisini koydu"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("bakımı"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("başarı"))) << said.toStdString();
}

// ---- the maintenance while a second instance has the company file open ----

// The second instance: the company file open (as a logged-in program keeps it), until the
// parent says to go on; then a row written, as a save there would.
TEST(TruthfulMessagesChild, HoldsTheCompanyFileThenWrites)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the maintenance test";
    const QString file = qEnvironmentVariable("VELMORA_HELD_FILE");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "SELECT count(*) FROM pers", nullptr, nullptr, nullptr), SQLITE_OK);
    SecondProcess::say("holding");
    const QString go = qEnvironmentVariable("VELMORA_GO_ON");
    for (int i = 0; i < 600 && !QFileInfo::exists(go); ++i)
        QThread::msleep(50);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, "INSERT INTO pers (pkod, adi) VALUES ('IKINCI', 'Ikinci Program')", nullptr, nullptr, &error);
    SecondProcess::say(rc == SQLITE_OK ? "written" : "refused");
    sqlite3_free(error);
    sqlite3_close(db);
}

// "Veritabanına Bakım Yap" (and a restore of the company) while a second instance has the
// company file open: the file is refused, the message saying another program holds it (never a
// read-only disk), and the second instance's later save reaches the company file instead of a
// replaced copy.
TEST(MaintenanceBesideASecondInstance, RefusesTheHeldFileAndLosesNothing)
{
    if (SecondProcess::isChild())
        GTEST_SKIP();
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    startAssembledProgram(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    shell::CompanyFiles::create(QStringLiteral("A"), 2024);
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    const QString company = companyDbPath(QStringLiteral("A"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_HELD_FILE"), company);
    env.insert(QStringLiteral("VELMORA_GO_ON"), home.filePath(QStringLiteral("devam")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    SecondProcess other("TruthfulMessagesChild.HoldsTheCompanyFileThenWrites", env);
    ASSERT_TRUE(other.waitFor(QStringLiteral("holding"))) << other.output().toStdString();

    prompts->clear();
    BakimYapClick(connections());
    const QString said = prompts->texts().join(QStringLiteral(" / "));
    // A restore of the company at the same time is refused the same way.
    const QString archive = home.filePath(QStringLiteral("A.ydk"));
    ASSERT_TRUE(shell::backup::writeDatabases(archive, {company, leaveDbPath(QStringLiteral("A")), timeClockDbPath(QStringLiteral("A"), 2024)},
                                              QStringLiteral("yedek1"))
                    .ok);
    const shell::backup::RestoreOutcome restored = shell::backup::restoreCompany(archive, QStringLiteral("yedek1"), {});
    EXPECT_EQ(restored.status, shell::backup::RestoreStatus::Failed);
    EXPECT_TRUE(restored.error.contains(shown(company) + u'.')) << restored.error.toStdString();
    EXPECT_TRUE(restored.error.contains(QStringLiteral("Başka bir kullanıcı/program"))) << restored.error.toStdString();
    ASSERT_TRUE(writeFileAtomically(home.filePath(QStringLiteral("devam")), "1"));
    ASSERT_TRUE(other.finishedWell(60000)) << other.output().toStdString();

    EXPECT_TRUE(said.contains(shown(company) + u'.')) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Başka bir kullanıcı/program"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("salt okunur"))) << said.toStdString();
    EXPECT_TRUE(other.output().contains("VELMORA_CHILD written")) << other.output().toStdString();
    connections().closeAll();
    {
        ScopedDatabase check(company);
        EXPECT_EQ(scalar(check.db(), QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'IKINCI'")).toInt(), 1);
    }
    takeProgramApart();
    session().resetForTests();
}

} // namespace
} // namespace velmora::test
