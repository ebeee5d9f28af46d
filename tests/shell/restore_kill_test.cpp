// Restores and backups cut short by a kill: a child process (this test program again, running
// one of the disabled cases below) is killed at a chosen step; the next start puts everything right.
#include "shell/backup.h"

#include "common/file_io.h"
#include "common/file_swap.h"
#include "shell_fixture.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <csignal>
#include <sqlite3.h>

using namespace velmora;
using namespace velmora::shell;

namespace {

const QString kKillCode = QStringLiteral("DENEME");
const QString kKillPassword = QStringLiteral("yedek şifresi");

// Every row of every table of a file, as one text.
QString rowsOf(const QString& path)
{
    ScopedDatabase db(path);
    QString out;
    QSqlQuery tables = exec(db.db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        out += t + u':';
        QSqlQuery rows = exec(db.db(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        while (rows.next())
            for (int i = 0; i < rows.record().count(); ++i)
                out += rows.value(i).toString() + u'|';
        out += u'\n';
    }
    return out;
}

void mark(const QString& path, const QString& text)
{
    ScopedDatabase db(path, std::nullopt, OpenMode::MustExist);
    exec(db.db(), QStringLiteral("CREATE TABLE IF NOT EXISTS isaret (metin TEXT)"));
    exec(db.db(), QStringLiteral("INSERT INTO isaret VALUES (?)"), {text});
}

QMap<QString, QString> companyState()
{
    QMap<QString, QString> m;
    for (const QString& f : backup::companyFiles(kKillCode))
        m[QFileInfo(f).fileName()] = rowsOf(f);
    return m;
}

QStringList leftovers()
{
    QStringList out;
    for (const QString& sub : {QString(), QStringLiteral("Data"), QStringLiteral("AnaData"), QStringLiteral("Yedek")})
        for (const QString& n : QDir(Paths::data(sub)).entryList(
                 {QStringLiteral("*.eski-*"), QStringLiteral(".gecici-*"), QStringLiteral("*.yaziliyor-*"),
                  QStringLiteral(".geri-yukleme*"), QStringLiteral("*.geri-yukleme-oncesi")},
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            out << sub + u'/' + n;
    return out;
}

// Runs one disabled case of this program in a child process with its data root and settings.
QProcess::ExitStatus runChild(const char* testCase, const QMap<QString, QString>& env)
{
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("VELMORA_TEST_HOME"), Paths::dataRoot());
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RestoreKillChild.") + QString::fromLatin1(testCase),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(child.waitForFinished(120000));
    const QProcess::ExitStatus status = child.exitStatus();
    if (status == QProcess::NormalExit)
        ADD_FAILURE() << "the child was not killed: " << child.readAll().toStdString();
    return status;
}

// The child's side: its data root comes from the parent.
bool childSetUp()
{
    const QByteArray home = qgetenv("VELMORA_TEST_HOME");
    if (home.isEmpty())
        return false;
    qputenv("VELMORA_HOME", home);
    registerShellTables();
    registerCompanyTables();
    return true;
}

class RestoreKill : public test::ShellFixture {
protected:
    void SetUp() override
    {
        m_previousHome = qgetenv("VELMORA_HOME");
        qputenv("VELMORA_HOME", m_home.path().toLocal8Bit());
        ASSERT_TRUE(Paths::ensureDataFolders());
        ShellFixture::SetUp();
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        qputenv("VELMORA_HOME", m_previousHome);
    }

    // A company with four files, its archive, then a change after the backup: the live files
    // ("old") and the archive ("restored") differ in every file.
    void makeCompanyAndArchive()
    {
        registerCompany(kKillCode, QStringLiteral("Deneme A.Ş."));
        createDatabaseFile(leaveDbPath(kKillCode), DbKind::Leave);
        createDatabaseFile(timeClockDbPath(kKillCode, 2023), DbKind::TimeClock);
        createDatabaseFile(timeClockDbPath(kKillCode, 2024), DbKind::TimeClock);
        for (const QString& f : backup::companyFiles(kKillCode))
            mark(f, QStringLiteral("yedekte"));
        restored = companyState();
        ASSERT_TRUE(backup::writeDatabases(archive(), backup::companyFiles(kKillCode), kKillPassword).ok);
        for (const QString& f : backup::companyFiles(kKillCode))
            mark(f, QStringLiteral("yedekten sonra"));
        old = companyState();
        ASSERT_EQ(old.size(), 4);
    }
    QString archive() const { return Paths::data(QStringLiteral("Yedek/DENEME.ydk")); }

    QMap<QString, QString> restored;
    QMap<QString, QString> old;

private:
    QTemporaryDir m_home;
    QByteArray m_previousHome;
};

// Four files: eight renames (each old file aside, then the restored one in). A kill after the
// journal and after any of them leaves, after the next start, the company whole and old.
class RestoreKilledAfterRename : public RestoreKill, public ::testing::WithParamInterface<int> {};

TEST_P(RestoreKilledAfterRename, TheNextStartLeavesEveryFileOld)
{
    makeCompanyAndArchive();
    ASSERT_EQ(runChild("DISABLED_RestoreCompany", {{QStringLiteral("VELMORA_TEST_KILL_AFTER"), QString::number(GetParam())}}),
              QProcess::CrashExit);
    EXPECT_TRUE(QFileInfo::exists(backup::restoreJournalPath()));

    QString notice;
    const QStringList log = backup::recoverAtStart(&notice);
    EXPECT_FALSE(log.isEmpty());
    // The clerk is told, in Turkish, that the restore was undone.
    EXPECT_TRUE(notice.contains(QStringLiteral("yarıda kesilen yedekten geri yükleme geri alındı"))) << notice.toStdString();
    EXPECT_EQ(companyState(), old);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    for (const QString& f : backup::companyFiles(kKillCode))
        EXPECT_TRUE(databaseIntact(f)) << f.toStdString();

    // The restore can then be made again, in full.
    const backup::RestoreOutcome again = backup::restoreCompany(archive(), kKillPassword, {});
    EXPECT_EQ(again.status, backup::RestoreStatus::Restored) << again.error.toStdString();
    EXPECT_EQ(companyState(), restored);
}

INSTANTIATE_TEST_SUITE_P(Renames, RestoreKilledAfterRename, ::testing::Range(0, 9));

// A kill once every file is in place: as the swap is made (the journal gone, the old files and
// the swap's lock not yet removed), or before the restored files were opened. The next start
// keeps the restored company, says the restore was completed, and leaves no work file behind.
TEST_F(RestoreKill, AKillOnceTheFilesAreInPlaceIsCompletedAndTold)
{
    makeCompanyAndArchive();
    for (const char* when : {"made", "placed"}) {
        SCOPED_TRACE(when);
        ASSERT_EQ(runChild("DISABLED_RestoreCompany", {{QStringLiteral("VELMORA_TEST_KILL_WHEN"), QString::fromLatin1(when)}}),
                  QProcess::CrashExit);
        EXPECT_FALSE(QFileInfo::exists(backup::restoreJournalPath()));
        EXPECT_FALSE(leftovers().isEmpty()) << "the kill left nothing to settle";
        QString notice;
        backup::recoverAtStart(&notice);
        EXPECT_TRUE(notice.contains(QStringLiteral("yarıda kesilen yedekten geri yükleme tamamlandı"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(companyDbPath(kKillCode)))) << notice.toStdString();
        EXPECT_EQ(companyState(), restored);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
        // Back to the state after the backup for the next kill.
        for (const QString& f : backup::companyFiles(kKillCode))
            mark(f, QStringLiteral("yedekten sonra"));
    }
}

TEST_F(RestoreKill, ALoginWhileAKilledRestoreIsLeftUndoesItFirst)
{
    makeCompanyAndArchive();
    ASSERT_EQ(runChild("DISABLED_RestoreCompany", {{QStringLiteral("VELMORA_TEST_KILL_AFTER"), QStringLiteral("1")}}),
              QProcess::CrashExit);
    ASSERT_FALSE(QFileInfo::exists(companyDbPath(kKillCode))); // moved aside, nothing in its place yet
    ScopedScriptedPrompter prompts;
    QString year = QStringLiteral("2024");
    EXPECT_EQ(Login::checkCompany(kKillCode, year), CodeCheck::Known);
    // The clerk logging in is told what was undone.
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("yarıda kesilen yedekten geri yükleme geri alındı")))
        << prompts->lastText().toStdString();
    EXPECT_EQ(companyState(), old);
}

// A set-aside copy without a journal (left by an earlier version of the program): the company
// is not offered as new and nothing is made in its place.
TEST_F(RestoreKill, ACompanyWhoseOldCopyIsLeftIsNeverCreatedEmpty)
{
    registerCompany(kKillCode, QStringLiteral("Deneme A.Ş."));
    const QString aside = companyDbPath(kKillCode) + QStringLiteral(".eski-1734200000000");
    ASSERT_TRUE(QFile::rename(companyDbPath(kKillCode), aside));
    bool hookRan = false;
    Hooks::add(hook::CompanyFilesMissing, [&hookRan](const QString&) { hookRan = true; });
    ScopedScriptedPrompter prompts;
    QString year = QStringLiteral("2024");
    EXPECT_EQ(Login::checkCompany(kKillCode, year), CodeCheck::FilesMissing);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(prompts->lastText().contains(QDir::toNativeSeparators(aside))) << prompts->lastText().toStdString();
    EXPECT_FALSE(hookRan);
    EXPECT_FALSE(QFileInfo::exists(companyDbPath(kKillCode)));
    backup::recoverAtStart();
    EXPECT_TRUE(QFileInfo::exists(aside)) << "the only copy is kept";
}

TEST_F(RestoreKill, WhatAKilledBackupLeftIsRemovedAtStartButNotARunningOnesFolder)
{
    // A staging folder with a plain copy of a database and a half-written archive, as a backup
    // killed midway leaves them; and the staging folder of a backup running now.
    const QString dead = Paths::data(QStringLiteral(".gecici-AbC123"));
    ASSERT_TRUE(QDir().mkpath(dead));
    ASSERT_TRUE(writeFileAtomically(dead + QStringLiteral("/DENEME.db"), "kopya"));
    ASSERT_TRUE(writeFileAtomically(Paths::data(QStringLiteral("Yedek/OtoYedek2.zip.yaziliyor-Xy12Zq")), "yarım"));
    const StagingFolder running(Paths::dataRoot());
    ASSERT_TRUE(running.isValid());

    const QStringList log = backup::recoverAtStart();
    EXPECT_EQ(log.size(), 2) << log.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(Paths::data(QStringLiteral("Yedek/OtoYedek2.zip.yaziliyor-Xy12Zq"))));
    EXPECT_TRUE(QFileInfo(running.path()).isDir());
}

// A restore journal acts only inside its own folder: one naming files elsewhere (whole paths
// outside the data root, a climb out with ".."), or one that does not parse, is refused at
// start-up with a message naming it; it stays and nothing is renamed. `%1` is the outside folder.
TEST_F(RestoreKill, AJournalNamingFilesOutsideItsFolderIsRefused)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("kurban.db"));
    const QString moved = outside.filePath(QStringLiteral("tasinan.db"));
    const QString rel = QDir(Paths::dataRoot()).relativeFilePath(outside.path());
    const QStringList journals{
        QStringLiteral("velmora-degisim 1\n%1/tasinan.db\t%1/kurban.db\t%1/baska.db\n").arg(outside.path()),
        QStringLiteral("velmora-degisim 1\n%1/kurban.db\t%1/tasinan.db\t\n").arg(outside.path()),
        QStringLiteral("velmora-degisim 1\n%1/tasinan.db\t%1/kurban.db\t%1/baska.db\n").arg(rel),
        QStringLiteral("velmora-degisim 1\nData/X.db\tData/X.db\tData/Y.db\n"),
        QStringLiteral("geri yükleme\n"),
    };
    for (const QString& text : journals) {
        ASSERT_TRUE(writeFileAtomically(victim, "kurban"));
        ASSERT_TRUE(writeFileAtomically(outside.filePath(QStringLiteral("baska.db")), "baska"));
        ASSERT_TRUE(writeFileAtomically(backup::restoreJournalPath(), text.toUtf8()));
        ScopedScriptedPrompter prompts;
        backup::recoverAtStart();
        EXPECT_EQ(readWholeFile(victim).value_or(QByteArray()), QByteArray("kurban")) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(moved)) << text.toStdString();
        EXPECT_EQ(readWholeFile(outside.filePath(QStringLiteral("baska.db"))).value_or(QByteArray()), QByteArray("baska"));
        EXPECT_EQ(readWholeFile(backup::restoreJournalPath()).value_or(QByteArray()), text.toUtf8());
        ASSERT_EQ(prompts->records().size(), 1u) << text.toStdString();
        EXPECT_EQ(prompts->records()[0].kind, QStringLiteral("error"));
        EXPECT_TRUE(prompts->lastText().contains(QDir::toNativeSeparators(backup::restoreJournalPath())));
        QFile::remove(backup::restoreJournalPath());
    }
}

// A program killed in the middle of a write leaves SQLite's journal beside the company file;
// a backup taken right then must succeed and hold the company as it was before that write.
TEST_F(RestoreKill, ABackupRightAfterAKilledWriteHoldsTheCompanyBeforeIt)
{
    makeCompanyAndArchive();
    ASSERT_EQ(runChild("DISABLED_KilledWrite", {}), QProcess::CrashExit);
    ASSERT_TRUE(QFileInfo::exists(companyDbPath(kKillCode) + QStringLiteral("-journal")));

    const QString second = Paths::data(QStringLiteral("Yedek/kazadan-sonra.ydk"));
    const backup::Outcome out = backup::writeDatabases(second, backup::companyFiles(kKillCode), kKillPassword);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    mark(companyDbPath(kKillCode), QStringLiteral("daha sonra"));
    const backup::RestoreOutcome r = backup::restoreCompany(second, kKillPassword, {});
    ASSERT_EQ(r.status, backup::RestoreStatus::Restored) << r.error.toStdString();
    EXPECT_EQ(companyState(), old);
    EXPECT_TRUE(databaseIntact(companyDbPath(kKillCode)));
}

// ---- the child processes ----

TEST(RestoreKillChild, DISABLED_RestoreCompany)
{
    if (!childSetUp())
        GTEST_SKIP() << "runs only as the child of RestoreKill";
    const QString when = qEnvironmentVariable("VELMORA_TEST_KILL_WHEN");
    if (when == QLatin1String("made"))
        killSwapOnceMadeForTests(true);
    else if (when == QLatin1String("placed"))
        backup::setAfterRestoreSwapForTests([] { ::raise(SIGKILL); });
    else
        killSwapAfterRenameForTests(qEnvironmentVariableIntValue("VELMORA_TEST_KILL_AFTER"));
    const backup::RestoreOutcome r = backup::restoreCompany(Paths::data(QStringLiteral("Yedek/DENEME.ydk")), kKillPassword, {});
    FAIL() << "not killed: " << r.error.toStdString();
}

// Writes a large change into the company file and is killed before the commit; the change is
// big enough to reach the file itself, so only the journal can undo it.
TEST(RestoreKillChild, DISABLED_KilledWrite)
{
    if (!childSetUp())
        GTEST_SKIP() << "runs only as the child of RestoreKill";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(companyDbPath(kKillCode)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA cache_size = 2;"
                           "BEGIN;"
                           "CREATE TABLE dolgu (x BLOB);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                           "INSERT INTO dolgu SELECT randomblob(2000) FROM n;"
                           "UPDATE isaret SET metin = 'yarım';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ::raise(SIGKILL);
}

} // namespace
