#pragma once
#include <QString>
#include <exception>

namespace velmora {

// Why a database or file operation failed, as far as the user can act on it.
enum class FailureCause {
    Busy,     // another program (or a second instance) holds the file
    DiskFull, // no space left on the disk
    ReadOnly, // the file or its folder cannot be written (read-only, no permission)
    Damaged,  // the file is damaged or not a database of the program
    Missing,  // the file or a folder on its path does not exist
    NoAccess, // the file is there, but this user may not read or write it (its permissions)
    Replaced, // another program put a new file in its place (a compaction, a restore) while it was open
    Other,
    Deleted,  // the file was deleted while it was open, and nothing took its place
    Emptied,  // the file is there but empty: its contents were cut away while it was open
};

// The cause of a database failure (DbError's result code) or of a file failure (errno, or the
// driver's / a writer's English text when nothing better is known).
FailureCause failureCauseOfCode(int sqliteCode);
FailureCause failureCauseOfErrno(int errnoValue);
FailureCause failureCauseOfText(const QString& englishText);

// The one Turkish text of a failed database or file operation: what failed (`what`, a whole
// clause such as "Avans kaydı silinemedi"), the file, the cause and what to do about it on the
// first line; a detail the cause does not say, in Turkish, on a second line (the driver's or the
// system's English text goes to the log, never into the message).
// A file said to be missing, or failing for no known cause, that is there but may not be read
// or written by this user is told as such (never as missing, never with the advice to restore).
QString failureMessage(const QString& what, const QString& file, FailureCause cause, const QString& detail = {});
// The same for a file the user chose to write (an export, a transfer file): what to do is to
// choose another folder or make room, never to restore a backup, which would throw away the
// company's recent work. Says that an earlier file of that name was kept.
QString chosenFileFailureMessage(const QString& what, const QString& file, FailureCause cause,
                                 const QString& detail = {});
// The same for a caught exception: a DbError brings its file and cause, any other its text.
QString failureMessage(const QString& what, const std::exception& e);
// What a window says of a caught exception: a failure of the database or of a file in the one
// form above; the program's own Turkish refusal (a record changed meanwhile, a file of another
// company) as it stands.
QString caughtFailureText(const QString& what, const std::exception& e);

} // namespace velmora
