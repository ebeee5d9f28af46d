#include "common/file_swap.h"

#include "common/database.h"
#include "common/failure_text.h"
#include "common/file_io.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

namespace velmora {

namespace {
int g_failAt = -1;
int g_killAfter = -1;
int g_renameCount = 0;
bool g_killOnceMade = false;

bool renameFile(const QString& from, const QString& to)
{
    const int n = g_renameCount++;
    if (n == g_failAt)
        return false;
    const bool ok = std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    if (ok && g_killAfter == n + 1)
        ::raise(SIGKILL);
    return ok;
}

bool plainRename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString asideName(const QString& target, const QStringList& taken)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QString name = target + QStringLiteral(".eski-") + QString::number(now);
    for (int i = 1; QFileInfo::exists(name) || taken.contains(name); ++i)
        name = target + QStringLiteral(".eski-%1-%2").arg(now).arg(i);
    return name;
}

void syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

const QByteArray kJournalHead("velmora-degisim 1");

struct JournalEntry {
    QString newFile;
    QString target;
    QString aside;    // empty when the target did not exist
    QString identity; // the new file's device and inode ("dev:ino"), which a rename keeps
};

// The identity of a file as a rename keeps it; empty when it is missing or not a regular file.
QString identityOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// How many names the regular file has (hard links); 0 when it is missing or no regular file.
nlink_t linkCountOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return st.st_nlink;
}

// What lies at a path, the link itself when it is one (never what it points to).
enum class Entry { Missing, Link, File, Folder, Other };
Entry entryAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::Missing;
    if (S_ISLNK(st.st_mode))
        return Entry::Link;
    if (S_ISREG(st.st_mode))
        return Entry::File;
    if (S_ISDIR(st.st_mode))
        return Entry::Folder;
    return Entry::Other;
}

// Removes a folder and what it holds without ever following a link: a link inside is removed
// itself, a folder inside is emptied the same way. True when the folder is gone.
bool removeTree(const QString& folder)
{
    const QByteArray local = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(local.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        if (entryAt(path) == Entry::Folder)
            removeTree(path);
        else
            ::unlink(QFile::encodeName(path).constData());
    }
    return ::rmdir(local.constData()) == 0;
}

// The staging folder of a swap (the first folder of the new file's name relative to the
// journal's folder, a `.gecici-*` folder there); empty when the new file lies anywhere else.
QString stagingOf(const QString& journal, const QString& newFile)
{
    const QString name = journalEntryName(journal, newFile);
    const qsizetype slash = name.indexOf(u'/');
    if (slash <= 0 || !name.startsWith(QLatin1String(".gecici-")))
        return {};
    return QFileInfo(journal).absoluteDir().filePath(name.left(slash));
}

// Every path relative to the journal's folder: a journal acts only inside it.
QByteArray journalBytes(const QString& journal, const QList<JournalEntry>& entries)
{
    QByteArray out = kJournalHead + '\n';
    for (const JournalEntry& e : entries)
        out += journalEntryName(journal, e.newFile).toUtf8() + '\t' + journalEntryName(journal, e.target).toUtf8()
               + '\t' + (e.aside.isEmpty() ? QByteArray() : journalEntryName(journal, e.aside).toUtf8()) + '\t'
               + e.identity.toLatin1() + '\n';
    return out;
}

// The entries of a journal, each naming files inside the journal's folder, the set-aside name
// beside its target; nothing when the journal does not parse or any entry names anything else.
// A journal acts only on the files of its own swap: every new file lies in one staging folder
// of the journal's folder, and each entry still has a file of that swap to give back: the new
// file not yet moved, the target's set-aside copy, or the new file in the target's place (the
// same file the journal recorded, where nothing was set aside).
std::optional<QList<JournalEntry>> readJournal(const QString& journal)
{
    const std::optional<QByteArray> bytes = readWholeFile(journal);
    if (!bytes)
        return std::nullopt;
    QList<QByteArray> lines = bytes->split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.value(0) != kJournalHead)
        return std::nullopt;
    QList<JournalEntry> out;
    QString staging;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() != 3 && f.size() != 4)
            return std::nullopt;
        const std::optional<QString> newFile = journalEntryPath(journal, f[0]);
        const std::optional<QString> target = journalEntryPath(journal, f[1]);
        if (!newFile || !target)
            return std::nullopt;
        const QString folder = stagingOf(journal, *newFile);
        if (folder.isEmpty() || (!staging.isEmpty() && folder != staging) || !QFileInfo(folder).isDir()
            || QFileInfo(folder).isSymLink() || !stagingOf(journal, *target).isEmpty())
            return std::nullopt;
        staging = folder;
        JournalEntry e{*newFile, *target, {}, f.size() == 4 ? QString::fromLatin1(f[3]) : QString()};
        if (!f[2].isEmpty()) {
            const std::optional<QString> aside = journalEntryPath(journal, f[2]);
            if (!aside || !aside->startsWith(*target + QStringLiteral(".eski-")) || aside->indexOf(u'/', target->size()) >= 0)
                return std::nullopt;
            e.aside = *aside;
        }
        // A new file replaces the live file of its own name.
        if (QFileInfo(e.newFile).fileName() != QFileInfo(e.target).fileName())
            return std::nullopt;
        const QString newId = identityOf(e.newFile);
        const QString targetId = identityOf(e.target);
        const bool newThere = !newId.isEmpty();
        const bool targetThere = !targetId.isEmpty();
        const bool asideThere = !e.aside.isEmpty() && !identityOf(e.aside).isEmpty();
        const bool placedThere = e.aside.isEmpty() && !e.identity.isEmpty() && targetId == e.identity;
        if (!newThere && !asideThere && !placedThere)
            return std::nullopt;
        // A staging file is a file of its own, made by the swap: never the live file itself or
        // another name of it (a hard link), never one other than the swap recorded.
        if (newThere && (newId == targetId || linkCountOf(e.newFile) > 1 || (!e.identity.isEmpty() && newId != e.identity)))
            return std::nullopt;
        // The live file and its set-aside copy are both there only once the new file took the
        // live file's place: the staging file is then gone, and the live file is the one recorded.
        if (asideThere && targetThere && (newThere || (!e.identity.isEmpty() && targetId != e.identity)))
            return std::nullopt;
        out.append(e);
    }
    return out;
}

// A new file taken out of a target goes back to its staging name when that folder is still
// there, else it is removed (the staging copy is not needed once the old file is back).
void takeOut(const QString& target, const QString& newFile)
{
    if (!QFileInfo::exists(newFile) && QFileInfo(QFileInfo(newFile).absolutePath()).isDir()
        && plainRename(target, newFile))
        return;
    QFile::remove(target);
}
} // namespace

void failSwapRenameForTests(int index)
{
    g_failAt = index;
    g_renameCount = 0;
}

void killSwapOnceMadeForTests(bool on) { g_killOnceMade = on; }

void killSwapAfterRenameForTests(int renames)
{
    g_killAfter = renames;
    g_renameCount = 0;
}

bool swapFiles(const QList<FileReplacement>& replacements, QString* error, const QList<FileReplacement>& keepAside,
               const QString& journal)
{
    QList<JournalEntry> entries;
    QStringList asides;
    for (const FileReplacement& r : replacements) {
        if (!QFileInfo(r.newFile).isFile()) {
            g_failAt = -1;
            if (error)
                *error = QStringLiteral("Yeni dosya bulunamadı: %1").arg(QDir::toNativeSeparators(r.newFile));
            return false;
        }
        const QString aside = QFileInfo::exists(r.target) ? asideName(r.target, asides) : QString();
        if (!aside.isEmpty())
            asides << aside;
        entries.append({r.newFile, r.target, aside, {}});
    }
    // Every rename is recorded before the first one, so that a run killed halfway is undone
    // at the next start (recoverSwap): all the old files, never a mix.
    std::unique_ptr<QLockFile> lock;
    if (!journal.isEmpty()) {
        // The journal may name only files inside its own folder, the new ones in one staging
        // folder there.
        for (JournalEntry& e : entries) {
            e.identity = identityOf(e.newFile);
            for (const QString& path : {e.newFile, e.target})
                if (journalEntryName(journal, path).isEmpty() || stagingOf(journal, e.newFile).isEmpty()
                    || stagingOf(journal, e.newFile) != stagingOf(journal, entries.first().newFile)) {
                    g_failAt = -1;
                    if (error)
                        *error = QStringLiteral("Dosya, geri yükleme günlüğünün klasörü dışında: %1")
                                     .arg(QDir::toNativeSeparators(path));
                    return false;
                }
        }
        lock = std::make_unique<QLockFile>(journal + QStringLiteral(".kilit"));
        lock->setStaleLockTime(0);
        QString why;
        const bool locked = lock->tryLock(30000);
        if (!locked || !writeFileAtomically(journal, journalBytes(journal, entries), &why)) {
            g_failAt = -1;
            if (error)
                *error = locked ? why : fileWriteFailureText(journal, lockFailureReason(*lock, journal));
            return false;
        }
        if (g_killAfter == 0)
            ::raise(SIGKILL);
    }
    struct Done {
        bool asideMoved = false;
        bool placed = false;
    };
    QList<Done> done;
    auto undo = [&](const QString& text) {
        // Back in reverse order: the new file out to its staging name, the old one back in.
        for (qsizetype i = done.size() - 1; i >= 0; --i) {
            const Done& d = done[i];
            if (d.placed)
                plainRename(entries[i].target, entries[i].newFile);
            if (d.asideMoved)
                plainRename(entries[i].aside, entries[i].target);
        }
        if (!journal.isEmpty()) {
            QFile::remove(journal);
            syncFolderOf(journal);
        }
        g_failAt = -1;
        if (error)
            *error = text;
        return false;
    };
    for (const JournalEntry& e : std::as_const(entries)) {
        done.append(Done{});
        if (!e.aside.isEmpty()) {
            if (!renameFile(e.target, e.aside))
                return undo(QStringLiteral("Dosya değiştirilemedi: %1").arg(QDir::toNativeSeparators(e.target)));
            done.last().asideMoved = true;
        }
        if (!renameFile(e.newFile, e.target))
            return undo(QStringLiteral("Dosya yerine konamadı: %1").arg(QDir::toNativeSeparators(e.target)));
        done.last().placed = true;
    }
    g_failAt = -1;
    if (!entries.isEmpty())
        syncFolderOf(entries.first().target);
    // The swap is made once the journal is gone; the old files are then removed.
    if (!journal.isEmpty()) {
        QFile::remove(journal);
        syncFolderOf(journal);
        if (g_killOnceMade)
            ::raise(SIGKILL);
    }
    for (const JournalEntry& e : std::as_const(entries)) {
        if (e.aside.isEmpty())
            continue;
        QString keep;
        for (const FileReplacement& k : keepAside)
            if (k.newFile == e.target)
                keep = k.target;
        if (!keep.isEmpty()) {
            QFile::remove(keep);
            if (plainRename(e.aside, keep))
                continue;
        }
        QFile::remove(e.aside);
    }
    return true;
}

SwapRecovery recoverSwap(const QString& journal)
{
    SwapRecovery out;
    if (!QFileInfo::exists(journal)) {
        // A run killed once its swap was made leaves its lock without a journal: a lock no
        // running program holds is taken and so removed; a running one's is left alone.
        if (QFileInfo::exists(journal + QStringLiteral(".kilit"))) {
            QLockFile stale(journal + QStringLiteral(".kilit"));
            stale.setStaleLockTime(0);
            if (stale.tryLock(0))
                stale.unlock();
        }
        return out;
    }
    QLockFile lock(journal + QStringLiteral(".kilit"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        out.busy = true; // a running program is in the middle of it
        return out;
    }
    const std::optional<QList<JournalEntry>> entries = readJournal(journal);
    if (!entries) {
        // Not a journal this program wrote, or one naming files elsewhere: nothing is touched.
        out.refused = true;
        return out;
    }
    {
        for (qsizetype i = entries->size() - 1; i >= 0; --i) {
            const JournalEntry& e = (*entries)[i];
            const bool targetThere = QFileInfo::exists(e.target);
            if (!e.aside.isEmpty()) {
                if (!QFileInfo::exists(e.aside))
                    continue; // never moved aside: the target is still the old file
                if (targetThere)
                    takeOut(e.target, e.newFile);
                if (!plainRename(e.aside, e.target)) {
                    out.failed << e.target;
                    continue;
                }
                out.restored << e.target;
            } else if (targetThere && !QFileInfo::exists(e.newFile)) {
                takeOut(e.target, e.newFile); // a file that was not there before
                out.removed << e.target;
            }
        }
        if (!entries->isEmpty())
            syncFolderOf(entries->first().target);
    }
    if (out.failed.isEmpty()) {
        QFile::remove(journal);
        syncFolderOf(journal);
    }
    out.rolledBack = true;
    return out;
}

StagingFolder::StagingFolder(const QString& parentFolder)
    : m_dir((QDir().mkpath(parentFolder), QDir(parentFolder).filePath(QStringLiteral(".gecici-XXXXXX"))))
{
    if (!m_dir.isValid())
        return;
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    m_lock = std::make_unique<QLockFile>(m_dir.filePath(QStringLiteral(".kilit")));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

AbandonedWork removeAbandonedWork(const QString& folder)
{
    AbandonedWork out;
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (QFileInfo::exists(dir.filePath(kFileSetJournalName)))
        readFileSet(dir.filePath(kFileSetJournalName), [] {});
    // A link named like the program's work is not its work: the link goes, what it points to stays.
    const auto dropLink = [&](const QString& name) {
        if (::unlink(QFile::encodeName(dir.filePath(name)).constData()) == 0)
            out.links << name;
    };
    for (const QString& name : dir.entryList({QStringLiteral(".gecici-*")}, all)) {
        const Entry kind = entryAt(dir.filePath(name));
        if (kind == Entry::Link) {
            dropLink(name);
            continue;
        }
        if (kind != Entry::Folder)
            continue;
        QLockFile lock(dir.filePath(name + QStringLiteral("/.kilit")));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // a running program works in it
        lock.unlock();
        if (removeTree(dir.filePath(name)))
            out.removed << name;
    }
    for (const QString& name : dir.entryList({QStringLiteral("*.yaziliyor-*"), QStringLiteral("*.parcalar-*")}, all)) {
        const QString path = dir.filePath(name);
        const bool parts = name.contains(QLatin1String(".parcalar-"));
        switch (entryAt(path)) {
        case Entry::Link: dropLink(name); break;
        case Entry::File:
            if (::unlink(QFile::encodeName(path).constData()) == 0)
                out.removed << name;
            break;
        case Entry::Folder:
            // Only archive parts are written into a folder of their own.
            if (parts && removeTree(path))
                out.removed << name;
            break;
        case Entry::Missing:
        case Entry::Other: break;
        }
    }
    return out;
}

bool snapshotDatabase(const QString& source, const QString& target, QString* error)
{
    // SQLite's own handle, so several files can be copied at once from worker threads.
    // A failure names the database copied, never the copy being written, with its cause.
    const QString what = QStringLiteral("Veritabanının kopyası alınamadı");
    const auto fail = [&](FailureCause cause, const QString& detail = {}) {
        QFile::remove(target);
        if (error)
            *error = failureMessage(what, source, cause, detail);
        return false;
    };
    if (QFileInfo::exists(target))
        return fail(FailureCause::Other, QStringLiteral("Dosya zaten mevcut: %1").arg(QDir::toNativeSeparators(target)));
    // A folder, or an empty file, under a database's name holds no database to copy: never
    // copied as an empty one.
    if (QFileInfo(source).isDir())
        return fail(FailureCause::Damaged, QStringLiteral("Dosyanın yerinde bir klasör var."));
    if (!QFileInfo(source).isFile())
        return fail(FailureCause::Missing);
    if (QFileInfo(source).size() == 0)
        return fail(FailureCause::Damaged, QStringLiteral("Dosya boş (0 bayt); içinde veritabanı yok."));
    // Opened for writing, so that a journal left by a program killed during a write is rolled
    // back first (a read-only handle cannot, and refuses the copy); nothing else is written.
    // A file that cannot be opened for writing (a read-only medium) is copied as it is.
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(source);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite");
            const int code = db ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
            sqlite3_close(db);
            return fail(failureCauseOfCode(code), text);
        }
    }
    sqlite3_busy_timeout(db, 10000);
    // SQLite writes the copy by name: to the atomic writer's temporary file, put in place whole.
    StagedFile staged(target);
    if (!staged.isValid()) {
        sqlite3_close(db);
        return fail(failureCauseOfErrno(staged.errorNumber()), QString::fromLocal8Bit(std::strerror(staged.errorNumber())));
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 1, staged.libraryPath().constData(), static_cast<int>(staged.libraryPath().size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    int code = sqlite3_extended_errcode(db);
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    FailureCause cause = failureCauseOfCode(code);
    if (rc != SQLITE_OK && cause != FailureCause::Busy && cause != FailureCause::DiskFull) {
        // SQLite may blame the copy it could not write for what is wrong with the file read.
        sqlite3_stmt* check = nullptr;
        const bool intact = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK
                            && sqlite3_step(check) == SQLITE_ROW
                            && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        if (!intact)
            cause = FailureCause::Damaged;
        else if (QStorageInfo(QFileInfo(target).absolutePath()).bytesAvailable() < 64 * 1024)
            cause = FailureCause::DiskFull;
    }
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        return fail(cause, text);
    if (!staged.commitNew())
        return fail(failureCauseOfErrno(staged.errorNumber()), QString::fromLocal8Bit(std::strerror(staged.errorNumber())));
    return true;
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
