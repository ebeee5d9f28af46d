#pragma once
#include "common/schema.h"

#include <QDate>
#include <QDateTime>
#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3_stmt;
struct sqlite3;

namespace velmora {

// The type of a value and whether it is null, read in place: QVariant's own accessors are
// calls into the library, and the row layer asks them for every value it moves.
inline int typeOf(const QVariant& v) { return v.data_ptr().typeId(); }
inline bool nullValue(const QVariant& v)
{
    const QVariant::Private& d = v.data_ptr();
    if (d.is_null || !d.typeInterface())
        return true;
    switch (d.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QDateTime: return false;
    default: return v.isNull();
    }
}

// The columns of a declared table in declaration order with their name -> position index,
// built once per table and shared by every row of that table.
class RowColumns {
public:
    explicit RowColumns(const TableDef& table);

    int size() const { return int(m_names.size()); }
    const QString& name(int i) const { return m_names[size_t(i)]; }
    const std::vector<QString>& names() const { return m_names; }
    int textColumns() const { return m_texts; } // how many hold texts (text and flag columns)
    // The position of a name, -1 when the table has no such column. Names compare without
    // letter case, as SQLite's do; the declared spelling is found first.
    int find(const QString& name) const;

private:
    std::vector<QString> m_names;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_lower;
    int m_texts = 0;
};

// One row of a declared table in the program's own forms, with texts as QString, money and
// reals as double, whole numbers as qint64, dates as QDate, date-times as QDateTime, flags as
// "E"/"H" (a bool is taken too), blobs as QByteArray. A column that is absent, null or an
// empty text is empty; a stored NULL loads as empty.
// A row read by a store (or made by RowStore::newRow) holds its values in the table's column
// order, with the table's shared name index, so `column("brut_ucreti")` gives a position once
// for loops over many rows. A row built free-standing (`Row{{"adi", x}}`) keeps its own short
// list of names until a store writes it; names outside the table are kept the same way.
// A row knows which columns it holds: an insert or update writes only those.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> values);
    // A row of a table that holds no column yet.
    explicit Row(std::shared_ptr<const RowColumns> columns);
    // The held columns of a map, free-standing (for code that builds rows from query records).
    static Row fromMap(const QVariantMap& values);

    bool has(const QString& column) const;
    QVariant value(const QString& column) const;
    void set(const QString& column, const QVariant& v);
    void clear(const QString& column) { set(column, QVariant()); }
    void drop(const QString& column);
    bool isEmpty(const QString& column) const;

    QString text(const QString& column) const;
    double number(const QString& column) const;
    qint64 integer(const QString& column) const;
    QDate date(const QString& column) const;
    QDateTime dateTime(const QString& column) const;
    bool flag(const QString& column) const; // true only for "E" (or a true bool)

    // ---- by position in the table's columns ----
    // The table's columns, or null for a free-standing row.
    const RowColumns* columns() const { return m_columns.get(); }
    const std::shared_ptr<const RowColumns>& sharedColumns() const { return m_columns; }
    // The position of a table column; -1 when the row is free-standing or the table has no
    // such column.
    int column(const QString& name) const { return m_columns ? m_columns->find(name) : -1; }
    bool hasAt(int i) const { return m_kinds[size_t(i)] != Unheld; }
    // The value at a position (a null variant when not held).
    QVariant at(int i) const;
    void setAt(int i, const QVariant& v);
    // Whether the row holds exactly this value at a position (held, of the same type, equal), so
    // that setting it would change nothing.
    bool holdsAt(int i, const QVariant& v) const
    {
        const QVariant::Private& d = v.data_ptr();
        const Cell& c = m_cells[size_t(i)];
        switch (m_kinds[size_t(i)]) {
        case Null: return !d.typeInterface();
        case Number: return !d.is_null && typeOf(v) == QMetaType::Double && c.number == *static_cast<const double*>(v.constData());
        case Whole: return !d.is_null && typeOf(v) == QMetaType::LongLong && c.whole == *static_cast<const qint64*>(v.constData());
        case Text: {
            if (d.is_null || typeOf(v) != QMetaType::QString)
                return false;
            const QString& held = m_texts[c.index];
            const QString& given = *static_cast<const QString*>(v.constData());
            return held.isNull() == given.isNull() && held == given;
        }
        case Day: return !d.is_null && typeOf(v) == QMetaType::QDate && static_cast<const QDate*>(v.constData())->toJulianDay() == c.whole;
        default: return false;
        }
    }
    void setNumberAt(int i, double v) { m_kinds[size_t(i)] = Number; m_cells[size_t(i)].number = v; }
    void setWholeAt(int i, qint64 v) { m_kinds[size_t(i)] = Whole; m_cells[size_t(i)].whole = v; }
    void setTextAt(int i, QString v);
    void clearAt(int i) { m_kinds[size_t(i)] = Null; }
    void dropAt(int i) { m_kinds[size_t(i)] = Unheld; }
    bool isEmptyAt(int i) const
    {
        switch (m_kinds[size_t(i)]) {
        case Unheld:
        case Null: return true;
        case Number:
        case Whole:
        case Day: return false;
        case Text: return m_texts[m_cells[size_t(i)].index].isEmpty();
        default: return emptyOf(&m_values[m_cells[size_t(i)].index]);
        }
    }
    double numberAt(int i) const
    {
        switch (m_kinds[size_t(i)]) {
        case Unheld:
        case Null: return 0.0;
        case Number: return m_cells[size_t(i)].number;
        case Whole: return double(m_cells[size_t(i)].whole);
        default: {
            const QVariant v = at(i);
            return numberOf(&v);
        }
        }
    }
    qint64 integerAt(int i) const
    {
        switch (m_kinds[size_t(i)]) {
        case Unheld:
        case Null: return 0;
        case Whole: return m_cells[size_t(i)].whole;
        default: {
            const QVariant v = at(i);
            return integerOf(&v);
        }
        }
    }
    QString textAt(int i) const
    {
        if (m_kinds[size_t(i)] == Text)
            return m_texts[m_cells[size_t(i)].index];
        if (m_kinds[size_t(i)] == Unheld || m_kinds[size_t(i)] == Null)
            return QString();
        const QVariant v = at(i);
        return textOf(&v);
    }
    QDate dateAt(int i) const;
    QDateTime dateTimeAt(int i) const;
    bool flagAt(int i) const;

    // Holds nothing any more, keeping its room (a row read again and again).
    void dropAll();

    // ---- every held column ----
    int count() const;        // how many columns the row holds
    QStringList names() const; // their names: table columns in table order, then the others
    // The held columns by name (a sorted map: for prints and comparisons, not for loops).
    QVariantMap toMap() const;
    // Calls f(name, value) for every held column, table columns first in table order.
    template <class F>
    void forEach(F&& f) const
    {
        for (size_t i = 0; i < m_kinds.size(); ++i)
            if (m_kinds[i] != Unheld)
                f(m_columns->name(int(i)), at(int(i)));
        for (const auto& [name, v] : m_extra)
            f(name, v);
    }
    // The held names the table does not have (every name of a free-standing row), in the
    // order they were set.
    const std::vector<std::pair<QString, QVariant>>& others() const { return m_extra; }
    // The same held names with the same values.
    bool operator==(const Row& other) const { return toMap() == other.toMap(); }

    // The readings above of one held value (nullptr: not held), for a value held elsewhere.
    // (The common forms, a number or a text held as such, are read in place.)
    static bool emptyOf(const QVariant* v)
    {
        if (!v || v->data_ptr().is_null)
            return true;
        switch (typeOf(*v)) {
        case QMetaType::Double:
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::QDate: return false;
        case QMetaType::QString: return static_cast<const QString*>(v->constData())->isEmpty();
        default: return emptyOther(*v);
        }
    }
    static double numberOf(const QVariant* v)
    {
        if (v && !v->data_ptr().is_null) {
            if (typeOf(*v) == QMetaType::Double)
                return *static_cast<const double*>(v->constData());
            if (typeOf(*v) == QMetaType::LongLong)
                return double(*static_cast<const qint64*>(v->constData()));
        }
        return emptyOf(v) ? 0.0 : v->toDouble();
    }
    static qint64 integerOf(const QVariant* v)
    {
        if (v && !v->data_ptr().is_null && typeOf(*v) == QMetaType::LongLong)
            return *static_cast<const qint64*>(v->constData());
        return emptyOf(v) ? 0 : v->toLongLong();
    }
    static QString textOf(const QVariant* v)
    {
        if (v && !v->data_ptr().is_null && typeOf(*v) == QMetaType::QString)
            return *static_cast<const QString*>(v->constData());
        return v ? v->toString() : QString();
    }
    static QDate dateOf(const QVariant* v);
    static QDateTime dateTimeOf(const QVariant* v);
    static bool flagOf(const QVariant* v);

private:
    static bool emptyOther(const QVariant& v);
    // The column's place, or -1 (free-standing, or a name the table does not have).
    int place(const QString& column) const { return m_columns ? m_columns->find(column) : -1; }
    const QVariant* extra(const QString& column) const;
    void letGo(int i); // frees a text or value held at a place, before the place takes another kind
    // A reading of a column by name: by place for a table column, of the value held otherwise.
    template <class T>
    T byName(const QString& column, T (Row::*atPlace)(int) const, T (*ofValue)(const QVariant*)) const;

    // What a table column holds: nothing, an empty value (a null variant), a number, a whole
    // number, a text, a valid date, or any other value as it was given. The common kinds are
    // held in place (a row of a wide table is a third of a row of variants); a value is given
    // back exactly as it was set.
    friend class RowStore; // binds a row's values straight from where they are held
    enum Kind : quint8 { Unheld, Null, Number, Whole, Text, Day, Other };
    union Cell {
        double number;
        qint64 whole; // also a date's day number
        quint32 index; // a text's place in m_texts, another value's in m_values
    };
    std::shared_ptr<const RowColumns> m_columns;
    std::vector<quint8> m_kinds; // one per table column
    std::vector<Cell> m_cells;   // one per table column
    std::vector<QString> m_texts;
    std::vector<QVariant> m_values;
    std::vector<std::pair<QString, QVariant>> m_extra; // names outside the table (all of a free-standing row)
};

// How a condition compares its column with its value. IsNull matches NULL and empty text.
enum class Cmp { Eq, Ne, Lt, Le, Gt, Ge, Like, IsNull, NotNull };

// Conditions joined by AND; each value is bound, converted by its column's type (a date
// condition takes a QDate). Columns are checked against the table before any SQL runs.
class Where {
public:
    struct Condition {
        QString column;
        Cmp cmp = Cmp::Eq;
        QVariant value = {};
    };

    Where() = default;
    Where(const QString& column, const QVariant& value) { and_(column, value); }
    Where(const QString& column, Cmp cmp, const QVariant& value = {}) { and_(column, cmp, value); }

    Where& and_(const QString& column, const QVariant& value) { return and_(column, Cmp::Eq, value); }
    Where& and_(const QString& column, Cmp cmp, const QVariant& value = {});
    // Inclusive bounds of a date column; a time of day on the last day still counts.
    Where& between(const QString& column, const QDate& first, const QDate& last);

    const std::vector<Condition>& conditions() const { return m_conditions; }
    bool isEmpty() const { return m_conditions.empty(); }

private:
    std::vector<Condition> m_conditions;
};

// Ordering by a declared column; text columns sort with the Turkish collation.
// `byBytesWhenSame`: a bulk read by one text column (a code) first reads the matching keys
// alone in byte order; when every key differs and they already stand in Turkish order, the
// rows are read in byte order, which an index serves, so SQLite sorts no whole row. The rows
// come in the same order either way.
struct Order {
    QString column;
    bool descending = false;
    bool byBytesWhenSame = false;
};

// One result row of RowStore::read: the asked columns by their place in the request, read
// straight from the statement in the program's forms (no Row, no map). Readings of an empty
// (NULL or empty text) column: 0, an empty text, an invalid date, false.
class ColumnReader {
public:
    bool isEmpty(int i) const;
    double number(int i) const;
    qint64 integer(int i) const;
    QString text(int i) const;
    QDate date(int i) const;
    bool flag(int i) const;             // true only for "E"
    QVariant value(int i) const;        // the program form of the column's declared type
    // The same value set into a row's place (as row.setAt(place, value(i)), held straight).
    void into(int i, Row& row, int place) const;
    // True when the file holds a number there (an integer or a real), whatever the column's
    // declared type: a text left in a number column reads as 0 but is no number.
    bool holdsNumber(int i) const;
    // The text the file holds there, as stored (a date-time as its stored text, unparsed): for
    // comparisons in the stored form. A NULL gives a null text.
    QString storedText(int i) const;

private:
    friend class RowStore;
    sqlite3_stmt* m_stmt = nullptr;     // the direct path
    const QSqlQuery* m_query = nullptr; // the plain Qt SQL path
    const std::vector<const ColumnDef*>* m_defs = nullptr;
};

// Reads and writes the rows of one declared table on one connection. Every statement is
// built from the declaration (insert, update by key, delete, select), prepared once per
// store and bound by column type, so no store writes INSERT or UPDATE text by hand.
// Throws DbError for a name the declaration does not have, before any SQL runs, and for
// the driver's failures.
class RowStore {
public:
    RowStore(const QSqlDatabase& db, const TableDef& table);
    // The table of that name declared for the connection's kind of file.
    RowStore(const QSqlDatabase& db, const QString& table);

    const TableDef& table() const { return m_table; }
    QSqlDatabase db() const { return m_db; }
    const ColumnDef& keyColumn() const; // the single primary key; DbError when the table has none

    // The table's columns, shared by every row this store reads or makes.
    const std::shared_ptr<const RowColumns>& columns() const { return m_columns; }
    // A new row of the table holding no column yet (filled by position or by name).
    Row newRow() const { return Row(m_columns); }
    // The position of a declared column in the table's rows; DbError for a name not declared.
    int column(const QString& name) const;
    // True when the store runs its statements through SQLite itself on the connection's own
    // handle; false on another driver, or when VELMORA_ROW_STORE_QT_SQL is set (the plain
    // Qt SQL path, kept for other databases).
    bool direct() const;

    std::optional<Row> load(const QVariant& key) const;
    std::optional<Row> first(const Where& where, const std::vector<Order>& order = {}) const;
    std::vector<Row> list(const Where& where = {}, const std::vector<Order>& order = {}) const;
    // The same rows holding only the named columns (a reader that needs a few of a wide table).
    std::vector<Row> listColumns(const QStringList& columns, const Where& where = {}, const std::vector<Order>& order = {}) const;
    // Calls `onRow` for each matching row with the named columns (in the order named) until it
    // returns false: the way for readers of many rows of a wide table.
    void read(const QStringList& columns, const Where& where, const std::vector<Order>& order,
              const std::function<bool(const ColumnReader&)>& onRow) const;
    int count(const Where& where = {}) const;
    bool exists(const Where& where) const { return count(where) > 0; }

    // Inserts the columns the row holds; an auto-number key left empty or 0 is given by the
    // file. Returns the new key (or the row's own key).
    qint64 insert(const Row& row);
    // Writes the columns the row holds into the row with the row's key; false when no row
    // has that key (nothing was written).
    bool update(const Row& row);
    // Update when a row with the row's key exists, otherwise insert (an auto-number key is then
    // given by the file); the key is set in the row.
    qint64 upsert(Row& row);
    // Sets the given columns on every row that matches; returns how many changed.
    int updateWhere(const Where& where, const Row& values);
    bool remove(const QVariant& key);
    int removeWhere(const Where& where);

    // The stored form of a value and the program form of a stored one, by column type.
    static QVariant toStored(const ColumnDef& column, const QVariant& value);
    static QVariant fromStored(const ColumnDef& column, const QVariant& value);

    // For a store's own SQL (aggregates, joins): quoted names checked against the declaration,
    // a WHERE text with its bound values, and a value in the stored form of a column.
    QString tableSql() const { return quoteIdent(m_table.name); }
    QString columnSql(const QString& column) const;
    QString whereSql(const Where& where, QVariantList& values) const; // "" or " WHERE ..."
    QString orderSql(const std::vector<Order>& order) const;          // "" or " ORDER BY ..."
    QVariant bound(const QString& column, const QVariant& value) const;

    struct Statement; // one statement prepared on the connection's SQLite handle

private:
    struct Outcome {
        qint64 changes = 0;
        qint64 lastId = 0;
    };
    const ColumnDef& declared(const QString& column) const;
    QSqlQuery& prepared(const QString& sql) const;
    QString selectSql() const;
    // Runs a select through SQLite itself with its values bound, calling `onRow` with the
    // statement at each result row until it returns false.
    void stepRows(sqlite3* handle, const QString& sql, const QVariantList& values,
                  const std::function<bool(sqlite3_stmt*)>& onRow) const;
    // orderSql, or the byte order where an order asks for it and it gives the same rows.
    QString readOrderSql(const Where& where, const std::vector<Order>& order) const;
    Row rowFrom(const QSqlQuery& q) const;
    // Runs a statement with its values in stored form, through SQLite itself or Qt SQL; `onRow`
    // (when given) is called with each result row made from every declared column.
    // `places` are the table positions of the result columns (empty: every column in order).
    Outcome run(const QString& sql, const QVariantList& values, const std::function<bool(Row&&)>& onRow = {},
                const std::vector<int>& places = {}) const;
    // The same with the statement kept in `slot` (a write's own, found without hashing its text).
    Outcome run(const QString& sql, std::shared_ptr<Statement>& slot, const QVariantList& values,
                const std::function<bool(Row&&)>& onRow = {}, const std::vector<int>& places = {}) const;
    qint64 countOf(const QString& sql, const QVariantList& values) const;
    // The row's columns in table order (each checked against the declaration) and their values
    // in stored form; `signature` names the set of columns, to find a statement built before.
    // An insert leaves out an auto number that is empty or 0 (`forInsert`); an update the key.
    QVariantList boundValues(const Row& row, std::vector<int>& columns, QByteArray& signature, bool forInsert) const;
    QString columnList(const std::vector<int>& columns, const QString& separator, const QString& suffix) const;
    // The insert of a row of this table through SQLite itself, its values bound from where the
    // row holds them (the same stored forms as toStored gives).
    qint64 insertDirect(sqlite3* handle, const Row& row);
    QString insertSql(const std::vector<int>& columns) const;

    QSqlDatabase m_db;
    TableDef m_table;
    std::shared_ptr<const RowColumns> m_columns; // name -> place in the declaration
    bool m_qtOnly = false;                       // the plain Qt SQL path was asked for
    struct QtStatement {
        std::shared_ptr<QSqlQuery> query;
        quint64 opening = 0; // which opening of the connection it was prepared on
    };
    mutable QHash<QString, QtStatement> m_statements;
    mutable QHash<QString, std::shared_ptr<Statement>> m_direct;
    struct Write {
        QString sql;
        std::shared_ptr<Statement> statement;
    };
    mutable QHash<QByteArray, std::shared_ptr<Write>> m_writes; // statement by operation and column set
    std::vector<int> m_lastInsertColumns;        // the columns of the last direct insert
    std::shared_ptr<Write> m_lastInsert;         // and its statement (rows of a run bind the same)
    // The write of a signature, made on first use.
    Write& writeOf(const QByteArray& signature) const;
    mutable QString m_selectSql;                   // every declared column, built once
};

// Finalizes every statement the row layer prepared on a connection's SQLite handle; the
// database layer calls it before it closes a connection (SQLite closes no handle that still
// has statements). A store prepares its statements again on the next use.
void releaseRowStatements(const QSqlDatabase& db);

} // namespace velmora
