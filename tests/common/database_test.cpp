/*
 * Exercises the SQLite layer: nested transactions, Turkish sort order, the stored forms of money,
 * dates and flags, the building of database paths, and the DbError thrown on failure. The fixture
 * opens a new file in its own temporary folder and creates a one-column table, so a row count is
 * enough to show which inserts survived. Statements run through exec and scalar on the connection
 * that ScopedDatabase hands out.
 */
#include "common/database.h"
#include "common/paths.h"

#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct Fixture : ::testing::Test {
    // Members are destroyed in reverse order: the connection handle goes first, then the
    // ScopedDatabase, and the folder last, when nothing here holds the file open.
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    void SetUp() override
    {
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("t.db")), std::nullopt,
                                                OpenMode::CreateIfMissing);
        db = file->db();
        exec(db, QStringLiteral("CREATE TABLE t (a TEXT)"));
    }
    int rows() { return scalar(db, QStringLiteral("SELECT count(*) FROM t")).toInt(); }
    void insert(const QString& a) { exec(db, QStringLiteral("INSERT INTO t VALUES (?)"), {a}); }
};

} // namespace

using Transactions = Fixture;

TEST_F(Transactions, CommitKeepsAndDestructionRollsBack)
{
    {
        Transaction tx(db);
        insert(QStringLiteral("kept"));
        tx.commit();
    }
    {
        Transaction tx(db);
        insert(QStringLiteral("lost"));
    }
    EXPECT_EQ(rows(), 1);
}

TEST_F(Transactions, InnerRollbackUndoesOnlyItsOwnWork)
{
    {
        Transaction outer(db);
        insert(QStringLiteral("outer"));
        {
            // SQLite refuses a BEGIN inside a transaction, so the inner level cannot be a second
            // plain one.
            Transaction inner(db);
            insert(QStringLiteral("inner"));
        }
        // Counted while the outer transaction is still open: the inner insert is gone, the outer
        // one is kept. The same count after commit shows that the outer could still finish.
        EXPECT_EQ(rows(), 1);
        outer.commit();
    }
    EXPECT_EQ(rows(), 1);
}

TEST_F(Transactions, AnExceptionRollsBackEverything)
{
    try {
        Transaction tx(db);
        insert(QStringLiteral("a"));
        // The missing table makes exec throw before commit, and unwinding destroys tx, which takes
        // the first insert with it. Without the throw, commit would leave one row and the last
        // check would fail.
        exec(db, QStringLiteral("INSERT INTO missing VALUES (1)"));
        tx.commit();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.driverText().contains(QStringLiteral("missing")) || QString::fromUtf8(e.what()).contains(QStringLiteral("missing")));
    }
    EXPECT_EQ(rows(), 0);
}

TEST_F(Fixture, TurkishCollationOrdersNames)
{
    for (const char* n : {"Zeynep", "çağlar", "Ceren", "İlker", "Işık", "Ömer", "Osman", "şule"})
        insert(QString::fromUtf8(n));
    // SQLite's default byte order would give Ceren, Işık, Osman, Zeynep and only then the names
    // starting with a non-ASCII letter.
    QSqlQuery q = exec(db, QStringLiteral("SELECT a FROM t ORDER BY a COLLATE TR"));
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    EXPECT_EQ(got.join(u','), QString::fromUtf8("Ceren,çağlar,Işık,İlker,Osman,Ömer,şule,Zeynep"));
}

TEST(Values, StoredForms)
{
    // Rounded to four decimals, not cut: 1.23456 would otherwise give 1.2345.
    EXPECT_DOUBLE_EQ(moneyValue(1.23456).toDouble(), 1.2346);
    EXPECT_EQ(dateValue(QDate(2024, 2, 29)).toString(), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(dateValue(QDate()).isNull());
    EXPECT_EQ(dateTimeValue(QDateTime(QDate(2024, 1, 5), QTime(8, 3, 9))).toString(), QStringLiteral("2024-01-05T08:03:09"));
    EXPECT_EQ(flagValue(true).toString(), QStringLiteral("E"));
    EXPECT_EQ(flagValue(false).toString(), QStringLiteral("H"));
    EXPECT_EQ(dateFrom(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    EXPECT_EQ(dateFrom(QStringLiteral("2024-02-29T10:00:00")), QDate(2024, 2, 29));
    EXPECT_FALSE(dateFrom(QVariant()).isValid());
    // A date without a time reads as midnight; the reverse case above drops the time.
    EXPECT_EQ(dateTimeFrom(QStringLiteral("2024-02-29")), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_TRUE(flagFrom(QStringLiteral(" e")));
    EXPECT_FALSE(flagFrom(QStringLiteral("H")));
    EXPECT_FALSE(flagFrom(QVariant()));
}

TEST(Files, PathsCarryTheCode)
{
    EXPECT_EQ(companyDbPath(QStringLiteral("ABC")), Paths::data(QStringLiteral("Data/ABC.db")));
    EXPECT_EQ(timeClockDbPath(QStringLiteral("ABC"), 2024), Paths::data(QStringLiteral("Data/GTakipABC2024.db")));
    EXPECT_EQ(leaveDbPath(QStringLiteral("ABC")), Paths::data(QStringLiteral("Data/PTakipABC.db")));
    EXPECT_EQ(sharedDbPath(DbKind::Meslek), Paths::data(QStringLiteral("AnaData/MeslekAna.db")));
    // A code that is not plain letters and digits never becomes a path.
    EXPECT_THROW(companyDbPath(QStringLiteral("../Genel")), DbError);
    EXPECT_THROW(leaveDbPath(QString()), DbError);
    EXPECT_THROW(timeClockDbPath(QStringLiteral("ABC"), 24), DbError);
    // Company databases are named by their code, so this kind has no shared path.
    EXPECT_THROW(sharedDbPath(DbKind::Company), DbError);
}

TEST(Files, MustExistRefusesAMissingFileAndGarbage)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("yok.db"));
    EXPECT_THROW(ScopedDatabase(missing, DbKind::Company, OpenMode::MustExist), DbError);
    // SQLite by default creates a file that it is asked to open, so the refusal must also leave
    // nothing behind.
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QString garbage = dir.filePath(QStringLiteral("bozuk.db"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // SQLite reads the header only when a statement needs it, so opening alone would not reveal
    // these bytes as garbage.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(ScopedDatabase(garbage, DbKind::Company, OpenMode::MustExist), DbError);
}

TEST(Statements, ErrorsCarryTheDriverText)
{
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed_one"));
    EXPECT_THROW(exec(closed, QStringLiteral("SELECT 1")), DbError);
    // The handle must let go of the connection before removeDatabase, which otherwise warns that
    // it is still in use.
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("closed_one"));

    QTemporaryDir dir;
    ScopedDatabase file(dir.filePath(QStringLiteral("e.db")), std::nullopt, OpenMode::CreateIfMissing);
    try {
        exec(file.db(), QStringLiteral("SELEC 1"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("syntax error"))) << e.what();
    }
}
