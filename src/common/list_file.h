#pragma once
#include <QString>
#include <QStringList>

namespace velmora {

// List files (leave reasons, accrual and payment types, ...): one item a line, Windows-1254,
// CRLF. Reading accepts CRLF, LF or CR line ends; the break after the last item does not
// make an empty item, blank lines in between are items. A missing file is an empty list.
QStringList readListFile(const QString& path);

// Writes every item followed by CRLF, atomically (see writeFileAtomically). An item holding a
// character the code page lacks refuses the write (nothing written; *error names the box by
// `caption`, the characters and the file: notInCp1254Refusal).
bool writeListFile(const QString& path, const QStringList& items, QString* error = nullptr, const QString& caption = {});

// The lines of a text, split at CRLF, LF or CR; a final line break adds no empty line.
QStringList splitLines(const QString& text);

} // namespace velmora
