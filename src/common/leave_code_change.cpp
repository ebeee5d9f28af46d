/*
 * Changes a personnel code in a second SQLite file through a connection already open on another
 * one. An AttachedFile puts the file under a schema name, the carry functions run their updates
 * against that name, and its destructor detaches the file again. Attach first, then begin the
 * transaction, carry the code, end the transaction, and only then let the object go.
 */
#include "common/leave_code_change.h"

#include "common/database.h"
#include "common/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora {

namespace {
// Columns of the leave tables that hold a personnel code.
const QStringList& codeColumns()
{
    static const QStringList c{QStringLiteral("pkod"), QStringLiteral("personel_kodu")};
    return c;
}
} // namespace

AttachedFile::AttachedFile(QSqlDatabase db, const QString& path, const QString& alias)
    : m_db(std::move(db)), m_alias(alias)
{
    // The path is bound, never spliced into the statement.
    exec(m_db, QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdent(m_alias), {path});
}

// SQLite refuses to detach a file that a transaction still uses, and that refusal is swallowed
// here, so the transaction must have ended before this runs.
AttachedFile::~AttachedFile()
{
    try {
        exec(m_db, QStringLiteral("DETACH DATABASE ") + quoteIdent(m_alias));
    } catch (...) {
        // A destructor must not throw; the connection closes the attachment with itself.
    }
}

AttachedLeaveFile::AttachedLeaveFile(QSqlDatabase db, const QString& leaveFilePath)
    : m_file(std::move(db), leaveFilePath, alias())
{
}

AttachedLeaveFile::~AttachedLeaveFile() = default;

QString AttachedLeaveFile::alias() { return QStringLiteral("ptakip"); }

// Relies on an AttachedLeaveFile alive on the same connection, as the alias is all that links the
// two.
int carryCodeIntoLeaveFile(const QSqlDatabase& db, const QString& oldCode, const QString& newCode)
{
    return carryCodeIntoAttachedFile(db, AttachedLeaveFile::alias(), DbKind::Leave, oldCode, newCode);
}

QString timeClockAlias(int index) { return QStringLiteral("gtakip%1").arg(index); }

// The name pattern is anchored at both ends, so codes sharing a prefix stay apart: for code 1,
// GTakip12023.db matches, while GTakip122023.db has five digits after the code and belongs to 12.
QStringList timeClockFilesBeside(const QSqlDatabase& db)
{
    if (databaseKind(db) != DbKind::Company)
        return {};
    const QFileInfo company(databasePath(db));
    // The code may hold characters special to a regular expression, such as a dot, hence the
    // escaping below.
    const QString code = company.completeBaseName();
    // GTakip, the code, four digits of the year: nothing else of the folder matches.
    const QRegularExpression name(QStringLiteral("^GTakip") + QRegularExpression::escape(code) +
                                  QStringLiteral("\\d{4}\\.db$"));
    QStringList out;
    // The matching names differ only in the year, so sorting by name puts the oldest first.
    const QStringList files = company.dir().entryList({QStringLiteral("GTakip*.db")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        if (name.match(f).hasMatch())
            out << company.dir().filePath(f);
    return out;
}

int carryCodeIntoAttachedFile(const QSqlDatabase& db, const QString& alias, DbKind kind, const QString& oldCode,
                              const QString& newCode)
{
    if (oldCode == newCode)
        return 0;
    const QString schema = quoteIdent(alias);
    int changed = 0;
    for (const TableDef* t : SchemaRegistry::instance().tables(kind)) {
        const bool present =
            scalar(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(schema),
                   {t->name})
                .toInt() > 0;
        // A file may lack a table declared for its kind, and updating it would throw and stop the
        // whole change.
        if (!present)
            continue;
        for (const QString& c : codeColumns()) {
            const ColumnDef* col = t->column(c);
            if (!col)
                continue;
            QSqlQuery q = exec(db, QStringLiteral("UPDATE %1.%2 SET %3 = ? WHERE %3 = ?")
                                       .arg(schema, quoteIdent(t->name), quoteIdent(col->name)),
                               {newCode, oldCode});
            // Counts updates per column, so a row with the code in both columns adds 2.
            changed += q.numRowsAffected();
        }
    }
    return changed;
}

} // namespace velmora
