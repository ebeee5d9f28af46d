/*
 * Exercises the store that writes, reads and lists rows of a declared table, and the row type it
 * works with, against real SQLite files in temporary directories. Values go in through the store
 * and are checked twice: by plain SQL on the same connection, which shows the form in the file,
 * and by loading them again. The two tests of the row itself need no open database, because
 * positions and names come from the table's declaration. The last tests cover transactions, a
 * failing statement and a connection reopened on another file while the store lives on.
 */
#include "common/database.h"
#include "common/row_store.h"
#include "common/schema.h"

#include "test_support.h"

#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The order of the columns matters to the tests below: borc is expected at position 3 (bid is 0),
// and the older file is made from the first three columns. A new column belongs at the end.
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

// Members are destroyed in reverse order: the db handle goes before the ScopedDatabase it came
// from, and the directory goes last, once the file in it is closed. Keep dir declared first and db
// after file.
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
    // Counts by plain SQL and not through the store, so a check of the store's work does not rest
    // on the store's own count.
    int rows() { return scalar(db, QStringLiteral("SELECT count(*) FROM hareket")).toInt(); }
};

// One value in its three forms. A date shows why they differ: written as a QDate, stored as the
// text 2024-03-05, loaded as a QDate again. A null in stored means the column must be NULL in the
// file.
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
    // The pairs of near cases mark the borders: a money value of 0.0 stays 0 while an empty text
    // in the same column becomes NULL; -1234.567891 is cut to four decimals as -1234.5679; the
    // flag text " h" is trimmed and put in upper case to become "H".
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
    for (const auto& c : cases)
        for (const bool ofTheTable : {false, true}) { // a loose row, and a row of the table's own
        SCOPED_TRACE(std::string(c.name) + (ofTheTable ? " (row of the table)" : " (loose row)"));
        const QString column = QString::fromLatin1(c.column);
        // The loose row carries its own names and the other holds its columns by position. Both
        // must write the same value, so every case runs once each way.
        Row row = ofTheTable ? store.newRow() : Row{};
        row.set(column, c.written);
        const qint64 id = store.insert(row);
        const QVariant raw =
            scalar(db, QStringLiteral("SELECT %1 FROM hareket WHERE bid = ?").arg(quoteIdent(column)), {id});
        EXPECT_EQ(raw.isNull(), c.stored.isNull());
        if (!c.stored.isNull()) {
            // Compared as text, so that a different number type in the QVariant does not fail a
            // value that is the same.
            EXPECT_EQ(raw.toString(), c.stored.toString());
        }
        const Row back = *store.load(id);
        EXPECT_EQ(back.isEmpty(column), c.loaded.isNull());
        if (!c.loaded.isNull()) {
            EXPECT_EQ(back.value(column), c.loaded);
        }
        // Read by the column reader, every reading agrees with the loaded row's.
        int seen = 0;
        // The index given to the reader is the place in the list of columns asked for, not in the
        // table: borc is column 3 of the table but 0 here.
        store.read({column}, Where(QStringLiteral("bid"), id), {}, [&](const ColumnReader& r) {
            ++seen;
            EXPECT_EQ(r.isEmpty(0), back.isEmpty(column));
            EXPECT_EQ(r.value(0), back.value(column));
            EXPECT_EQ(r.text(0), back.text(column));
            EXPECT_EQ(r.number(0), back.number(column));
            EXPECT_EQ(r.integer(0), back.integer(column));
            EXPECT_EQ(r.date(0), back.date(column));
            EXPECT_EQ(r.flag(0), back.flag(column));
            // This follows the type of the value in the file, not the declared type of the column:
            // a money column holding NULL gives false.
            EXPECT_EQ(r.holdsNumber(0), raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::LongLong);
            if (raw.isNull() || raw.typeId() == QMetaType::QString) { // a stored text as it stands
                EXPECT_EQ(r.storedText(0), raw.toString());
            }
            return true;
        });
        // Without this count a read that never called back would pass, since the checks inside it
        // would not have run.
        EXPECT_EQ(seen, 1);
        }
}

// Several texts of one row of the table, plain and Turkish, with emptied columns between them:
// each stored as written, in its own column, row after row.
TEST_F(RowValues, TextsOfOneRowKeepTheirOwnColumns)
{
    RowStore store(db, movementTable());
    const struct {
        const char* name;
        QString code, note;
    } cases[] = {
        {"plain_then_turkish", QStringLiteral("P001"), QStringLiteral("İŞÇİ ğüşıöç ödeme")},
        {"turkish_then_plain", QStringLiteral("Ç-ŞUBE-1"), QStringLiteral("avans")},
        {"both_plain", QStringLiteral("P0000000000000000002"), QStringLiteral("x")},
        {"long_turkish", QStringLiteral("Ğ"), QString(40, QChar(0x130))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Row row = store.newRow();
        row.set(QStringLiteral("personel_kodu"), c.code);
        row.set(QStringLiteral("borc"), QVariant()); // an emptied column between the texts
        row.set(QStringLiteral("aciklama"), c.note);
        row.set(QStringLiteral("onay"), QStringLiteral("E"));
        const qint64 id = store.insert(row);
        const Row back = *store.load(id);
        EXPECT_EQ(back.text(QStringLiteral("personel_kodu")), c.code);
        EXPECT_EQ(back.text(QStringLiteral("aciklama")), c.note);
        EXPECT_EQ(back.text(QStringLiteral("onay")), QStringLiteral("E"));
        EXPECT_TRUE(scalar(db, QStringLiteral("SELECT borc FROM hareket WHERE bid = ?"), {id}).isNull());
        // SQLite's length() counts characters, not bytes. The 40 İ of the last case take two bytes
        // each in UTF-8, so the answer must be 40 and not 80.
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT length(aciklama) FROM hareket WHERE bid = ?"), {id}).toInt(),
                  c.note.size());
    }
}

using RowWrites = RowStoreFixture;

TEST_F(RowWrites, UpsertInsertsThenUpdatesOnlyHeldColumns)
{
    RowStore store(db, movementTable());
    Row row{{QStringLiteral("personel_kodu"), QStringLiteral("P001")}, {QStringLiteral("borc"), 100.0},
            {QStringLiteral("aciklama"), QStringLiteral("avans")}};
    // The row holds no bid, so this inserts. The new key is both returned and written back into
    // the row, which is why upsert needs a row it can change.
    const qint64 id = store.upsert(row);
    EXPECT_GT(id, 0);
    EXPECT_EQ(row.integer(QStringLiteral("bid")), id);

    // Holds the key and one other column. The key is found in the file, so this updates, and only
    // borc is written.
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
    // The table is empty again, but the number of the removed row is not given out twice: if the
    // first row was 1, this one must get at least 2. The stale key in the row is replaced by the
    // new one.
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
    // The bounds are days but the column holds a time as well, and both ends count as whole days.
    // 31 March 18:45 is in and 1 April 00:00 is out. Compared as plain text, "2024-03-31T18:45:00"
    // comes after "2024-03-31", so the upper bound has to reach to the end of its day.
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
    // Not equal to an empty value means the column is filled. None of the five rows has an
    // aciklama, so none is counted.
    EXPECT_EQ(store.count(Where(QStringLiteral("aciklama"), Cmp::Ne, QString())), 0);
    // The pattern matches U2 and must leave Ü1 alone, since U and Ü are different letters. Five
    // rows less this one gives the four counted below.
    EXPECT_EQ(store.removeWhere(Where(code, Cmp::Like, QStringLiteral("U%"))), 1);
    EXPECT_EQ(store.updateWhere(Where(code, QStringLiteral("C4")), Row{{QStringLiteral("borc"), 7.0}}), 1);
    EXPECT_EQ(rows(), 4);
}

TEST_F(RowWrites, CodesReadInByteOrderOnlyWhereThatIsTheTurkishOrder)
{
    struct Case {
        const char* name;
        std::vector<const char*> codes; // in the order stored
    };
    // Plain byte order would fail some of these. In UTF-8 the letter Ç comes after every ASCII
    // letter, so bytes give C1, D1, Ç1 where Turkish wants C1, Ç1, D1; and bytes put all capitals
    // before all small letters, so B2 would come before a2.
    const Case cases[] = {
        {"plain_codes", {"P3", "P10", "P1", "P2"}},
        {"turkish_letters", {"D1", "Ç1", "C1", "Ü2", "V1", "İ1", "I1"}},
        {"letter_case", {"b1", "A1", "a2", "B2"}},
        {"a_code_twice", {"P2", "P1", "P2", "P0"}},
        {"empty_and_missing", {"P1", "", nullptr, "P0"}},
    };
    RowStore store(db, movementTable());
    const QString code = QStringLiteral("personel_kodu");
    // Holds the place in which each row was stored, so that rows with equal codes can be told
    // apart: the two P2 rows read as P2/0 and P2/2, and a swap between them would show.
    const QString note = QStringLiteral("aciklama");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty condition means the whole table, so each case starts with no rows.
        store.removeWhere({});
        for (size_t i = 0; i < c.codes.size(); ++i)
            store.insert(Row{{code, c.codes[i] ? QVariant(QString::fromUtf8(c.codes[i])) : QVariant()}, {note, QString::number(i)}});
        // The rows, ties and all, come as the Turkish order gives them.
        const auto seq = [&](const std::vector<Row>& rows) {
            QStringList out;
            for (const Row& r : rows)
                out << r.text(code) + QLatin1Char('/') + r.text(note);
            return out;
        };
        // The order without the third setting is the reference. The two reads after it set that
        // flag and must give the very same sequence, ties included.
        const QStringList turkish = seq(store.list({}, {Order{code}}));
        EXPECT_EQ(seq(store.list({}, {Order{code, false, true}})), turkish);
        QStringList read;
        store.read({code, note}, {}, {Order{code, false, true}}, [&](const ColumnReader& r) {
            read << r.text(0) + QLatin1Char('/') + r.text(1);
            return true;
        });
        EXPECT_EQ(read, turkish);
    }
}

TEST_F(RowWrites, UnknownNamesAreRefusedBeforeAnySql)
{
    // Values can be bound to a statement but names cannot: they become part of the SQL text. A
    // name is therefore checked against the table's columns first, in a written row, in a
    // condition and in an order alike, and the count of 0 shows that nothing was written.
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
    // The older file gets just these three columns, so the second ensureSchema below has seven to
    // add.
    v1.columns.resize(3); // bid, personel_kodu, aciklama
    SchemaRegistry old;
    old.add(DbKind::Company, v1);
    {
        // The inner block closes the file before it is opened again with the newer declaration, as
        // two runs of a program would do.
        ScopedDatabase f(path, std::nullopt, OpenMode::CreateIfMissing);
        QSqlDatabase db = f.db();
        ensureSchema(db, DbKind::Company, old);
        RowStore(db, v1).insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P9")}});
    }
    SchemaRegistry now;
    now.add(DbKind::Company, movementTable());
    // MustExist makes a wrong path an error. Creating a new empty file here would hide that the
    // old one was not found.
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
    // The default changes how an empty text is stored: here it stays an empty text, while the
    // aciklama column, which has no default, stores NULL. The column name is an SQL keyword, so
    // the plain SELECT below has to quote it.
    const TableDef months{QStringLiteral("ay"),
                          {autoKey(QStringLiteral("aid")), text(QStringLiteral("not"), 30).withDefault(QString(""))}};
    reg.add(DbKind::Company, months);
    // Runs a second time on the same file: hareket is already there, and this call is needed to
    // create the table just added to the registry.
    ensureSchema(db, DbKind::Company, reg);
    RowStore store(db, months);
    const qint64 id = store.insert(Row{{QStringLiteral("not"), QString()}});
    const QVariant raw = scalar(db, QStringLiteral("SELECT \"not\" FROM ay WHERE aid = ?"), {id});
    EXPECT_FALSE(raw.isNull());
    EXPECT_EQ(raw.toString(), QString());
    // A condition for an empty value has to find an empty text as well as a NULL, since a column
    // may hold either, depending on its default.
    EXPECT_EQ(store.count(Where(QStringLiteral("not"), QString())), 1);
}

// ---- the row itself ----

TEST(RowColumnsShared, FreeStandingAndTableRowsAnswerAlike)
{
    // A row built by hand keeps its own names; a row of a table its columns by position.
    Row loose{{QStringLiteral("personel_kodu"), QStringLiteral("P1")}, {QStringLiteral("borc"), 12.5}};
    // A loose row knows no table, so it has no column index and gives -1 as the position even of a
    // name it holds. Ask has() whether a name is there, not column().
    EXPECT_EQ(loose.columns(), nullptr);
    EXPECT_EQ(loose.column(QStringLiteral("borc")), -1);
    EXPECT_TRUE(loose.has(QStringLiteral("borc")));
    EXPECT_FALSE(loose.has(QStringLiteral("gun")));
    EXPECT_EQ(loose.number(QStringLiteral("borc")), 12.5);
    loose.clear(QStringLiteral("borc"));
    EXPECT_TRUE(loose.has(QStringLiteral("borc"))); // held, empty: an update writes NULL
    EXPECT_TRUE(loose.isEmpty(QStringLiteral("borc")));
    // A dropped name is no longer held, so unlike a cleared one it would be left untouched by an
    // update.
    loose.drop(QStringLiteral("borc"));
    EXPECT_FALSE(loose.has(QStringLiteral("borc")));
    EXPECT_EQ(loose.count(), 1);

    // No connection is needed here: the column positions and new rows come from the declaration
    // alone.
    QSqlDatabase none;
    RowStore store(none, movementTable());
    Row bound = store.newRow();
    ASSERT_NE(bound.columns(), nullptr);
    EXPECT_EQ(bound.count(), 0);
    const int borc = store.column(QStringLiteral("borc"));
    EXPECT_EQ(bound.column(QStringLiteral("borc")), borc);
    EXPECT_EQ(borc, 3);
    EXPECT_THROW(store.column(QStringLiteral("yok")), DbError);
    bound.setAt(borc, 12.5);
    bound.set(QStringLiteral("personel_kodu"), QStringLiteral("P1"));
    bound.set(QStringLiteral("hesaplanan"), 1); // a name outside the table is kept beside
    EXPECT_EQ(bound.value(QStringLiteral("borc")), QVariant(12.5));
    EXPECT_EQ(bound.numberAt(borc), 12.5);
    // Names come in table order and not in the order they were set: personel_kodu was set after
    // borc but stands before it in the table. Names outside the table follow at the end.
    EXPECT_EQ(bound.names(), (QStringList{QStringLiteral("personel_kodu"), QStringLiteral("borc"), QStringLiteral("hesaplanan")}));
    EXPECT_EQ(bound.others().size(), 1u);
    // The same names and values, whichever way the row holds them.
    Row same{{QStringLiteral("hesaplanan"), 1}, {QStringLiteral("borc"), 12.5}, {QStringLiteral("personel_kodu"), QStringLiteral("P1")}};
    EXPECT_TRUE(bound == same);
    EXPECT_EQ(bound.toMap(), same.toMap());
    // Every store of the table shares one column index.
    EXPECT_EQ(RowStore(none, movementTable()).columns(), store.columns());
}

// A row of a table gives back each value exactly as it was set (type, null or not), whatever
// the column held before, and its readings by place agree with the readings of that value.
TEST(RowHeld, EachValueComesBackAsItWasSetAndReadsAlike)
{
    const RowStore store(QSqlDatabase(), movementTable());
    // Each value is set over each other one, in five columns of different types: 16 times 16 times
    // 5 gives 1280 pairs. The earlier value matters because something left over from it, such as a
    // text under a new number, must not show through.
    const QVariant values[] = {
        QVariant(), QVariant(2.5), QVariant(-0.0001), QVariant(qint64(7)), QVariant(7), QVariant(QString()),
        QVariant(QStringLiteral("")), QVariant(QStringLiteral("Şube E")), QVariant(QStringLiteral(" e")),
        QVariant(QStringLiteral("12.5")), QVariant(QDate(2024, 3, 5)), QVariant(QDate()),
        QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 30))), QVariant(true), QVariant(QByteArray("x")),
        QVariant(QMetaType::fromType<double>()) /* a null of a type */};
    for (const char* name : {"aciklama", "borc", "gun", "islem_tarihi", "onay"}) {
        const int at = store.column(QString::fromLatin1(name));
        for (const QVariant& before : values)
            for (const QVariant& v : values) {
                SCOPED_TRACE(std::string(name) + ": " + (before.typeName() ? before.typeName() : "none") + " then " + (v.typeName() ? v.typeName() : "none")
                             + " " + v.toString().toStdString());
                Row r = store.newRow();
                r.setAt(at, before);
                r.setAt(at, v);
                const QVariant back = r.at(at);
                EXPECT_EQ(back.typeId(), v.typeId());
                EXPECT_EQ(back.isNull(), v.isNull());
                EXPECT_EQ(back, v);
                EXPECT_TRUE(r.hasAt(at));
                // The static functions read a plain QVariant and serve as the reference for the
                // readings by position, so the two ways of reading cannot drift apart unseen.
                EXPECT_EQ(r.isEmptyAt(at), Row::emptyOf(&v));
                EXPECT_EQ(r.numberAt(at), Row::numberOf(&v));
                EXPECT_EQ(r.integerAt(at), Row::integerOf(&v));
                EXPECT_EQ(r.textAt(at), Row::textOf(&v));
                // Qt treats a null and an empty QString as equal, so the comparison above cannot
                // tell them apart and the null state is checked separately.
                EXPECT_EQ(r.textAt(at).isNull(), Row::textOf(&v).isNull());
                EXPECT_EQ(r.dateAt(at), Row::dateOf(&v));
                EXPECT_EQ(r.flagAt(at), Row::flagOf(&v));
                EXPECT_EQ(r.value(QString::fromLatin1(name)), v);
                // Held exactly: the same value again changes nothing.
                if (r.holdsAt(at, v)) {
                    // A false answer from holdsAt is accepted for any value; what must hold is
                    // that a true answer is never given for a value of another type or content.
                    EXPECT_EQ(back.typeId(), v.typeId());
                    EXPECT_EQ(back, v);
                }
                r.dropAt(at);
                // A dropped column reads as empty, so isEmptyAt alone cannot tell it from a column
                // held empty; hasAt can.
                EXPECT_FALSE(r.hasAt(at));
                EXPECT_TRUE(r.isEmptyAt(at));
            }
    }
    // Texts given again and again in one row stay each its own.
    Row r = store.newRow();
    const int a = store.column(QStringLiteral("aciklama")), p = store.column(QStringLiteral("personel_kodu"));
    // The code column changes between text and number on every turn while the note is set, cleared
    // and set again. The last turn is i = 49, which is odd, so the code ends as the number 49.0
    // and the note as "A49".
    for (int i = 0; i < 50; ++i) {
        r.setAt(a, QString::number(i));
        r.setAt(p, i % 2 ? QVariant(double(i)) : QVariant(QStringLiteral("P%1").arg(i)));
        r.clearAt(a);
        r.setAt(a, QStringLiteral("A%1").arg(i));
    }
    EXPECT_EQ(r.text(QStringLiteral("aciklama")), QStringLiteral("A49"));
    EXPECT_EQ(r.number(QStringLiteral("personel_kodu")), 49.0);
    r.dropAll();
    EXPECT_EQ(r.count(), 0);
}

using RowLayer = RowStoreFixture;

TEST_F(RowLayer, RowsOfTheTableAndLooseRowsWriteTheSame)
{
    RowStore store(db, movementTable());
    Row bound = store.newRow();
    bound.set(QStringLiteral("personel_kodu"), QStringLiteral("P1"));
    bound.setAt(store.column(QStringLiteral("borc")), 10.25);
    const qint64 a = store.insert(bound);
    const qint64 b = store.insert(Row{{QStringLiteral("borc"), 10.25}, {QStringLiteral("personel_kodu"), QStringLiteral("P1")}});
    Row first = *store.load(a);
    Row second = *store.load(b);
    // The keys differ because these are two rows of the file; without them the rest must be equal.
    first.drop(QStringLiteral("bid"));
    second.drop(QStringLiteral("bid"));
    EXPECT_TRUE(first == second);
    // A read of a few columns holds just those.
    const std::vector<Row> some = store.listColumns({QStringLiteral("borc"), QStringLiteral("bid")},
                                                    Where(QStringLiteral("personel_kodu"), QStringLiteral("P1")), {{QStringLiteral("bid")}});
    ASSERT_EQ(some.size(), 2u);
    // The columns were asked for as borc, bid but come back in table order.
    EXPECT_EQ(some[0].names(), (QStringList{QStringLiteral("bid"), QStringLiteral("borc")}));
    EXPECT_EQ(some[1].integer(QStringLiteral("bid")), b);
    EXPECT_FALSE(some[1].has(QStringLiteral("personel_kodu")));
    EXPECT_THROW(store.listColumns({QStringLiteral("yok")}), DbError);
}

TEST_F(RowLayer, TextInANumberColumnIsRefusedWithTheColumnsName)
{
    RowStore store(db, movementTable());
    try {
        store.insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P1")}, {QStringLiteral("borc"), QStringLiteral("on lira")}});
        FAIL() << "the text was written";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("borc"))) << e.text().toStdString();
    }
    // The table is still empty, so no row could match this update: the value is refused for its
    // column before any row is looked for.
    EXPECT_THROW(store.updateWhere({}, Row{{QStringLiteral("gun"), QStringLiteral("x")}}), DbError);
    EXPECT_EQ(rows(), 0);
    // A number written as text is still a number.
    const qint64 id = store.insert(Row{{QStringLiteral("borc"), QStringLiteral(" 12.5 ")}});
    EXPECT_EQ(store.load(id)->number(QStringLiteral("borc")), 12.5);
}

TEST_F(RowLayer, RunsInsideTheConnectionsTransaction)
{
    RowStore store(db, movementTable());
    // The variable only has to be set, even to nothing, for the store to work the other way. The
    // test below must pass in both settings.
    EXPECT_EQ(store.direct(), !qEnvironmentVariableIsSet("VELMORA_ROW_STORE_QT_SQL"));
    {
        // Never committed, so leaving the block rolls it back. One row is written by the store and
        // one by plain SQL, which shows that both work in the same transaction.
        Transaction tx(db);
        store.insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P1")}});
        exec(db, QStringLiteral("INSERT INTO hareket (personel_kodu) VALUES ('P2')"));
        // Each side sees the other's work of the same transaction.
        EXPECT_EQ(store.count(), 2);
        EXPECT_EQ(rows(), 2);
        {
            // A guard inside another is a savepoint: its rollback undoes the removal of P2 and
            // leaves the outer guard's two inserts in place.
            Transaction inner(db);
            store.removeWhere(Where(QStringLiteral("personel_kodu"), QStringLiteral("P2")));
            EXPECT_EQ(rows(), 1);
        } // the savepoint's rollback brings the row back
        EXPECT_EQ(store.count(), 2);
    } // and the outer guard's rollback takes both away
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(rows(), 0);
}

TEST_F(RowLayer, AStatementFailingHalfWayRollsBackWithItsTransaction)
{
    // Lets days 1 and 2 in and stops day 3. ABORT undoes only the failing statement, so the two
    // earlier rows are still there until the transaction itself is rolled back.
    exec(db, QStringLiteral("CREATE TRIGGER dolu BEFORE INSERT ON hareket WHEN NEW.gun = 3 "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    RowStore store(db, movementTable());
    try {
        // Declared inside the try block so that the exception destroys it, and with that rolls
        // back, before the catch block runs.
        Transaction tx(db);
        for (int day = 1; day <= 5; ++day)
            store.insert(Row{{QStringLiteral("gun"), day}});
        tx.commit();
        FAIL() << "the third row was written";
    } catch (const DbError& e) {
        // The program's own text for the user, SQLite's beside it.
        EXPECT_EQ(e.text(), QStringLiteral("Veritabanına yazılamadı."));
        EXPECT_TRUE(e.driverText().contains(QStringLiteral("disk full"))) << e.driverText().toStdString();
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The store's statements are usable again after the failure.
    store.insert(Row{{QStringLiteral("gun"), 4}});
    EXPECT_EQ(rows(), 1);
}

TEST(RowLayerConnections, ReopenedConnectionClosesAndPreparesAgain)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("row_layer_reopen");
    {
        QSqlDatabase db = openDatabase(name, dir.filePath(QStringLiteral("a.db")), DbKind::Leave);
        exec(db, createTableSql(movementTable()));
        RowStore store(db, movementTable()); // a store kept across the reopen, as a window keeps one
        store.insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("A")}});
        EXPECT_EQ(store.list().size(), 1u);
        // Another file on the same connection: the first is closed for real (no statement keeps it).
        db = openDatabase(name, dir.filePath(QStringLiteral("b.db")), DbKind::Leave);
        EXPECT_FALSE(db.lastError().isValid()) << db.lastError().text().toStdString();
        exec(db, createTableSql(movementTable()));
        // The store has already run statements on the first file. If it used them again unprepared
        // it could not give the 0 of the new file, where the first one held one row.
        EXPECT_EQ(store.count(), 0);
        store.insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("B")}});
        EXPECT_EQ(store.list()[0].text(QStringLiteral("personel_kodu")), QStringLiteral("B"));
        closeDatabase(name);
        EXPECT_FALSE(db.lastError().isValid()) << db.lastError().text().toStdString();
        // The handle and the store both outlive the closing, so each use has to find out that the
        // connection is gone.
        EXPECT_THROW(store.count(), DbError); // a closed connection is an error, not a crash
    }
    // Stands outside the block because Qt wants no QSqlDatabase copy or query of a connection left
    // when its name is removed; db and the store are gone by here.
    QSqlDatabase::removeDatabase(name);
}
