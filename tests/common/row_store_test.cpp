#include "common/database.h"
#include "common/row_store.h"
#include "common/schema.h"

#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

TableDef movementTable()
{
    using namespace col;
    return TableDef{QStringLiteral("hareket"),
                    {autoKey(QStringLiteral("bid")), text(QStringLiteral("personel_kodu"), 20),
                     text(QStringLiteral("aciklama"), 50), money(QStringLiteral("borc")),
                     integer(QStringLiteral("gun")), real(QStringLiteral("oran")),
                     date(QStringLiteral("islem_tarihi")), dateTime(QStringLiteral("kayit_zamani")),
                     flag(QStringLiteral("onay")), blob(QStringLiteral("resim"))}};
}

struct RowStoreFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    SchemaRegistry reg;
    void SetUp() override
    {
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("t.db")), std::nullopt,
                                                OpenMode::CreateIfMissing);
        db = file->db();
        reg.add(DbKind::Company, movementTable());
        ensureSchema(db, DbKind::Company, reg);
    }
    int rows() { return scalar(db, QStringLiteral("SELECT count(*) FROM hareket")).toInt(); }
};

struct ValueCase {
    const char* name;
    const char* column;
    QVariant written;
    QVariant stored; // the file's own form
    QVariant loaded; // null: loads empty
};

} // namespace

using RowValues = RowStoreFixture;

TEST_F(RowValues, EachColumnTypeRoundTrips)
{
    const QDate march5(2024, 3, 5);
    const ValueCase cases[] = {
        {"empty_text_is_null", "aciklama", QString(), QVariant(), QVariant()},
        {"turkish_text", "aciklama", QStringLiteral("İŞÇİ ğüşıöç"), QStringLiteral("İŞÇİ ğüşıöç"), QStringLiteral("İŞÇİ ğüşıöç")},
        {"zero_money_stays_zero", "borc", 0.0, 0.0, 0.0},
        {"negative_money_rounded_to_four", "borc", -1234.567891, -1234.5679, -1234.5679},
        {"empty_money_is_null", "borc", QString(), QVariant(), QVariant()},
        {"zero_integer", "gun", 0, 0LL, 0LL},
        {"real_kept_whole", "oran", 22.75, 22.75, 22.75},
        {"date_as_iso_text", "islem_tarihi", march5, QStringLiteral("2024-03-05"), march5},
        {"invalid_date_is_null", "islem_tarihi", QDate(), QVariant(), QVariant()},
        {"date_time_as_iso_text", "kayit_zamani", QDateTime(march5, QTime(14, 30, 5)),
         QStringLiteral("2024-03-05T14:30:05"), QDateTime(march5, QTime(14, 30, 5))},
        {"flag_from_bool", "onay", true, QStringLiteral("E"), QStringLiteral("E")},
        {"flag_from_text", "onay", QStringLiteral(" h"), QStringLiteral("H"), QStringLiteral("H")},
        {"blob", "resim", QByteArray("\x00\xff", 2), QByteArray("\x00\xff", 2), QByteArray("\x00\xff", 2)},
    };
    RowStore store(db, movementTable());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString column = QString::fromLatin1(c.column);
        Row row{{column, c.written}};
        const qint64 id = store.insert(row);
        const QVariant raw =
            scalar(db, QStringLiteral("SELECT %1 FROM hareket WHERE bid = ?").arg(quoteIdent(column)), {id});
        EXPECT_EQ(raw.isNull(), c.stored.isNull());
        if (!c.stored.isNull()) {
            EXPECT_EQ(raw.toString(), c.stored.toString());
        }
        const Row back = *store.load(id);
        EXPECT_EQ(back.isEmpty(column), c.loaded.isNull());
        if (!c.loaded.isNull()) {
            EXPECT_EQ(back.value(column), c.loaded);
        }
    }
}

using RowWrites = RowStoreFixture;

TEST_F(RowWrites, UpsertInsertsThenUpdatesOnlyHeldColumns)
{
    RowStore store(db, movementTable());
    Row row{{QStringLiteral("personel_kodu"), QStringLiteral("P001")}, {QStringLiteral("borc"), 100.0},
            {QStringLiteral("aciklama"), QStringLiteral("avans")}};
    const qint64 id = store.upsert(row);
    EXPECT_GT(id, 0);
    EXPECT_EQ(row.integer(QStringLiteral("bid")), id);

    Row change{{QStringLiteral("bid"), id}, {QStringLiteral("borc"), 250.5}};
    store.upsert(change);
    EXPECT_EQ(rows(), 1);
    const Row back = *store.load(id);
    EXPECT_EQ(back.number(QStringLiteral("borc")), 250.5);
    EXPECT_EQ(back.text(QStringLiteral("aciklama")), QStringLiteral("avans")); // not held: untouched

    // An update of a key no row has writes nothing and says so.
    EXPECT_FALSE(store.update(Row{{QStringLiteral("bid"), id + 10}, {QStringLiteral("borc"), 1.0}}));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(store.remove(id));
    EXPECT_FALSE(store.remove(id));
    EXPECT_EQ(rows(), 0);

    // A row naming an auto number no row has is a new row with the file's next number.
    Row gone{{QStringLiteral("bid"), id}, {QStringLiteral("borc"), 5.0}};
    const qint64 fresh = store.upsert(gone);
    EXPECT_GT(fresh, id);
    EXPECT_EQ(gone.integer(QStringLiteral("bid")), fresh);
    EXPECT_EQ(rows(), 1);
}

TEST_F(RowWrites, ListsByBoundConditionsInTurkishOrder)
{
    RowStore store(db, movementTable());
    const QString code = QStringLiteral("personel_kodu");
    const QString day = QStringLiteral("kayit_zamani");
    for (const auto& [c, when] : std::vector<std::pair<QString, QDateTime>>{
             {QStringLiteral("Ü1"), QDateTime(QDate(2024, 2, 29), QTime(23, 0))},
             {QStringLiteral("U2"), QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
             {QStringLiteral("Ç3"), QDateTime(QDate(2024, 3, 31), QTime(18, 45))},
             {QStringLiteral("C4"), QDateTime(QDate(2024, 4, 1), QTime(0, 0))},
             {QStringLiteral("x' OR '1'='1"), QDateTime(QDate(2024, 3, 10), QTime(8, 0))}}) {
        Row r{{code, c}, {day, when}};
        store.insert(r);
    }
    std::vector<Row> march = store.list(Where().between(day, QDate(2024, 3, 1), QDate(2024, 3, 31)), {{code}});
    QStringList codes;
    for (const auto& r : march)
        codes << r.text(code);
    // C < Ç < U < Ü under the Turkish collation; a quote in a value is only a value.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("Ç3"), QStringLiteral("U2"), QStringLiteral("x' OR '1'='1")}));
    EXPECT_EQ(store.count(Where(code, QStringLiteral("x' OR '1'='1"))), 1);
    EXPECT_EQ(store.count(Where(QStringLiteral("aciklama"), Cmp::IsNull)), 5);
    // Equal to an empty value means empty (a bound NULL would match nothing).
    EXPECT_EQ(store.count(Where(QStringLiteral("aciklama"), QString())), 5);
    EXPECT_EQ(store.count(Where(QStringLiteral("aciklama"), Cmp::Ne, QString())), 0);
    EXPECT_EQ(store.removeWhere(Where(code, Cmp::Like, QStringLiteral("U%"))), 1);
    EXPECT_EQ(store.updateWhere(Where(code, QStringLiteral("C4")), Row{{QStringLiteral("borc"), 7.0}}), 1);
    EXPECT_EQ(rows(), 4);
}

TEST_F(RowWrites, UnknownNamesAreRefusedBeforeAnySql)
{
    RowStore store(db, movementTable());
    EXPECT_THROW(store.insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P1")},
                                  {QStringLiteral("borc; DROP TABLE hareket"), 1.0}}),
                 DbError);
    EXPECT_THROW(store.list(Where(QStringLiteral("yok"), 1)), DbError);
    EXPECT_THROW(store.list({}, {{QStringLiteral("1; --")}}), DbError);
    EXPECT_EQ(rows(), 0);
    // A table name reaches a store only from the declarations of the connection's kind.
    EXPECT_THROW(RowStore(db, QStringLiteral("hareket")), DbError); // the file was opened without a kind
}

TEST(RowStoreFiles, OlderFileGainsTheColumnAndKeepsItsRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("eski.db"));
    TableDef v1 = movementTable();
    v1.columns.resize(3); // bid, personel_kodu, aciklama
    SchemaRegistry old;
    old.add(DbKind::Company, v1);
    {
        ScopedDatabase f(path, std::nullopt, OpenMode::CreateIfMissing);
        QSqlDatabase db = f.db();
        ensureSchema(db, DbKind::Company, old);
        RowStore(db, v1).insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P9")}});
    }
    SchemaRegistry now;
    now.add(DbKind::Company, movementTable());
    ScopedDatabase f(path, std::nullopt, OpenMode::MustExist);
    QSqlDatabase db = f.db();
    ensureSchema(db, DbKind::Company, now);
    RowStore store(db, movementTable());
    const std::vector<Row> all = store.list();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].text(QStringLiteral("personel_kodu")), QStringLiteral("P9"));
    EXPECT_TRUE(all[0].isEmpty(QStringLiteral("borc")));
    Row r = all[0];
    r.set(QStringLiteral("borc"), 12.5);
    EXPECT_TRUE(store.update(r));
    EXPECT_EQ(store.load(r.integer(QStringLiteral("bid")))->number(QStringLiteral("borc")), 12.5);
}

TEST_F(RowWrites, TextWithAnEmptyDefaultKeepsEmptyText)
{
    using namespace col;
    const TableDef months{QStringLiteral("ay"),
                          {autoKey(QStringLiteral("aid")), text(QStringLiteral("not"), 30).withDefault(QString(""))}};
    reg.add(DbKind::Company, months);
    ensureSchema(db, DbKind::Company, reg);
    RowStore store(db, months);
    const qint64 id = store.insert(Row{{QStringLiteral("not"), QString()}});
    const QVariant raw = scalar(db, QStringLiteral("SELECT \"not\" FROM ay WHERE aid = ?"), {id});
    EXPECT_FALSE(raw.isNull());
    EXPECT_EQ(raw.toString(), QString());
    EXPECT_EQ(store.count(Where(QStringLiteral("not"), QString())), 1);
}
