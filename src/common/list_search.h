#pragma once
#include <QList>
#include <QString>

class QAbstractItemModel;

namespace velmora {

// "Find next" in a person list (the search edits of the personnel lists), over the rows of
// a model with `currentRow` as the list's cursor. The walk behaves like a dataset cursor:
// each step goes to the next row or, when the cursor is at the end, to the first row; a step
// from the last row first only reaches the end and checks the last row once more. At most
// rowCount + 1 steps are taken, so every row is tried and the current row comes last. When a
// call starts on the last row (or on no row, currentRow outside the model) the cursor counts
// as at the end, so a repeated search goes on at the first row instead of finding the same
// last row again. On a match `currentRow` is the matching row and the result true; otherwise
// false, with `currentRow` where the last step left it. A model that can fetch more rows
// (an SQL query model) is fetched whole first, through fetchAllRows.

// Matches a row when the TrLowerCase forms of the columns' texts joined by single blanks
// contain the TrLowerCase form of `text`; an empty text never matches.
bool findNextByName(QAbstractItemModel& model, int& currentRow, const QList<int>& columns, const QString& text);

// Matches a row whose column text begins with `letter` by the Turkish lower case (a longer
// or empty search never matches): Ş finds Şahin and şahin.
bool findNextByInitial(QAbstractItemModel& model, int& currentRow, int column, const QString& letter);

// The column of a field: the record's field index for an SQL model, otherwise the column
// whose horizontal header reads `name` (Qt::EditRole or DisplayRole); -1 when none.
int fieldColumn(const QAbstractItemModel& model, const QString& name);

} // namespace velmora
