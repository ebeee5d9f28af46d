// What a killed run, or a stranger's file, leaves in the data root, met by a real second start
// of the program (the test program started again as a second process, going through the
// program's own start-up): a restore journal acts only on the files of its own restore, and a
// maintenance cut short leaves nothing that makes a later one report a success it did not have.
#include "app/program.h"
#include "common/connections.h"
#include "common/database.h"
#include "common/file_io.h"
#include "common/file_swap.h"
#include "common/maintenance.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/backup.h"
#include "shell/company_files.h"
#include "shell/login.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

const QString kLeftCode = QStringLiteral("A");
// The deleted persons' names: found in a file's bytes, they are still readable there.
const QByteArray kGoneName("ZUBEYDEKAYITSIZOGLU");

// ---- the second process ----

// The child's start: the program's own start-up on the parent's data root, then the login of A;
// every message shown is printed for the parent.
class StartedChild {
public:
    StartedChild()
    {
        qputenv("VELMORA_HOME", qgetenv("VELMORA_LEFT_HOME"));
        setFastPasswordHashing(true);
        session().resetForTests();
        started = prepareDataRoot();
        assembleProgram();
        QString year = QStringLiteral("2024");
        known = shell::Login::checkCompany(kLeftCode, year) == shell::CodeCheck::Known;
        keepSaid(); // the login below starts its own questions afresh
        loggedIn = known && logIntoCompany(*prompts, kLeftCode, 2024);
    }
    ~StartedChild()
    {
        for (const QString& text : said)
            std::printf("VELMORA_CHILD said %s\n", text.simplified().toUtf8().constData());
        std::fflush(stdout);
        takeProgramApart();
    }
    void keepSaid()
    {
        said += prompts->texts();
        prompts->clear();
    }

    ScopedScriptedPrompter prompts;
    bool started = false;
    bool known = false;
    bool loggedIn = false;
    QStringList said;
};

TEST(StartLeftoversChild, StartsAndLogsIn)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the start-up tests";
    StartedChild child;
    child.keepSaid();
    SecondProcess::say(child.known ? "known" : "unknown");
    SecondProcess::say(child.loggedIn ? "loggedin" : "notloggedin");
}

TEST(StartLeftoversChild, DeletesAllRecordsKilledInTheMaintenance)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the start-up tests";
    StartedChild child;
    ASSERT_TRUE(child.loggedIn);
    killCompactionBeforeRenameForTests(true);
    child.prompts->queueAnswer(Answer::Yes);
    child.prompts->queueAnswer(Answer::No); // "İŞLEMİ KESMEK İSTERMİSİNİZ?"
    SecondProcess::say("deleting");
    TumKayitlariSilClick(connections());
    SecondProcess::say("survived");
}

TEST(StartLeftoversChild, RestoresAndIsKilled)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the start-up tests";
    StartedChild child;
    ASSERT_TRUE(child.loggedIn);
    killSwapAfterRenameForTests(qEnvironmentVariableIntValue("VELMORA_LEFT_KILL_AFTER"));
    const shell::backup::RestoreOutcome r =
        shell::backup::restoreCompany(Paths::data(QStringLiteral("Yedek/A.ydk")), {}, {});
    SecondProcess::say("survived");
    FAIL() << r.error.toStdString();
}

TEST(StartLeftoversChild, StartsAndMaintains)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the start-up tests";
    StartedChild child;
    ASSERT_TRUE(child.loggedIn);
    child.keepSaid();
    BakimYapClick(connections());
    child.keepSaid();
    SecondProcess::say("done");
}

// ---- the parent ----

class StartLeftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        startAssembledProgram(home.path());
        if (HasFatalFailure())
            return;
        // A company as the login knows it: registered, with its files.
        exec(connections().db(Conn::Genel), QStringLiteral("INSERT INTO firmalar (kodu, firmaadi, vergiozel) VALUES (?, ?, 'H')"),
             {kLeftCode, QStringLiteral("A Ltd.")});
        shell::CompanyFiles::create(kLeftCode, 2024);
        createDatabaseFile(timeClockDbPath(kLeftCode, 2023), DbKind::TimeClock);
        // A first login writes the working year's months into the files; every later login
        // (the children's) writes nothing, so the files' bytes tell what a start did to them.
        ASSERT_TRUE(logIntoCompany(*prompts, kLeftCode, 2024));
    }
    void TearDown() override
    {
        takeProgramApart();
        session().resetForTests();
    }

    QProcessEnvironment childEnvironment() const
    {
        QProcessEnvironment e;
        e.insert(QStringLiteral("VELMORA_LEFT_HOME"), home.path());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
    // Runs one child to its end; its output.
    QByteArray runChild(const char* test, bool killed = false)
    {
        connections().closeAll();
        SecondProcess child(test, childEnvironment());
        const bool well = child.finishedWell(120000);
        if (!killed) {
            EXPECT_TRUE(well) << child.output().toStdString();
        }
        return child.output();
    }
    static QByteArray bytesOf(const QString& path) { return readWholeFile(path).value_or(QByteArray()); }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
};

// A journal in the data root that names the company file as the new side of a swap, or a file
// of a staging folder that is not there or holds nothing of it: the start refuses the whole
// journal and names it, moves nothing, and the login finds the company as it was.
TEST_F(StartLeftovers, AJournalActsOnlyOnTheFilesOfItsOwnRestore)
{
    const QString company = companyDbPath(kLeftCode);
    const QString clock = timeClockDbPath(kLeftCode, 2024);
    const QString empty = Paths::data(QStringLiteral(".gecici-Bos123"));
    const QStringList journals{
        QStringLiteral("velmora-degisim 1\nyok/klasor/A.db\tData/A.db\t\n"),
        QStringLiteral("velmora-degisim 1\n.gecici-Yok999/A.db\tData/A.db\t\n"),
        QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/A.db\t\n"),
        QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/A.db\tData/A.db.eski-1734200000000\n"),
        QStringLiteral("velmora-degisim 1\n.gecici-Bos123/GTakipA2024.db\tData/GTakipA2024.db\t\t1:1\n"),
        QStringLiteral("velmora-degisim 1\nData/GTakipA2024.db\tData/A.db\t\n"),
    };
    connections().closeAll();
    for (const QString& journal : journals) {
        ASSERT_TRUE(QDir().mkpath(empty));
        const QByteArray companyBefore = bytesOf(company);
        const QByteArray clockBefore = bytesOf(clock);
        ASSERT_FALSE(companyBefore.isEmpty());
        ASSERT_TRUE(writeFileAtomically(shell::backup::restoreJournalPath(), journal.toUtf8()));

        const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
        const std::string shown = journal.toStdString() + " gave:\n" + out.toStdString();
        EXPECT_EQ(bytesOf(company), companyBefore) << shown;
        EXPECT_EQ(bytesOf(clock), clockBefore) << shown;
        EXPECT_TRUE(out.contains("VELMORA_CHILD known")) << shown;
        EXPECT_TRUE(out.contains("VELMORA_CHILD loggedin")) << shown;
        EXPECT_TRUE(out.contains(QDir::toNativeSeparators(shell::backup::restoreJournalPath()).toUtf8())) << shown;
        EXPECT_FALSE(out.contains("geri alındı")) << shown;
        EXPECT_EQ(bytesOf(shell::backup::restoreJournalPath()), journal.toUtf8()) << shown;
        QFile::remove(shell::backup::restoreJournalPath());
        QDir(empty).removeRecursively();
    }
}

// A restore killed between its renames, one of its files new to the company (a time-clock
// year it did not have): the next start undoes it, that file taken out again, every other old.
class StartAfterKilledRestore : public StartLeftovers, public ::testing::WithParamInterface<int> {};

TEST_P(StartAfterKilledRestore, EveryFileIsAsBeforeTheRestore)
{
    const QString added = timeClockDbPath(kLeftCode, 2023);
    ASSERT_TRUE(shell::backup::writeDatabases(Paths::data(QStringLiteral("Yedek/A.ydk")), {companyDbPath(kLeftCode), added}).ok);
    ASSERT_TRUE(QFile::remove(added));
    // Work done after the backup: the restored file lacks it, so the old file is told apart.
    exec(connections().db(Conn::Company), QStringLiteral("INSERT INTO pers (pkod, adi) VALUES ('SONRA', 'Yedekten sonra')"));
    connections().closeAll();
    const QByteArray companyBefore = bytesOf(companyDbPath(kLeftCode));

    QProcessEnvironment env = childEnvironment();
    env.insert(QStringLiteral("VELMORA_LEFT_KILL_AFTER"), QString::number(GetParam()));
    connections().closeAll();
    {
        SecondProcess restoring("StartLeftoversChild.RestoresAndIsKilled", env);
        ASSERT_FALSE(restoring.finishedWell(120000)) << restoring.output().toStdString();
    }
    ASSERT_TRUE(QFileInfo::exists(shell::backup::restoreJournalPath()));

    const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
    EXPECT_TRUE(out.contains("VELMORA_CHILD loggedin")) << out.toStdString();
    EXPECT_EQ(bytesOf(companyDbPath(kLeftCode)), companyBefore) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(added)) << out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(shell::backup::restoreJournalPath())) << out.toStdString();
}

// The renames: the company file aside, the restored one in, the new time-clock file in.
INSTANTIATE_TEST_SUITE_P(Renames, StartAfterKilledRestore, ::testing::Range(0, 4));

// A maintenance killed after "Tüm Kayıtları Sil" leaves the compacted copy beside the company
// file; the next start removes it, and the next "Veritabanına Bakım Yap" compacts the file for
// real before it says so. The deleted persons are not in the file's bytes.
TEST_F(StartLeftovers, ACompactedCopyLeftByAKillIsRemovedAtTheNextStart)
{
    {
        const QSqlDatabase db = connections().db(Conn::Company);
        Transaction tx(db);
        for (int i = 0; i < 300; ++i)
            exec(db, QStringLiteral("INSERT INTO pers (pkod, adi, soyadi) VALUES (?, ?, ?)"),
                 {QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), QString::fromLatin1(kGoneName),
                  QString::fromLatin1(kGoneName).repeated(20)});
        tx.commit();
    }
    const QString company = companyDbPath(kLeftCode);
    const QString copy = compactedCopyOf(company);

    const QByteArray killed = runChild("StartLeftoversChild.DeletesAllRecordsKilledInTheMaintenance", true);
    ASSERT_TRUE(QFileInfo::exists(copy)) << "the kill left no compacted copy:\n" << killed.toStdString();
    const qint64 before = QFileInfo(company).size();

    const QByteArray out = runChild("StartLeftoversChild.StartsAndMaintains");
    EXPECT_FALSE(QFileInfo::exists(copy)) << out.toStdString();
    EXPECT_TRUE(out.contains(QByteArray("VELMORA_CHILD said ") + kMsgBakimYapildi)) << out.toStdString();
    EXPECT_LT(QFileInfo(company).size(), before) << "the maintenance did not compact the file";
    for (const QString& f : shell::backup::companyFiles(kLeftCode))
        EXPECT_FALSE(bytesOf(f).contains(kGoneName)) << f.toStdString() << " still holds the deleted persons";
}

// "Tüm Kayıtları Sil" said done: no deleted person is left readable in any of the company's
// files, the time-clock file of an earlier year (which no maintenance compacts) among them.
TEST_F(StartLeftovers, AllRecordsDeletedLeaveNoPersonReadableInTheFiles)
{
    const QString name = QString::fromLatin1(kGoneName);
    {
        const QSqlDatabase db = connections().db(Conn::Company);
        Transaction tx(db);
        for (int i = 0; i < 200; ++i)
            exec(db, QStringLiteral("INSERT INTO pers (pkod, adi, soyadi) VALUES (?, ?, ?)"),
                 {QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), name, name.repeated(20)});
        tx.commit();
    }
    {
        ScopedDatabase earlier(timeClockDbPath(kLeftCode, 2023));
        Transaction tx(earlier.db());
        for (int i = 0; i < 200; ++i)
            exec(earlier.db(), QStringLiteral("INSERT INTO gelis_gidis_takip (pkod, aciklama) VALUES (?, ?)"),
                 {QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), name.repeated(5)});
        tx.commit();
    }
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    prompts->queueAnswer(Answer::No); // "İŞLEMİ KESMEK İSTERMİSİNİZ?"
    TumKayitlariSilClick(connections());
    ASSERT_EQ(prompts->lastText(), QString::fromUtf8(kMsgTumKayitlarSilindi));
    connections().closeAll();
    for (const QString& f : shell::backup::companyFiles(kLeftCode))
        EXPECT_FALSE(bytesOf(f).contains(kGoneName)) << f.toStdString() << " still holds the deleted persons";
}

} // namespace
} // namespace velmora::test
