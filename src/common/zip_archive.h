#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora::archive {

// A file to put into an archive: its name inside the archive (a relative folder part is
// allowed where an archive format needs one, as the declaration package does) and the file
// on disk it is read from.
struct Entry {
    QString name;
    QString source;
};

// Writes the files into a zip archive at `target`, deflated at level 9 and, when a password
// is given, enciphered with AES-256. The archive is written to a temporary file beside the
// target, read back and every entry's CRC checked, and only then renamed over the target,
// so a failed write keeps the earlier archive. False with a Turkish *error on failure.
bool writeArchive(const QString& target, const QList<Entry>& entries, const QString& password = {},
                  QString* error = nullptr);

// What reading an archive came to.
enum class ReadStatus {
    Ok,
    Missing,       // no such file
    Damaged,       // not a zip archive, cut off, or an entry's CRC does not match
    WrongPassword, // an enciphered entry that the password does not open (or no password given)
    Refused,       // an entry that the archive may not hold (see extractToStaging)
    NoSpace,       // the entries would not fit on the disk
    WriteFailed,   // the staging folder could not be written
};

struct ReadResult {
    ReadStatus status = ReadStatus::Damaged;
    QStringList files; // the plain names extracted into the staging folder
    QString detail;    // the refused entry or the library's text
    bool ok() const { return status == ReadStatus::Ok; }
};

// Decides whether a plain entry name (no folder part) belongs in the archive.
using NameFilter = std::function<bool(const QString& name)>;

// True for a name that can only name a file directly in the folder it is extracted to:
// not empty, no '/' or '\', no drive (':'), not "." or "..", no control characters.
bool isPlainName(const QString& name);

// Extracts an archive into `staging` (an existing folder, normally empty) and nowhere else.
// Before anything is written every entry is checked: each must be a plain file name (no
// folder part, "..", absolute or drive path, backslash), no directory or link, no name twice
// (letter case ignored), and accepted by `allowed`; the total size must fit in the free space.
// Any other entry refuses the whole archive. Each entry is then read whole, its CRC checked
// by the library. Both traditional zip encryption and AES are read with `password`.
// On any failure the files written to staging are removed again.
// The names of an archive's entries, read without a password and without extracting anything;
// empty when the file is no readable archive.
QStringList entryNames(const QString& archivePath);

ReadResult extractToStaging(const QString& archivePath, const QString& staging, const NameFilter& allowed,
                            const QString& password = {});

} // namespace velmora::archive
