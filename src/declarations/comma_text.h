#pragma once
#include <QString>
#include <QStringList>

namespace velmora::declarations {

// Comma text, the line form of the code-list and work files: fields joined by commas; a
// field holding a blank, a control character, a comma or a double quote stands between
// double quotes with its inner quotes doubled; an empty field is nothing.
QString joinCommaText(const QStringList& fields);

// Splits one line back into fields. Outside quotes a comma or a blank ends a field (so
// "a b" unquoted gives two fields); blanks before a field are skipped. Any line is accepted:
// an unbalanced quote runs to the end of the line, stray characters after a closing quote
// join the field. Never fails, whatever the bytes.
QStringList splitCommaText(const QString& line);

} // namespace velmora::declarations
