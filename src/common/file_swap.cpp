#include "common/file_swap.h"

#include "common/database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace velmora {

namespace {
int g_failAt = -1;
int g_renameCount = 0;

bool renameFile(const QString& from, const QString& to)
{
    const int n = g_renameCount++;
    if (n == g_failAt)
        return false;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString asideName(const QString& target)
{
    QString name = target + QStringLiteral(".eski-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    for (int i = 1; QFileInfo::exists(name); ++i)
        name = target + QStringLiteral(".eski-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(i);
    return name;
}
} // namespace

void failSwapRenameForTests(int index)
{
    g_failAt = index;
    g_renameCount = 0;
}

bool swapFiles(const QList<FileReplacement>& replacements, QString* error, const QList<FileReplacement>& keepAside)
{
    struct Done {
        QString target;
        QString aside; // empty when the target did not exist
        bool placed = false;
    };
    QList<Done> done;
    auto undo = [&](const QString& text) {
        // Back in reverse order: the new file out to its staging name, the old one back in.
        for (qsizetype i = done.size() - 1; i >= 0; --i) {
            const Done& d = done[i];
            if (d.placed)
                std::rename(QFile::encodeName(d.target).constData(),
                            QFile::encodeName(replacements[i].newFile).constData());
            if (!d.aside.isEmpty())
                std::rename(QFile::encodeName(d.aside).constData(), QFile::encodeName(d.target).constData());
        }
        g_failAt = -1;
        if (error)
            *error = text;
        return false;
    };
    for (const FileReplacement& r : replacements) {
        if (!QFileInfo(r.newFile).isFile())
            return undo(QStringLiteral("Yeni dosya bulunamadı: %1").arg(QDir::toNativeSeparators(r.newFile)));
        Done d;
        d.target = r.target;
        if (QFileInfo::exists(r.target)) {
            d.aside = asideName(r.target);
            if (!renameFile(r.target, d.aside))
                return undo(QStringLiteral("Dosya değiştirilemedi: %1").arg(QDir::toNativeSeparators(r.target)));
        }
        done.append(d);
        if (!renameFile(r.newFile, r.target))
            return undo(QStringLiteral("Dosya yerine konamadı: %1").arg(QDir::toNativeSeparators(r.target)));
        done.last().placed = true;
    }
    g_failAt = -1;
    for (const Done& d : std::as_const(done)) {
        if (d.aside.isEmpty())
            continue;
        QString keep;
        for (const FileReplacement& k : keepAside)
            if (k.newFile == d.target)
                keep = k.target;
        if (!keep.isEmpty()) {
            QFile::remove(keep);
            if (std::rename(QFile::encodeName(d.aside).constData(), QFile::encodeName(keep).constData()) == 0)
                continue;
        }
        QFile::remove(d.aside);
    }
    return true;
}

bool snapshotDatabase(const QString& source, const QString& target, QString* error)
{
    // SQLite's own handle, so several files can be copied at once from worker threads.
    const auto fail = [&](const QString& text) {
        QFile::remove(target);
        if (error)
            *error = text;
        return false;
    };
    if (QFileInfo::exists(target))
        return fail(QStringLiteral("Dosya zaten mevcut: %1").arg(QDir::toNativeSeparators(target)));
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("Dosya bulunamadı: %1").arg(QDir::toNativeSeparators(source)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite");
        sqlite3_close(db);
        return fail(text);
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* st = nullptr;
    const QByteArray into = QFile::encodeName(target);
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 1, into.constData(), static_cast<int>(into.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rc == SQLITE_OK ? true : fail(text);
}

bool databaseIntact(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        ScopedDatabase db(path);
        const QVariant answer = scalar(db.db(), QStringLiteral("PRAGMA integrity_check"));
        return answer.toString() == QLatin1String("ok");
    } catch (const DbError&) {
        return false;
    }
}

} // namespace velmora
