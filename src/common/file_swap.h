#pragma once
#include <QList>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <QStringList>

namespace velmora {

// A proven new file and the live file it is to replace (the live one may be missing).
struct FileReplacement {
    QString newFile;
    QString target;
};

// Puts every new file in place by renames, all or nothing: each existing target is first
// moved aside, then the new files are renamed in; when any rename fails, the new files
// already moved are taken out again and every target moved aside is moved back, so the
// live files are as before. The new files must lie on the same file system as the targets.
// On success the set-aside files are removed, except that a target listed in `keepAside`
// keeps its old file under the name given there. False with a Turkish *error on failure.
// With a `journal` path every rename is first recorded there (and a lock beside it held), so
// that a run killed between two renames is undone by recoverSwap; the journal is removed
// once every new file is in place.
bool swapFiles(const QList<FileReplacement>& replacements, QString* error = nullptr,
               const QList<FileReplacement>& keepAside = {}, const QString& journal = {});

// What recoverSwap did with a journal left by a killed run.
struct SwapRecovery {
    bool rolledBack = false; // a journal was found and undone
    bool busy = false;       // a running program holds it: left alone
    bool refused = false;    // not a journal of a swap of this program (see readJournal): left alone, nothing renamed
    QStringList restored;    // targets that have their old file again
    QStringList removed;     // files the killed run had added (no old file): taken out again
    QStringList failed;      // targets that could not be put back (the journal then stays)
};
// Undoes a swap a killed run left behind: every target that was moved aside gets its old file
// back, every new file is taken out again. Nothing happens when there is no journal or a
// running program holds its lock, or when the journal is refused (see journalEntryPath). Without
// a journal, a lock a killed run left (its swap made) is removed.
SwapRecovery recoverSwap(const QString& journal);

// For tests: the rename with this index (counted over the whole call) fails.
void failSwapRenameForTests(int index);
// For tests run in a child process: the process kills itself (SIGKILL) once this many renames
// of the next journalled swap are done (0: right after the journal was written).
void killSwapAfterRenameForTests(int renames);
// For tests run in a child process: the process kills itself once the next journalled swap is
// made (every file in place, the journal removed), before the old files are removed and its lock
// let go.
void killSwapOnceMadeForTests(bool on);

// A private folder for files being prepared, `<folder>/.gecici-XXXXXX`, removed with its
// content at the end of its scope. A lock inside tells a starting program that a running one
// still uses it; removeAbandonedWork removes only folders whose owner is gone.
class StagingFolder {
public:
    explicit StagingFolder(const QString& parentFolder);
    bool isValid() const { return m_dir.isValid() && m_lock && m_lock->isLocked(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Why the folder could not be made (the system's text), empty when it was.
    QString errorString() const { return m_dir.isValid() ? QString() : m_dir.errorString(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock; // released before the folder is removed
};

// What removeAbandonedWork removed, by name in the folder.
struct AbandonedWork {
    QStringList removed; // the program's own leftovers, with what they held
    QStringList links;   // links named like them: the link itself, never what it points to
};
// Removes what killed runs left in a folder: staging folders (`.gecici-*`) no running program
// holds, temporary files of unfinished writes (`*.yaziliyor-*`) and folders of archive parts
// (`*.parcalar-*`). Only what the program makes is touched: a real folder or regular file of
// that name, never through a link (a link of such a name is removed itself, and a link inside a
// folder removed is removed itself, never followed). A save of a file set whose journal is there
// is finished first.
AbandonedWork removeAbandonedWork(const QString& folder);

// A consistent copy of an SQLite database file through SQLite's own VACUUM INTO (taken
// while nothing writes), so a backup never holds a file caught halfway through a write.
// The target must not exist. False with *error on failure.
bool snapshotDatabase(const QString& source, const QString& target, QString* error = nullptr);

// The file opens as an SQLite database and passes PRAGMA integrity_check. Opens it as it is,
// adding nothing.
bool databaseIntact(const QString& path);

} // namespace velmora
