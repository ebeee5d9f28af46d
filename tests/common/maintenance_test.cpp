/*
 * Exercises compaction of SQLite files and the bulk deletes that empty a company's tables, on real
 * files. Compaction works through a copy named like the database with an x appended, so the tests
 * look at the return value, the file size, the rows and whether that copy is gone. For races, the
 * test program starts itself again as a second process, which runs a single test chosen by name
 * and reports its steps on its output. The bulk delete tests share a fixture that builds three
 * files with three rows per table, and drive the click functions through a prompter with queued
 * answers.
 */
#include "common/maintenance.h"
#include "common/paths.h"
#include "common/prompter.h"

#include "common/failure_text.h"

#include "second_process.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace velmora;

namespace {

int count(const QSqlDatabase& db, const QString& table)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM ") + quoteIdent(table)).toInt();
}

// Opens the file by its path for this one count and lets go of it on return, so the count comes
// from whatever file has that name now and no connection is left to disturb a later step.
int countIn(const QString& path, const QString& table)
{
    ScopedDatabase file(path);
    return count(file.db(), table);
}

// Each row holds 200 characters, so 2000 rows take about 400 KB and deleting most of them frees
// many pages. The connection ends with the function, which the compaction tests need.
QString makeFile(const QTemporaryDir& dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("F.db"));
    ScopedDatabase file(path, std::nullopt, OpenMode::CreateIfMissing);
    exec(file.db(), QStringLiteral("CREATE TABLE t (a TEXT)"));
    // One transaction for the whole loop spares a commit, and its write to disk, for each row.
    Transaction tx(file.db());
    for (int i = 0; i < rows; ++i)
        exec(file.db(), QStringLiteral("INSERT INTO t VALUES (?)"), {QString(200, u'x')});
    tx.commit();
    return path;
}

} // namespace

TEST(Compaction, ShrinksAndKeepsRows)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, 2000);
    {
        // The block ends the connection before the compaction, which refuses a file that is still
        // open.
        ScopedDatabase file(path);
        exec(file.db(), QStringLiteral("DELETE FROM t WHERE rowid > 10"));
    }
    // SQLite keeps the pages of the 1990 deleted rows inside the file, so the size here is still
    // that of the full table.
    const qint64 before = QFileInfo(path).size();
    EXPECT_TRUE(compactDatabase(path));
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_FALSE(QFileInfo::exists(path + u'x'));
    EXPECT_EQ(countIn(path, QStringLiteral("t")), 10);
}

namespace {
struct FailCase : velmora::test::NamedCase {
    // Gets the database path and sets up the obstacle after the file has been made and before the
    // compaction runs.
    std::function<void(const QString& path)> prepare;
    bool copyLeftAlone; // a folder in the copy's place is not ours to remove
    // Root is not bound by folder permissions, so a case that relies on them would not fail as
    // expected there.
    bool needsNonRoot = false;
};
// Found by GoogleTest through the argument's type; prints the case by name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
class CompactionFails : public ::testing::TestWithParam<FailCase> {};
} // namespace

TEST_P(CompactionFails, ReportsFalseAndKeepsTheDatabase)
{
    const auto& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    QTemporaryDir dir;
    const QString path = makeFile(dir, 5);
    c.prepare(path);
    EXPECT_FALSE(compactDatabase(path)) << c.name;
    // Undoes what the cases set up, whichever one ran: this ends the connection of the "still
    // open" case, and the next line makes the folder writable again so that the file can be opened
    // and the temporary folder removed.
    closeDatabase(QStringLiteral("acik"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(countIn(path, QStringLiteral("t")), 5);
    EXPECT_EQ(QFileInfo::exists(path + u'x'), c.copyLeftAlone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactionFails,
    ::testing::Values(
        FailCase{"x is a folder", [](const QString& p) { QDir().mkdir(p + u'x'); }, true},
        FailCase{"still open",
                 [](const QString& p) {
                     // A plain connection: the file is not one of the program's kinds.
                     QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("acik"));
                     // Qt keeps the connection registered under its name after this variable goes
                     // out of scope, so the file is still held when the compaction starts.
                     db.setDatabaseName(p);
                     // A failed assertion returns from this lambda only; the test body goes on
                     // after it.
                     ASSERT_TRUE(db.open());
                 },
                 false},
        FailCase{"read-only folder",
                 [](const QString& p) {
                     // Without write permission on the folder no new file can be created in it, so
                     // the copy has nowhere to go.
                     QFile::setPermissions(QFileInfo(p).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
                 },
                 false, true}),
    ::velmora::test::CaseName{});

// A compacted copy left by a compaction cut short (a kill) is removed and the file compacted for
// real; what the failure of a compaction says names the file and its cause in Turkish.
TEST(Compaction, ALeftoverCopyIsRemovedAndTheFileCompacted)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, 2000);
    {
        ScopedDatabase file(path);
        exec(file.db(), QStringLiteral("DELETE FROM t WHERE rowid > 10"));
    }
    {
        // Four bytes of text stand in the copy's place. Unlike the folder in the failing cases, a
        // plain file there is removed and does not stop the compaction.
        QFile f(path + u'x');
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    const qint64 before = QFileInfo(path).size();
    QString error;
    EXPECT_TRUE(compactDatabase(path, &error)) << error.toStdString();
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_FALSE(QFileInfo::exists(path + u'x'));
    EXPECT_EQ(countIn(path, QStringLiteral("t")), 10);
}

TEST(Compaction, AFailureNamesTheFileAndItsCause)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("metin.db"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Text without the SQLite header cannot be read as a database. The file is closed before the
    // compaction so that the bytes are on disk by then.
    f.write(QByteArray(2048, 'a'));
    f.close();
    QString error;
    EXPECT_FALSE(compactDatabase(text, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(text))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("bozuk"))) << error.toStdString();
}

TEST(Compaction, MissingOrForeignFileIsFalse)
{
    QTemporaryDir dir;
    EXPECT_FALSE(compactDatabase(dir.filePath(QStringLiteral("yok.db"))));
    const QString text = dir.filePath(QStringLiteral("metin.db"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'a'));
    f.close();
    EXPECT_FALSE(compactDatabase(text));
    // A refused file keeps its bytes: the size is still the 2048 written above, and no copy is
    // left beside it.
    EXPECT_EQ(QFileInfo(text).size(), 2048);
    EXPECT_FALSE(QFileInfo::exists(text + u'x'));
}

// ---- a second copy of the program beside the maintenance ----

using velmora::test::SecondProcess;

namespace {
// Hands the database path to the child process. The tests meant for the child skip themselves when
// this variable is missing, so a normal run of the program passes over them.
QProcessEnvironment onFile(const QString& path)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_MAINTAINED_DB"), path);
    return env;
}
} // namespace

// The second copy: opens the file (as a login does) and saves a row in a transaction. It says
// "step waiting" when it has to wait for the file's lock, then "step saved" or "step refused"
// with what it was told.
TEST(SecondCopyBesideMaintenance, OpensAndSaves)
{
    if (!SecondProcess::isChild() || !qEnvironmentVariableIsSet("VELMORA_MAINTAINED_DB"))
        GTEST_SKIP() << "runs only as the second process of the maintenance tests";
    // The observer can be called many times during one wait; this keeps the report to a single
    // line.
    bool told = false;
    setBusyWait(BusyWait{0, 60000});
    // Set before the file is opened, because the opening itself may already have to wait for the
    // lock.
    setBusyWaitObserver([&told](qint64, int) {
        if (!told)
            SecondProcess::say("step waiting");
        told = true;
        return true;
    });
    try {
        ScopedDatabase file(qEnvironmentVariable("VELMORA_MAINTAINED_DB"));
        Transaction tx(file.db());
        exec(file.db(), QStringLiteral("INSERT INTO t VALUES ('ikinci kopya')"));
        tx.commit();
        SecondProcess::say("step saved");
    } catch (const DbError& e) {
        // A refusal is a valid outcome, so it is printed and not raised as a test failure, and the
        // child still ends well. The flush matters because output to a pipe is buffered, and the
        // parent is waiting for this line.
        std::printf("VELMORA_CHILD step refused %s\n", failureMessage(QStringLiteral("Kayıt yapılamadı"), e).toUtf8().constData());
        std::fflush(stdout);
    }
}

// A second copy that logs in and saves while the file is compacted, stopped between the check
// for other holders and the swap: its row is in the compacted file, or it was refused; never
// told saved with the row gone.
TEST(MaintenanceBesideASecondCopy, ASaveDuringTheCompactionIsKeptOrRefusedNeverLost)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, 2000);
    {
        ScopedDatabase file(path);
        exec(file.db(), QStringLiteral("DELETE FROM t WHERE rowid > 10"));
    }
    std::unique_ptr<SecondProcess> child;
    bool childReached = false;
    // Runs inside the compaction, just before the swap, and holds it up until the child has
    // reported a step. Any step will do, "waiting" included: if the hook insisted on "saved", the
    // child could wait for the lock while the compaction waited for the child.
    beforeCompactionSwapForTests([&](const QString& p) {
        child = std::make_unique<SecondProcess>("SecondCopyBesideMaintenance.OpensAndSaves", onFile(p));
        childReached = child->waitFor(QStringLiteral("step"));
    });
    QString error;
    const bool compacted = compactDatabase(path, &error);
    // The hook refers to local variables of this test, so it is taken out before the assertions
    // below, which may return early.
    beforeCompactionSwapForTests({});
    // Empty if the compaction ended before it reached the hook.
    ASSERT_TRUE(child);
    ASSERT_TRUE(childReached) << child->output().toStdString();
    ASSERT_TRUE(child->finishedWell()) << child->output().toStdString();
    EXPECT_TRUE(compacted) << error.toStdString();
    const QByteArray said = child->output();
    if (said.contains("VELMORA_CHILD step saved")) {
        // Ten rows survived the delete and the child added one, which makes 11; after a refusal it
        // must still be 10.
        EXPECT_EQ(countIn(path, QStringLiteral("t")), 11) << "the second copy was told its row was saved, and the row is not in the file";
    } else {
        EXPECT_TRUE(said.contains("VELMORA_CHILD step refused")) << said.toStdString();
        EXPECT_EQ(countIn(path, QStringLiteral("t")), 10);
    }
}

// The other program: replaces the file by a copy of it, as a restore or another program's
// compaction does.
TEST(SecondCopyBesideMaintenance, ReplacesTheFile)
{
    if (!SecondProcess::isChild() || !qEnvironmentVariableIsSet("VELMORA_MAINTAINED_DB"))
        GTEST_SKIP() << "runs only as the second process of the maintenance tests";
    const QString path = qEnvironmentVariable("VELMORA_MAINTAINED_DB");
    {
        // The connection is closed before the rename, so this process holds neither the old file
        // nor the new one while the name changes over.
        ScopedDatabase file(path);
        exec(file.db(), QStringLiteral("VACUUM INTO ?"), {path + QStringLiteral(".yeni")});
    }
    // The POSIX rename puts the new file in place of the existing one in a single step, where
    // QFile::rename refuses a target that exists. Connections opened earlier stay on the old file,
    // which no longer has a name.
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".yeni")).constData(), QFile::encodeName(path).constData()), 0);
    SecondProcess::say("replaced");
}

// A copy whose file was replaced under it writes nothing more: its next save is refused at the
// start of its transaction, before it reads the old file, naming the file in Turkish; the new
// file has nothing of it.
TEST(MaintenanceBesideASecondCopy, ASaveOnAFileReplacedUnderItIsRefusedNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, 5);
    ScopedDatabase stale(path);
    // Opened and read before the replacement, so this connection is bound to the old file.
    ASSERT_EQ(count(stale.db(), QStringLiteral("t")), 5);
    {
        SecondProcess other("SecondCopyBesideMaintenance.ReplacesTheFile", onFile(path));
        ASSERT_TRUE(other.waitFor(QStringLiteral("replaced"))) << other.output().toStdString();
        ASSERT_TRUE(other.finishedWell()) << other.output().toStdString();
    }
    // Tried twice on the same connection, so the refusal has to last and not just meet the first
    // attempt.
    for (int save = 0; save < 2; ++save) {
        try {
            Transaction tx(stale.db());
            // Reached only if the transaction's constructor did not throw. The delete after it
            // matches no row, since every row is a run of x.
            ADD_FAILURE() << "a transaction began on the replaced file";
            exec(stale.db(), QStringLiteral("DELETE FROM t WHERE a = 'yok'"));
            tx.commit();
        } catch (const DbError& e) {
            // This is an extended SQLite result code, so the error has to keep the full code and
            // not just its lowest byte, which would say read-only and no more.
            EXPECT_EQ(e.code(), SQLITE_READONLY_DBMOVED);
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path))) << e.text().toStdString();
            const QString told = failureMessage(QStringLiteral("Kayıt yapılamadı"), e);
            EXPECT_TRUE(told.contains(QStringLiteral("Dosya: ") + QDir::toNativeSeparators(path))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("yenisini koydu"))) << told.toStdString();
        }
    }
    EXPECT_EQ(countIn(path, QStringLiteral("t")), 5);
}

// ---- bulk deletes ----

namespace {

const QString kCode = QStringLiteral("SILME");

// Gives each test a company with three files, nine tables and three rows in each table. The closer
// notes the names of the tables it is asked to close, in order, so that a test can check them.
struct BulkDelete : ::testing::Test {
    QStringList closed;
    TableCloser closer = [this](const QString& t) { closed << t; };

    // Every table gets the same two columns; fill() depends on the ad column being there.
    static void declare(DbKind kind, const char* table)
    {
        SchemaRegistry::instance().add(kind, TableDef{QString::fromLatin1(table),
                                                      {col::autoKey(QStringLiteral("id")), col::text(QStringLiteral("ad"))}});
    }

    void SetUp() override
    {
        // A company with some of its tables declared; later subsystems declare the rest.
        for (const char* t : {"pers", "bordro", "aypuantaj", "bordroay", "isyeri", "bolum"})
            declare(DbKind::Company, t);
        declare(DbKind::TimeClock, "gelis_gidis_takip");
        declare(DbKind::TimeClock, "vardiya");
        declare(DbKind::Leave, "gunluk_izin_takip");
        Paths::ensureDataFolders();
        // The paths follow from the fixed company code, so a file left by an earlier test would
        // bring its rows along and upset the counts.
        for (const QString& f : {companyDbPath(kCode), timeClockDbPath(kCode, 2024), leaveDbPath(kCode)})
            QFile::remove(f);
        // Nothing here issues CREATE TABLE: the tables come from the declarations above, which
        // therefore have to be made first. Only the company file is created directly; the other
        // two come into being through the connections.
        createDatabaseFile(companyDbPath(kCode), DbKind::Company);
        connections().openCompany(kCode, 2024);
        fill(Conn::Company, {"pers", "bordro", "aypuantaj", "bordroay", "isyeri", "bolum"});
        fill(Conn::TimeClock, {"gelis_gidis_takip", "vardiya"});
        fill(Conn::Leave, {"gunluk_izin_takip"});
    }
    // Lets go of the files so that the next SetUp can remove them and start afresh.
    void TearDown() override { connections().closeAll(); }

    void fill(Conn c, std::initializer_list<const char*> tables)
    {
        Transaction tx(connections().db(c));
        // Table names cannot be bound as parameters, so they are quoted into the statement, while
        // the value is bound.
        for (const char* t : tables)
            for (int i = 0; i < 3; ++i)
                exec(connections().db(c), QStringLiteral("INSERT INTO %1 (ad) VALUES (?)").arg(quoteIdent(QString::fromLatin1(t))),
                     {QStringLiteral("kayıt")});
        tx.commit();
    }
    int rows(Conn c, const char* table) { return count(connections().db(c), QString::fromLatin1(table)); }
    // Sums five tables spread over all three files: 5 times 3 rows gives 15 while nothing is
    // deleted, and 0 once all of them are empty. A delete that reached only one file shows up as a
    // number in between.
    int untouchedTotal()
    {
        return rows(Conn::Company, "pers") + rows(Conn::Company, "bordro") + rows(Conn::Company, "bordroay") +
               rows(Conn::TimeClock, "gelis_gidis_takip") + rows(Conn::Leave, "gunluk_izin_takip");
    }
};

struct Declined : velmora::test::NamedCase {
    std::vector<Answer> answers;
    size_t questionsAsked;
};
void PrintTo(const Declined& c, std::ostream* os) { *os << c.name; }
// BulkDelete is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BulkDeleteDeclined : public BulkDelete, public ::testing::WithParamInterface<Declined> {};

} // namespace

TEST_P(BulkDeleteDeclined, DeletesNothingAndSaysNothing)
{
    const auto& c = GetParam();
    // Both deletes can run on one set of files because neither may remove anything, so the second
    // starts from the same 15 rows.
    for (auto run : {&TumKayitlariSilClick, &BordroPuantajSilClick}) {
        // A new prompter for each run, so the records counted below belong to that run alone.
        ScopedScriptedPrompter p;
        for (Answer a : c.answers)
            p->queueAnswer(a);
        // Default arguments do not apply in a call through a function pointer, so the third
        // argument, left out in the other tests, is passed here.
        run(connections(), closer, {});
        // The records hold messages as well as questions, so a matching count also shows that no
        // completion or error message followed.
        EXPECT_EQ(p->records().size(), c.questionsAsked) << c.name;
        EXPECT_EQ(untouchedTotal(), 15) << c.name;
        EXPECT_TRUE(closed.isEmpty());
    }
}

// The second question asks whether to stop, so its Yes declines: Yes, Yes ends after two
// questions, while No or Cancel to the first ends after one.
INSTANTIATE_TEST_SUITE_P(Answers, BulkDeleteDeclined,
                         ::testing::Values(Declined{"first No", {Answer::No}, 1},
                                           Declined{"first Cancel", {Answer::Cancel}, 1},
                                           Declined{"second Yes means stop", {Answer::Yes, Answer::Yes}, 2}),
                         ::velmora::test::CaseName{});

TEST_F(BulkDelete, AllRecordsEmptiesPersonalTablesAndKeepsDefinitions)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    // No to the question about stopping is what lets the delete go ahead.
    p->queueAnswer(Answer::No);
    TumKayitlariSilClick(connections(), closer);

    ASSERT_EQ(p->records().size(), 3u);
    EXPECT_EQ(p->records()[0].kind, QStringLiteral("yesNoCancel"));
    EXPECT_EQ(p->records()[0].icon, Icon::Question);
    EXPECT_EQ(p->records()[0].text, QStringLiteral("Bütün personel kayıtları silinecek. Bu işlem sonrası kayıtlara "
                                                   "\n\rtekrar ulaşmanız mümkün olmayacaktır. Devam edilsinmi?"));
    EXPECT_EQ(p->records()[1].kind, QStringLiteral("yesNo"));
    EXPECT_EQ(p->records()[1].icon, Icon::Warning);
    EXPECT_EQ(p->records()[1].text, QStringLiteral("DİKKAT!!! SON UYARI!!! \n\r\n\rTÜM KAYITLARI SİLMEK ÜZERESİNİZ!"
                                                   "\n\r\n\rİŞLEMİ KESMEK İSTERMİSİNİZ?"));
    EXPECT_EQ(p->records()[2].kind, QStringLiteral("info"));
    EXPECT_EQ(p->records()[2].text, QStringLiteral("Tüm kayıtlar silindi!"));

    // Compared as a list, so the order counts too, with bordroay last although it belongs to the
    // company file.
    EXPECT_EQ(closed, (QStringList{"pers", "bordro", "aypuantaj", "gelis_gidis_takip", "gunluk_izin_takip", "bordroay"}));
    EXPECT_EQ(untouchedTotal(), 0); // connections are open again after the maintenance
    EXPECT_EQ(rows(Conn::Company, "isyeri"), 3);
    EXPECT_EQ(rows(Conn::Company, "bolum"), 3);
    EXPECT_EQ(rows(Conn::TimeClock, "vardiya"), 3);
    // The rows are gone but the table itself stays, with its columns as declared.
    EXPECT_EQ(presentColumns(connections().db(Conn::Company), QStringLiteral("pers")), (QStringList{"id", "ad"}));
}

TEST_F(BulkDelete, PayrollAndAttendanceOnly)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::No);
    BordroPuantajSilClick(connections(), closer);
    EXPECT_EQ(p->records()[1].text, QStringLiteral("DİKKAT!!! SON UYARI!!! \n\r\n\rTÜM BORDRO/PUANTAJ KAYITLARINI "
                                                   "SİLMEK ÜZERESİNİZ!\n\r\n\rİŞLEMİ KESMEK İSTERMİSİNİZ?"));
    EXPECT_EQ(p->lastText(), QStringLiteral("Tüm BORDRO/PUANTAJ kayıtları silindi!"));
    EXPECT_EQ(closed, (QStringList{"bordro", "aypuantaj", "bordroay"}));
    EXPECT_EQ(rows(Conn::Company, "bordro") + rows(Conn::Company, "aypuantaj") + rows(Conn::Company, "bordroay"), 0);
    // The personnel and leave tables are outside this delete and keep their three rows each.
    EXPECT_EQ(rows(Conn::Company, "pers"), 3);
    EXPECT_EQ(rows(Conn::Leave, "gunluk_izin_takip"), 3);
}

TEST_F(BulkDelete, AFailingDeleteLeavesEveryFileAsItWas)
{
    // Makes the delete fail in the leave file alone, with its rows and the other two files
    // otherwise in order; whatever was already deleted elsewhere has to come back.
    exec(connections().db(Conn::Leave),
         QStringLiteral("CREATE TRIGGER kilit BEFORE DELETE ON gunluk_izin_takip BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::No);
    TumKayitlariSilClick(connections(), closer);
    // No completion message: the failure, naming the file that refused.
    ASSERT_EQ(p->records().size(), 3u);
    EXPECT_EQ(p->records()[2].kind, QStringLiteral("error"));
    EXPECT_TRUE(p->lastText().startsWith(QStringLiteral("Kayıtlar silinemedi; hiçbir kayıt silinmedi"))) << p->lastText().toStdString();
    EXPECT_TRUE(p->lastText().contains(QDir::toNativeSeparators(leaveDbPath(kCode)))) << p->lastText().toStdString();
    EXPECT_EQ(untouchedTotal(), 15);
}

TEST_F(BulkDelete, AFailingCommitOfOneFileLeavesTheOthersAsTheyWere)
{
    // A reader on the leave file holds its shared lock, so that file cannot take the commit.
    ScopedDatabase reader(leaveDbPath(kCode));
    // A plain BEGIN takes no lock yet. The SELECT below takes the shared lock once its first row
    // is fetched, and the open transaction keeps it.
    exec(reader.db(), QStringLiteral("BEGIN"));
    QSqlQuery held = exec(reader.db(), QStringLiteral("SELECT * FROM gunluk_izin_takip"));
    ASSERT_TRUE(held.next());
    exec(reader.db(), QStringLiteral("PRAGMA busy_timeout = 0"));
    // The timeout is in milliseconds, so the blocked commit gives up after about a tenth of a
    // second.
    exec(connections().db(Conn::Company), QStringLiteral("PRAGMA busy_timeout = 100"));
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    p->queueAnswer(Answer::No);
    TumKayitlariSilClick(connections(), closer);
    // No completion message: the failure, with its cause.
    ASSERT_EQ(p->records().size(), 3u);
    EXPECT_EQ(p->records()[2].kind, QStringLiteral("error"));
    EXPECT_TRUE(p->lastText().startsWith(QStringLiteral("Kayıtlar silinemedi; hiçbir kayıt silinmedi"))) << p->lastText().toStdString();
    EXPECT_TRUE(p->lastText().contains(QStringLiteral("Başka bir kullanıcı/program"))) << p->lastText().toStdString();
    // The query and then the transaction are ended, which releases the leave file before its rows
    // are counted.
    held.finish();
    exec(reader.db(), QStringLiteral("ROLLBACK"));
    EXPECT_EQ(untouchedTotal(), 15);
    // Six is the number of company tables declared in SetUp; tables of another file still attached
    // could push it higher.
    EXPECT_EQ(presentTables(connections().db(Conn::Company)).size(), 6); // nothing left attached
}

TEST_F(BulkDelete, DeleteADOTableTakesOnlyDeclaredTables)
{
    const QSqlDatabase db = connections().db(Conn::Company);
    // The whole string is looked up as a table name and refused; the three rows left in isyeri at
    // the end show that its second half was never run.
    EXPECT_THROW(DeleteADOTable(db, QStringLiteral("pers; DROP TABLE isyeri")), DbError);
    EXPECT_THROW(DeleteADOTable(db, QStringLiteral("gelis_gidis_takip")), DbError); // not a company table
    DeleteADOTable(db, QStringLiteral("pers"));
    EXPECT_EQ(rows(Conn::Company, "pers"), 0);
    EXPECT_EQ(rows(Conn::Company, "isyeri"), 3);
}

// Copies a maintenance cut short left beside the files go first; the files are then compacted
// and only then is the maintenance said to be done.
TEST_F(BulkDelete, MaintenanceRemovesTheCopiesLeftBehindFirst)
{
    QStringList copies;
    for (Conn c : {Conn::Company, Conn::TimeClock})
        copies << compactedCopyOf(connections().filePath(c));
    for (const QString& copy : copies) {
        // Closed at the end of each round, so the 4096 bytes are on disk before the maintenance
        // starts. They are no database, so the copy is of no use as a result.
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'k'));
    }
    ScopedScriptedPrompter p;
    BakimYapClick(connections());
    EXPECT_EQ(p->lastText(), QStringLiteral("Firma veritabanı bakım işlemi yapıldı!"));
    for (const QString& copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
}

TEST_F(BulkDelete, MaintenanceCompactsAndReopens)
{
    ScopedScriptedPrompter p;
    BakimYapClick(connections());
    EXPECT_EQ(p->lastText(), QStringLiteral("Firma veritabanı bakım işlemi yapıldı!"));
    // The maintenance closes the files to compact them, so each connection must be open again
    // afterwards; the count below then reads through the reopened company connection.
    for (Conn c : {Conn::Company, Conn::TimeClock, Conn::Leave})
        EXPECT_TRUE(connections().isOpen(c));
    EXPECT_EQ(rows(Conn::Company, "pers"), 3);
    EXPECT_FALSE(QFileInfo::exists(companyDbPath(kCode) + u'x'));
}
