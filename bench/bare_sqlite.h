#pragma once
// The floor of a storage path: the same rows read with bare SQLite C calls on the connection's
// own handle (no Qt SQL, no rows of names), to set a measured path beside in the same run.
#include "common/row_store.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace velmora::bench {

inline sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Reads every column of every row of a statement into plain values (numbers as numbers, texts
// as QString, as any reader must hand them on); `bound` is the statement's one text value.
// Returns how many cells were read.
inline qint64 bareRead(sqlite3* h, const char* sql, const char* bound = nullptr)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        return -1;
    if (bound)
        sqlite3_bind_text(st, 1, bound, -1, SQLITE_STATIC);
    const int n = sqlite3_column_count(st);
    qint64 cells = 0;
    std::vector<double> numbers(static_cast<size_t>(n));
    std::vector<QString> texts(static_cast<size_t>(n));
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: numbers[size_t(i)] = double(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: numbers[size_t(i)] = sqlite3_column_double(st, i); break;
            case SQLITE_TEXT:
                texts[size_t(i)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                     sqlite3_column_bytes(st, i));
                break;
            default: break;
            }
            ++cells;
        }
        benchmark::DoNotOptimize(numbers.data());
        benchmark::DoNotOptimize(texts.data());
    }
    sqlite3_finalize(st);
    return cells;
}

// Rows as plain values in the stored form, ready to be inserted bare: one prepared INSERT of the
// given columns, each value bound by its type (what a computation hands over, converted once
// outside the timing).
struct BareRows {
    struct Cell {
        int type = SQLITE_NULL;
        double number = 0;
        QByteArray text;
    };
    QByteArray sql;
    std::vector<std::vector<Cell>> lines;
    int placeOf(const QString& column) const { return columns.indexOf(column); }
    QStringList columns;
};

inline BareRows bareRows(const TableDef& table, const std::vector<Row>& rows, const QStringList& columns)
{
    BareRows out;
    out.columns = columns;
    QStringList names, marks;
    std::vector<const ColumnDef*> defs;
    for (const QString& c : columns) {
        defs.push_back(table.column(c));
        names << quoteIdent(c);
        marks << QStringLiteral("?");
    }
    out.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoteIdent(table.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                  .toUtf8();
    for (const Row& r : rows) {
        std::vector<BareRows::Cell> line;
        for (size_t i = 0; i < defs.size(); ++i) {
            const QVariant v = RowStore::toStored(*defs[i], r.value(columns[qsizetype(i)]));
            if (v.isNull())
                line.push_back({});
            else if (v.typeId() == QMetaType::QString)
                line.push_back({SQLITE_TEXT, 0, v.toString().toUtf8()});
            else
                line.push_back({SQLITE_FLOAT, v.toDouble(), {}});
        }
        out.lines.push_back(std::move(line));
    }
    return out;
}

// Inserts the rows with one prepared statement; the column at `textAt` (when >= 0) gets
// `text` instead (a month of its own, to delete them again).
inline void bareInsert(sqlite3* h, const BareRows& rows, int textAt = -1, const QByteArray& text = {})
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, rows.sql.constData(), int(rows.sql.size()), &st, nullptr);
    for (const auto& line : rows.lines) {
        for (int i = 0; i < int(line.size()); ++i) {
            const BareRows::Cell& cell = line[size_t(i)];
            if (i == textAt)
                sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_STATIC);
            else if (cell.type == SQLITE_TEXT)
                sqlite3_bind_text(st, i + 1, cell.text.constData(), int(cell.text.size()), SQLITE_STATIC);
            else if (cell.type == SQLITE_FLOAT)
                sqlite3_bind_double(st, i + 1, cell.number);
            else
                sqlite3_bind_null(st, i + 1);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

} // namespace velmora::bench
