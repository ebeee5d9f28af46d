/*
 * Checks that several files are swapped for new ones together, and that a failed rename brings
 * back the old ones. The fixture works in a temporary folder under short relative names, and its
 * teardown clears the rename fault that a test may have armed. The last test covers copying a
 * database and telling a whole one from a damaged one.
 */
#include "common/file_swap.h"

#include "common/database.h"
#include "common/file_io.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>

using namespace velmora;

namespace {

class FileSwapTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString p(const char* rel) const { return dir.filePath(QString::fromLatin1(rel)); }
    void put(const char* rel, const QByteArray& b) { ASSERT_TRUE(writeFileAtomically(p(rel), b)); }
    // "<yok>" stands for a missing file, which an empty string could not be told from.
    QByteArray get(const char* rel) const { return readWholeFile(p(rel)).value_or("<yok>"); }
    void TearDown() override { failSwapRenameForTests(-1); }
};

TEST_F(FileSwapTest, AllNewFilesInPlaceAndOldOnesGone)
{
    put("a", "eski a");
    put("a.new", "yeni a");
    put("b.new", "yeni b"); // b did not exist
    ASSERT_TRUE(swapFiles({{p("a.new"), p("a")}, {p("b.new"), p("b")}}));
    EXPECT_EQ(get("a"), "yeni a");
    EXPECT_EQ(get("b"), "yeni b");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a", "b"}));
}

TEST_F(FileSwapTest, KeptAsideUnderItsName)
{
    put("Vergi.db", "eski");
    put("yeni", "yeni");
    // The third argument gives the old file a lasting name, where it would otherwise be gone after
    // the swap.
    ASSERT_TRUE(swapFiles({{p("yeni"), p("Vergi.db")}}, nullptr, {{p("Vergi.db"), p("Vergi.onceki.db")}}));
    EXPECT_EQ(get("Vergi.db"), "yeni");
    EXPECT_EQ(get("Vergi.onceki.db"), "eski");
}

// Renames of the call, in order: a aside, a.new in, b aside, b.new in, c aside, c.new in.
class FailingRename : public FileSwapTest, public ::testing::WithParamInterface<int> {};

TEST_P(FailingRename, EveryLiveFileAsBefore)
{
    put("a", "eski a");
    put("b", "eski b");
    put("c", "eski c");
    put("a.new", "yeni a");
    put("b.new", "yeni b");
    put("c.new", "yeni c");
    failSwapRenameForTests(GetParam());
    QString error;
    EXPECT_FALSE(swapFiles({{p("a.new"), p("a")}, {p("b.new"), p("b")}, {p("c.new"), p("c")}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(get("a"), "eski a");
    EXPECT_EQ(get("b"), "eski b");
    EXPECT_EQ(get("c"), "eski c");
    // Three live and three new files: a file left aside would be a seventh.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6);
}
// The upper end is excluded, so 0 to 5 fails each of the six renames once.
INSTANTIATE_TEST_SUITE_P(EachRename, FailingRename, ::testing::Range(0, 6));

TEST_F(FileSwapTest, SnapshotIsAnIntactCopy)
{
    {
        // The inner block closes the connection before the copy is made.
        ScopedDatabase db(p("kaynak.db"), std::nullopt, OpenMode::CreateIfMissing);
        exec(db.db(), "CREATE TABLE t (x INTEGER)");
        exec(db.db(), "INSERT INTO t VALUES (?), (?)", {41, 42});
    }
    ASSERT_TRUE(snapshotDatabase(p("kaynak.db"), p("kopya.db")));
    EXPECT_TRUE(databaseIntact(p("kopya.db")));
    {
        ScopedDatabase db(p("kopya.db"));
        EXPECT_EQ(scalar(db.db(), "SELECT SUM(x) FROM t").toInt(), 83);
    }
    EXPECT_FALSE(snapshotDatabase(p("kaynak.db"), p("kopya.db"))); // never over an existing file
    // The start looks like a database, so the check has to read beyond it.
    put("bozuk.db", QByteArray("SQLite format 3") + QByteArray(5000, '\x07'));
    EXPECT_FALSE(databaseIntact(p("bozuk.db")));
    EXPECT_FALSE(databaseIntact(p("yok.db")));
}

} // namespace
