// A file that is not the company's own is never opened as the company: the login refuses it,
// names it, and leaves it byte for byte as it was.
#include "common/file_io.h"
#include "shell/login.h"
#include "shell_fixture.h"
#include "test_support.h"

#include <sqlite3.h>

using namespace velmora;
using namespace velmora::shell;

namespace {

QVariant pragmaOf(const QString& path, const char* pragma)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(db, (QByteArray("PRAGMA ") + pragma).constData(), -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    // The statement goes first: sqlite3_close returns SQLITE_BUSY and leaves the connection open
    // while a statement is not finalized. After a failed prepare st is null and finalizing it does
    // nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// Creates the file when it is missing, which the foreign cases rely on once ABC's own file is
// removed. Several statements separated by semicolons run in one call. The ASSERT leaves only this
// helper, not the calling test.
void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class CompanyFileMark : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
        registerCompany(QStringLiteral("XYZ"), QStringLiteral("XYZ Gıda A.Ş."));
        addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    }
    // Back at the login panel with the company's files closed, the shared ones open.
    static void leaveCompany()
    {
        Login::logOut();
        // The tests remove, copy or rewrite company files right after this, so no company
        // connection may still hold them.
        connections().closeCompany();
    }
    // The login to a company (ABC unless named); the refusal's text, empty when it opened.
    static QString loginRefusal(const QString& code = QStringLiteral("ABC"))
    {
        // The time-clock case below builds its path with 2024 too, so the login meets the very
        // file that the test put there.
        QString year = QStringLiteral("2024");
        try {
            ScopedScriptedPrompter p;
            p->queueAnswer(Answer::Yes); // the working-year question, when it comes that far
            Login::login(code, year, QStringLiteral("gizli"));
        } catch (const DbError& e) {
            return e.text();
        }
        // Empty text means only that no DbError was thrown; whether somebody is logged in has to
        // be asked of session() separately.
        return {};
    }
};

struct ForeignCase {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* says;
};

class ForeignFile : public CompanyFileMark, public ::testing::WithParamInterface<ForeignCase> {};

// Puts a foreign file in the place of ABC's company file and compares its bytes before and after
// the login. The path must be free before make runs: QFile::copy does not overwrite, and runSql
// would add its tables to ABC's real database.
TEST_P(ForeignFile, IsRefusedByNameAndLeftAsItWas)
{
    const QString path = companyDbPath(QStringLiteral("ABC"));
    ASSERT_TRUE(QFile::remove(path));
    GetParam().make(path);
    const QByteArray before = readWholeFile(path).value_or("yok");
    const QString refusal = loginRefusal();
    EXPECT_TRUE(refusal.contains(QDir::toNativeSeparators(path))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(GetParam().says))) << refusal.toStdString();
    EXPECT_EQ(readWholeFile(path).value_or("yok"), before);
    EXPECT_FALSE(QFileInfo::exists(leaveDbPath(QStringLiteral("ABC")))) << "nothing made beside it";
    EXPECT_FALSE(connections().isOpen(Conn::Company));
    EXPECT_FALSE(session().isLoggedIn());
}

// SQLite takes a file of zero bytes for a valid empty database, so the empty file needs a refusal
// of its own. The musteriler file has application_id 0, SQLite's default, just like the unmarked
// company file that AFileOfAnEarlierVersionOpensAndIsMarked expects to open, so a zero mark alone
// cannot decide. With 1234 the mark itself is foreign. XYZ's file is a proper company file and
// differs by the company code inside.
INSTANTIATE_TEST_SUITE_P(
    Login, ForeignFile,
    ::testing::Values(ForeignCase{"empty file", [](const QString& p) { ASSERT_TRUE(writeFileAtomically(p, {})); },
                                  "(dosya boş)"},
                      ForeignCase{"another program's database",
                                  [](const QString& p) {
                                      runSql(p, "CREATE TABLE musteriler (ad TEXT); INSERT INTO musteriler VALUES ('x');");
                                  },
                                  "bu programın bir veritabanı dosyası değil"},
                      ForeignCase{"another program's marked database",
                                  [](const QString& p) { runSql(p, "PRAGMA application_id = 1234; CREATE TABLE pers (a);"); },
                                  "bu programın bir veritabanı dosyası değil"},
                      ForeignCase{"another company's file",
                                  [](const QString& p) { ASSERT_TRUE(QFile::copy(companyDbPath(QStringLiteral("XYZ")), p)); },
                                  "başka bir firmanın dosyası (içindeki firma kodu \"XYZ\")"}),
    [](const ::testing::TestParamInfo<ForeignCase>& i) { return test::testNameOf(i.param.name); });

// The leave and time-clock files of a company carry it as the company file does: company
// XYZ's own file put in as ABC's is refused by name and left byte for byte as it was.
struct TrackingFileCase {
    const char* name;
    QString (*path)(const QString& code);
};

class ForeignTrackingFile : public CompanyFileMark, public ::testing::WithParamInterface<TrackingFileCase> {};

TEST_P(ForeignTrackingFile, IsRefusedByNameAndLeftAsItWas)
{
    // XYZ's files are marked as XYZ's at its first login; ABC has been used before too.
    ASSERT_TRUE(loginRefusal(QStringLiteral("XYZ")).isEmpty());
    leaveCompany();
    // QFile::remove below returns false for a missing file, so ABC needs a login first that makes
    // its leave and time-clock files.
    ASSERT_TRUE(loginRefusal().isEmpty());
    leaveCompany();
    const QString path = GetParam().path(QStringLiteral("ABC"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(GetParam().path(QStringLiteral("XYZ")), path));
    const QByteArray before = readWholeFile(path).value_or("yok");

    const QString refusal = loginRefusal();
    EXPECT_TRUE(refusal.contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("başka bir firmanın dosyası (içindeki firma kodu \"XYZ\")"))) << refusal.toStdString();
    EXPECT_EQ(readWholeFile(path).value_or("yok"), before);
    // ABC's company file is its own here and only a tracking file is foreign, yet none of the
    // three may stay open after the refusal.
    for (Conn c : {Conn::Company, Conn::Leave, Conn::TimeClock})
        EXPECT_FALSE(connections().isOpen(c));
    EXPECT_FALSE(session().isLoggedIn());
}

TEST_P(ForeignTrackingFile, AnUnmarkedFileOfAnEarlierVersionIsTakenAndMarked)
{
    ASSERT_TRUE(loginRefusal(QStringLiteral("XYZ")).isEmpty());
    leaveCompany();
    // XYZ's file without the mark, as an earlier version left it, then marked again by XYZ.
    const QString path = GetParam().path(QStringLiteral("XYZ"));
    // Without this table the file names no company, so the login takes it for the company that is
    // logging in and writes the mark again.
    runSql(path, "DROP TABLE dosya_firmasi;");
    ASSERT_TRUE(loginRefusal(QStringLiteral("XYZ")).isEmpty());
    EXPECT_TRUE(session().isLoggedIn());
    leaveCompany();
    // Now it is XYZ's: ABC does not take it.
    const QString abc = GetParam().path(QStringLiteral("ABC"));
    // The result is not checked because ABC has not logged in during this test, so there may be
    // nothing to remove.
    QFile::remove(abc);
    ASSERT_TRUE(QFile::copy(path, abc));
    EXPECT_FALSE(loginRefusal().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Login, ForeignTrackingFile,
    ::testing::Values(TrackingFileCase{"leave file", [](const QString& code) { return leaveDbPath(code); }},
                      TrackingFileCase{"time-clock file", [](const QString& code) { return timeClockDbPath(code, 2024); }}),
    [](const ::testing::TestParamInfo<TrackingFileCase>& i) { return test::testNameOf(i.param.name); });

// The company file is read before any login, so its mark comes from registration. The leave and
// time-clock files are read after the login.
TEST_F(CompanyFileMark, FilesTheProgramMakesCarryItsMark)
{
    const QString path = companyDbPath(QStringLiteral("ABC"));
    EXPECT_EQ(pragmaOf(path, "application_id").toLongLong(), kApplicationId);
    EXPECT_EQ(pragmaOf(path, "user_version").toInt(), kSchemaVersion);
    EXPECT_TRUE(loginRefusal().isEmpty());
    for (const QString& f : {leaveDbPath(QStringLiteral("ABC")), timeClockDbPath(QStringLiteral("ABC"), 2024),
                             sharedDbPath(DbKind::Genel)})
        EXPECT_EQ(pragmaOf(f, "application_id").toLongLong(), kApplicationId) << f.toStdString();
}

TEST_F(CompanyFileMark, AFileOfAnEarlierVersionOpensAndIsMarked)
{
    const QString path = companyDbPath(QStringLiteral("ABC"));
    runSql(path, "PRAGMA application_id = 0; PRAGMA user_version = 0;");
    ASSERT_EQ(pragmaOf(path, "application_id").toLongLong(), 0);
    EXPECT_TRUE(loginRefusal().isEmpty());
    EXPECT_TRUE(session().isLoggedIn());
    // The login must have stored both values in the file itself, so they are read back after the
    // program's connections are closed.
    connections().closeAll();
    EXPECT_EQ(pragmaOf(path, "application_id").toLongLong(), kApplicationId);
    EXPECT_EQ(pragmaOf(path, "user_version").toInt(), kSchemaVersion);
}

} // namespace
