#pragma once
#include "common/schema.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stdexcept>

namespace velmora {

// ---- files ----
// Every database file lies under the data root; a company's files carry its code.
// The code must be well formed (letters and digits only, see company_code.h): any other
// code throws DbError, so a code can never lead a path out of the Data folder.
QString companyDbPath(const QString& code);              // Data/<code>.db
QString timeClockDbPath(const QString& code, int year);  // Data/GTakip<code><yyyy>.db
QString leaveDbPath(const QString& code);                // Data/PTakip<code>.db
QString sharedDbPath(DbKind kind);                       // AnaData/Genel.db, Vergi.db, MeslekAna.db; Company/TimeClock/Leave throw

// ---- errors ----
// A failed database operation. what() is the text shown to the user by the default handler;
// driverText() is the driver's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, const QString& driverText = {}, int code = 0, const QString& file = {});
    QString text() const { return m_text; }
    QString driverText() const { return m_driver; }
    // SQLite's primary result code (SQLITE_BUSY, SQLITE_FULL, ...; SQLITE_READONLY_DBMOVED for a
    // file replaced under the connection), 0 when not from the driver,
    // and the database file the statement ran on, when known (see failure_text.h).
    int code() const { return m_code; }
    QString file() const { return m_file; }

private:
    QString m_text;
    QString m_driver;
    int m_code = 0;
    QString m_file;
};

// ---- the program's mark ----
// Every file the program makes carries PRAGMA application_id = kApplicationId and
// PRAGMA user_version = kSchemaVersion. Opening a file of a kind refuses (DbError naming the
// file, nothing written) an empty file, a file of another program and a file whose tables are
// not of that kind; an unmarked file of an earlier version is recognised by its tables and marked.
inline constexpr int kApplicationId = 0x564C4D52; // "VLMR"
inline constexpr int kSchemaVersion = 1;

// ---- connections ----
enum class OpenMode {
    CreateIfMissing, // a missing file is made, with the tables of its kind
    MustExist,       // a missing file throws DbError
};

// Opens (or repoints) the named Qt SQL connection on a file: the Turkish collation, the
// pragmas and the declared tables of the kind (ensureSchema) are set on every open.
// An open connection of that name is closed first. Throws DbError; the connection is then closed.
// Reopen only through this function (or Connections): a bare QSqlDatabase::open() would lack
// the collation.
// `check`, when given, runs on the file as it is (after the mark was checked, before anything
// is set or added) and refuses it by throwing DbError.
using FileCheck = std::function<void(const QSqlDatabase&)>;
QSqlDatabase openDatabase(const QString& connectionName, const QString& path, DbKind kind,
                          OpenMode mode = OpenMode::CreateIfMissing, const FileCheck& check = {});
// Closes the named connection (it stays defined, so handles to it stay valid). No-op when unknown.
void closeDatabase(const QString& connectionName);
// The file and kind a connection was last opened on through openDatabase.
std::optional<DbKind> databaseKind(const QSqlDatabase& db);
QString databasePath(const QSqlDatabase& db);
// A number that changes each time a connection is (re)opened through openDatabase. Statements
// prepared before a close are dead after it: whoever keeps prepared statements prepares again
// when this number moved.
quint64 databaseOpening(const QSqlDatabase& db);

// Makes a new database file of a kind with its declared tables. Refuses (DbError) when a
// file of that name exists, so nothing is ever overwritten.
void createDatabaseFile(const QString& path, DbKind kind);

// A connection of its own on a file for the length of a scope (checking a file, copying from
// it), removed again at the end. Without a kind the file is opened as it is, no tables added.
class ScopedDatabase {
public:
    explicit ScopedDatabase(const QString& path, std::optional<DbKind> kind = std::nullopt,
                            OpenMode mode = OpenMode::MustExist); // throws DbError
    ~ScopedDatabase();
    ScopedDatabase(const ScopedDatabase&) = delete;
    ScopedDatabase& operator=(const ScopedDatabase&) = delete;
    QSqlDatabase db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// The name of the Turkish collation registered on every connection: ORDER BY "adi" COLLATE TR.
inline constexpr const char* kTurkishCollation = "TR";

// ---- statements ----
// Prepares and runs a statement with positional (?) values; throws DbError with the driver's text.
QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The same with named (:name) values.
QSqlQuery execNamed(const QSqlDatabase& db, const QString& sql, const QVariantMap& values);
// Runs an already prepared query (values bound by the caller); throws DbError.
void exec(QSqlQuery& query);
// First column of the first row, or a null QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Quoted name of a table / column declared for the connection's kind of file; DbError otherwise.
QString tableName(const QSqlDatabase& db, const QString& table);
QString columnName(const QSqlDatabase& db, const QString& table, const QString& column);

// ---- values ----
// Values are always bound, in these stored forms.
inline constexpr const char* kDateFormat = "yyyy-MM-dd";
inline constexpr const char* kDateTimeFormat = "yyyy-MM-ddTHH:mm:ss";
QVariant moneyValue(double amount);           // rounded to 4 decimals (R4)
QVariant dateValue(const QDate& d);           // ISO text; null when invalid
QVariant dateTimeValue(const QDateTime& dt);  // ISO text without zone; null when invalid
QVariant flagValue(bool on);                  // "E" / "H"
QDate dateFrom(const QVariant& v);            // invalid QDate for null or unreadable text
QDateTime dateTimeFrom(const QVariant& v);    // also accepts a bare date (midnight)
bool flagFrom(const QVariant& v);             // true only for "E" (case and blanks ignored)

// ---- waiting for another writer ----
// Another program (or a second instance) writing the same file holds its lock for a while.
// A statement that finds the file locked waits: after `momentMs` the observer is told (about
// every 20 ms, with the time waited) so a window can say so; after `limitMs`, or when the
// observer answers false (the user gave up), the statement fails with SQLITE_BUSY and nothing
// is written.
struct BusyWait {
    int momentMs = 300;
    int limitMs = 30000;
};
void setBusyWait(const BusyWait& wait);
BusyWait busyWait();
using BusyWaitObserver = std::function<bool(qint64 waitedMs, int limitMs)>;
// Installs the observer (the program's wait dialog, a test's recorder); returns the previous one.
BusyWaitObserver setBusyWaitObserver(BusyWaitObserver observer);

// ---- a file replaced under the connection ----
// True when a file of the connection (the main one or an attached one) was renamed over or
// deleted since the connection opened it (another program's compaction or restore), with the
// file in *file. A connection on a replaced file reads the old file and must write nothing more.
bool fileReplacedUnder(const QSqlDatabase& db, QString* file = nullptr);
// The Turkish refusal of a write on such a connection, naming the file (code
// SQLITE_READONLY_DBMOVED, so failure_text.h tells it as a file replaced).
DbError replacedFileError(const QString& file);

// ---- transactions ----
// Begins on construction; commit() makes the work permanent; destruction without commit()
// rolls back. Guards nest (savepoints): an inner guard's rollback undoes only its own work,
// and only the outermost commit reaches the file. The outermost guard begins as a writer
// (BEGIN IMMEDIATE): it waits for another program's write before it reads anything, so what
// it reads stays true until its commit. It refuses (replacedFileError) on a connection whose
// file was replaced under it: nothing is written into the old file.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase& db); // throws DbError
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit(); // throws DbError; the guard then does nothing more
    void rollback(); // explicit early rollback (also what the destructor does)

private:
    QSqlDatabase m_db;
    QString m_savepoint;
    bool m_outermost = false;
    bool m_done = false;
};

} // namespace velmora
