#pragma once
// What the program holds in its files, read as a clerk's keys or presses change it: every row of
// every table of every open database and every other file of the data folders, one text each
// ("conn.table: a|b|c", "path: content"), read again only where the source changed since.
#include "common/connections.h"
#include "common/database.h"
#include "common/paths.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

namespace velmora::test {

// What was read of a file or a database, kept while the source is as it was then: the walk
// reads what is stored before and after every press.
struct StoredRead {
    QString stamp;
    QStringList lines;
};
inline QHash<QString, StoredRead>& readsKept()
{
    static QHash<QString, StoredRead> kept;
    return kept;
}

// The file as it stands: its inode, size and time of change to the nanosecond (a file replaced,
// written in place or grown differs).
inline QString fileStamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3.%4").arg(st.st_ino).arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

inline QString queried(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}

// Every row of every table of every open file, and every file of the data folders that is no
// database: what is stored.
inline QStringList storedNow()
{
    QStringList out;
    for (Conn c : {Conn::Company, Conn::Genel, Conn::Vergi, Conn::TimeClock, Conn::Leave, Conn::Meslek}) {
        if (!connections().isOpen(c))
            continue;
        QSqlDatabase db = connections().db(c);
        // Changes of this connection, of another one, of the tables, and the file itself.
        const QString file = db.databaseName();
        const QString stamp = file + u'|' + queried(db, QStringLiteral("SELECT total_changes()")) + u'|'
            + queried(db, QStringLiteral("PRAGMA data_version")) + u'|' + queried(db, QStringLiteral("PRAGMA schema_version"))
            + u'|' + fileStamp(file) + u'|' + fileStamp(file + QStringLiteral("-wal"));
        StoredRead& read = readsKept()[connectionName(c)];
        if (read.stamp != stamp) {
            read.lines.clear();
            QStringList tables;
            QSqlQuery names(db);
            names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (names.next())
                tables << names.value(0).toString();
            for (const QString& t : std::as_const(tables)) {
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("SELECT * FROM ") + quoteIdent(t)))
                    continue;
                while (q.next()) {
                    QStringList cells;
                    for (int i = 0; i < q.record().count(); ++i)
                        cells << q.value(i).toString();
                    read.lines << connectionName(c) + u'.' + t + QStringLiteral(": ") + cells.join(u'|');
                }
            }
            read.stamp = stamp;
        }
        out << read.lines;
    }
    QDirIterator files(Paths::dataRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String(".db")) || path.contains(QLatin1String(".db-")))
            continue;
        const QString stamp = fileStamp(path);
        StoredRead& read = readsKept()[path];
        if (read.stamp != stamp) {
            read.lines.clear();
            QFile f(path);
            if (f.size() < 2'000'000 && f.open(QIODevice::ReadOnly))
                read.lines << path + QStringLiteral(": ") + QString::fromUtf8(f.readAll());
            read.stamp = stamp;
        }
        out << read.lines;
    }
    return out;
}

// The values a key or a press wrote: of a row changed in place (the same table and first field)
// the fields that changed, of a new row or file every field.
inline QStringList writtenValues(const QStringList& before, const QStringList& after)
{
    const QSet<QString> was(before.cbegin(), before.cend()), now(after.cbegin(), after.cend());
    const auto split = [](const QString& line, QString* key) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        const QStringList cells = line.mid(colon + 2).split(u'|');
        *key = line.left(colon) + u'|' + cells.value(0);
        return cells;
    };
    QHash<QString, QStringList> gone;
    for (const QString& line : before)
        if (!now.contains(line)) {
            QString key;
            const QStringList cells = split(line, &key);
            gone.insert(key, cells);
        }
    QStringList out;
    for (const QString& line : after) {
        if (was.contains(line))
            continue;
        QString key;
        const QStringList cells = split(line, &key);
        const auto old = gone.constFind(key);
        for (int i = 0; i < cells.size(); ++i)
            if (old == gone.cend() || old->value(i) != cells[i])
                out << cells[i];
    }
    return out;
}

} // namespace velmora::test
