#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace velmora {

// The Turkish message of a file that could not be written: which file, that its earlier
// content was kept, and the reason (`detail`, one line, may be empty). Every writer shows
// this text (or gets it as its *error) so a failed save always names the file.
QString fileWriteFailureText(const QString& path, const QString& detail = {});

// Writes the whole file through a temporary file beside it (`<name>.yaziliyor-XXXXXX`) that
// replaces the target only when every write, the flush to disk and the close succeeded, so a
// reader never sees half a file. Creates missing folders. On any failure the temporary file is
// removed, the old file (if any) stays as it was and *error, when given, gets the message of
// fileWriteFailureText. A new file under the data root is readable by its owner only (0600).
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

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
// The usual name of a set's journal in the folder of its files.
inline const QString kFileSetJournalName = QStringLiteral(".kaydediliyor");
bool writeFileSet(const QList<FileContent>& files, const QString& journal, QString* error = nullptr,
                  QString* failedPath = nullptr);

// Runs `read` while no save of the set can run, after finishing a save left by a killed writer.
void readFileSet(const QString& journal, const std::function<void()>& read);

// The whole file, or nothing when it is missing or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// For tests: a write of a file whose path contains `pathPart` fails at the given step with the
// system error `errorNumber` (ENOSPC: a full disk). An empty `pathPart` ends the injection.
enum class WriteStep { Write, Sync, Rename };
void failFileWritesForTests(const QString& pathPart, WriteStep step = WriteStep::Write, int errorNumber = 28);

} // namespace velmora
