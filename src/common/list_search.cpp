/*
 * Moves a list cursor to the next row that matches a search, going round past the end. Both
 * searches supply only a row test, and walk does the stepping and updates the caller's row. Texts
 * are lowered by the Turkish rules on both sides before they are compared.
 */
#include "common/list_search.h"

#include "common/fetch_rows.h"
#include "common/turkish_text.h"

#include <QAbstractItemModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <functional>

namespace velmora {

namespace {

QString cellText(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// With 3 rows and the cursor on 0, the steps visit 1, 2, 2 and 0; from 2 they visit 0, 1, 2 and 2.
// The repeated last row is why n + 1 steps are needed to come back to the start. An empty model
// leaves the cursor untouched.
bool walk(QAbstractItemModel& model, int& currentRow, const std::function<bool(int)>& matches)
{
    const int n = fetchAllRows(model);
    if (n <= 0)
        return false;

    int row = currentRow;
    bool atEnd = row < 0 || row >= n - 1;
    for (int step = 0; step <= n; ++step) {
        if (atEnd) {
            row = 0;
            atEnd = false;
        } else if (row < n - 1) {
            ++row;
        } else {
            atEnd = true;  // a step from the last row stays on it
        }
        currentRow = row;
        if (matches(row))
            return true;
    }
    return false;
}

} // namespace

bool findNextByName(QAbstractItemModel& model, int& currentRow, const QList<int>& columns, const QString& text)
{
    const QString needle = TrLowerCase(text);
    return walk(model, currentRow, [&](int row) {
        QStringList parts;
        // Joining the columns lets a search run across them: "li ka" finds a row holding "Ali" and
        // "Kaya".
        for (int column : columns)
            parts.append(TrLowerCase(cellText(model, row, column)));
        return !needle.isEmpty() && parts.join(u' ').contains(needle);
    });
}

bool findNextByInitial(QAbstractItemModel& model, int& currentRow, int column, const QString& letter)
{
    const QString needle = TrLowerCase(letter);
    return walk(model, currentRow, [&](int row) {
        const QString first = TrLowerCase(cellText(model, row, column)).left(1);
        return !needle.isEmpty() && first.contains(needle);
    });
}

int fieldColumn(const QAbstractItemModel& model, const QString& name)
{
    // The record is asked first because headers may carry captions instead of field names.
    if (const auto* sql = qobject_cast<const QSqlQueryModel*>(&model)) {
        const int index = sql->record().indexOf(name);
        if (index >= 0)
            return index;
    }
    for (int column = 0; column < model.columnCount(); ++column) {
        for (int role : {int(Qt::EditRole), int(Qt::DisplayRole)}) {
            if (model.headerData(column, Qt::Horizontal, role).toString() == name)
                return column;
        }
    }
    return -1;
}

} // namespace velmora
