#pragma once
#include <QList>
#include <QString>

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
bool swapFiles(const QList<FileReplacement>& replacements, QString* error = nullptr,
               const QList<FileReplacement>& keepAside = {});

// For tests: the rename with this index (counted over the whole call) fails.
void failSwapRenameForTests(int index);

// A consistent copy of an SQLite database file through SQLite's own VACUUM INTO (taken
// while nothing writes), so a backup never holds a file caught halfway through a write.
// The target must not exist. False with *error on failure.
bool snapshotDatabase(const QString& source, const QString& target, QString* error = nullptr);

// The file opens as an SQLite database and passes PRAGMA integrity_check. Opens it as it is,
// adding nothing.
bool databaseIntact(const QString& path);

} // namespace velmora
