#include "shell/company_files.h"

#include "common/database.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace velmora::shell {

namespace {
// A database file together with the journal SQLite may leave beside it.
bool removeDatabaseFile(const QString& path)
{
    QFile::remove(path + QStringLiteral("-journal"));
    return !QFileInfo::exists(path) || QFile::remove(path);
}
} // namespace

QStringList CompanyFiles::timeClockFiles(const QString& code)
{
    // Throws for a code that could not name a file, before any folder is listed.
    const QString dir = QFileInfo(timeClockDbPath(code, 2000)).absolutePath();
    // Exactly four digits after the code: "ABC" does not reach the files of "ABC1".
    const QRegularExpression name(QStringLiteral("^GTakip%1\\d{4}\\.db$").arg(QRegularExpression::escape(code)));
    QStringList out;
    for (const QString& f : QDir(dir).entryList({QStringLiteral("GTakip*.db")}, QDir::Files, QDir::Name))
        if (name.match(f).hasMatch())
            out << QDir(dir).filePath(f);
    return out;
}

QStringList CompanyFiles::existing(const QString& code)
{
    QStringList out;
    for (const QString& p : {companyDbPath(code), leaveDbPath(code)})
        if (QFileInfo::exists(p))
            out << p;
    out << timeClockFiles(code);
    return out;
}

void CompanyFiles::create(const QString& code, int year)
{
    const QList<QPair<QString, DbKind>> files{{companyDbPath(code), DbKind::Company},
                                              {timeClockDbPath(code, year), DbKind::TimeClock},
                                              {leaveDbPath(code), DbKind::Leave}};
    QStringList made;
    try {
        for (const auto& [path, kind] : files) {
            createDatabaseFile(path, kind);
            made << path;
        }
    } catch (...) {
        for (const QString& p : made)
            removeDatabaseFile(p);
        throw;
    }
}

bool CompanyFiles::remove(const QString& code)
{
    if (!removeDatabaseFile(companyDbPath(code)))
        return false;
    removeDatabaseFile(leaveDbPath(code));
    for (const QString& p : timeClockFiles(code))
        removeDatabaseFile(p);
    return true;
}

} // namespace velmora::shell
