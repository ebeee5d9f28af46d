#include "common/leave_code_change.h"

#include "common/database.h"
#include "common/schema.h"

namespace velmora {

namespace {
// Columns of the leave tables that hold a personnel code.
const QStringList& codeColumns()
{
    static const QStringList c{QStringLiteral("pkod"), QStringLiteral("personel_kodu")};
    return c;
}
} // namespace

AttachedLeaveFile::AttachedLeaveFile(QSqlDatabase db, const QString& leaveFilePath) : m_db(std::move(db))
{
    // The path is bound, never spliced into the statement.
    exec(m_db, QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdent(alias()), {leaveFilePath});
}

AttachedLeaveFile::~AttachedLeaveFile()
{
    try {
        exec(m_db, QStringLiteral("DETACH DATABASE ") + quoteIdent(alias()));
    } catch (...) {
        // A destructor must not throw; the connection closes the attachment with itself.
    }
}

QString AttachedLeaveFile::alias() { return QStringLiteral("ptakip"); }

int carryCodeIntoLeaveFile(const QSqlDatabase& db, const QString& oldCode, const QString& newCode)
{
    if (oldCode == newCode)
        return 0;
    const QString schema = quoteIdent(AttachedLeaveFile::alias());
    int changed = 0;
    for (const TableDef* t : SchemaRegistry::instance().tables(DbKind::Leave)) {
        const bool present =
            scalar(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(schema),
                   {t->name})
                .toInt() > 0;
        if (!present)
            continue;
        for (const QString& c : codeColumns()) {
            const ColumnDef* col = t->column(c);
            if (!col)
                continue;
            QSqlQuery q = exec(db, QStringLiteral("UPDATE %1.%2 SET %3 = ? WHERE %3 = ?")
                                       .arg(schema, quoteIdent(t->name), quoteIdent(col->name)),
                               {newCode, oldCode});
            changed += q.numRowsAffected();
        }
    }
    return changed;
}

} // namespace velmora
