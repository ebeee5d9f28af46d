#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora::declarations {

// The code lists of the declaration editor. Three ship as official code lists of the program
// folder's `data/codes` (read by the one loader of shipped data); four are the comma-text
// files of the code-list update (an updated copy under the data root first).
enum class CodeTable { IncomeTypes, DocumentKinds, VatWithholding, IncomeTypesFull, TaxOffices, RegistryOffices, Countries };

// The columns' headers of a table, as its page shows them.
QStringList codeTableHeaders(CodeTable t);

// A built-in table's rows; DataFileError when its data file cannot be used.
QList<QStringList> builtInCodeTable(CodeTable t);

// A file table's rows from its comma-text file (Windows-1254, one row a line); nullopt when the
// file is missing or cannot be read, so the list stays as it was.
std::optional<QList<QStringList>> readCodeTableFile(const QString& path);
// The file of a file table, through the code-list path (updated copy first).
QString codeTablePath(CodeTable t);

// The Turkish-case search of the tax offices, registry offices and countries: from the row
// after `current`, through every row once, wrapping; the first row whose `column`, trimmed and
// in Turkish lower case, contains the trimmed text. -1 when none (and for an empty text).
int searchCodeRows(const QList<QStringList>& rows, int column, int current, const QString& text);
// The same over several columns: a row matches when any of them contains the text (a tax office
// is found by its name or by its code).
int searchCodeRows(const QList<QStringList>& rows, const QList<int>& columns, int current, const QString& text);

} // namespace velmora::declarations
