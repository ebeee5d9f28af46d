#include "common/database.h"

#include <QHash>

#include "common/company_code.h"
#include "common/paths.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/turkish_text.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <utility>
#include <sqlite3.h>

namespace velmora {

// ---- files ----

namespace {
QString checkedCode(const QString& code)
{
    if (!isWellFormedCompanyCode(code))
        throw DbError(QStringLiteral("Geçersiz firma kodu: \"%1\"").arg(code));
    return code;
}
} // namespace

QString companyDbPath(const QString& code)
{
    return Paths::data(QStringLiteral("Data/%1.db").arg(checkedCode(code)));
}

QString timeClockDbPath(const QString& code, int year)
{
    if (year < 1000 || year > 9999)
        throw DbError(QStringLiteral("Geçersiz çalışma yılı: %1").arg(year));
    return Paths::data(QStringLiteral("Data/GTakip%1%2.db").arg(checkedCode(code)).arg(year));
}

QString leaveDbPath(const QString& code)
{
    return Paths::data(QStringLiteral("Data/PTakip%1.db").arg(checkedCode(code)));
}

QString sharedDbPath(DbKind kind)
{
    switch (kind) {
    case DbKind::Genel: return Paths::data(QStringLiteral("AnaData/Genel.db"));
    case DbKind::Vergi: return Paths::data(QStringLiteral("AnaData/Vergi.db"));
    case DbKind::Meslek: return Paths::data(QStringLiteral("AnaData/MeslekAna.db"));
    case DbKind::Company:
    case DbKind::TimeClock:
    case DbKind::Leave: break;
    }
    throw DbError(QStringLiteral("Firma veritabanının ortak bir dosyası yoktur."));
}

// ---- errors ----

DbError::DbError(const QString& text, const QString& driverText, int code, const QString& file)
    : std::runtime_error((driverText.isEmpty() || driverText == text ? text : text + QStringLiteral("\n") + driverText)
                             .toStdString()),
      m_text(text), m_driver(driverText), m_code(code), m_file(file)
{
}

namespace {

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

sqlite3* handleOf(const QSqlDriver* driver)
{
    if (!driver)
        return nullptr;
    const QVariant h = driver->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

// SQLite's own test whether a file of the connection (the main one or an attached one) is no
// longer the one of its name: renamed over or deleted since the connection opened it.
bool replacedFile(sqlite3* h, QString* file)
{
    for (int i = 0;; ++i) {
        const char* schema = sqlite3_db_name(h, i);
        if (!schema)
            return false;
        const char* name = sqlite3_db_filename(h, schema);
        if (!name || !*name)
            continue;
        int moved = 0;
        if (sqlite3_file_control(h, schema, SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
            if (file)
                *file = QString::fromUtf8(name);
            return true;
        }
    }
}

// Set when the user gave up the last wait for another program's lock ("Vazgeç").
thread_local bool g_busyGivenUp = false;

// The driver's failure with SQLite's primary result code (the extended one of a file replaced
// under the connection) and the file it ran on.
[[noreturn]] void throwDriverError(const QSqlError& e, const QSqlDriver* driver)
{
    QString file;
    bool moved = false;
    if (sqlite3* h = handleOf(driver)) {
        if (const char* name = sqlite3_db_filename(h, "main"))
            file = QString::fromUtf8(name);
        // A file replaced under the connection (by another program's compaction or restore) is
        // refused by SQLite as read-only; that is not the disk's doing.
        moved = sqlite3_extended_errcode(h) == SQLITE_READONLY_DBMOVED;
    }
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    // A wait the user gave up is told as such (the driver would say "database is locked").
    if (ok && (code & 0xff) == SQLITE_BUSY && std::exchange(g_busyGivenUp, false)) {
        const QString gaveUp = QStringLiteral("Beklemekten vazgeçtiniz; hiçbir şey kaydedilmedi.");
        throw DbError(gaveUp, gaveUp, SQLITE_BUSY, file);
    }
    throw DbError(errorText(e), e.driverText(), moved ? SQLITE_READONLY_DBMOVED : ok ? (code & 0xff) : 0, file);
}

// ---- waiting for another writer ----

BusyWait g_busyWait;
BusyWaitObserver g_busyObserver;

// SQLite calls this while the file is locked by another connection; `count` is 0 at the
// start of each wait. Answering 0 ends the wait with SQLITE_BUSY.
int busyHandler(void*, int count)
{
    thread_local QElapsedTimer waited;
    if (count == 0 || !waited.isValid()) {
        waited.start();
        g_busyGivenUp = false;
    }
    const BusyWait limits = g_busyWait;
    const qint64 ms = waited.elapsed();
    if (ms >= limits.limitMs)
        return 0;
    if (ms >= limits.momentMs && g_busyObserver && !g_busyObserver(ms, limits.limitMs)) {
        g_busyGivenUp = true;
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 10 ? 2 : 20));
    return 1;
}

// ---- connections ----

struct OpenedInfo {
    QString path;
    std::optional<DbKind> kind;
    quint64 opening = 0;
};

quint64 g_openings = 0;

std::map<QString, OpenedInfo>& opened()
{
    static std::map<QString, OpenedInfo> m;
    return m;
}

// Names in the Turkish alphabet order; SQLite hands the text over as UTF-16 in machine order.
int trCollate(void*, int n1, const void* p1, int n2, const void* p2)
{
    const QString a = QString::fromRawData(static_cast<const QChar*>(p1), n1 / 2);
    const QString b = QString::fromRawData(static_cast<const QChar*>(p2), n2 / 2);
    return turkishCompare(a, b);
}

void configure(QSqlDatabase& db)
{
    sqlite3* handle = handleOf(db.driver());
    if (!handle)
        throw DbError(QStringLiteral("Veritabanı sürücüsü beklenen türde değil."));
    if (sqlite3_create_collation_v2(handle, kTurkishCollation, SQLITE_UTF16_ALIGNED, nullptr, trCollate, nullptr) !=
        SQLITE_OK)
        throw DbError(QStringLiteral("Türkçe sıralama tanımlanamadı."), QString::fromUtf8(sqlite3_errmsg(handle)));
    // A lock held by another program is waited for in bounded time, with word to the user.
    sqlite3_busy_handler(handle, busyHandler, nullptr);
    // A rollback journal keeps every database one self-contained file between operations, so
    // backups copy, compaction renames and company deletes remove just that file.
    exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
    exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    // What is deleted (a person's name, identity number, IBAN) is overwritten in the file at
    // once, whatever the SQLite library's own default; files attached later follow the setting.
    exec(db, QStringLiteral("PRAGMA secure_delete = ON"));
}

QString shownPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

DbError notOurFile(const QString& path, const QString& why = {})
{
    return DbError(QStringLiteral("%1 bu programın bir veritabanı dosyası değil%2. Dosya açılmadı ve ona hiçbir şey "
                                  "eklenmedi; doğru dosyayı yerine koyun ya da yedekten geri yükleyin.")
                       .arg(shownPath(path), why));
}

// The program's mark in a file it made: refuses a file of another program (or another kind of
// file), a file written by a newer version, and an unmarked file whose tables are not of its
// kind. An unmarked file made by an earlier version (its tables are the kind's) is accepted and
// gets the mark after its tables were brought up to date. True when the mark is to be written.
bool checkMark(const QSqlDatabase& db, DbKind kind, bool existed, const QString& path)
{
    const qint64 id = scalar(db, QStringLiteral("PRAGMA application_id")).toLongLong();
    const int version = scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
    if (id == kApplicationId) {
        if (version > kSchemaVersion)
            throw DbError(QStringLiteral("%1 programın daha yeni bir sürümüyle yazılmış; bu sürüm onu açamaz. "
                                         "Programı güncelleyin.")
                              .arg(shownPath(path)));
        return version < kSchemaVersion;
    }
    if (id != 0)
        throw notOurFile(path);
    const QStringList present = presentTables(db);
    if (!existed && present.isEmpty())
        return true; // made just now
    const std::vector<const TableDef*> declared = SchemaRegistry::instance().tables(kind);
    if (declared.empty())
        return true; // no table of the kind is known to tell by
    for (const TableDef* t : declared)
        for (const QString& p : present)
            if (p.compare(t->name, Qt::CaseInsensitive) == 0)
                return true;
    throw notOurFile(path);
}

void writeMark(const QSqlDatabase& db)
{
    try {
        exec(db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        exec(db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    } catch (const DbError&) {
        // A file on a read-only medium stays unmarked; it is recognised by its tables again.
    }
}

QSqlDatabase openOnce(const QString& name, const QString& path, std::optional<DbKind> kind, OpenMode mode,
                     const FileCheck& check)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (db.isOpen()) {
        releaseRowStatements(db);
        db.close();
    }
    opened()[name] = OpenedInfo{path, kind, ++g_openings};

    if (mode == OpenMode::MustExist && !QFileInfo(path).isFile())
        throw DbError(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(path)));
    const QFileInfo before(path);
    const bool existed = before.exists();
    // SQLite takes an empty file for an empty database and would make it a company.
    if (kind && existed && before.isFile() && before.size() == 0)
        throw notOurFile(path, QStringLiteral(" (dosya boş)"));
    if (mode == OpenMode::CreateIfMissing)
        QDir().mkpath(QFileInfo(path).absolutePath());

    db.setDatabaseName(path);
    // The wait for another program's lock is the busy handler's (configure), not a fixed time-out.
    if (!db.open()) {
        bool ok = false;
        const int code = db.lastError().nativeErrorCode().toInt(&ok);
        throw DbError(QStringLiteral("Veritabanı açılamadı: %1").arg(QDir::toNativeSeparators(path)),
                      errorText(db.lastError()), ok ? (code & 0xff) : 0, path);
    }
    try {
        // Another program's write is waited for as every statement waits for it (with the wait
        // dialog), from the first read of the file on: the driver's own silent wait would give
        // up after a few seconds.
        if (sqlite3* handle = handleOf(db.driver()))
            sqlite3_busy_handler(handle, busyHandler, nullptr);
        // The mark first: a file that is not the program's is left exactly as it was.
        const bool stamp = kind && checkMark(db, *kind, existed, path);
        if (check)
            check(db);
        configure(db);
        if (kind) {
            ensureSchema(db, *kind);
            if (stamp)
                writeMark(db);
        }
    } catch (...) {
        releaseRowStatements(db);
        db.close();
        throw;
    }
    return db;
}

QSqlDatabase openOn(const QString& name, const QString& path, std::optional<DbKind> kind, OpenMode mode,
                   const FileCheck& check = {})
{
    // A file replaced while this open waited for its lock (another copy's maintenance swaps the
    // compacted file in, then lets go) is opened again by name: the new file is the company's.
    for (int attempt = 1;; ++attempt) {
        try {
            QSqlDatabase db = openOnce(name, path, kind, mode, check);
            if (attempt >= 3 || !fileReplacedUnder(db))
                return db;
        } catch (const DbError& e) {
            if (attempt >= 3 || e.code() != SQLITE_READONLY_DBMOVED)
                throw;
        }
    }
}

std::atomic<int> g_scopedCounter{0};
std::atomic<int> g_savepointCounter{0};

} // namespace

QSqlDatabase openDatabase(const QString& connectionName, const QString& path, DbKind kind, OpenMode mode,
                          const FileCheck& check)
{
    return openOn(connectionName, path, kind, mode, check);
}

void closeDatabase(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (db.isOpen()) {
        releaseRowStatements(db);
        db.close();
    }
}

std::optional<DbKind> databaseKind(const QSqlDatabase& db)
{
    const auto it = opened().find(db.connectionName());
    return it == opened().end() ? std::nullopt : it->second.kind;
}

quint64 databaseOpening(const QSqlDatabase& db)
{
    const auto it = opened().find(db.connectionName());
    return it == opened().end() ? 0 : it->second.opening;
}

QString databasePath(const QSqlDatabase& db)
{
    const auto it = opened().find(db.connectionName());
    return it == opened().end() ? QString() : it->second.path;
}

ScopedDatabase::ScopedDatabase(const QString& path, std::optional<DbKind> kind, OpenMode mode)
    : m_name(QStringLiteral("velmora_scoped_%1").arg(++g_scopedCounter))
{
    try {
        m_db = openOn(m_name, path, kind, mode);
    } catch (...) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        opened().erase(m_name);
        throw;
    }
}

ScopedDatabase::~ScopedDatabase()
{
    if (m_db.isOpen()) {
        releaseRowStatements(m_db);
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    opened().erase(m_name);
}

void createDatabaseFile(const QString& path, DbKind kind)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Dosya zaten mevcut: %1").arg(QDir::toNativeSeparators(path)));
    ScopedDatabase made(path, kind, OpenMode::CreateIfMissing);
}

// ---- statements ----

namespace {
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil (%1).").arg(db.connectionName()));
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throwDriverError(q.lastError(), db.driver());
    return q;
}
} // namespace

void exec(QSqlQuery& query)
{
    if (!query.exec())
        throwDriverError(query.lastError(), query.driver());
}

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = prepared(db, sql);
    for (const auto& v : values)
        q.addBindValue(v);
    exec(q);
    return q;
}

QSqlQuery execNamed(const QSqlDatabase& db, const QString& sql, const QVariantMap& values)
{
    QSqlQuery q = prepared(db, sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bindValue(it.key().startsWith(u':') ? it.key() : u':' + it.key(), it.value());
    exec(q);
    return q;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = exec(db, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

QString tableName(const QSqlDatabase& db, const QString& table)
{
    const auto kind = databaseKind(db);
    if (!kind)
        throw DbError(QStringLiteral("Tanımlı olmayan tablo: %1").arg(table));
    return declaredTable(*kind, table);
}

QString columnName(const QSqlDatabase& db, const QString& table, const QString& column)
{
    const auto kind = databaseKind(db);
    if (!kind)
        throw DbError(QStringLiteral("Tanımlı olmayan tablo: %1").arg(table));
    return declaredColumn(*kind, table, column);
}

// ---- values ----

QVariant moneyValue(double amount) { return QVariant(R4(amount)); }

QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(QString::fromLatin1(kDateFormat))) : QVariant();
}

QVariant dateTimeValue(const QDateTime& dt)
{
    return dt.isValid() ? QVariant(dt.toString(QString::fromLatin1(kDateTimeFormat))) : QVariant();
}

QVariant flagValue(bool on) { return on ? QStringLiteral("E") : QStringLiteral("H"); }

QDate dateFrom(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), QString::fromLatin1(kDateFormat));
}

QDateTime dateTimeFrom(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    if (s.size() == 10)
        return QDateTime(dateFrom(s), QTime(0, 0));
    QDateTime dt = QDateTime::fromString(s.left(19), QString::fromLatin1(kDateTimeFormat));
    if (!dt.isValid())
        dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt;
}

bool flagFrom(const QVariant& v)
{
    return v.toString().trimmed().compare(QStringLiteral("E"), Qt::CaseInsensitive) == 0;
}

// ---- waiting for another writer ----

void setBusyWait(const BusyWait& wait) { g_busyWait = wait; }
BusyWait busyWait() { return g_busyWait; }
BusyWaitObserver setBusyWaitObserver(BusyWaitObserver observer)
{
    std::swap(g_busyObserver, observer);
    return observer;
}

// ---- a file replaced under the connection ----

bool fileReplacedUnder(const QSqlDatabase& db, QString* file)
{
    sqlite3* h = db.isOpen() ? handleOf(db.driver()) : nullptr;
    return h && replacedFile(h, file);
}

DbError replacedFileError(const QString& file)
{
    // Deleted with nothing in its place: said as it happened, never as a maintenance or a restore.
    if (!file.isEmpty() && !QFileInfo::exists(file))
        return DbError(QStringLiteral("%1 dosyası, bu program açıkken silindi; yerine yenisi de konmadı. Bu pencereden "
                                      "artık o dosyaya hiçbir şey yazılmaz; gösterilen bilgiler silinen dosyanındır. "
                                      "Dosyayı son yedekten geri yükleyin.")
                           .arg(QDir::toNativeSeparators(file)),
                       QStringLiteral("database file was deleted while open"), SQLITE_READONLY_DBMOVED, file);
    return DbError(QStringLiteral("%1 dosyasının yerine, bu program açıkken başka bir program (veritabanı bakımı ya da "
                                  "geri yükleme) yenisini koydu. Bu pencereden artık o dosyaya hiçbir şey yazılmaz; "
                                  "gösterilen bilgiler eski dosyanındır. Firmaya yeniden giriş yapın.")
                       .arg(QDir::toNativeSeparators(file)),
                   QStringLiteral("database file was replaced while open"), SQLITE_READONLY_DBMOVED, file);
}

// ---- transactions ----

namespace {
// Open guards per connection, to know the outermost one.
QHash<QString, int>& guardDepth()
{
    static QHash<QString, int> depth;
    return depth;
}
} // namespace

Transaction::Transaction(const QSqlDatabase& db)
    : m_db(db), m_savepoint(QStringLiteral("velmora_sp_%1").arg(++g_savepointCounter))
{
    const bool outermost = guardDepth().value(m_db.connectionName()) == 0;
    sqlite3* handle = m_db.isOpen() ? handleOf(m_db.driver()) : nullptr;
    // A writer from the start: a deferred transaction reads, then fails at its first write
    // when another program wrote meanwhile, instead of waiting before it reads.
    if (outermost && handle && sqlite3_get_autocommit(handle)) {
        exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        m_savepoint.clear();
        // Every write begins here: one into a file that another program replaced meanwhile (a
        // compaction, a restore) would be lost with the old file, so nothing is written at all.
        if (QString file; replacedFile(handle, &file)) {
            exec(m_db, QStringLiteral("ROLLBACK"));
            throw replacedFileError(file);
        }
    } else {
        exec(m_db, QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    m_outermost = guardDepth()[m_db.connectionName()]++ == 0;
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; the connection has already reported the error.
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    // A failed commit leaves the guard open, so that its destruction rolls the work back.
    exec(m_db, m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
    --guardDepth()[m_db.connectionName()];
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    --guardDepth()[m_db.connectionName()];
    if (!m_db.isOpen())
        return;
    if (m_outermost || m_savepoint.isEmpty()) {
        // A plain rollback always ends the transaction and frees the file's locks, also after a
        // commit that failed (a file held by a reader, a deferred constraint).
        exec(m_db, QStringLiteral("ROLLBACK"));
        return;
    }
    exec(m_db, QStringLiteral("ROLLBACK TO ") + m_savepoint);
    exec(m_db, QStringLiteral("RELEASE ") + m_savepoint);
}

} // namespace velmora
