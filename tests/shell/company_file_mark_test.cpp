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
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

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
    // The login to ABC; the refusal's text, empty when it opened.
    static QString loginRefusal()
    {
        QString year = QStringLiteral("2024");
        try {
            ScopedScriptedPrompter p;
            p->queueAnswer(Answer::Yes); // the working-year question, when it comes that far
            Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli"));
        } catch (const DbError& e) {
            return e.text();
        }
        return {};
    }
};

struct ForeignCase {
    const char* name;
    std::function<void(const QString& path)> make;
    const char* says;
};

class ForeignFile : public CompanyFileMark, public ::testing::WithParamInterface<ForeignCase> {};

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
    connections().closeAll();
    EXPECT_EQ(pragmaOf(path, "application_id").toLongLong(), kApplicationId);
    EXPECT_EQ(pragmaOf(path, "user_version").toInt(), kSchemaVersion);
}

} // namespace
