#include "common/connections.h"
#include "common/file_io.h"

#include "common/company_code.h"
#include "common/failure_text.h"
#include "common/paths.h"
#include "common/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace velmora {

QString connectionName(Conn c)
{
    switch (c) {
    case Conn::Company: return QStringLiteral("ADOConnection1");
    case Conn::Genel: return QStringLiteral("ADOConnection2");
    case Conn::Vergi: return QStringLiteral("ADOConnection3");
    case Conn::TimeClock: return QStringLiteral("parcaADOConnect");
    case Conn::Leave: return QStringLiteral("izintakipConnection");
    case Conn::Meslek: return QStringLiteral("meslekConnection");
    case Conn::OtherCompany: return QStringLiteral("digerfirmaConnection");
    case Conn::OtherCompanyLeave: return QStringLiteral("DigerFirmaYillikIzinConnection");
    }
    return {};
}

DbKind connectionKind(Conn c)
{
    switch (c) {
    case Conn::Company:
    case Conn::OtherCompany: return DbKind::Company;
    case Conn::Genel: return DbKind::Genel;
    case Conn::Vergi: return DbKind::Vergi;
    case Conn::TimeClock: return DbKind::TimeClock;
    case Conn::Leave:
    case Conn::OtherCompanyLeave: return DbKind::Leave;
    case Conn::Meslek: return DbKind::Meslek;
    }
    return DbKind::Company;
}

namespace {
constexpr Conn kAll[] = {Conn::Company, Conn::Genel,  Conn::Vergi,        Conn::TimeClock,
                         Conn::Leave,   Conn::Meslek, Conn::OtherCompany, Conn::OtherCompanyLeave};
}

QSqlDatabase Connections::db(Conn c) const
{
    const QString name = connectionName(c);
    // Defined (closed) before first use, so a window may hold the handle from the start.
    if (!QSqlDatabase::contains(name))
        return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    return QSqlDatabase::database(name, false);
}

bool Connections::isOpen(Conn c) const
{
    return QSqlDatabase::contains(connectionName(c)) && db(c).isOpen();
}

QString Connections::filePath(Conn c) const
{
    return isOpen(c) ? databasePath(db(c)) : QString();
}

void Connections::openShared()
{
    Paths::ensureDataFolders();
    for (Conn c : {Conn::Genel, Conn::Vergi, Conn::Meslek})
        open(c, sharedDbPath(connectionKind(c)), OpenMode::CreateIfMissing);
}

namespace {
DbError foreignFile(const QSqlDatabase& db, const QString& named)
{
    return DbError(QStringLiteral("%1 başka bir firmanın dosyası (içindeki firma kodu \"%2\"). Dosya açılmadı ve "
                                  "ona hiçbir şey eklenmedi; doğru dosyayı yerine koyun ya da yedekten geri yükleyin.")
                       .arg(QDir::toNativeSeparators(QFileInfo(databasePath(db)).absoluteFilePath()), named));
}

// A company file holds its own registry row: a row naming another company means the file was
// copied or renamed from another company's, and opening it would show that company's data
// under this code.
FileCheck ownedBy(const QString& code)
{
    return [code](const QSqlDatabase& db) {
        if (!presentTables(db).contains(QStringLiteral("firmalar"), Qt::CaseInsensitive))
            return;
        QSqlQuery q = exec(db, QStringLiteral("SELECT DISTINCT kodu FROM firmalar WHERE kodu IS NOT NULL AND kodu <> ''"));
        QStringList others;
        while (q.next()) {
            const QString named = q.value(0).toString().trimmed();
            if (named.compare(code, Qt::CaseInsensitive) == 0)
                return;
            others << named;
        }
        if (!others.isEmpty())
            throw foreignFile(db, others.first());
    };
}

// The leave and time-clock files carry their company the same way, in a table of their own
// that no window shows: the code of the company the file was first opened for.
const QString kOwnerTable = QStringLiteral("dosya_firmasi");

FileCheck markedFor(const QString& code)
{
    return [code](const QSqlDatabase& db) {
        if (!presentTables(db).contains(kOwnerTable, Qt::CaseInsensitive))
            return; // made by an earlier version: taken, and marked once open
        QSqlQuery q = exec(db, QStringLiteral("SELECT kodu FROM %1 WHERE kodu IS NOT NULL AND kodu <> ''").arg(quoteIdent(kOwnerTable)));
        while (q.next()) {
            const QString named = q.value(0).toString().trimmed();
            if (named.compare(code, Qt::CaseInsensitive) != 0)
                throw foreignFile(db, named);
        }
    };
}

// Marks an open leave or time-clock file as the company's when it carries no mark yet.
void markOwner(const QSqlDatabase& db, const QString& code)
{
    try {
        Transaction tx(db);
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (kodu TEXT)").arg(quoteIdent(kOwnerTable)));
        if (scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdent(kOwnerTable))).toInt() == 0)
            exec(db, QStringLiteral("INSERT INTO %1 (kodu) VALUES (?)").arg(quoteIdent(kOwnerTable)), {code});
        tx.commit();
    } catch (const DbError&) {
        // A file on a read-only medium stays unmarked; it is taken as the company's again.
    }
}
} // namespace

QString Connections::readOnlyCompanyFileRefusal(const QString& code, int year)
{
    for (const QString& path : {companyDbPath(code), timeClockDbPath(code, year), leaveDbPath(code)})
        if (fileMarkedReadOnly(path))
            return QStringLiteral("%1 dosyası salt okunur olarak işaretlenmiş. Program bu dosyanın üzerine yazmaz; firma "
                                  "açılmadı. Dosyanın salt okunur işaretini kaldırıp firmaya yeniden giriş yapın.")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    return {};
}

void Connections::openCompany(const QString& code, int year)
{
    closeCompany();
    // A company file its owner marked read-only is never written over, whatever rights the
    // program has.
    if (const QString refusal = readOnlyCompanyFileRefusal(code, year); !refusal.isEmpty())
        throw DbError(refusal, {}, 0, companyDbPath(code));
    try {
        const QString timeClock = timeClockDbPath(code, year);
        db(Conn::Company);
        openDatabase(connectionName(Conn::Company), companyDbPath(code), DbKind::Company, OpenMode::MustExist,
                     ownedBy(code));
        // A company's time-clock file of a new year, or a missing leave file, is made empty;
        // another company's file put in their place is refused like a foreign company file.
        open(Conn::TimeClock, timeClock, OpenMode::CreateIfMissing, markedFor(code));
        open(Conn::Leave, leaveDbPath(code), OpenMode::CreateIfMissing, markedFor(code));
        markOwner(db(Conn::TimeClock), code);
        markOwner(db(Conn::Leave), code);
    } catch (...) {
        closeCompany();
        throw;
    }
    m_code = code;
    m_year = year;
}

void Connections::closeCompany()
{
    close(Conn::Company);
    close(Conn::TimeClock);
    close(Conn::Leave);
    m_code.clear();
    m_year = 0;
}

void Connections::open(Conn c, const QString& path, OpenMode mode, const FileCheck& check)
{
    db(c); // defined first, so a failed open leaves a closed connection of that name
    openDatabase(connectionName(c), path, connectionKind(c), mode, check);
}

void Connections::close(Conn c)
{
    closeDatabase(connectionName(c));
}

void Connections::reopen(Conn c)
{
    const QString path = databasePath(db(c));
    if (path.isEmpty())
        throw DbError(QStringLiteral("Bağlantı hiç açılmamış: %1").arg(connectionName(c)));
    close(c);
    open(c, path, OpenMode::MustExist);
}

void Connections::refreshSchemas()
{
    for (Conn c : kAll)
        if (isOpen(c)) {
            QSqlDatabase handle = db(c);
            ensureSchema(handle, connectionKind(c));
        }
}

void Connections::closeAll()
{
    for (Conn c : kAll)
        close(c);
    m_code.clear();
    m_year = 0;
}

void Connections::connectOther(Conn c, const QString& code, bool leave)
{
    if (code.isEmpty()) {
        otherCompanyConnected = QStringLiteral("H");
        prompter().info(QString::fromUtf8(kMsgFirmaAdiGirin));
        return;
    }
    close(c);
    otherCompanyConnected = QStringLiteral("H");
    // Only a well-formed code names a file: anything else cannot be a company of ours.
    const bool exists = isWellFormedCompanyCode(code) &&
                        QFileInfo(leave ? leaveDbPath(code) : companyDbPath(code)).isFile();
    if (!exists) {
        prompter().info(u'"' + code + u'"' + QString::fromUtf8(kMsgFirmaMevcutDegil));
        return;
    }
    try {
        open(c, leave ? leaveDbPath(code) : companyDbPath(code), OpenMode::MustExist, leave ? markedFor(code) : FileCheck{});
    } catch (const DbError& e) {
        // Another company's leave file under this code: refused by name, nothing read from it.
        prompter().error(caughtFailureText(QStringLiteral("Firma dosyası açılamadı"), e));
        return;
    }
    otherCompanyConnected = QStringLiteral("E");
}

void Connections::DigerFirmaBaglan()
{
    connectOther(Conn::OtherCompany, otherCompanyCode, false);
}

void Connections::DigerFirmaYillikIzinBaglan()
{
    connectOther(Conn::OtherCompanyLeave, otherCompanyLeaveCode, true);
}

Connections& connections()
{
    static Connections c;
    return c;
}

} // namespace velmora
