#pragma once
#include "reporting/rendered_document.h"

#include <QString>

namespace velmora::reporting {

// Plain text: each page becomes a grid of characters (a column per 1.6 mm, six lines to the
// inch, memos whose tops lie within 2 mm on one line), pages separated by a form feed.
// Trailing blanks of a line and blank lines at the end of a page are dropped.
QString toPlainText(const RenderedDocument& doc);

// CSV: a header line of the list's column captions (once, line breaks as blanks), then one
// line per printed data or summary band, its memos left to right, separated by ';'; a value
// holding ';', a quote or a line break is quoted. A band without memos (an empty summary)
// writes no line. Other page-header texts, titles and footers are left out, so a list gives
// its header, one line per row and its total line. A value under a digit mask (identity and
// telephone numbers) is written as stored, plain digits that a spreadsheet reads back whole.
QString toCsv(const RenderedDocument& doc);
// One CSV field: quoted when it holds ';', a quote or a line break; a text a spreadsheet would
// take for a formula (starting with '=', '+', '-', '@', a tab or a carriage return, and no
// number) starts with an apostrophe, so it shows as text.
QString csvField(QString s);

// Writes the text as UTF-8; with `byteOrderMark` first the mark that lets spreadsheet
// programs read the Turkish letters of a CSV. Written whole or not at all: on failure the old
// file stays and `error` gets the Turkish message naming the file and the reason.
bool writeUtf8File(const QString& path, const QString& text, bool byteOrderMark, QString* error = nullptr);

} // namespace velmora::reporting
