#pragma once
#include "common/record_edit.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QSqlDatabase;

namespace velmora {

// ---- whether a file was written since a moment ----
// A connection's count of the commits other connections made to its main file (SQLite's
// `PRAGMA data_version`) and of the rows it changed itself (inserts, updates, deletes). Two
// marks of one connection that are equal tell that nobody wrote to the file in between; one
// that was taken inside a transaction (`inTransaction`) tells nothing of what a rollback undoes.
struct FileMark {
    qint64 others = -1;
    qint64 own = -1;
    bool inTransaction = true;
    bool valid() const { return others >= 0 && own >= 0; }
    bool sameCounts(const FileMark& m) const { return valid() && others == m.others && own == m.own; }
};
// The connection's mark now; invalid (never the same as another) where the connection is not
// SQLite's own.
FileMark fileMark(const QSqlDatabase& db);

// ---- a set of rows loaded into a grid ----
// A window that shows many rows of a table and saves them together (a month's sheet, a day of
// the time clock, a grid of payments) writes only what its clerk changed since it loaded them,
// never over what another copy of the program changed meanwhile. It remembers, by a key of its
// own (a person code, a person and a day, a row's number), what the file held for each row at
// load; a row the file did not hold yet is remembered as the window showed it (what a save
// would have written then). At save, inside the write's transaction, each row it would write
// is set against the file as it is now (merge()):
// - a column the window holds as it was at load is not written: another copy's change stays;
// - a column the window changed is written, unless the file changed it too meanwhile, to
//   another value: the save is then refused, naming the row and the field (nothing is written);
// - a row the window changed that another copy deleted meanwhile is refused the same way; an
//   unchanged one stays deleted;
// - a row not in the file at load nor now is added whole.
class LoadedRows {
public:
    explicit LoadedRows(const TableDef& table) : m_table(&table) {}
    const TableDef& table() const { return *m_table; }

    // Forgets every row (a rebuild, another month, another company).
    void clear()
    {
        m_rows.clear();
        m_mark = {};
    }
    // What the file held for the row at load (nullopt: none), and what the window showed for it.
    void remember(const QString& key, const std::optional<Row>& stored, const Row& shown);
    // The file's row, taken over.
    void remember(const QString& key, Row&& stored) { m_rows.insert(key, Loaded{std::move(stored), true, std::nullopt}); }
    bool holds(const QString& key) const { return m_rows.contains(key); }
    int size() const { return int(m_rows.size()); }
    // The file's row remembered for the key (as loaded, or as the last save left it); null when
    // the file held none or the key is not held.
    const Row* storedRow(const QString& key) const
    {
        const auto it = m_rows.constFind(key);
        return it != m_rows.constEnd() && it->stored ? &it->base : nullptr;
    }
    // The file's mark when every stored row remembered here was what the file held (taken
    // before they were read, outside any transaction); invalid when unknown. A save that finds
    // the connection's mark the same inside its transaction knows that the file still holds
    // exactly the remembered rows. Forgotten by clear(), wrote() and forget().
    void setMark(const FileMark& mark) { m_mark = mark; }
    const FileMark& mark() const { return m_mark; }
    // Another window of this program (a sub-window of this one) wrote `values` into the row:
    // from now on they are what the file held, as if loaded so (a row not held stays unheld).
    void wrote(const QString& key, const Row& values);
    // The row as the window shows it while its clerk changed nothing (what a save would write
    // then), where the file holds the row: the clerk's changes are those made since, so that a
    // figure the window shows otherwise than the file by its own rules is not written while the
    // clerk leaves it so. Without it (after a load or a rebuild) every figure shown otherwise
    // than the file is written. shownRow: the file's row where none was set; null when the key
    // is not held.
    const Row* shownRow(const QString& key) const
    {
        const auto it = m_rows.constFind(key);
        return it == m_rows.constEnd() ? nullptr : it->shown ? &*it->shown : &it->base;
    }
    void setShown(const QString& key, const Row& shown)
    {
        if (const auto it = m_rows.find(key); it != m_rows.end() && it->stored)
            it->shown = shown;
    }
    // The row left the window (its file row was deleted): it is no longer compared nor written.
    void forget(const QString& key);
    bool isEmpty() const { return m_rows.isEmpty(); }

    struct Merge {
        enum class Kind { Skip, Insert, Update, Conflict };
        Kind kind = Kind::Skip;
        // Insert: `mine` whole. Update: the file row's key and the columns to write.
        Row values;
        QStringList conflicts; // Conflict: the columns changed on both sides
        bool deleted = false;  // Conflict: the file no longer holds the row

        // The refusal's line of a Conflict (changedMeanwhileRowLine): the row's name and its
        // conflicting columns by the captions the window shows (`caption` of a column name).
        QString line(const QString& rowName, const std::function<QString(const QString&)>& caption) const;
    };
    // `mine`: the row the window would write now (the columns it holds are compared, the key
    // column never); `now`: the file's row with this key as it is inside the write's transaction.
    Merge merge(const QString& key, const Row& mine, const std::optional<Row>& now) const;

private:
    struct Loaded {
        Row base;          // the file's row at load, or the row shown when the file had none
        bool stored = false;
        std::optional<Row> shown; // the row as shown, where the file held one (see remember)
    };
    const TableDef* m_table;
    QHash<QString, Loaded> m_rows;
    FileMark m_mark;
};

// The refusal of a save that met other copies' changes: one line per row, "P010 Ali Veli:
// Prim-İkramiye" or "P010 Ali Veli: satır silinmiş".
QString changedMeanwhileRowsMessage(const QStringList& lines);
// A line of it: the row's name and the fields (by the captions the window shows), or the
// deletion when `deleted`.
QString changedMeanwhileRowLine(const QString& rowName, const QStringList& fieldNames, bool deleted = false);

} // namespace velmora

namespace velmora {
// The refusal of a save for a person another copy deleted since the window loaded him:
// "P010 Ali Veli personeli siz pencereyi açtıktan sonra … silinmiş …".
QString personDeletedMeanwhileMessage(const QString& personName);
} // namespace velmora
