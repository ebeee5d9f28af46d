#pragma once
#include <QSqlDatabase>
#include <QString>

namespace velmora {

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
    QSqlDatabase m_db;
};

// Carries a personnel code change into every table declared for the leave file (its code
// columns `pkod`), inside the caller's open transaction on `db` with the file attached.
// Returns how many rows changed. Throws DbError.
int carryCodeIntoLeaveFile(const QSqlDatabase& db, const QString& oldCode, const QString& newCode);

} // namespace velmora
