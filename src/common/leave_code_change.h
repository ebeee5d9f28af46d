#pragma once
#include <QSqlDatabase>
#include <QString>

namespace velmora {

enum class DbKind;

// Another database file attached to an open connection under a schema name for the length of
// a scope, so that its rows change in the same transaction as the connection's own file.
// SQLite attaches only outside a transaction, and at most kMaxAttachedFiles files at once.
// Throws DbError.
class AttachedFile {
public:
    AttachedFile(QSqlDatabase db, const QString& path, const QString& alias);
    ~AttachedFile();
    AttachedFile(const AttachedFile&) = delete;
    AttachedFile& operator=(const AttachedFile&) = delete;
    QString alias() const { return m_alias; }

private:
    QSqlDatabase m_db;
    QString m_alias;
};
inline constexpr int kMaxAttachedFiles = 10;

// Carries a personnel code change into every table declared for `kind` in the file attached
// under `alias` (its code columns), inside the caller's open transaction. Returns how many
// rows changed. Throws DbError.
int carryCodeIntoAttachedFile(const QSqlDatabase& db, const QString& alias, DbKind kind, const QString& oldCode,
                              const QString& newCode);

// Every year's time-clock file of the company whose file `db` is open on (GTakip<code><yyyy>.db
// beside it), oldest first; empty for any other kind of file.
QStringList timeClockFilesBeside(const QSqlDatabase& db);
// The schema name a time-clock file is attached under.
QString timeClockAlias(int index);

// The company's leave file attached to an open connection for the length of a scope, so
// that its rows change in the same transaction as the company file. SQLite attaches only
// outside a transaction: make this before the transaction begins. Throws DbError.
class AttachedLeaveFile {
public:
    AttachedLeaveFile(QSqlDatabase db, const QString& leaveFilePath);
    ~AttachedLeaveFile();
    AttachedLeaveFile(const AttachedLeaveFile&) = delete;
    AttachedLeaveFile& operator=(const AttachedLeaveFile&) = delete;
    static QString alias(); // the schema name of the attached file

private:
    AttachedFile m_file;
};

// Carries a personnel code change into every table declared for the leave file (its code
// columns `pkod`), inside the caller's open transaction on `db` with the file attached.
// Returns how many rows changed. Throws DbError.
int carryCodeIntoLeaveFile(const QSqlDatabase& db, const QString& oldCode, const QString& newCode);

} // namespace velmora
