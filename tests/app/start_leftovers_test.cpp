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
#include "personnel/Tozluk.h"
#include "shell/login.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const QString when = qEnvironmentVariable("VELMORA_LEFT_KILL_WHEN");
    if (when == QLatin1String("made"))
        killSwapOnceMadeForTests(true);
    else if (when == QLatin1String("placed"))
        shell::backup::setAfterRestoreSwapForTests([] { ::raise(SIGKILL); });
    else
        killSwapAfterRenameForTests(qEnvironmentVariableIntValue("VELMORA_LEFT_KILL_AFTER"));
    const shell::backup::RestoreOutcome r =
        shell::backup::restoreCompany(Paths::data(QStringLiteral("Yedek/A.ydk")), {}, {},
                                      [](const QStringList&) { return true; }); // the company's other files stay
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
    // The work files a restore leaves while it runs: its journal and lock, the old files set
    // aside, its staging folder.
    static QStringList restoreWorkFiles()
    {
        QStringList out;
        for (const QString& sub : {QString(), QStringLiteral("Data"), QStringLiteral("AnaData")})
            for (const QString& n : QDir(Paths::data(sub)).entryList(
                     {QStringLiteral(".geri-yukleme*"), QStringLiteral("*.geri-yukleme-oncesi"), QStringLiteral("*.eski-*"),
                      QStringLiteral(".gecici-*")},
                     QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                out << sub + u'/' + n;
        return out;
    }

    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
};

// The identity a journal records of a file ("dev:ino").
QString identityText(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// A journal in the data root that names the company file as the new side of a swap, a file of
// a staging folder that is not there or holds nothing of it, a staging file of another name than
// its live file, or a staging file that is the live file itself (a hard link) or a copy beside an
// older set-aside copy: the start refuses the whole journal and names it, moves nothing, and the
// login finds the company as it was.
TEST_F(StartLeftovers, AJournalActsOnlyOnTheFilesOfItsOwnRestore)
{
    const QString company = companyDbPath(kLeftCode);
    const QString clock = timeClockDbPath(kLeftCode, 2024);
    const QString empty = Paths::data(QStringLiteral(".gecici-Bos123"));
    const QString staged = empty + QStringLiteral("/A.db");
    const QString olderAside = company + QStringLiteral(".eski-1734200000000");
    // An older copy of the company file set aside (any other database stands for it).
    const auto olderCopyAside = [&] { ASSERT_TRUE(QFile::copy(timeClockDbPath(kLeftCode, 2023), olderAside)); };
    struct Case {
        QString journal;
        std::function<void()> prepare;
    };
    const QList<Case> cases{
        {QStringLiteral("velmora-degisim 1\nyok/klasor/A.db\tData/A.db\t\n"), {}},
        {QStringLiteral("velmora-degisim 1\n.gecici-Yok999/A.db\tData/A.db\t\n"), {}},
        {QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/A.db\t\n"), {}},
        {QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/A.db\tData/A.db.eski-1734200000000\n"), {}},
        {QStringLiteral("velmora-degisim 1\n.gecici-Bos123/GTakipA2024.db\tData/GTakipA2024.db\t\t1:1\n"), {}},
        {QStringLiteral("velmora-degisim 1\nData/GTakipA2024.db\tData/A.db\t\n"), {}},
        // Another file's name, recording the live file's own identity.
        {QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/GTakipA2024.db\t\t%1\n").arg(identityText(clock)), {}},
        // The staging file is another name of the live file, an older copy set aside.
        {QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/A.db\tData/A.db.eski-1734200000000\n"),
         [&] {
             ASSERT_EQ(::link(QFile::encodeName(company).constData(), QFile::encodeName(staged).constData()), 0);
             olderCopyAside();
         }},
        {QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/A.db\t\t%1\n").arg(identityText(company)),
         [&] { ASSERT_EQ(::link(QFile::encodeName(company).constData(), QFile::encodeName(staged).constData()), 0); }},
        // A staging file, the live file and an older copy all there: no swap leaves that.
        {QStringLiteral("velmora-degisim 1\n.gecici-Bos123/A.db\tData/A.db\tData/A.db.eski-1734200000000\n"),
         [&] {
             ASSERT_TRUE(QFile::copy(timeClockDbPath(kLeftCode, 2023), staged));
             olderCopyAside();
         }},
    };
    connections().closeAll();
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir().mkpath(empty));
        if (c.prepare)
            c.prepare();
        const QByteArray companyBefore = bytesOf(company);
        const QByteArray clockBefore = bytesOf(clock);
        ASSERT_FALSE(companyBefore.isEmpty());
        ASSERT_TRUE(writeFileAtomically(shell::backup::restoreJournalPath(), c.journal.toUtf8()));

        const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
        const std::string shown = c.journal.toStdString() + " gave:\n" + out.toStdString();
        EXPECT_EQ(bytesOf(company), companyBefore) << shown;
        EXPECT_EQ(bytesOf(clock), clockBefore) << shown;
        EXPECT_TRUE(out.contains("VELMORA_CHILD known")) << shown;
        EXPECT_TRUE(out.contains("VELMORA_CHILD loggedin")) << shown;
        EXPECT_TRUE(out.contains(QDir::toNativeSeparators(shell::backup::restoreJournalPath()).toUtf8())) << shown;
        EXPECT_FALSE(out.contains("geri alındı")) << shown;
        EXPECT_EQ(bytesOf(shell::backup::restoreJournalPath()), c.journal.toUtf8()) << shown;
        QFile::remove(shell::backup::restoreJournalPath());
        QFile::remove(olderAside);
        QDir(empty).removeRecursively();
    }
}

// A link named like the program's temporary work (a staging folder, a file being written, the
// parts of an archive), in the data root or in the remembered backup folder, pointing to the
// company files or to the user's own documents: the start removes the link itself, says so, and
// everything it points to stays; the company logs in as before.
TEST_F(StartLeftovers, ALinkNamedLikeTheProgramsWorkIsNeverFollowed)
{
    QTemporaryDir outside;
    const QString documents = outside.filePath(QStringLiteral("Belgelerim"));
    const QString backups = outside.filePath(QStringLiteral("Yedeklerim"));
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(backups));
    ASSERT_TRUE(writeFileAtomically(documents + QStringLiteral("/dilekce.txt"), "kendi belgem"));
    ASSERT_TRUE(shell::backup::saveLastFolder(QStringLiteral("SonTekYedek"), backups + u'/'));
    connections().closeAll();
    const QString company = companyDbPath(kLeftCode);
    const QString dataFolder = Paths::data(QStringLiteral("Data"));
    struct Case {
        QString folder;  // where the link lies
        QString pointed; // what it points to
    };
    for (const Case& c : {Case{Paths::dataRoot(), dataFolder}, Case{backups, documents}})
        for (const QString& name : {QStringLiteral(".gecici-x"), QStringLiteral("A.db.yaziliyor-x"),
                                    QStringLiteral("Yedek.ydk.parcalar-x")}) {
            const QString link = QDir(c.folder).filePath(name);
            ASSERT_TRUE(QFile::link(c.pointed, link)) << link.toStdString();
            const QStringList inside = QDir(c.pointed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            ASSERT_FALSE(inside.isEmpty());
            const QByteArray companyBefore = bytesOf(company);

            const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
            const std::string shown = link.toStdString() + " gave:\n" + out.toStdString();
            EXPECT_EQ(QDir(c.pointed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), inside) << shown;
            EXPECT_EQ(bytesOf(company), companyBefore) << shown;
            EXPECT_EQ(bytesOf(documents + QStringLiteral("/dilekce.txt")), QByteArray("kendi belgem")) << shown;
            EXPECT_TRUE(out.contains("VELMORA_CHILD loggedin")) << shown;
            EXPECT_FALSE(QFileInfo(link).isSymLink()) << shown;
            EXPECT_TRUE(out.contains(("bağlantı kaldırıldı; gösterdiği yere dokunulmadı: " + QDir::toNativeSeparators(link)).toUtf8()))
                << shown;
            EXPECT_FALSE(out.contains(("dosya silindi: " + QDir::toNativeSeparators(link)).toUtf8())) << shown;
            QFile::remove(link);
        }
}

// A refused journal whose staging folder is a link to Data: the refusal leaves everything as it
// is, and once the user deletes the journal as the refusal advises, the next start empties
// nothing through the link.
TEST_F(StartLeftovers, DeletingARefusedJournalAsAdvisedLosesNothing)
{
    const QString company = companyDbPath(kLeftCode);
    const QString dataFolder = Paths::data(QStringLiteral("Data"));
    const QString link = Paths::data(QStringLiteral(".gecici-b3"));
    ASSERT_TRUE(QFile::link(dataFolder, link));
    const QByteArray journal("velmora-degisim 1\n.gecici-b3/A.db\tData/A.db\t\n");
    ASSERT_TRUE(writeFileAtomically(shell::backup::restoreJournalPath(), journal));
    connections().closeAll();
    const QStringList inside = QDir(dataFolder).entryList(QDir::Files);
    const QByteArray companyBefore = bytesOf(company);

    const QByteArray refused = runChild("StartLeftoversChild.StartsAndLogsIn");
    EXPECT_TRUE(refused.contains("kabul edilmedi")) << refused.toStdString();
    EXPECT_EQ(bytesOf(shell::backup::restoreJournalPath()), journal) << refused.toStdString();
    ASSERT_TRUE(QFile::remove(shell::backup::restoreJournalPath()));

    const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files), inside) << out.toStdString();
    EXPECT_EQ(bytesOf(company), companyBefore) << out.toStdString();
    EXPECT_TRUE(out.contains("VELMORA_CHILD loggedin")) << out.toStdString();
    EXPECT_FALSE(out.contains("Firma dosyaları bulunamadı")) << out.toStdString();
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
    // The log says what was done: the company file has its old file again, the file the restore
    // added is removed (never "in its old place").
    const QByteArray shownAdded = QDir::toNativeSeparators(added).toUtf8();
    EXPECT_FALSE(out.contains("yerinde: " + shownAdded) || out.contains(", " + shownAdded)) << out.toStdString();
    if (GetParam() == 3) {
        EXPECT_TRUE(out.contains("geri yüklemenin eklediği dosyalar kaldırıldı: " + shownAdded)) << out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(shell::backup::restoreJournalPath())) << out.toStdString();
    // The clerk is told at the start, in Turkish, and no work file of the restore is left.
    EXPECT_TRUE(out.contains("VELMORA_CHILD said Önceki çalışmada yarıda kesilen yedekten geri yükleme geri alındı"))
        << out.toStdString();
    EXPECT_EQ(restoreWorkFiles(), QStringList()) << out.toStdString();
}

// The renames: the company file aside, the restored one in, the new time-clock file in.
INSTANTIATE_TEST_SUITE_P(Renames, StartAfterKilledRestore, ::testing::Range(0, 4));

// A restore killed once its files were in place (as the swap is made, or before the restored
// files were opened): the next start keeps the restored company, tells the clerk the restore was
// completed, and leaves no work file of it.
TEST_F(StartLeftovers, ARestoreKilledOnceItsFilesAreInPlaceIsToldCompleted)
{
    const QString company = companyDbPath(kLeftCode);
    ASSERT_TRUE(shell::backup::writeDatabases(Paths::data(QStringLiteral("Yedek/A.ydk")), {company}).ok);
    exec(connections().db(Conn::Company), QStringLiteral("INSERT INTO pers (pkod, adi) VALUES ('SONRA', 'Yedekten sonra')"));
    for (const char* when : {"made", "placed"}) {
        SCOPED_TRACE(when);
        QProcessEnvironment env = childEnvironment();
        env.insert(QStringLiteral("VELMORA_LEFT_KILL_WHEN"), QString::fromLatin1(when));
        connections().closeAll();
        {
            SecondProcess restoring("StartLeftoversChild.RestoresAndIsKilled", env);
            ASSERT_FALSE(restoring.finishedWell(120000)) << restoring.output().toStdString();
        }
        ASSERT_FALSE(restoreWorkFiles().isEmpty()) << "the kill left nothing to settle";

        const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
        EXPECT_TRUE(out.contains("VELMORA_CHILD loggedin")) << out.toStdString();
        EXPECT_TRUE(out.contains("VELMORA_CHILD said Önceki çalışmada yarıda kesilen yedekten geri yükleme tamamlandı"))
            << out.toStdString();
        EXPECT_EQ(restoreWorkFiles(), QStringList()) << out.toStdString();
        {
            ScopedDatabase restored(company);
            EXPECT_EQ(scalar(restored.db(), QStringLiteral("SELECT count(*) FROM pers WHERE pkod = 'SONRA'")).toInt(), 0);
        }
        // The work after the backup again, for the next kill.
        ScopedDatabase again(company);
        exec(again.db(), QStringLiteral("INSERT INTO pers (pkod, adi) VALUES ('SONRA', 'Yedekten sonra')"));
    }
}

// The same with a backup that also holds a file the data root no longer has (last year's
// time-clock file, deleted since): the next start names every file the restore put in place,
// the one that had no working file too.
TEST_F(StartLeftovers, ARestoreKilledOnceItsFilesAreInPlaceNamesEveryFileItRestored)
{
    const QString company = companyDbPath(kLeftCode);
    const QString lastYear = timeClockDbPath(kLeftCode, 2023);
    if (!QFileInfo(lastYear).isFile())
        createDatabaseFile(lastYear, DbKind::TimeClock);
    ASSERT_TRUE(shell::backup::writeDatabases(Paths::data(QStringLiteral("Yedek/A.ydk")), {company, lastYear}).ok);
    for (const char* when : {"made", "placed"}) {
        SCOPED_TRACE(when);
        connections().closeAll();
        ASSERT_TRUE(QFile::remove(lastYear));
        QProcessEnvironment env = childEnvironment();
        env.insert(QStringLiteral("VELMORA_LEFT_KILL_WHEN"), QString::fromLatin1(when));
        {
            SecondProcess restoring("StartLeftoversChild.RestoresAndIsKilled", env);
            ASSERT_FALSE(restoring.finishedWell(120000)) << restoring.output().toStdString();
        }
        const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
        const int said = out.indexOf("VELMORA_CHILD said Önceki çalışmada yarıda kesilen yedekten geri yükleme tamamlandı");
        ASSERT_GE(said, 0) << out.toStdString();
        const QByteArray line = out.mid(said, out.indexOf('\n', said) - said);
        for (const QString& f : {company, lastYear})
            EXPECT_TRUE(line.contains(QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath()).toUtf8()))
                << f.toStdString() << "\n" << out.toStdString();
        EXPECT_TRUE(QFileInfo(lastYear).isFile());
        EXPECT_EQ(restoreWorkFiles(), QStringList()) << out.toStdString();
    }
}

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

// Settings files of garbage (a binary blob in place of the backup settings with their password,
// text without a section in place of the working settings): the start says so once, naming
// both and the password, instead of every value falling back to its default without a word.
TEST_F(StartLeftovers, SettingsFilesOfGarbageAreToldOnceAtTheStart)
{
    ASSERT_TRUE(shell::backup::storePassword(QStringLiteral("gizli1")));
    const QString backups = shell::backup::settingsPath();
    const QString working = Paths::data(QStringLiteral("gbayar.apr"));
    QByteArray blob;
    for (int i = 0; i < 512; ++i)
        blob += char((i * 37 + 11) % 256);
    ASSERT_TRUE(writeFileAtomically(backups, blob));
    ASSERT_TRUE(writeFileAtomically(working, "bu bir ayar dosyası değil\r\nsecenek 2\r\n"));
    connections().closeAll();

    const QByteArray out = runChild("StartLeftoversChild.StartsAndLogsIn");
    EXPECT_EQ(out.count("ayar dosyaları okunamadı"), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QDir::toNativeSeparators(backups).toUtf8())) << out.toStdString();
    EXPECT_TRUE(out.contains(QDir::toNativeSeparators(working).toUtf8())) << out.toStdString();
    EXPECT_TRUE(out.contains("şifresi de okunamadı")) << out.toStdString();
    EXPECT_TRUE(out.contains("VELMORA_CHILD loggedin")) << out.toStdString();
    // Files of the program that read well are not named.
    EXPECT_FALSE(out.contains(QDir::toNativeSeparators(Paths::data(QStringLiteral("Firma.ini"))).toUtf8())) << out.toStdString();
}

// SQLite's own default (Debian's library differs): a deleted row stays in the file's free space.
int secureDeleteOff(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_exec(db, "PRAGMA secure_delete = 0", nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

// A person deleted on the card ("Sil", Yes) is gone from the company file's bytes at once: name,
// identity number and IBAN, with an SQLite library whose default keeps deleted rows readable.
TEST_F(StartLeftovers, APersonDeletedOnTheCardIsUnreadableInTheFileWhateverTheLibrarysDefault)
{
    const QByteArray tc("52817364091");
    const QByteArray iban("TR330006100519786457841326");
    const int pid = static_cast<int>(RowStore(connections().db(Conn::Company), QStringLiteral("pers"))
                        .insert(Row{{QStringLiteral("pkod"), QStringLiteral("P0001")},
                                    {QStringLiteral("adi"), QString::fromLatin1(kGoneName)},
                                    {QStringLiteral("soyadi"), QStringLiteral("Silinecek")},
                                    {QStringLiteral("tckimlik"), QString::fromLatin1(tc)},
                                    {QStringLiteral("banka_hesap_no"), QString::fromLatin1(iban)}}));
    ASSERT_GT(pid, 0);
    // Every connection the program opens from now on starts with SQLite's own default.
    connections().closeAll();
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(secureDeleteOff)), SQLITE_OK);
    struct Off {
        ~Off() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(secureDeleteOff)); }
    } off;
    {
        sqlite3* probe = nullptr;
        ASSERT_EQ(sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(probe, "PRAGMA secure_delete", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(probe);
    }
    session().resetForTests();
    connections().openShared();
    ASSERT_TRUE(logIntoCompany(*prompts, kLeftCode, 2024));
    ASSERT_TRUE(bytesOf(companyDbPath(kLeftCode)).contains(iban));

    auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
    ASSERT_TRUE(card);
    card->show();
    ASSERT_TRUE(card->showPerson(pid));
    prompts->clear();
    prompts->queueAnswer(Answer::Yes);
    QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("silBtn")), Qt::LeftButton);
    card->hide();
    ASSERT_EQ(scalar(connections().db(Conn::Company), QStringLiteral("SELECT count(*) FROM pers")).toInt(), 0);
    connections().closeAll();
    const QByteArray bytes = bytesOf(companyDbPath(kLeftCode));
    EXPECT_FALSE(bytes.contains(kGoneName));
    EXPECT_FALSE(bytes.contains(tc));
    EXPECT_FALSE(bytes.contains(iban));
}

} // namespace
} // namespace velmora::test
