/*
 * Opens and closes the program's database connections on real files and checks the flags, paths
 * and messages that result. The OtherCompany tests set a code on the shared connections() object,
 * call a connect method without arguments, and read the outcome from otherCompanyConnected, "E" or
 * "H". Prompts go to a scripted prompter, so message texts can be compared. The last test follows
 * one run in order: shared files, schema refresh, company, another year, close.
 */
#include "common/connections.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
struct OtherCompany : ::testing::Test {
    void SetUp() override
    {
        Paths::ensureDataFolders();
        // The files are made only when absent, so the tests can share them and their order does
        // not matter.
        if (!QFileInfo::exists(companyDbPath(QStringLiteral("VAR1"))))
            createDatabaseFile(companyDbPath(QStringLiteral("VAR1")), DbKind::Company);
        if (!QFileInfo::exists(leaveDbPath(QStringLiteral("VAR1"))))
            createDatabaseFile(leaveDbPath(QStringLiteral("VAR1")), DbKind::Leave);
    }
    // connections() keeps its state between tests; without this a connection left open would carry
    // over into the next one.
    void TearDown() override { connections().closeAll(); }
};
} // namespace

TEST_F(OtherCompany, ConnectsToAnExistingCompany)
{
    ScopedScriptedPrompter p;
    Connections& c = connections();
    c.otherCompanyCode = QStringLiteral("VAR1");
    c.DigerFirmaBaglan();
    EXPECT_EQ(c.otherCompanyConnected, QStringLiteral("E"));
    EXPECT_TRUE(c.isOpen(Conn::OtherCompany));
    EXPECT_EQ(c.filePath(Conn::OtherCompany), companyDbPath(QStringLiteral("VAR1")));
    EXPECT_TRUE(p->records().empty());

    // The leave file has its own code field but reports through the same flag. The flag is already
    // "E" from the first call, so the database name below is what shows that the leave file was
    // opened.
    c.otherCompanyLeaveCode = QStringLiteral("VAR1");
    c.DigerFirmaYillikIzinBaglan();
    EXPECT_EQ(c.otherCompanyConnected, QStringLiteral("E"));
    // The false asks for the connection as it stands, without opening it.
    EXPECT_EQ(QSqlDatabase::database(QStringLiteral("DigerFirmaYillikIzinConnection"), false).databaseName(),
              leaveDbPath(QStringLiteral("VAR1")));
}

TEST_F(OtherCompany, MissingOrEmptyCodeShowsAMessageAndLeavesH)
{
    struct Case { QString code; QString message; };
    const Case cases[] = {
        {QString(), QStringLiteral("Firma adını girmelisiniz!")},
        {QStringLiteral("YOK9"), QStringLiteral("\"YOK9\" Kodlu firma mevcut değil?")},
        // Not a code at all: it never reaches a file name.
        {QStringLiteral("../AnaData/Genel"), QStringLiteral("\"../AnaData/Genel\" Kodlu firma mevcut değil?")},
    };
    for (const auto& k : cases) {
        ScopedScriptedPrompter p;
        Connections& c = connections();
        c.otherCompanyCode = QStringLiteral("VAR1");
        c.DigerFirmaBaglan(); // connected before: a failed attempt must not leave it on the old file
        c.otherCompanyCode = k.code;
        c.DigerFirmaBaglan();
        EXPECT_EQ(c.otherCompanyConnected, QStringLiteral("H")) << k.code.toStdString();
        // The first, successful connection shows nothing, so the single record belongs to the
        // failed attempt.
        ASSERT_EQ(p->records().size(), 1u);
        EXPECT_EQ(p->records()[0].kind, QStringLiteral("info"));
        EXPECT_EQ(p->lastText(), k.message);
        if (!k.code.isEmpty()) {
            EXPECT_FALSE(c.isOpen(Conn::OtherCompany));
        }
    }
    ScopedScriptedPrompter p;
    connections().otherCompanyLeaveCode = QStringLiteral("YOK9");
    connections().DigerFirmaYillikIzinBaglan();
    EXPECT_EQ(connections().otherCompanyConnected, QStringLiteral("H"));
    EXPECT_EQ(p->lastText(), QStringLiteral("\"YOK9\" Kodlu firma mevcut değil?"));
}

// The leave file of another company under this code (copied in) is refused by name, as the
// login refuses it, and the connection stays closed.
TEST_F(OtherCompany, ALeaveFileOfAnotherCompanyIsRefused)
{
    const QString path = leaveDbPath(QStringLiteral("VAR2"));
    // A file left by an earlier run would already hold the dosya_firmasi table, and creating it
    // again would fail.
    QFile::remove(path);
    createDatabaseFile(path, DbKind::Leave);
    {
        // The block ends the life of the raw connection before the code under test opens the same
        // file.
        ScopedDatabase raw(path);
        exec(raw.db(), QStringLiteral("CREATE TABLE dosya_firmasi (kodu TEXT)"));
        // The file lies under VAR2 but names VAR1 inside; this mismatch is what the connect must
        // detect.
        exec(raw.db(), QStringLiteral("INSERT INTO dosya_firmasi (kodu) VALUES ('VAR1')"));
    }
    ScopedScriptedPrompter p;
    connections().otherCompanyLeaveCode = QStringLiteral("VAR2");
    connections().DigerFirmaYillikIzinBaglan();
    EXPECT_EQ(connections().otherCompanyConnected, QStringLiteral("H"));
    EXPECT_FALSE(connections().isOpen(Conn::OtherCompanyLeave));
    // The message must give the code found inside the file and, below, its full path with native
    // separators, so the user can find the wrong file.
    EXPECT_TRUE(p->lastText().contains(QStringLiteral("başka bir firmanın dosyası (içindeki firma kodu \"VAR1\")")))
        << p->lastText().toStdString();
    EXPECT_TRUE(p->lastText().contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))) << p->lastText().toStdString();
}

TEST(Connections, CompanyFilesFollowTheLogin)
{
    Connections& c = connections();
    // The shared files open without any company; the company connection must still be closed
    // afterwards.
    c.openShared();
    for (Conn s : {Conn::Genel, Conn::Vergi, Conn::Meslek})
        EXPECT_TRUE(c.isOpen(s));
    EXPECT_TRUE(QFileInfo::exists(sharedDbPath(DbKind::Genel)));
    EXPECT_FALSE(c.isOpen(Conn::Company)); // nothing stands in before a company is open
    // A table declared after the files were opened reaches them on refresh.
    SchemaRegistry::instance().add(DbKind::Genel, TableDef{QStringLiteral("sonradan"), {col::text(QStringLiteral("a"))}});
    // Files that are already open gain the new table without being closed first.
    c.refreshSchemas();
    EXPECT_TRUE(presentTables(c.db(Conn::Genel)).contains(QStringLiteral("sonradan")));

    // A registered company without its database is not opened, and nothing is made for it.
    EXPECT_THROW(c.openCompany(QStringLiteral("EKSIK"), 2024), DbError);
    EXPECT_FALSE(c.isOpen(Conn::Company));
    EXPECT_FALSE(QFileInfo::exists(leaveDbPath(QStringLiteral("EKSIK"))));

    // Only the company file is prepared here; openCompany is left to see to the leave file, which
    // must exist afterwards.
    createDatabaseFile(companyDbPath(QStringLiteral("ACME")), DbKind::Company);
    c.openCompany(QStringLiteral("ACME"), 2024);
    EXPECT_EQ(c.companyCode(), QStringLiteral("ACME"));
    EXPECT_EQ(c.db(Conn::Company).connectionName(), QStringLiteral("ADOConnection1"));
    EXPECT_EQ(c.filePath(Conn::TimeClock), timeClockDbPath(QStringLiteral("ACME"), 2024));
    EXPECT_TRUE(QFileInfo::exists(leaveDbPath(QStringLiteral("ACME"))));
    c.openCompany(QStringLiteral("ACME"), 2025); // another year: its own time-clock file
    // The year is part of the time-clock path, so the same company in 2025 must have moved off the
    // 2024 file.
    EXPECT_EQ(c.filePath(Conn::TimeClock), timeClockDbPath(QStringLiteral("ACME"), 2025));

    c.reopen(Conn::Company);
    EXPECT_TRUE(c.isOpen(Conn::Company));
    c.closeAll();
    EXPECT_FALSE(c.isOpen(Conn::Genel));
    // Closing also forgets which company was open, not just its connections.
    EXPECT_TRUE(c.companyCode().isEmpty());
}
