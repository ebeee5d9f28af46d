/*
 * Turns a plain struct into a database row and back through a list that pairs column names with
 * members. One test sends each sample through toRow, upsert, load and fromRow in a temporary
 * database file and compares the whole struct; the other works on rows in memory. The field list
 * and the table are joined by column name alone, so both must use the same names.
 */
#include "common/database.h"
#include "common/row_fields.h"

#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A typed row with one member of every kind a field list maps.
struct Sample {
    qint64 id = 0;
    QString code;
    int days = 0;
    double amount = 0;
    bool approved = false;
    QDate day;
    // Keeps "no value" apart from 0: the empty sample must load as nullopt, while the sample with
    // 0 days must load as 0.
    std::optional<int> workDays;
    QString unstored = QStringLiteral("kept"); // no column: never read or written
    friend bool operator==(const Sample&, const Sample&) = default;
};

const Field<Sample> kSampleFields[] = {
    {"sid", &Sample::id},          {"kodu", &Sample::code},   {"gun", &Sample::days},
    {"tutar", &Sample::amount},    {"onay", &Sample::approved}, {"tarih", &Sample::day},
    {"isgunu", &Sample::workDays}};

TableDef sampleTable()
{
    using namespace col;
    return TableDef{QStringLiteral("ornek"),
                    {autoKey(QStringLiteral("sid")), text(QStringLiteral("kodu"), 10), integer(QStringLiteral("gun")),
                     money(QStringLiteral("tutar")), flag(QStringLiteral("onay")), date(QStringLiteral("tarih")),
                     integer(QStringLiteral("isgunu"))}};
}

struct SampleCase {
    const char* name;
    Sample value;
};

} // namespace

TEST(RowFields, TypedRowsRoundTripThroughTheirTable)
{
    QTemporaryDir dir;
    SchemaRegistry reg;
    reg.add(DbKind::Company, sampleTable());
    ScopedDatabase file(dir.filePath(QStringLiteral("t.db")), std::nullopt, OpenMode::CreateIfMissing);
    QSqlDatabase db = file.db();
    ensureSchema(db, DbKind::Company, reg);
    RowStore store(db, sampleTable());

    const SampleCase cases[] = {
        {"every_member_set", {0, QStringLiteral("Ğİ-1"), 30, -1234.25, true, QDate(2024, 2, 29), 22, QStringLiteral("kept")}},
        {"every_member_empty", {}},
        {"zero_work_days_is_not_empty", {0, QStringLiteral("A"), 0, 0.0, false, QDate(), 0, QStringLiteral("kept")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Row row = toRow(c.value, kSampleFields);
        const qint64 id = store.upsert(row);
        // Each sample goes in with id 0 and the file gives the key, so the returned id is put in
        // before the structs are compared.
        Sample expected = c.value;
        expected.id = id;
        EXPECT_TRUE(fromRow<Sample>(*store.load(id), kSampleFields) == expected);
    }
    // A flag member is stored as the file's "E"/"H".
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT onay FROM ornek ORDER BY sid LIMIT 1")).toString(),
              QStringLiteral("E"));
}

TEST(RowFields, ReadingLeavesUnlistedMembersAlone)
{
    Sample s;
    s.unstored = QStringLiteral("mine");
    readFields(Row{{QStringLiteral("kodu"), QStringLiteral("K")}, {QStringLiteral("isgunu"), QVariant()}}, s,
               kSampleFields);
    EXPECT_EQ(s.code, QStringLiteral("K"));
    EXPECT_FALSE(s.workDays.has_value());
    EXPECT_EQ(s.unstored, QStringLiteral("mine"));
    const Row r = toRow(s, kSampleFields);
    EXPECT_FALSE(r.has(QStringLiteral("unstored")));
    // An empty member is still a held column: workDays has no value here, yet isgunu counts among
    // the seven listed columns.
    EXPECT_EQ(r.count(), 7);
}
