#include "common/file_io.h"

#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStorageInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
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

const QString kEmptyFileName = QStringLiteral("Dosya adı boş; dosya kaydedilemedi.");

bool underDataRoot(const QString& path)
{
    const QString root = QDir::cleanPath(Paths::dataRoot());
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return abs == root || abs.startsWith(root + u'/');
}

// A file its owner marked read-only (no write permission for him): the program does not write
// over it, whatever rights the process has.
bool markedReadOnly(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// The disk the file (or, while it is not there, its folder) lies on is mounted read-only.
bool onReadOnlyDisk(const QString& path)
{
    const QFileInfo fi(path);
    const QStorageInfo disk(fi.exists() ? fi.absoluteFilePath() : fi.absolutePath());
    return disk.isValid() && disk.isReadOnly();
}

// Why a file could not be written, and what to do. A file the user chose to write outside the
// program's folder (an export) can always go to another folder; that is said, never a restore.
QString reasonText(int e, const QString& path)
{
    const bool chosen = !underDataRoot(path);
    // Whatever the system's code (a file mounted on its own gives "busy"), a read-only disk is
    // the cause the user can act on.
    if (e != ENOSPC && e != EDQUOT && onReadOnlyDisk(path))
        e = EROFS;
    if ((e == EACCES || e == EPERM) && markedReadOnly(path))
        return QStringLiteral("Dosya salt okunur olarak işaretlenmiş; üzerine yazılmadı ve izinleri değiştirilmedi. "
                              "Değişikliğin kaydedilmesini istiyorsanız dosyanın salt okunur işaretini kaldırıp yeniden deneyin.");
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return chosen ? QStringLiteral("Diskte yeterli yer yok; yer açıp yeniden deneyin ya da başka bir diskte bir klasör seçin.")
                      : QStringLiteral("Diskte yeterli yer yok; yer açıp yeniden deneyin.");
    case EACCES:
    case EPERM:
        return chosen ? QStringLiteral("Bu klasöre yazma izniniz yok; yazabileceğiniz başka bir klasör seçin.")
                      : QStringLiteral("Bu dosyaya ya da klasörüne yazma izniniz yok.");
    case EROFS:
        return chosen ? QStringLiteral("Disk salt okunur; yazılabilir başka bir klasör seçin.")
                      : QStringLiteral("Disk salt okunur; yazılabilir bir yer seçin.");
    case EISDIR: return QStringLiteral("Bu adda bir klasör var.");
    case EEXIST: return QStringLiteral("Bu adda bir dosya zaten var.");
    case ENOENT:
    case ENOTDIR:
        return chosen ? QStringLiteral("Klasör bulunamadı ya da oluşturulamadı; var olan başka bir klasör seçin.")
                      : QStringLiteral("Klasör bulunamadı ya da oluşturulamadı.");
    case EIO: return QStringLiteral("Disk okuma/yazma hatası; diski kontrol edin.");
    case EBUSY:
        return chosen ? QStringLiteral("Dosya başka bir program tarafından kullanılıyor; o programı kapatıp yeniden deneyin ya da başka bir ad seçin.")
                      : QStringLiteral("Dosya başka bir program tarafından kullanılıyor; o programı kapatıp yeniden deneyin.");
    default: break;
    }
    const QString text = QStringLiteral("Sistem hatası: %1").arg(QString::fromLocal8Bit(std::strerror(e)));
    return chosen ? text + QStringLiteral(". Başka bir klasör seçip yeniden deneyin.") : text;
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

// Opens a new temporary file beside `path` for writing, owner-only: `<path>.yaziliyor-XXXXXX`,
// or `name` when given (which must not exist yet). -1 with errno on failure.
int openTemporary(const QString& path, const QString& name, QString* tmpPath)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!makeFolder(folder))
        return -1;
    int fd = -1;
    QByteArray local;
    if (name.isEmpty()) {
        local = QFile::encodeName(path + QStringLiteral(".yaziliyor-XXXXXX"));
        fd = ::mkstemp(local.data()); // made 0600
    } else {
        local = QFile::encodeName(name);
        fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return -1;
    // Whatever the umask or the file replaced, a written file is its owner's alone.
    ::fchmod(fd, 0600);
    *tmpPath = QFile::decodeName(local);
    return fd;
}

// Writes `bytes` into a new temporary file beside `path`, synced and closed. On failure the
// temporary file is gone, *errorNumber holds the reason.
bool writeTemporary(const QString& path, const QByteArray& bytes, QString* tmpPath, int* errorNumber)
{
    const int fd = openTemporary(path, {}, tmpPath);
    if (fd < 0) {
        *errorNumber = errno;
        return false;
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
        ::unlink(QFile::encodeName(*tmpPath).constData());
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

// Journal of a set: one line per file, the temporary name and the target, TAB between, both
// relative to the journal's folder.
QByteArray journalBytes(const QString& journal, const QList<QPair<QString, QString>>& renames)
{
    QByteArray out("velmora-dosya-seti 1\n");
    for (const auto& [from, to] : renames)
        out += journalEntryName(journal, from).toUtf8() + '\t' + journalEntryName(journal, to).toUtf8() + '\n';
    return out;
}

// The renames a set's journal names, each a temporary file of its own target in the target's
// folder, all inside the journal's folder; nothing when any line is otherwise.
std::optional<QList<QPair<QString, QString>>> journalRenames(const QString& journal, const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.value(0) != "velmora-dosya-seti 1")
        return std::nullopt;
    QList<QPair<QString, QString>> out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        if (parts.size() != 2)
            return std::nullopt;
        const std::optional<QString> from = journalEntryPath(journal, parts[0]);
        const std::optional<QString> to = journalEntryPath(journal, parts[1]);
        if (!from || !to || !from->startsWith(*to + QStringLiteral(".yaziliyor-"))
            || from->indexOf(u'/', to->size()) >= 0)
            return std::nullopt;
        out.append({*from, *to});
    }
    return out;
}

// Puts in place every file a journal names whose temporary file is still there, then
// removes the journal. A journal that names anything outside its folder, or does not parse,
// is refused: it stays, nothing is renamed, and false is returned.
bool finishJournal(const QString& journal)
{
    const std::optional<QByteArray> bytes = readWholeFile(journal);
    if (!bytes)
        return true; // no save was cut short
    const auto renames = journalRenames(journal, *bytes);
    if (!renames)
        return false;
    QStringList folders;
    for (const auto& [from, to] : *renames)
        if (QFileInfo(from).isFile() && renameInto(from, to))
            folders << QFileInfo(to).absolutePath();
    folders.removeDuplicates();
    for (const QString& f : std::as_const(folders))
        syncFolder(f);
    QFile::remove(journal);
    syncFolder(QFileInfo(journal).absolutePath());
    return true;
}

} // namespace

QString lockFailureReason(const QLockFile& lock, const QString& path)
{
    if (lock.error() == QLockFile::LockFailedError)
        return QStringLiteral("Dosyalar başka bir işlem tarafından kullanılıyor; biraz sonra yeniden deneyin.");
    // The lock file could not be made: the disk or the folder is why.
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() < 64 * 1024)
        return reasonText(ENOSPC, path);
    if (disk.isValid() && disk.isReadOnly())
        return reasonText(EROFS, path);
    if (lock.error() == QLockFile::PermissionError)
        return reasonText(EACCES, path);
    return reasonText(EIO, path);
}

namespace {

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
    QString whyNot(const QString& path) const { return lockFailureReason(m_lock, path); }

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
            *error = kEmptyFileName;
        return false;
    }
    StagedFile file(path);
    file.append(bytes);
    return file.commit(error);
}

bool createFileAtomically(const QString& path, const QByteArray& bytes, QString* error, bool* alreadyThere)
{
    if (path.isEmpty()) {
        if (error)
            *error = kEmptyFileName;
        return false;
    }
    StagedFile file(path);
    file.append(bytes);
    return file.commitNew(error, alreadyThere);
}

StagedFile::StagedFile(const QString& target, const QString& temporaryName) : m_target(target)
{
    if (target.isEmpty()) {
        m_errno = ENOENT;
        return;
    }
    m_fd = openTemporary(target, temporaryName, &m_temporary);
    if (m_fd < 0)
        m_errno = errno != 0 ? errno : EIO;
}

StagedFile::~StagedFile()
{
    if (!m_done)
        discard();
}

QByteArray StagedFile::libraryPath() const { return QFile::encodeName(m_temporary); }

bool StagedFile::append(const char* data, qint64 size)
{
    if (m_errno != 0 || m_fd < 0 || m_done)
        return false;
    if (!writeAll(m_fd, QByteArray::fromRawData(data, size), m_target)) {
        m_errno = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

void StagedFile::setFailed(int errorNumber)
{
    if (m_errno == 0)
        m_errno = errorNumber != 0 ? errorNumber : EIO;
}

QString StagedFile::errorText() const
{
    return m_errno == 0 ? QString() : fileWriteFailureText(m_target, reasonText(m_errno, m_target));
}

void StagedFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_done = true;
}

bool StagedFile::commit(QString* error) { return finish(true, error, nullptr); }

bool StagedFile::commitNew(QString* error, bool* alreadyThere) { return finish(false, error, alreadyThere); }

bool StagedFile::finish(bool replace, QString* error, bool* alreadyThere)
{
    if (alreadyThere)
        *alreadyThere = false;
    const auto failed = [&](int e) {
        setFailed(e);
        discard();
        if (error)
            *error = m_target.isEmpty() ? kEmptyFileName : errorText();
        return false;
    };
    if (m_done)
        return failed(m_errno != 0 ? m_errno : EINVAL);
    if (m_errno != 0)
        return failed(m_errno);
    if (m_fd >= 0) {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            return failed(errno);
    }
    // A library may have replaced the file by name, so it is synced through a new handle.
    if (injected(m_target, WriteStep::Write))
        return failed(errno);
    const QByteArray tmp = libraryPath();
    const int fd = ::open(tmp.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(errno);
    const bool synced = !injected(m_target, WriteStep::Sync) && ::fsync(fd) == 0;
    const int syncErrno = errno;
    ::fchmod(fd, 0600);
    ::close(fd);
    if (!synced)
        return failed(syncErrno);
    if (replace) {
        // A file its owner made read-only keeps its content and its permissions.
        if (markedReadOnly(m_target))
            return failed(EACCES);
        if (!renameInto(m_temporary, m_target))
            return failed(errno);
    } else {
        // link() never replaces: a file made meanwhile by another program stays.
        if (injected(m_target, WriteStep::Rename) || ::link(tmp.constData(), QFile::encodeName(m_target).constData()) != 0) {
            const int e = errno;
            if (e == EEXIST && alreadyThere)
                *alreadyThere = true;
            return failed(e);
        }
        ::unlink(tmp.constData());
    }
    m_done = true;
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

namespace {
// The write of a set, its lock held and any earlier journal finished.
bool writeLockedFileSet(const QList<FileContent>& files, const QString& journal, QString* error, QString* failedPath)
{
    QList<QPair<QString, QString>> renames;
    const auto removeTemporaries = [&renames] {
        for (const auto& r : std::as_const(renames))
            ::unlink(QFile::encodeName(r.first).constData());
    };
    for (const FileContent& f : files) {
        QString tmp;
        int e = 0;
        // The journal may name only files inside its own folder.
        if (!f.path.isEmpty() && journalEntryName(journal, f.path).isEmpty()) {
            removeTemporaries();
            if (failedPath)
                *failedPath = f.path;
            return setError(error, f.path, QStringLiteral("Dosya, kaydın günlüğünün klasörü dışında."));
        }
        // A folder in a file's place would stop its rename after the others were put in place.
        if (!f.path.isEmpty() && QFileInfo::exists(f.path) && !QFileInfo(f.path).isFile()) {
            removeTemporaries();
            if (failedPath)
                *failedPath = f.path;
            return setError(error, f.path, reasonText(EISDIR, f.path));
        }
        if (f.path.isEmpty() || !writeTemporary(f.path, f.bytes, &tmp, &e)) {
            removeTemporaries();
            if (failedPath)
                *failedPath = f.path;
            return setError(error, f.path, f.path.isEmpty() ? QString() : reasonText(e, f.path));
        }
        renames.append({tmp, f.path});
    }
    // The journal is the point of no return: once it is on disk the save is finished even
    // when the writer is killed before the last rename.
    QString journalError;
    if (!writeFileAtomically(journal, journalBytes(journal, renames), &journalError)) {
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
            return setError(error, to, reasonText(e, to));
        }
    }
    finishJournal(journal);
    return true;
}
} // namespace

bool writeFileSet(const QList<FileContent>& files, const QString& journal, QString* error, QString* failedPath)
{
    SetLock lock(journal);
    if (!lock.locked()) {
        if (failedPath)
            *failedPath = files.isEmpty() ? journal : files.first().path;
        const QString file = failedPath ? *failedPath : journal;
        return setError(error, file, lock.whyNot(file));
    }
    if (!finishJournal(journal)) {
        if (failedPath)
            *failedPath = journal;
        if (error)
            *error = journalRefusedText(journal);
        return false;
    }
    return writeLockedFileSet(files, journal, error, failedPath);
}

bool writeFileSet(const QString& journal, const std::function<std::optional<QList<FileContent>>(QString*)>& compose,
                  QString* error, QString* failedPath, bool* refused)
{
    if (refused)
        *refused = false;
    SetLock lock(journal);
    if (!lock.locked()) {
        if (failedPath)
            *failedPath = journal;
        return setError(error, journal, lock.whyNot(journal));
    }
    if (!finishJournal(journal)) {
        if (failedPath)
            *failedPath = journal;
        if (error)
            *error = journalRefusedText(journal);
        return false;
    }
    QString refusal;
    const auto files = compose(&refusal);
    if (!files) {
        if (refused)
            *refused = true;
        if (error)
            *error = refusal;
        return false;
    }
    return writeLockedFileSet(*files, journal, error, failedPath);
}

void readFileSet(const QString& journal, const std::function<void()>& read, QString* refusal)
{
    if (refusal)
        refusal->clear();
    SetLock lock(journal);
    if (lock.locked() && !finishJournal(journal) && refusal)
        *refusal = journalRefusedText(journal);
    read();
}

QString journalEntryName(const QString& journal, const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(journal).absolutePath());
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!abs.startsWith(folder + u'/'))
        return {};
    return abs.mid(folder.size() + 1);
}

std::optional<QString> journalEntryPath(const QString& journal, const QByteArray& entry)
{
    const QString folder = QDir::cleanPath(QFileInfo(journal).absolutePath());
    QString name = QString::fromUtf8(entry);
    if (name.toUtf8() != entry) // not UTF-8: not written by the program
        return std::nullopt;
    if (name.startsWith(u'/')) {
        // An earlier version wrote whole paths; one inside the folder is read as its relative name.
        if (!name.startsWith(folder + u'/'))
            return std::nullopt;
        name = name.mid(folder.size() + 1);
    }
    const QStringList parts = name.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return std::nullopt;
        for (const QChar c : part)
            if (c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
    }
    const QString path = folder + u'/' + name;
    // A folder on the way that is a link out of the journal's folder is outside it too.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realParent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (!realParent.isEmpty() && realParent != realFolder && !realParent.startsWith(realFolder + u'/'))
        return std::nullopt;
    // A link in the file's own place would rename what it points to.
    if (QFileInfo(path).isSymLink())
        return std::nullopt;
    return path;
}

QString journalRefusedText(const QString& journal)
{
    return QStringLiteral("Yarım kalmış bir kaydın günlük dosyası kabul edilmedi: %1\n\r"
                          "Günlük, kendi klasörü dışındaki ya da tanınmayan dosyaları gösteriyor veya okunamıyor. "
                          "Hiçbir dosyanın adı değiştirilmedi; günlük olduğu yerde bırakıldı. Dosyaların doğru "
                          "olduğunu kontrol ettikten sonra bu günlük dosyasını silin.")
        .arg(QDir::toNativeSeparators(journal));
}

bool openByAnotherProgram(const QString& path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return false;
    // The open files of every process the system shows: /proc/<pid>/fd/<n> leads to each.
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return false;
    const QByteArray self = QByteArray::number(::getpid());
    bool found = false;
    while (!found) {
        const dirent* p = ::readdir(processes);
        if (!p)
            break;
        const QByteArray pid(p->d_name);
        if (pid.isEmpty() || pid == self || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const QByteArray fdFolder = "/proc/" + pid + "/fd";
        DIR* fds = ::opendir(fdFolder.constData());
        if (!fds)
            continue; // gone meanwhile, or another user's
        while (const dirent* f = ::readdir(fds)) {
            struct stat st {};
            if (f->d_name[0] != '.' && ::stat((fdFolder + '/' + f->d_name).constData(), &st) == 0
                && st.st_dev == target.st_dev && st.st_ino == target.st_ino) {
                found = true;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    return found;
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

bool fileMarkedReadOnly(const QString& path)
{
    // Readable but not writable for its owner: one he may not read either is told as such elsewhere.
    struct stat st {};
    return markedReadOnly(path) && ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IRUSR) != 0;
}

} // namespace velmora
