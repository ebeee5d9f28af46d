#pragma once
#include "common/connections.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace velmora {

// Compacts a database file: a compacted copy is written beside it (the file name with "x"
// appended), checked, and renamed over the original in one step. True when done; false on any
// failure, with the original file untouched (a left-over "x" file also makes it fail and is
// left as it is). Every connection to the file must be closed first (see compactConnection).
bool compactDatabase(const QString& path);

// Closes the connection, compacts its file and opens it again (also when compaction failed).
bool compactConnection(Connections& cons, Conn c);

// Maintenance of the open company: compacts its company, time-clock and leave files in turn,
// each with its connection closed around it. Results are not reported. No company: nothing.
void BakimYap(Connections& cons);
inline constexpr const char* kMsgBakimYapildi = "Firma veritabanı bakım işlemi yapıldı!";
// The "Veritabanına Bakım Yap" item: maintenance, then the message.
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
// The subsystem that posts from the table's rows registers its follower under its own name (a
// second registration under that name replaces the first).
using RowsFollower = std::function<void(const QSqlDatabase& company)>;
void setBulkDeleteFollower(const QString& table, const QString& name, RowsFollower follower);

// Bulk deletes of the "Ayarlar" bar. Each asks its two questions (only Yes, then only No go on),
// empties its tables in their order (only those declared for their file; each file's deletes in
// one transaction, so a failure leaves every file as it was and throws DbError), then runs the
// maintenance. True when the rows were deleted, false when a question was declined.
// "Tüm Kayıtları Sil" also deletes every row carrying a person (a code or a number) in every
// other declared table of the company, leave and every year's time-clock file.
bool TumKayitlariSil(Connections& cons, const TableCloser& closeTable = {});
bool BordroPuantajSil(Connections& cons, const TableCloser& closeTable = {});
// The menu items: the delete, then its completion message; a declined question ends silently.
void TumKayitlariSilClick(Connections& cons, const TableCloser& closeTable = {});
void BordroPuantajSilClick(Connections& cons, const TableCloser& closeTable = {});

inline constexpr const char* kMsgTumKayitlarSilindi = "Tüm kayıtlar silindi!";
inline constexpr const char* kMsgBordroPuantajSilindi = "Tüm BORDRO/PUANTAJ kayıtları silindi!";

} // namespace velmora
