#pragma once
#include "common/connections.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

// Compacts a database file: a compacted copy is written beside it (the file name with "x"
// appended), checked, and renamed over the original in one step. True when done; false on any
// failure, with the original file untouched and *error the Turkish failure naming the file and
// the cause. A copy left over by a compaction cut short is removed first. Every connection of
// this program to the file must be closed first (see compactConnection).
bool compactDatabase(const QString& path, QString* error = nullptr);

// The compacted copy of a file (`A.db` -> `A.dbx`); one left over by a compaction cut short is
// removed, but only while the file it was made from is there and no connection of this program
// is open on that file. True when one was removed.
QString compactedCopyOf(const QString& path);
bool removeLeftoverCompactedCopy(const QString& path);
// The same for every `*.dbx` of a folder; gives the names removed.
QStringList removeLeftoverCompactedCopies(const QString& folder);

// For tests run in a child process: the process kills itself (SIGKILL) once the next compacted
// copy is written and checked, before it replaces the file.
void killCompactionBeforeRenameForTests(bool on);
// For tests: called with the file's path once the file is held and checked and its compacted
// copy written, just before the copy replaces it (an empty function ends it).
void beforeCompactionSwapForTests(std::function<void(const QString& path)> hook);

// Closes the connection, compacts its file and opens it again (also when compaction failed).
bool compactConnection(Connections& cons, Conn c, QString* error = nullptr);

// Maintenance of the open company: compacts its company, time-clock and leave files in turn,
// each with its connection closed around it. Gives the failures, one Turkish text each (none:
// every file was compacted); no company open is a failure too, as nothing was done.
QStringList BakimYap(Connections& cons);
inline constexpr const char* kMsgBakimYapildi = "Firma veritabanı bakım işlemi yapıldı!";
// The "Veritabanına Bakım Yap" item: maintenance, then the message; the failures instead when any.
void BakimYapClick(Connections& cons);

// Empties a table of the connection's file; the table must be declared for its kind.
// Throws DbError (undeclared name, locked table).
void DeleteADOTable(const QSqlDatabase& db, const QString& table);

// Called with each table name just before it is emptied, so the window that shows the table
// can close its dataset.
using TableCloser = std::function<void(const QString& table)>;

// What the rows of a company table left in other tables of the company file (the current-account
// postings made from them): a bulk delete that empties the table runs the table's followers
// first, in its own transaction on the company connection, so the postings go with their rows.
// A follower gives one line per posting it removed, for the deletion to name them.
// The subsystem that posts from the table's rows registers its follower under its own name (a
// second registration under that name replaces the first).
using RowsFollower = std::function<QStringList(const QSqlDatabase& company)>;
void setBulkDeleteFollower(const QString& table, const QString& name, RowsFollower follower);

// Bulk deletes of the "Ayarlar" bar. Each asks its two questions (only Yes, then only No go on),
// empties its tables in their order (only those declared for their file; each file's deletes in
// one transaction, so a failure leaves every file as it was and throws DbError), then runs the
// maintenance. True when the rows were deleted, false when a question was declined.
// "Tüm Kayıtları Sil" also deletes every row carrying a person (a code or a number) in every
// other declared table of the company, leave and every year's time-clock file.
// The rows deleted are overwritten in the files, and the maintenance follows; its failures, if
// any, go to *maintenanceFailures (the rows are deleted all the same). A failure of the delete
// throws DbError naming the file it came from (a damaged time-clock file, say).
// The postings the followers removed go to *removedPostings, one line each.
bool TumKayitlariSil(Connections& cons, const TableCloser& closeTable = {}, QStringList* maintenanceFailures = nullptr,
                     QStringList* removedPostings = nullptr);
bool BordroPuantajSil(Connections& cons, const TableCloser& closeTable = {}, QStringList* maintenanceFailures = nullptr,
                      QStringList* removedPostings = nullptr);
// The menu items: the delete, then `whenDeleted` (the main window logs out), then the completion
// message; a failure of the delete is told naming its file (nothing was deleted); a declined
// question ends silently.
void TumKayitlariSilClick(Connections& cons, const TableCloser& closeTable = {}, const std::function<void()>& whenDeleted = {});
void BordroPuantajSilClick(Connections& cons, const TableCloser& closeTable = {}, const std::function<void()>& whenDeleted = {});
// What the menu items say: the completion message with the postings removed along (when any),
// and the maintenance's failures (when any, as a warning); or the failure of the delete naming
// its file.
void tellBulkDeleteDone(const char* done, const QStringList& maintenanceFailures, const QStringList& removedPostings = {});
void tellBulkDeleteFailed(const DbError& e);

inline constexpr const char* kMsgBulkDeleteFailed = "Kayıtlar silinemedi; hiçbir kayıt silinmedi";
inline constexpr const char* kMsgBulkDeleteNotCompacted =
    "Silinen kayıtlar dosyalarda sıfırlandı, ancak veritabanı bakımı tamamlanamadı:";
inline constexpr const char* kMsgTumKayitlarSilindi = "Tüm kayıtlar silindi!";
inline constexpr const char* kMsgBordroPuantajSilindi = "Tüm BORDRO/PUANTAJ kayıtları silindi!";

// Every deletion names the current-account postings it took out with its rows: the heading and
// one line per posting ("Banka Ödemesi: Ali Veli 28.075,50"); empty when none went.
QString removedPostingsNote(const QStringList& lines);

} // namespace velmora
