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
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// One row of a declared table in the program's own forms: column name -> value, with texts as
// QString, money and reals as double, whole numbers as qint64, dates as QDate, date-times as
// QDateTime, flags as "E"/"H" (a bool is taken too), blobs as QByteArray. A column that is
// absent, null or an empty text is empty; a stored NULL loads as empty.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> values);

    QVariantMap values;

    bool has(const QString& column) const { return values.contains(column); }
    QVariant value(const QString& column) const { return values.value(column); }
    void set(const QString& column, const QVariant& v) { values.insert(column, v); }
    void clear(const QString& column) { values.insert(column, QVariant()); }
    void drop(const QString& column) { values.remove(column); }
    bool isEmpty(const QString& column) const;

    QString text(const QString& column) const { return values.value(column).toString(); }
    double number(const QString& column) const { return isEmpty(column) ? 0.0 : values.value(column).toDouble(); }
    qint64 integer(const QString& column) const { return isEmpty(column) ? 0 : values.value(column).toLongLong(); }
    QDate date(const QString& column) const;
    QDateTime dateTime(const QString& column) const;
    bool flag(const QString& column) const; // true only for "E" (or a true bool)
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
struct Order {
    QString column;
    bool descending = false;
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

    std::optional<Row> load(const QVariant& key) const;
    std::optional<Row> first(const Where& where, const std::vector<Order>& order = {}) const;
    std::vector<Row> list(const Where& where = {}, const std::vector<Order>& order = {}) const;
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

private:
    const ColumnDef& declared(const QString& column) const;
    QSqlQuery& prepared(const QString& sql) const;
    QString selectSql() const;
    Row rowFrom(const QSqlQuery& q) const;
    // The row's columns in table order (each checked against the declaration) and their values
    // in stored form; `signature` names the set of columns, to find a statement built before.
    // An insert leaves out an auto number that is empty or 0 (`forInsert`); an update the key.
    QVariantList boundValues(const Row& row, std::vector<int>& columns, QByteArray& signature, bool forInsert) const;
    QString columnList(const std::vector<int>& columns, const QString& separator, const QString& suffix) const;

    QSqlDatabase m_db;
    TableDef m_table;
    QHash<QString, int> m_exact; // column name as declared -> its place in the declaration
    QHash<QString, int> m_index; // the same in lower case
    mutable QHash<QString, QSqlQuery> m_statements;
    mutable quint64 m_opening = 0;                 // the connection's opening the statements belong to
    mutable QHash<QByteArray, QString> m_writeSql; // statement text by operation and column set
    mutable QString m_selectSql;                   // every declared column, built once
};

} // namespace velmora
