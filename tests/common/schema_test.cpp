/*
 * Drives ensureSchema, the table registry and the name lookups against real database files in
 * temporary directories. A SchemaRegistry holds table definitions per DbKind, and ensureSchema
 * compares those with what a file holds and adds what is lacking. Two tests work on files: one
 * upgrades an old file in place, the other goes through the process-wide registry, where
 * registration has to come before the file is made. The remaining two need no file and check how
 * declared names are looked up, quoted and replaced.
 */
#include "common/database.h"
#include "common/schema.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A file made by an earlier version: a table with fewer columns and some rows in it.
TableDef personV1()
{
    return TableDef{QStringLiteral("kisi"), {col::autoKey(QStringLiteral("kid")), col::text(QStringLiteral("adi"), 30)}};
}

TableDef personV2()
{
    // Built on the first version, so the two differ only by what is appended here and an upgrade
    // has nothing to drop or rename.
    TableDef t = personV1();
    // Required with a default: the rows already in the file need a value for the new column, and
    // they get 'E'.
    t.columns.push_back(col::flag(QStringLiteral("aktif"), QStringLiteral("E")).required());
    t.columns.push_back(col::money(QStringLiteral("ucret")));
    t.columns.push_back(col::real(QStringLiteral("1oran")));     // starts with a digit
    t.columns.push_back(col::integer(QStringLiteral("not")));    // a reserved word
    t.columns.push_back(col::date(QStringLiteral("giris_tarihi")).required()); // no default: stays nullable
    // The two rows inserted under the first version have different names; a unique index could not
    // be built over duplicates.
    t.uniques.push_back({QStringLiteral("adi")});
    return t;
}

} // namespace

TEST(Schema, OlderFileGainsColumnsAndTablesAndKeepsRows)
{
    QTemporaryDir dir;
    // Local registries let two versions of the same kind exist side by side without touching the
    // shared instance.
    SchemaRegistry v1;
    v1.add(DbKind::Company, personV1());
    SchemaRegistry v2;
    v2.add(DbKind::Company, personV2());
    v2.add(DbKind::Company, TableDef{QStringLiteral("bolum"), {col::autoKey(QStringLiteral("bid")), col::text(QStringLiteral("adi"))}});

    ScopedDatabase file(dir.filePath(QStringLiteral("ABC.db")), std::nullopt, OpenMode::CreateIfMissing);
    QSqlDatabase db = file.db();
    ensureSchema(db, DbKind::Company, v1);
    exec(db, QStringLiteral("INSERT INTO kisi (adi) VALUES (?), (?)"), {QStringLiteral("Ayşe"), QStringLiteral("Ömer")});

    ensureSchema(db, DbKind::Company, v2);
    // List comparison is order-sensitive: bolum comes first although kisi was registered first.
    EXPECT_EQ(presentTables(db), (QStringList{QStringLiteral("bolum"), QStringLiteral("kisi")}));
    EXPECT_EQ(presentColumns(db, QStringLiteral("kisi")),
              (QStringList{"kid", "adi", "aktif", "ucret", "1oran", "not", "giris_tarihi"}));
    // Both rows were inserted before aktif existed, so they can only match through the default.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM kisi WHERE aktif = 'E'")).toInt(), 2);
    // The declared unique constraint reached the old table as an index.
    EXPECT_THROW(exec(db, QStringLiteral("INSERT INTO kisi (adi) VALUES ('Ayşe')")), DbError);

    // A second pass finds nothing to do (and so also works on a file it may not write).
    ensureSchema(db, DbKind::Company, v2);
    // Still two: the rejected insert left no row, and the repeated pass neither lost nor doubled
    // any.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM kisi")).toInt(), 2);
}

TEST(Schema, RegisteredTablesAreMadeOnOpen)
{
    // The shared instance keeps this table for the rest of the process, hence a name of its own.
    // The quote inside the default must be escaped when the table is created.
    SchemaRegistry::instance().add(DbKind::Meslek, TableDef{QStringLiteral("meslek_deneme"),
                                                            {col::autoKey(QStringLiteral("id")),
                                                             col::text(QStringLiteral("kod"), 10).required().withDefault(QStringLiteral("x'y"))}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MeslekAna.db"));
    createDatabaseFile(path, DbKind::Meslek);
    EXPECT_THROW(createDatabaseFile(path, DbKind::Meslek), DbError); // never over an existing file

    ScopedDatabase file(path, DbKind::Meslek);
    // Names no column, so the required kod has to be filled by its default.
    exec(file.db(), QStringLiteral("INSERT INTO meslek_deneme DEFAULT VALUES"));
    EXPECT_EQ(scalar(file.db(), QStringLiteral("SELECT kod FROM meslek_deneme")).toString(), QStringLiteral("x'y"));
}

TEST(Schema, OnlyDeclaredNamesReachSql)
{
    SchemaRegistry reg;
    reg.add(DbKind::Vergi, TableDef{QStringLiteral("vergi"), {col::real(QStringLiteral("1oran"))}});
    // The lookup ignores case, yet the result carries the declared spelling, already quoted.
    EXPECT_EQ(declaredTable(DbKind::Vergi, QStringLiteral("VERGI"), reg), QStringLiteral("\"vergi\""));
    EXPECT_EQ(declaredColumn(DbKind::Vergi, QStringLiteral("vergi"), QStringLiteral("1oran"), reg),
              QStringLiteral("\"1oran\""));
    EXPECT_THROW(declaredTable(DbKind::Vergi, QStringLiteral("vergi; DROP TABLE vergi"), reg), DbError);
    // The same name under another kind is unknown.
    EXPECT_THROW(declaredTable(DbKind::Company, QStringLiteral("vergi"), reg), DbError);
    EXPECT_THROW(declaredColumn(DbKind::Vergi, QStringLiteral("vergi"), QStringLiteral("oran2"), reg), DbError);
    EXPECT_EQ(quoteIdent(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

TEST(Schema, RegisteringAgainReplaces)
{
    SchemaRegistry reg;
    reg.add(DbKind::Leave, TableDef{QStringLiteral("t"), {col::text(QStringLiteral("a"))}});
    // Differs from the first name only in case, so it takes that table's place: one table with two
    // columns, not two tables or three columns.
    reg.add(DbKind::Leave, TableDef{QStringLiteral("T"), {col::text(QStringLiteral("a")), col::text(QStringLiteral("b"))}});
    ASSERT_EQ(reg.tables(DbKind::Leave).size(), 1u);
    EXPECT_EQ(reg.tables(DbKind::Leave)[0]->columns.size(), 2u);
}
