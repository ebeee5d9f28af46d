#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

class QSqlDatabase;

namespace velmora {

// The kinds of database file the program keeps. Each file of a kind carries the tables
// declared for that kind.
enum class DbKind { Company, TimeClock, Leave, Genel, Vergi, Meslek };

// How a column is stored. Dates are ISO text ("yyyy-MM-dd", date-times "yyyy-MM-ddTHH:mm:ss"),
// money is REAL rounded to four decimals when written, flags are the texts "E" and "H".
enum class ColumnType { Text, Integer, Money, Real, Date, DateTime, Flag, Blob };

struct ColumnDef {
    QString name = {};
    ColumnType type = ColumnType::Text;
    int width = 0;              // declared width of a text field (0: unlimited); for edits, not enforced
    QVariant defaultValue = {}; // null: no default
    bool primaryKey = false;
    bool autoIncrement = false; // only with primaryKey on an Integer column (the Access auto number)
    bool notNull = false;

    // Chainable modifiers: text("kodu", 30).required().withDefault("H")
    ColumnDef& required() { notNull = true; return *this; }
    ColumnDef& withDefault(const QVariant& v) { defaultValue = v; return *this; }
    ColumnDef& key() { primaryKey = true; return *this; }
};

// Column builders, so a declaration reads like the field table it comes from.
namespace col {
ColumnDef autoKey(const QString& name);                        // INTEGER PRIMARY KEY AUTOINCREMENT
ColumnDef text(const QString& name, int width = 0);
ColumnDef integer(const QString& name);
ColumnDef money(const QString& name);                          // REAL, written rounded to 4 decimals
ColumnDef real(const QString& name);
ColumnDef date(const QString& name);                           // "yyyy-MM-dd"
ColumnDef dateTime(const QString& name);                       // "yyyy-MM-ddTHH:mm:ss"
ColumnDef flag(const QString& name, const QString& deflt = {}); // "E" / "H"
ColumnDef blob(const QString& name);
} // namespace col

struct IndexDef {
    QStringList columns = {};
    bool unique = false;
    QString name = {}; // empty: made from the table and column names
};

struct TableDef {
    QString name = {};
    std::vector<ColumnDef> columns = {};
    std::vector<QStringList> uniques = {}; // each becomes a unique index (so older files gain it too)
    std::vector<IndexDef> indexes = {};

    const ColumnDef* column(const QString& name) const; // case-insensitive, as SQLite is
};

// Tables declared per kind of file. Each subsystem declares its tables in its own folder and
// exposes a registerXxxTables() that start-up (and its tests) call before files are opened:
//     SchemaRegistry::instance().add(DbKind::Company, TableDef{"bolum", {col::autoKey("bid"), ...}});
// Adding a table again under the same name replaces the earlier declaration, so a register
// function may run more than once.
class SchemaRegistry {
public:
    static SchemaRegistry& instance();

    void add(DbKind kind, TableDef table);
    const TableDef* find(DbKind kind, const QString& table) const; // case-insensitive; nullptr when undeclared
    std::vector<const TableDef*> tables(DbKind kind) const;        // in the order of declaration

private:
    std::map<DbKind, std::vector<TableDef>> m_tables;
};

// Identifier quoted for SQL ("name", inner quotes doubled). Table and column names reach SQL
// only through this, and only names taken from a declaration (names like `1oran` or `not`).
QString quoteIdent(const QString& name);

// The quoted name of a declared table / column; throws DbError for an undeclared name, so a
// name that came from outside can never change the statement.
QString declaredTable(DbKind kind, const QString& table, const SchemaRegistry& reg = SchemaRegistry::instance());
QString declaredColumn(DbKind kind, const QString& table, const QString& column,
                       const SchemaRegistry& reg = SchemaRegistry::instance());

// The CREATE TABLE statement of a declaration (used for new files and missing tables).
QString createTableSql(const TableDef& table);

// Brings an open file up to the declarations of its kind: creates missing tables, adds
// missing columns (ALTER TABLE ADD COLUMN; rows are kept) and creates missing indexes, all in
// one transaction. Columns and tables the file has beyond the declaration are left alone.
// Writes nothing when the file already matches. Throws DbError.
void ensureSchema(QSqlDatabase& db, DbKind kind, const SchemaRegistry& reg = SchemaRegistry::instance());

// What the last ensureSchema on the connection could not do and the user must be told: a unique
// key that rows of an older file hold twice (the file opens; the rule waits until they are
// put right). Empty when there is nothing to say.
QStringList schemaNotes(const QSqlDatabase& db);

// The columns that carry a person's code in the tables of the company, leave and time-clock
// files (`personel_kodu`, `perkod`, `sperkodu`, `pkod`); with `perno`, what ties a row to a person.
const QStringList& personCodeColumns();

// Names of the tables present in an open file (without SQLite's own), and the columns of one.
QStringList presentTables(const QSqlDatabase& db);
QStringList presentColumns(const QSqlDatabase& db, const QString& table);

} // namespace velmora
