/*
 * Turns a failed database or file operation into the Turkish message the user reads. A result
 * code, an errno or an English text is first mapped to a FailureCause; causeOnDisk then corrects
 * that cause by looking at the file itself, and the cause picks the advice. joined puts the
 * sentences together, while turkishDetail decides how much of the driver's wording is still worth
 * showing. Caught exceptions enter through caughtFailureText or the exception overload of
 * failureMessage. No state is kept between calls, but the answer depends on the disk as it is when
 * the message is made, not when the operation failed.
 */
#include "common/failure_text.h"

#include "common/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDebug>
#include <QRegularExpression>
#include <cerrno>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

FailureCause failureCauseOfCode(int code)
{
    // Tested before the mask below: this extended code is 1032, whose low byte is 8,
    // SQLITE_READONLY, so the switch would report a replaced file as a read-only one.
    if (code == SQLITE_READONLY_DBMOVED)
        return FailureCause::Replaced;
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // becomes 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return FailureCause::Busy;
    case SQLITE_FULL: return FailureCause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return FailureCause::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return FailureCause::Damaged;
    // SQLite gives this code for an existing file it may not open as well; causeOnDisk tells the
    // two apart later.
    case SQLITE_CANTOPEN: return FailureCause::Missing;
    default: return FailureCause::Other;
    }
}

FailureCause failureCauseOfErrno(int e)
{
    switch (e) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FailureCause::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return FailureCause::ReadOnly;
    case ENOENT:
    case ENOTDIR: return FailureCause::Missing;
    case EBUSY:
    case EAGAIN: return FailureCause::Busy;
    default: return FailureCause::Other;
    }
}

FailureCause failureCauseOfText(const QString& text)
{
    // The phrases below are in lower case, so the text must be too. The first match wins, which
    // makes the order matter: "unable to open database file: permission denied" is ReadOnly,
    // because permissions are tested before "unable to open".
    const QString t = text.toLower();
    const auto has = [&t](const char* s) { return t.contains(QLatin1String(s)); };
    if (has("database is locked") || has("database table is locked") || has("busy"))
        return FailureCause::Busy;
    if (has("disk is full") || has("no space left") || has("quota"))
        return FailureCause::DiskFull;
    if (has("readonly") || has("read-only") || has("permission denied") || has("access denied")
        || has("refers to a directory") || has("is a directory"))
        return FailureCause::ReadOnly;
    if (has("malformed") || has("not a database") || has("corrupt"))
        return FailureCause::Damaged;
    if (has("no such file") || has("unable to open") || has("not found"))
        return FailureCause::Missing;
    return FailureCause::Other;
}

namespace {
const QString kNoAccessText = QStringLiteral(
    "Dosya yerinde, ancak bu kullanıcının dosyayı okuma ya da yazma izni yok. Dosyanın izinlerini (sahibini) "
    "düzeltip tekrar deneyin; dosya kaybolmadığı için yedekten geri yüklemeyin.");

const QString kReplacedText = QStringLiteral(
    "Dosyanın yerine, açıkken başka bir program (veritabanı bakımı ya da geri yükleme) yenisini koydu; bu işlem "
    "yeni dosyaya yazılmadı. Firmaya yeniden giriş yapıp tekrar deneyin.");

const QString kDeletedText = QStringLiteral(
    "Dosya, program açıkken silindi (yerine yenisi de konmadı); bu işlem hiçbir dosyaya yazılmadı. Pencerede "
    "görülen bilgiler silinen dosyanındır. Dosyayı son yedekten geri yükleyin.");

const QString kEmptiedText = QStringLiteral(
    "Dosya, program açıkken boşaltıldı (dosya boş); bu işlem yazılmadı. Pencerede görülen bilgiler dosyanın "
    "boşaltılmadan önceki halidir. Dosyayı son yedekten geri yükleyin.");

// A database file that is there and holds nothing: SQLite takes it for an empty database and
// fails for want of a table, which is no cause the clerk can act on.
bool emptiedFile(const QString& file)
{
    // An empty path means that no file is known, so it never counts as emptied; a missing file or
    // a folder fails isFile().
    const QFileInfo f(file);
    return !file.isEmpty() && f.isFile() && f.size() == 0;
}

// A file said to be missing (SQLite cannot open it) or failing for no known cause, that is there
// but may not be read by this user: its permissions are the cause.
FailureCause causeOnDisk(const QString& file, FailureCause cause)
{
    // A file said to be replaced under the connection with nothing in its place was deleted.
    if (cause == FailureCause::Replaced && !file.isEmpty() && !QFileInfo::exists(file))
        return FailureCause::Deleted;
    // Only the two vague causes go on to the permission check. The others, a replaced file that
    // has a successor among them, are returned as they came.
    if (file.isEmpty() || (cause != FailureCause::Missing && cause != FailureCause::Other))
        return cause;
    const QByteArray local = QFile::encodeName(file);
    struct stat st {};
    // A path that leads nowhere, or to something other than a regular file, keeps its cause, so a
    // file that is really gone is still reported as missing.
    if (::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return cause;
    // AT_EACCESS asks for the effective user, whose rights decide whether an open succeeds, not
    // for the real one. A failure for another reason than permissions proves nothing and leaves
    // the cause alone.
    if (::faccessat(AT_FDCWD, local.constData(), R_OK, AT_EACCESS) != 0)
        return errno == EACCES || errno == EPERM ? FailureCause::NoAccess : cause;
    return cause;
}

// The cause and what the user can do about it, in one sentence pair.
QString causeText(FailureCause cause)
{
    switch (cause) {
    case FailureCause::Busy:
        return QStringLiteral("Başka bir kullanıcı/program dosyaya kayıt yapıyor. Onun işini bitirmesini bekleyin "
                              "ya da diğer programı kapatıp tekrar deneyin.");
    case FailureCause::DiskFull:
        return QStringLiteral("Diskte yeterli yer yok. Diskte yer açıp tekrar deneyin.");
    case FailureCause::ReadOnly:
        return QStringLiteral("Dosyaya yazılamıyor (salt okunur ya da yazma izni yok). Dosyanın ve klasörünün yazma "
                              "iznini kontrol edip tekrar deneyin.");
    case FailureCause::Damaged:
        return QStringLiteral("Dosya bozuk ya da programın bir dosyası değil. Dosyayı son yedekten geri yükleyin.");
    case FailureCause::Missing:
        return QStringLiteral("Dosya ya da klasörü bulunamadı. Yolu kontrol edin; dosya silindiyse son yedekten "
                              "geri yükleyin.");
    case FailureCause::NoAccess: return kNoAccessText;
    case FailureCause::Replaced: return kReplacedText;
    case FailureCause::Deleted: return kDeletedText;
    case FailureCause::Emptied: return kEmptiedText;
    case FailureCause::Other: break;
    }
    return QStringLiteral("Tekrar deneyin; sorun sürerse dosyayı son yedekten geri yükleyin.");
}

// Differs from causeText where another folder helps: a full disk, a folder that cannot be written
// and a missing one. The causes that concern the file itself share their texts with it.
QString chosenCauseText(FailureCause cause)
{
    switch (cause) {
    case FailureCause::Busy: return causeText(cause);
    case FailureCause::DiskFull:
        return QStringLiteral("Diskte yeterli yer yok. Diskte yer açın ya da başka bir diskte bir klasör seçip tekrar deneyin.");
    case FailureCause::ReadOnly:
        return QStringLiteral("Bu klasöre yazılamıyor (salt okunur ya da yazma izni yok). Yazabileceğiniz başka bir "
                              "klasör seçip tekrar deneyin.");
    case FailureCause::Missing:
        return QStringLiteral("Klasör bulunamadı. Var olan başka bir klasör seçip tekrar deneyin.");
    case FailureCause::NoAccess: return kNoAccessText;
    case FailureCause::Replaced: return kReplacedText;
    case FailureCause::Deleted: return kDeletedText;
    case FailureCause::Emptied: return kEmptiedText;
    // Damaged has no advice of its own here: it ends in the general text below, so causeText's
    // call to restore a backup is not given for it.
    case FailureCause::Damaged:
    case FailureCause::Other: break;
    }
    return QStringLiteral("Başka bir klasör seçip tekrar deneyin.");
}

// The driver's or the system's detail as the clerk reads it. Its English texts that only repeat
// the cause already said (or the driver's wording around it, "Unable to fetch row") are left out,
// a disk error is said in Turkish, a Turkish detail stays; any other English text goes to the
// program's log, never into the Turkish message.
QString turkishDetail(const QString& detail)
{
    // Each phrase is cut out wherever it stands, whatever its case; what remains afterwards
    // decides whether the detail adds anything.
    static const char* const kSaidByTheCause[] = {
        "database is locked", "database table is locked", "unable to fetch row", "satır getirilemedi",
        "unable to execute statement", "unable to execute multiple statements at a time", "unable to begin transaction",
        "unable to commit transaction", "unable to rollback transaction", "unable to roll back transaction",
        "unable to open database file", "error opening database", "error closing database", "file is not a database",
        "database disk image is malformed", "attempt to write a readonly database", "database or disk is full",
        "no such file or directory", "permission denied", "read-only file system", "no space left on device",
        "device or resource busy", "disk quota exceeded", "is a directory", "not a directory", "file exists",
        "file already exists", "operation not permitted", "input/output error", "disk i/o error"};
    QString rest = detail.simplified();
    // Looked for before the loop, which removes these two phrases as well and would leave no trace
    // of the disk error.
    const bool diskError = rest.contains(QLatin1String("disk i/o error"), Qt::CaseInsensitive)
        || rest.contains(QLatin1String("input/output error"), Qt::CaseInsensitive);
    for (const char* phrase : kSaidByTheCause)
        rest.remove(QLatin1String(phrase), Qt::CaseInsensitive);
    // Clears the separators left at both ends: "database is locked: Unable to fetch row" is ":"
    // and a space after the cuts, and empty after this, so no detail is shown.
    rest.remove(QRegularExpression(QStringLiteral("^[\\s.:;,()\\-]+|[\\s.:;,()\\-]+$")));
    QString out = diskError ? QStringLiteral("Disk okuma/yazma hatası; diski kontrol edin.") : QString();
    if (rest.isEmpty())
        return out;
    // The language is told by its letters, and only in the remainder: "satır getirilemedi" has
    // such a letter, but is already cut out and cannot make an English text pass for Turkish.
    static const QRegularExpression turkish(QStringLiteral("[çğıöşüÇĞİÖŞÜ]"));
    // The detail is shown whole rather than as the remainder, which may have lost words from its
    // middle.
    if (rest.contains(turkish))
        return out.isEmpty() ? detail.simplified() : out + u' ' + detail.simplified();
    qWarning().noquote() << "velmora: ayrıntı:" << detail.simplified();
    return out;
}

// Builds the message in a fixed order: "Avans kaydı silinemedi" with the file /d/a.db becomes
// "Avans kaydı silinemedi. Dosya: /d/a.db." followed by the cause. An empty `what` gets a general
// opening, and an empty path drops the file part.
QString joined(QString first, const QString& file, const QString& cause, const QString& detail)
{
    first = first.trimmed();
    if (first.isEmpty())
        first = QStringLiteral("İşlem yapılamadı");
    // A clause that already ends its sentence keeps its mark, so no second full stop is added.
    if (!first.endsWith(u'.') && !first.endsWith(u'!'))
        first += u'.';
    if (!file.isEmpty())
        first += QStringLiteral(" Dosya: ") + QDir::toNativeSeparators(file) + u'.';
    first += u' ' + cause;
    // The detail, in Turkish, on a line of its own.
    const QString second = turkishDetail(detail);
    return second.isEmpty() ? first : first + u'\n' + second;
}
} // namespace

QString chosenFileFailureMessage(const QString& what, const QString& file, FailureCause cause, const QString& detail)
{
    QString text = chosenCauseText(causeOnDisk(file, cause));
    // Added for any regular file found at the path, so a caller must use this message only when
    // its failed write left the target untouched.
    if (!file.isEmpty() && QFileInfo(file).isFile())
        text = QStringLiteral("Dosyanın önceki hali olduğu gibi duruyor. ") + text;
    return joined(what, file, text, detail);
}

QString failureMessage(const QString& what, const QString& file, FailureCause cause, const QString& detail)
{
    // Asked before causeOnDisk, which does not look at the size. A query on an emptied database
    // fails with SQLITE_ERROR, 1, which maps to Other; the size of 0 then turns it into Emptied.
    // Busy, full and read-only failures are causes in their own right and stay.
    if ((cause == FailureCause::Other || cause == FailureCause::Damaged || cause == FailureCause::Missing)
        && emptiedFile(file))
        return joined(what, file, causeText(FailureCause::Emptied), detail);
    return joined(what, file, causeText(causeOnDisk(file, cause)), detail);
}

QString failureMessage(const QString& what, const std::exception& e)
{
    // The pointer form of the cast gives null for any other exception instead of throwing.
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        const QString detail = db->driverText().isEmpty() ? db->text() : db->driverText();
        // A code of 0 is SQLITE_OK and names no failure, so the cause is then read from the text.
        const FailureCause cause = db->code() != 0 ? failureCauseOfCode(db->code()) : failureCauseOfText(detail);
        return failureMessage(what, db->file(), cause, detail);
    }
    const QString text = QString::fromUtf8(e.what());
    // Without a path the message names no file, and both disk checks leave the cause as the text
    // gave it.
    return failureMessage(what, {}, failureCauseOfText(text), text);
}

QString caughtFailureText(const QString& what, const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    const QString text = db ? db->text() : QString::fromUtf8(e.what());
    const QString detail = db && !db->driverText().isEmpty() ? db->driverText() : text;
    // Any nonzero code marks a database failure, even one that maps to Other. Without a code, the
    // text must hold a phrase failureCauseOfText knows.
    if ((db && db->code() != 0) || failureCauseOfText(detail) != FailureCause::Other)
        return failureMessage(what, e);
    // What is left is taken for the program's own wording and shown unchanged; `what` is not put
    // before it.
    return QString::fromUtf8(e.what());
}

} // namespace velmora
