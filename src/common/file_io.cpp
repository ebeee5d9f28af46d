#include "common/file_io.h"

#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

struct Injection {
    QString pathPart;
    WriteStep step = WriteStep::Write;
    int errorNumber = ENOSPC;
};
Injection g_injection;

// True when the injected failure applies to this file and step; errno is then set.
bool injected(const QString& path, WriteStep step)
{
    if (g_injection.pathPart.isEmpty() || g_injection.step != step || !path.contains(g_injection.pathPart))
        return false;
    errno = g_injection.errorNumber;
    return true;
}

QString reasonText(int e)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Diskte yeterli yer yok; yer açıp yeniden deneyin.");
    case EACCES:
    case EPERM: return QStringLiteral("Bu dosyaya ya da klasörüne yazma izniniz yok.");
    case EROFS: return QStringLiteral("Disk salt okunur; yazılabilir bir yer seçin.");
    case EISDIR: return QStringLiteral("Bu adda bir klasör var.");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Klasör bulunamadı ya da oluşturulamadı.");
    case EIO: return QStringLiteral("Disk okuma/yazma hatası; diski kontrol edin.");
    default: break;
    }
    return QStringLiteral("Sistem hatası: %1").arg(QString::fromLocal8Bit(std::strerror(e)));
}

bool underDataRoot(const QString& path)
{
    const QString root = QDir::cleanPath(Paths::dataRoot());
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return abs == root || abs.startsWith(root + u'/');
}

// Creates the folder and its missing parents; the ones under the data root owner-only.
bool makeFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder && !makeFolder(parent))
        return false;
    const mode_t mode = underDataRoot(folder) ? 0700 : 0777;
    return ::mkdir(QFile::encodeName(folder).constData(), mode) == 0 || errno == EEXIST;
}

bool writeAll(int fd, const QByteArray& bytes, const QString& path)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        if (injected(path, WriteStep::Write)) {
            // A full disk takes part of the bytes first.
            [[maybe_unused]] const ssize_t part = ::write(fd, p, static_cast<size_t>(left / 2));
            errno = g_injection.errorNumber;
            return false;
        }
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The folder's record of a rename must reach the disk too; a file system that cannot sync a
// folder (EINVAL) has nothing to sync.
bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// Writes `bytes` into a new temporary file beside `path`, synced and closed. On failure the
// temporary file is gone, *errorNumber holds the reason.
bool writeTemporary(const QString& path, const QByteArray& bytes, QString* tmpPath, int* errorNumber)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!makeFolder(folder)) {
        *errorNumber = errno;
        return false;
    }
    QByteArray name = QFile::encodeName(path + QStringLiteral(".yaziliyor-XXXXXX"));
    const int fd = ::mkstemp(name.data()); // made 0600
    if (fd < 0) {
        *errorNumber = errno;
        return false;
    }
    *tmpPath = QFile::decodeName(name);
    // A file outside the data root keeps the permissions of the file it replaces.
    struct stat old {};
    if (!underDataRoot(path)) {
        if (::stat(QFile::encodeName(path).constData(), &old) == 0)
            ::fchmod(fd, old.st_mode & 07777);
        else
            ::fchmod(fd, 0644);
    }
    bool ok = writeAll(fd, bytes, path);
    if (ok && (injected(path, WriteStep::Sync) || ::fsync(fd) != 0))
        ok = false;
    const int saved = errno;
    if (::close(fd) != 0 && ok)
        ok = false;
    else
        errno = saved;
    if (!ok) {
        *errorNumber = errno;
        ::unlink(name.constData());
        tmpPath->clear();
    }
    return ok;
}

bool renameInto(const QString& from, const QString& to)
{
    if (injected(to, WriteStep::Rename))
        return false;
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool setError(QString* error, const QString& path, const QString& detail)
{
    if (error)
        *error = fileWriteFailureText(path, detail);
    return false;
}

// Journal of a set: one line per file, the temporary name and the target, TAB between.
QByteArray journalBytes(const QList<QPair<QString, QString>>& renames)
{
    QByteArray out("velmora-dosya-seti 1\n");
    for (const auto& [from, to] : renames)
        out += from.toUtf8() + '\t' + to.toUtf8() + '\n';
    return out;
}

// Puts in place every file a journal names whose temporary file is still there, then
// removes the journal. A journal that cannot be read is a save that never began.
void finishJournal(const QString& journal)
{
    const std::optional<QByteArray> bytes = readWholeFile(journal);
    if (!bytes)
        return;
    const QList<QByteArray> lines = bytes->split('\n');
    if (lines.value(0) == "velmora-dosya-seti 1") {
        QStringList folders;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> parts = lines[i].split('\t');
            if (parts.size() != 2)
                continue;
            const QString from = QString::fromUtf8(parts[0]);
            const QString to = QString::fromUtf8(parts[1]);
            if (QFileInfo(from).isFile() && renameInto(from, to))
                folders << QFileInfo(to).absolutePath();
        }
        folders.removeDuplicates();
        for (const QString& f : std::as_const(folders))
            syncFolder(f);
    }
    QFile::remove(journal);
    syncFolder(QFileInfo(journal).absolutePath());
}

class SetLock {
public:
    explicit SetLock(const QString& journal) : m_lock(journal + QStringLiteral(".kilit"))
    {
        makeFolder(QFileInfo(journal).absolutePath());
        // A save of the set takes a moment; a lock left by a killed process is taken over.
        m_lock.setStaleLockTime(0);
        m_locked = m_lock.tryLock(30000);
    }
    bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace

QString fileWriteFailureText(const QString& path, const QString& detail)
{
    QString text = QStringLiteral("Dosya kaydedilemedi: %1").arg(QDir::toNativeSeparators(path));
    if (QFileInfo(path).isFile())
        text += QStringLiteral("\n\rDosyanın önceki hali olduğu gibi duruyor.");
    if (!detail.isEmpty())
        text += QStringLiteral("\n\r") + detail;
    return text;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Dosya adı boş; dosya kaydedilemedi.");
        return false;
    }
    QString tmp;
    int e = 0;
    if (!writeTemporary(path, bytes, &tmp, &e))
        return setError(error, path, reasonText(e));
    if (!renameInto(tmp, path)) {
        e = errno;
        ::unlink(QFile::encodeName(tmp).constData());
        return setError(error, path, reasonText(e));
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool writeFileSet(const QList<FileContent>& files, const QString& journal, QString* error, QString* failedPath)
{
    SetLock lock(journal);
    if (!lock.locked()) {
        if (failedPath)
            *failedPath = files.isEmpty() ? journal : files.first().path;
        return setError(error, failedPath ? *failedPath : journal,
                        QStringLiteral("Dosyalar başka bir işlem tarafından kullanılıyor; biraz sonra yeniden deneyin."));
    }
    finishJournal(journal);
    QList<QPair<QString, QString>> renames;
    const auto removeTemporaries = [&renames] {
        for (const auto& r : std::as_const(renames))
            ::unlink(QFile::encodeName(r.first).constData());
    };
    for (const FileContent& f : files) {
        QString tmp;
        int e = 0;
        // A folder in a file's place would stop its rename after the others were put in place.
        if (!f.path.isEmpty() && QFileInfo::exists(f.path) && !QFileInfo(f.path).isFile()) {
            removeTemporaries();
            if (failedPath)
                *failedPath = f.path;
            return setError(error, f.path, reasonText(EISDIR));
        }
        if (f.path.isEmpty() || !writeTemporary(f.path, f.bytes, &tmp, &e)) {
            removeTemporaries();
            if (failedPath)
                *failedPath = f.path;
            return setError(error, f.path, f.path.isEmpty() ? QString() : reasonText(e));
        }
        renames.append({tmp, f.path});
    }
    // The journal is the point of no return: once it is on disk the save is finished even
    // when the writer is killed before the last rename.
    QString journalError;
    if (!writeFileAtomically(journal, journalBytes(renames), &journalError)) {
        removeTemporaries();
        if (failedPath)
            *failedPath = journal;
        if (error)
            *error = journalError;
        return false;
    }
    for (const auto& [from, to] : std::as_const(renames)) {
        if (!renameInto(from, to)) {
            const int e = errno;
            // The journal stays: the next save or read puts the rest in place.
            if (failedPath)
                *failedPath = to;
            return setError(error, to, reasonText(e));
        }
    }
    finishJournal(journal);
    return true;
}

void readFileSet(const QString& journal, const std::function<void()>& read)
{
    SetLock lock(journal);
    if (lock.locked())
        finishJournal(journal);
    read();
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

void failFileWritesForTests(const QString& pathPart, WriteStep step, int errorNumber)
{
    g_injection = Injection{pathPart, step, errorNumber};
}

} // namespace velmora
