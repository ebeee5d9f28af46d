/*
 * Checks how a save is reconciled with changes another copy made to the same row, and how a file's
 * change mark moves. The table of cases feeds one parameterised test: it remembers a row as loaded
 * and as shown, merges what the window would write against the row now in the file, and compares
 * the outcome, which is skip, insert, update or conflict. A further test merges without
 * remembering anything first. The last one uses a real file with two connections and compares
 * successive marks, so its steps depend on their order.
 */
#include "common/database.h"
#include "common/loaded_rows.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

const TableDef& sheetLike()
{
    static const TableDef t{QStringLiteral("t"), {col::autoKey("pid"), col::text("kod", 10), col::money("prim"), col::integer("gun")}};
    return t;
}

// A pid of 0 leaves that column out, as in a row that has no key from the file yet; the other
// three columns are set in every row.
Row row(qint64 pid, double prim, int gun)
{
    Row r{{QStringLiteral("kod"), QStringLiteral("P1")}, {QStringLiteral("prim"), prim}, {QStringLiteral("gun"), qint64(gun)}};
    if (pid > 0)
        r.set(QStringLiteral("pid"), pid);
    return r;
}

using Kind = LoadedRows::Merge::Kind;

struct Case {
    const char* name;
    std::optional<Row> atLoad; // the file's row when the window loaded
    Row shown;                 // what the window showed then
    Row mine;                  // what it would write now
    std::optional<Row> now;    // the file's row inside the save
    Kind kind;
    QStringList written;   // Update: the columns written
    QStringList conflicts; // Conflict: the columns
    // Set where the row is gone from the file although the window changed it; no column is named
    // then, so this flag carries the reason for the conflict.
    bool deleted = false;
};

class LoadedRowsMerge : public ::testing::TestWithParam<Case> {};

TEST_P(LoadedRowsMerge, WritesOnlyWhatThisWindowChangedAndNeverOverAnothersChange)
{
    const Case& c = GetParam();
    LoadedRows rows(sheetLike());
    rows.remember(QStringLiteral("P1"), c.atLoad, c.shown);
    const LoadedRows::Merge m = rows.merge(QStringLiteral("P1"), c.mine, c.now);
    EXPECT_EQ(int(m.kind), int(c.kind)) << c.name;
    if (c.kind == Kind::Update) {
        // An update also carries the pid of the file's row, so pid is taken out before the names
        // are compared: pid and gun leave gun.
        QStringList held = m.values.names();
        held.removeAll(QStringLiteral("pid"));
        EXPECT_EQ(held, c.written) << c.name;
        EXPECT_EQ(m.values.integer(QStringLiteral("pid")), c.now->integer(QStringLiteral("pid"))) << c.name;
    }
    EXPECT_EQ(m.conflicts, c.conflicts) << c.name;
    EXPECT_EQ(m.deleted, c.deleted) << c.name;
}

// Each field is weighed on its own. With gun 30 at load, 29 wanted and 30 in the file, gun is
// written and the other copy's prim of 1010 stays. With prim 0 at load, 2020 wanted and 1010 in
// the file, prim is a conflict.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedRowsMerge,
    ::testing::Values(
        Case{"untouched row over another copy's figure", row(7, 0, 30), row(7, 0, 30), row(7, 0, 30), row(7, 1010, 30), Kind::Skip, {}, {}},
        Case{"own change beside another copy's change", row(7, 0, 30), row(7, 0, 30), row(7, 0, 29), row(7, 1010, 30), Kind::Update, {"gun"}, {}},
        Case{"both changed one field", row(7, 0, 30), row(7, 0, 30), row(7, 2020, 30), row(7, 1010, 30), Kind::Conflict, {}, {"prim"}},
        Case{"both typed the same figure", row(7, 0, 30), row(7, 0, 30), row(7, 1010, 30), row(7, 1010, 30), Kind::Skip, {}, {}},
        Case{"a rebuilt figure the file never held is written", row(7, 0, 30), row(7, 0, 31), row(7, 0, 31), row(7, 0, 30), Kind::Update, {"gun"}, {}},
        Case{"not saved at load, saved by another copy since", std::nullopt, row(0, 0, 30), row(0, 0, 30), row(9, 1010, 30), Kind::Skip, {}, {}},
        Case{"not saved at load, both typed into it", std::nullopt, row(0, 0, 30), row(0, 2020, 30), row(9, 1010, 30), Kind::Conflict, {}, {"prim"}},
        Case{"not saved at load nor now", std::nullopt, row(0, 0, 30), row(0, 5, 30), std::nullopt, Kind::Insert, {}, {}},
        Case{"deleted meanwhile, unchanged here", row(7, 0, 30), row(7, 0, 30), row(7, 0, 30), std::nullopt, Kind::Skip, {}, {}},
        Case{"deleted meanwhile, changed here", row(7, 0, 30), row(7, 0, 30), row(7, 5, 30), std::nullopt, Kind::Conflict, {}, {}, true}));

TEST(LoadedRowsMerge, ARowTheWindowNeverSawIsComparedWithNothing)
{
    LoadedRows rows(sheetLike());
    // Nothing was remembered for P1, so prim 5 against 1010 conflicts, while gun is 30 on both
    // sides and is not listed.
    const LoadedRows::Merge m = rows.merge(QStringLiteral("P1"), row(0, 5, 30), row(9, 1010, 30));
    EXPECT_EQ(int(m.kind), int(Kind::Conflict));
    EXPECT_EQ(m.conflicts, QStringList{QStringLiteral("prim")});
    EXPECT_EQ(int(rows.merge(QStringLiteral("P1"), row(0, 5, 30), std::nullopt).kind), int(Kind::Insert));
}

// A file's mark moves with another connection's commit and with this connection's own changed
// rows, and with nothing else; a mark taken inside a transaction says so.
TEST(FileMarks, MoveWithAnotherConnectionsCommitAndWithOwnChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    ScopedDatabase mine(path, std::nullopt, OpenMode::CreateIfMissing);
    exec(mine.db(), QStringLiteral("CREATE TABLE t (a TEXT)"));
    ScopedDatabase other(path);

    const FileMark first = fileMark(mine.db());
    ASSERT_TRUE(first.valid());
    EXPECT_FALSE(first.inTransaction);
    scalar(mine.db(), QStringLiteral("SELECT count(*) FROM t")); // a read moves nothing
    EXPECT_TRUE(fileMark(mine.db()).sameCounts(first));

    // Outside a transaction the insert commits at once, so the next mark on the first connection
    // can see it.
    exec(other.db(), QStringLiteral("INSERT INTO t VALUES ('b')"));
    const FileMark afterOther = fileMark(mine.db());
    EXPECT_FALSE(afterOther.sameCounts(first));
    EXPECT_EQ(afterOther.own, first.own);

    // The row the other connection inserted gives this update something to change; without a
    // changed row the own count would have no reason to move.
    exec(mine.db(), QStringLiteral("UPDATE t SET a = 'c'"));
    const FileMark afterOwn = fileMark(mine.db());
    EXPECT_FALSE(afterOwn.sameCounts(afterOther));
    EXPECT_EQ(afterOwn.others, afterOther.others);

    {
        Transaction tx(mine.db());
        const FileMark inside = fileMark(mine.db());
        EXPECT_TRUE(inside.inTransaction);
        // Beginning a transaction moves neither count; the comparison passes although the two
        // marks differ in their transaction flag.
        EXPECT_TRUE(inside.sameCounts(afterOwn));
        exec(mine.db(), QStringLiteral("DELETE FROM t"));
        EXPECT_FALSE(fileMark(mine.db()).sameCounts(afterOwn));
    } // rolled back: the count of own changes stays moved, so the mark never claims the file unchanged
    EXPECT_FALSE(fileMark(mine.db()).sameCounts(afterOwn));
    // Two default marks do not match even each other, so a mark that was never taken cannot pass
    // for an unchanged file.
    EXPECT_FALSE(FileMark{}.sameCounts(FileMark{}));
}

} // namespace
} // namespace velmora
