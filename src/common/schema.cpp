/*
 * Turns table declarations held in memory into SQLite statements and uses them to bring an open
 * database file up to date. Declarations enter the registry per kind of file and must be there
 * before ensureSchema runs. That function compares them with the tables, columns and index names
 * in the file, collects the missing statements and runs them in one transaction. Unique keys that
 * existing rows already break are held back and kept as notes under the connection name, for
 * schemaNotes to return.
 */
#include "common/schema.h"

#include "common/database.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora {

namespace col {
ColumnDef autoKey(const QString& name)
{
    ColumnDef c{name, ColumnType::Integer};
    c.primaryKey = true;
    c.autoIncrement = true;
    return c;
}
ColumnDef text(const QString& name, int width) { return ColumnDef{name, ColumnType::Text, width}; }
ColumnDef integer(const QString& name) { return ColumnDef{name, ColumnType::Integer}; }
ColumnDef money(const QString& name) { return ColumnDef{name, ColumnType::Money}; }
ColumnDef real(const QString& name) { return ColumnDef{name, ColumnType::Real}; }
ColumnDef date(const QString& name) { return ColumnDef{name, ColumnType::Date, 10}; }
ColumnDef dateTime(const QString& name) { return ColumnDef{name, ColumnType::DateTime, 19}; }
ColumnDef flag(const QString& name, const QString& deflt)
{
    ColumnDef c{name, ColumnType::Flag, 1};
    // With no default given, the QVariant stays null and columnSql writes no DEFAULT clause;
    // storing the empty string here would produce DEFAULT '' instead.
    if (!deflt.isEmpty())
        c.defaultValue = deflt;
    return c;
}
ColumnDef blob(const QString& name) { return ColumnDef{name, ColumnType::Blob}; }
} // namespace col

// The result points into `columns`, so it goes stale when that vector changes or the table is
// replaced in the registry.
const ColumnDef* TableDef::column(const QString& n) const
{
    for (const auto& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// ---- registry ----

SchemaRegistry& SchemaRegistry::instance()
{
    // Built on the first call, so registration does not depend on the order in which static
    // objects start. Only this construction is thread-safe; add() takes no lock.
    static SchemaRegistry reg;
    return reg;
}

// A repeated declaration is replaced in place and keeps its position in tables(). Pointers handed
// out earlier do not survive safely: push_back may move the stored tables, and a replacement
// discards the old columns.
void SchemaRegistry::add(DbKind kind, TableDef table)
{
    auto& list = m_tables[kind];
    for (auto& t : list)
        if (t.name.compare(table.name, Qt::CaseInsensitive) == 0) {
            t = std::move(table);
            return;
        }
    list.push_back(std::move(table));
}

const TableDef* SchemaRegistry::find(DbKind kind, const QString& table) const
{
    // Looked up with find() because operator[] would create an entry and cannot be used in a const
    // method.
    const auto it = m_tables.find(kind);
    if (it == m_tables.end())
        return nullptr;
    for (const auto& t : it->second)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

std::vector<const TableDef*> SchemaRegistry::tables(DbKind kind) const
{
    std::vector<const TableDef*> out;
    if (const auto it = m_tables.find(kind); it != m_tables.end())
        for (const auto& t : it->second)
            out.push_back(&t);
    return out;
}

// ---- names ----

QString quoteIdent(const QString& name)
{
    QString n = name;
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// The result carries the spelling of the declaration, not the caller's: with `bolum` declared,
// asking for `BOLUM` gives "bolum" in quotes.
QString declaredTable(DbKind kind, const QString& table, const SchemaRegistry& reg)
{
    const TableDef* t = reg.find(kind, table);
    if (!t)
        throw DbError(QStringLiteral("Tanımlı olmayan tablo: %1").arg(table));
    return quoteIdent(t->name);
}

QString declaredColumn(DbKind kind, const QString& table, const QString& column, const SchemaRegistry& reg)
{
    const TableDef* t = reg.find(kind, table);
    if (!t)
        throw DbError(QStringLiteral("Tanımlı olmayan tablo: %1").arg(table));
    const ColumnDef* c = t->column(column);
    if (!c)
        throw DbError(QStringLiteral("Tanımlı olmayan alan: %1.%2").arg(table, column));
    return quoteIdent(c->name);
}

// ---- statements ----

namespace {

QString sqlType(ColumnType t)
{
    // The text-like types break out to the TEXT return below. There is no default label, so a
    // compiler can warn when a new ColumnType is not handled.
    switch (t) {
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Money:
    case ColumnType::Real: return QStringLiteral("REAL");
    case ColumnType::Blob: return QStringLiteral("BLOB");
    case ColumnType::Text:
    case ColumnType::Date:
    case ColumnType::DateTime:
    case ColumnType::Flag: break;
    }
    return QStringLiteral("TEXT");
}

// A default is part of the statement text (SQLite takes no bound value there); declared
// defaults come from code, and text is still quoted as a literal.
QString sqlLiteral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    // Seventeen significant digits are enough for a double to read back as the same value.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    default: break;
    }
    QString s = v.toString();
    // A quote inside the text is doubled so that it does not end the literal: O'Neil becomes
    // 'O''Neil'.
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// `inlineKey` is true only when the table has a single key column. SQLite accepts AUTOINCREMENT
// only on an inline INTEGER PRIMARY KEY, which is why autoKey uses the Integer type.
QString columnSql(const ColumnDef& c, bool inlineKey, bool forAlter)
{
    QString s = quoteIdent(c.name) + u' ' + sqlType(c.type);
    if (inlineKey && c.primaryKey) {
        s += QStringLiteral(" PRIMARY KEY");
        if (c.autoIncrement)
            s += QStringLiteral(" AUTOINCREMENT");
    }
    // A required column without a default is NOT NULL in a new table but stays nullable when it is
    // added to an existing one.
    const bool hasDefault = !c.defaultValue.isNull();
    // An added column needs a default to be NOT NULL over the rows already there.
    if (c.notNull && !c.primaryKey && (!forAlter || hasDefault))
        s += QStringLiteral(" NOT NULL");
    if (hasDefault)
        s += QStringLiteral(" DEFAULT ") + sqlLiteral(c.defaultValue);
    return s;
}

// An unnamed unique index on `kodu` of `bolum` becomes ux_bolum_kodu. ensureSchema recognises an
// index by this name alone, so a changed naming scheme would build second copies in existing
// files, and changed columns under a fixed name go unnoticed.
QString indexName(const QString& table, const IndexDef& ix)
{
    if (!ix.name.isEmpty())
        return ix.name;
    return (ix.unique ? QStringLiteral("ux_") : QStringLiteral("ix_")) + table + u'_' + ix.columns.join(u'_');
}

std::vector<IndexDef> allIndexes(const TableDef& t)
{
    std::vector<IndexDef> out;
    // The name is left empty so that indexName derives it from the table and columns.
    for (const auto& u : t.uniques)
        out.push_back(IndexDef{u, true, {}});
    for (const auto& ix : t.indexes)
        out.push_back(ix);
    return out;
}

QString createIndexSql(const TableDef& t, const IndexDef& ix)
{
    QStringList cols;
    for (const auto& c : ix.columns)
        cols << quoteIdent(c);
    // IF NOT EXISTS also covers two declarations that yield the same name in one run, since the
    // list of present indexes is read only once. All parts go to one arg() call, which does not
    // expand a %1 that occurs inside a name.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(indexName(t.name, ix)),
             quoteIdent(t.name), cols.join(QStringLiteral(", ")));
}

// Reads the whole result into a list, so no query is still open on the file when the schema
// statements run.
QStringList listOf(const QSqlDatabase& db, const QString& sql, int column, const QVariantList& values = {})
{
    QSqlQuery q = exec(db, sql, values);
    QStringList out;
    while (q.next())
        out << q.value(column).toString();
    return out;
}

bool containsName(const QStringList& names, const QString& n)
{
    return names.contains(n, Qt::CaseInsensitive);
}

// Shared by all connections and keyed by connection name, without a lock.
std::map<QString, QStringList>& schemaNotes()
{
    static std::map<QString, QStringList> notes;
    return notes;
}

// Up to five values of a unique key that more than one row holds (empty keys do not count).
QStringList duplicateKeys(const QSqlDatabase& db, const TableDef& t, const IndexDef& ix)
{
    // A SQLite unique index treats nulls as distinct, so a row with a null in any key column
    // cannot clash and is filtered out. An empty string is a value and does count.
    QStringList cols, present;
    for (const auto& c : ix.columns) {
        cols << quoteIdent(c);
        present << quoteIdent(c) + QStringLiteral(" IS NOT NULL");
    }
    const QString list = cols.join(QStringLiteral(", "));
    // For columns a and b this groups by "a", "b" where both are not null; %1 stands twice in the
    // text and both places are filled.
    QSqlQuery q = exec(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 LIMIT 5")
                               .arg(list, quoteIdent(t.name), present.join(QStringLiteral(" AND "))));
    QStringList out;
    while (q.next()) {
        QStringList parts;
        for (int i = 0; i < ix.columns.size(); ++i)
            parts << q.value(i).toString();
        // A two-column key holding 5 and 2024 is shown as 5/2024.
        out << parts.join(QStringLiteral("/"));
    }
    return out;
}

QString duplicateKeysNote(const QSqlDatabase& db, const TableDef& t, const IndexDef& ix, const QStringList& clashes)
{
    return QStringLiteral("%1 dosyasında \"%2\" tablosunun \"%3\" alanı aynı olan birden fazla kayıt var: %4.\n\r"
                          "Bu kayıtları düzeltin; düzeltilene kadar bu alanın tekrarı dosyada engellenemiyor.")
        .arg(QDir::toNativeSeparators(db.databaseName()), t.name, ix.columns.join(QStringLiteral(", ")),
             clashes.join(QStringLiteral(", ")));
}

} // namespace

QString createTableSql(const TableDef& t)
{
    // The count decides where the key is written. One key column carries PRIMARY KEY itself; two
    // or more go into a closing table-level clause in the order of declaration, because SQLite
    // allows only one PRIMARY KEY per table.
    int keys = 0;
    for (const auto& c : t.columns)
        keys += c.primaryKey ? 1 : 0;
    QStringList parts;
    for (const auto& c : t.columns)
        parts << columnSql(c, keys == 1, false);
    if (keys > 1) {
        QStringList k;
        for (const auto& c : t.columns)
            if (c.primaryKey)
                k << quoteIdent(c.name);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(k.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(t.name), parts.join(QStringLiteral(", ")));
}

QStringList schemaNotes(const QSqlDatabase& db)
{
    // find() keeps a mere question from adding an entry; a connection that ensureSchema has not
    // handled gives an empty list.
    const auto it = schemaNotes().find(db.connectionName());
    return it == schemaNotes().end() ? QStringList() : it->second;
}

const QStringList& personCodeColumns()
{
    static const QStringList c{QStringLiteral("personel_kodu"), QStringLiteral("perkod"), QStringLiteral("sperkodu"),
                               QStringLiteral("pkod")};
    return c;
}

QStringList presentTables(const QSqlDatabase& db)
{
    // In LIKE an underscore matches any character, so it is escaped; otherwise a table named
    // sqliteXy would be hidden too.
    return listOf(db,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                  0);
}

QStringList presentColumns(const QSqlDatabase& db, const QString& table)
{
    return listOf(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), 0, {table});
}

void ensureSchema(QSqlDatabase& db, DbKind kind, const SchemaRegistry& reg)
{
    // Both lists are read before anything changes and describe the file as it was opened. A table
    // created in this run therefore still counts as absent below, which skips the search for
    // duplicates in a table that has no rows yet.
    const QStringList tables = presentTables(db);
    const QStringList indexes =
        listOf(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"), 0);

    QStringList work;
    QStringList notes;
    for (const TableDef* t : reg.tables(kind)) {
        if (!containsName(tables, t->name)) {
            work << createTableSql(*t);
        } else {
            const QStringList cols = presentColumns(db, t->name);
            for (const auto& c : t->columns)
                if (!containsName(cols, c.name))
                    work << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                .arg(quoteIdent(t->name), columnSql(c, false, true));
        }
        // Index statements are queued after the table's own CREATE or ALTER statements, because
        // they may name columns those statements add.
        for (const auto& ix : allIndexes(*t)) {
            if (containsName(indexes, indexName(t->name, ix)))
                continue;
            // A file written before the rule may hold the same key twice: it still opens, the
            // rule waits until the rows are put right, and the user is told which ones.
            if (ix.unique && containsName(tables, t->name)) {
                const QStringList clashes = duplicateKeys(db, *t, ix);
                if (!clashes.isEmpty()) {
                    notes << duplicateKeysNote(db, *t, ix, clashes);
                    continue;
                }
            }
            work << createIndexSql(*t, ix);
        }
    }
    // Stored even when empty, so a message disappears once the rows are put right, and before the
    // early return, because a held-back index may be the only difference.
    schemaNotes()[db.connectionName()] = notes;
    if (work.isEmpty())
        return;

    // SQLite lets CREATE and ALTER take part in a transaction, so a failing statement need not
    // leave the file half updated.
    Transaction tx(db);
    for (const auto& sql : work)
        exec(db, sql);
    tx.commit();
}

} // namespace velmora
