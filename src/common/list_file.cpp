/*
 * Reads and writes plain lists of items, one per line, converting between Unicode and Windows-1254
 * at the file boundary.
 */
#include "common/list_file.h"

#include "common/cp1254.h"
#include "common/file_io.h"

#include <QFileInfo>

namespace velmora {

// "a\r\n\nb\r" gives "a", "" and "b": the CRLF pair is one break, the lone LF ends an empty line,
// and nothing follows the last CR.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList readListFile(const QString& path)
{
    // A failed read looks the same to the caller as an empty list.
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    return splitLines(fromCp1254(*bytes));
}

// The whole text is built and checked before the file is touched, so one refused item leaves the
// old list intact.
bool writeListFile(const QString& path, const QStringList& items, QString* error, const QString& caption)
{
    QString text;
    for (const QString& item : items) {
        if (const QString refused = notInCp1254Refusal(caption.isEmpty() ? QFileInfo(path).fileName() : caption, item,
                                                       QFileInfo(path).fileName());
            !refused.isEmpty()) {
            if (error)
                *error = refused;
            return false;
        }
        text += item;
        text += QStringLiteral("\r\n");
    }
    return writeFileAtomically(path, toCp1254(text), error);
}

} // namespace velmora
