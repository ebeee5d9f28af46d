#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLockFile;

namespace velmora {

// A file its owner marked read-only (no write permission for him): the program does not write
// over it, whatever rights the process has (the super-user's included).
bool fileMarkedReadOnly(const QString& path);

// The Turkish message of a file that could not be written: which file, that its earlier
// content was kept, and the reason (`detail`, one line, may be empty). Every writer shows
// this text (or gets it as its *error) so a failed save always names the file.
QString fileWriteFailureText(const QString& path, const QString& detail = {});

// Writes the whole file through a temporary file beside it (`<name>.yaziliyor-XXXXXX`) that
// replaces the target only when every write, the flush to disk and the close succeeded, so a
// reader never sees half a file. Creates missing folders. On any failure the temporary file is
// removed, the old file (if any) stays as it was and *error, when given, gets the message of
// fileWriteFailureText. Every file written is readable by its owner only (0600), wherever it lies.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// As writeFileAtomically, but only where no file of that name is yet: when one is there (made
// meanwhile by another program) it is kept and the call fails with *alreadyThere set.
bool createFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                          bool* alreadyThere = nullptr);

// The one way to write a file that is written in parts, or by a library that opens the file by
// name itself (a workbook, an archive, a copy of a database): everything goes to a new
// owner-only temporary file beside the target, and commit() puts it in place only when it is
// whole and on the disk. Until then, or when anything failed, the old file stays as it was;
// an uncommitted temporary file is removed with the object.
class StagedFile {
public:
    // The temporary file is `<target>.yaziliyor-XXXXXX`, or `temporaryName` when one is given
    // (it must not exist yet: one left over is not ours and makes the write fail).
    explicit StagedFile(const QString& target, const QString& temporaryName = {});
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool isValid() const { return !m_temporary.isEmpty() && m_errno == 0; }
    QString target() const { return m_target; }
    QString temporaryPath() const { return m_temporary; }
    // The temporary path as a library's open call takes it: the only path a library may write.
    QByteArray libraryPath() const;

    // Adds bytes at the end of the temporary file. False (and the error kept) on failure.
    bool append(const char* data, qint64 size);
    bool append(const QByteArray& bytes) { return append(bytes.constData(), bytes.size()); }
    // Records that the library writing the temporary file failed, with its system error.
    void setFailed(int errorNumber);

    // Syncs the temporary file to disk, makes it owner-only and renames it over the target.
    // False with the message of fileWriteFailureText in *error when any step (or an earlier
    // one) failed; the temporary file is then removed and the target untouched.
    bool commit(QString* error = nullptr);
    // As commit(), but never over an existing file: one that is there is kept (*alreadyThere).
    bool commitNew(QString* error = nullptr, bool* alreadyThere = nullptr);
    // The failure so far as fileWriteFailureText gives it; empty while nothing failed.
    QString errorText() const;
    int errorNumber() const { return m_errno; }

private:
    bool finish(bool replace, QString* error, bool* alreadyThere);
    void discard();

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    int m_errno = 0;
    bool m_done = false;
};

// One file of a set written together.
struct FileContent {
    QString path;
    QByteArray bytes;
};

// Writes several files as one save: each is first written whole beside its target and flushed
// to disk; only when all are written is a journal naming them recorded (at `journal`) and the
// files put in place. A reader that goes through readFileSet (or a save after a kill) first
// finishes a save the journal names, so it finds either the whole earlier save or the whole
// new one, never a mix. Writes and reads of the set are serialised by a lock beside the journal.
// On failure nothing is replaced and *failedPath / *error name the file that could not be written.
// Why `lock` (a lock file beside `path`) was not taken, in Turkish: another process holds it, or
// its file could not be made there (a full disk, a folder that cannot be written).
QString lockFailureReason(const QLockFile& lock, const QString& path);

// The usual name of a set's journal in the folder of its files.
inline const QString kFileSetJournalName = QStringLiteral(".kaydediliyor");
bool writeFileSet(const QList<FileContent>& files, const QString& journal, QString* error = nullptr,
                  QString* failedPath = nullptr);
// The same, the files composed under the set's lock (after an earlier save left by a killed
// writer is finished), so what `compose` reads of the set and what is written are one step no
// other save of the set comes between. `compose` returns nullopt to refuse (its text goes to
// *error, *refused is set) and nothing is written.
bool writeFileSet(const QString& journal, const std::function<std::optional<QList<FileContent>>(QString*)>& compose,
                  QString* error = nullptr, QString* failedPath = nullptr, bool* refused = nullptr);

// Runs `read` while no save of the set can run, after finishing a save left by a killed writer.
// A journal that is refused (see journalEntryPath) stays where it is, nothing is renamed, the
// files are read as they are and *refusal gets journalRefusedText; else *refusal is cleared.
void readFileSet(const QString& journal, const std::function<void()>& read, QString* refusal = nullptr);

// A journal acts only on files inside its own folder. The name a journal records for `path`:
// its path relative to the journal's folder ("Data/X.db"), empty when it does not lie there.
QString journalEntryName(const QString& journal, const QString& path);
// The file a journal's entry names: a relative path of plain names below the journal's folder,
// or (as earlier versions wrote it) an absolute path inside that folder. Nothing for anything
// else: an empty name, "." or "..", a backslash, a control character, a path outside the
// folder, or one whose folder leads out of it through a link.
std::optional<QString> journalEntryPath(const QString& journal, const QByteArray& entry);
// The Turkish message of a journal that was refused and left where it is.
QString journalRefusedText(const QString& journal);

// Another running program (a second instance of this one among them) has the file open. A file
// replaced under such a program (a compaction, a restore) would take its later writes into the
// replaced copy, where they are lost: such a file is not replaced. Files this process has open
// are not counted.
bool openByAnotherProgram(const QString& path);
// What to do about such a file, in Turkish.
inline const QString kOpenInAnotherProgram = QStringLiteral(
    "Dosya başka bir programda (programın ikinci bir kopyasında) açık; orada firmadan çıkın ya da o programı kapatın.");

// The whole file, or nothing when it is missing or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// For tests: a write of a file whose path contains `pathPart` fails at the given step with the
// system error `errorNumber` (ENOSPC: a full disk). An empty `pathPart` ends the injection.
enum class WriteStep { Write, Sync, Rename };
void failFileWritesForTests(const QString& pathPart, WriteStep step = WriteStep::Write, int errorNumber = 28);

} // namespace velmora
