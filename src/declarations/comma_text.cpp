/*
 * Converts between a list of texts and one comma-separated line. joinCommaText quotes a field when
 * needsQuotes finds a character that splitCommaText would otherwise take as a separator or a
 * quote. splitCommaText walks the line once with a single index. The two undo each other except
 * for a list of one empty field, which joins to an empty line and splits to no fields.
 */
#include "declarations/comma_text.h"

namespace velmora::declarations {

namespace {

// The limit U+0020 has to match isBlank, or a field could be written bare and split apart when
// read.
bool needsQuotes(const QString& field)
{
    for (const QChar c : field)
        if (c.unicode() <= 0x20 || c == u',' || c == u'"')
            return true;
    return false;
}

// A blank between fields, as the reader skips it: every character up to U+0020.
bool isBlank(QChar c) { return c.unicode() <= 0x20; }

} // namespace

QString joinCommaText(const QStringList& fields)
{
    QString out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += u',';
        const QString& f = fields[i];
        if (needsQuotes(f)) {
            QString inner = f;
            inner.replace(u'"', QStringLiteral("\"\""));
            out += u'"' + inner + u'"';
        } else {
            out += f;
        }
    }
    return out;
}

QStringList splitCommaText(const QString& line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && isBlank(line[i]))
        ++i;
    if (i >= n)
        return fields;
    while (true) {
        QString field;
        if (i < n && line[i] == u'"') {
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    // A doubled quote stands for one literal quote, so "a""b" reads as a"b; a lone
                    // one closes the field.
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            // Characters after the closing quote up to the next separator join the field.
            while (i < n && line[i] != u',' && !isBlank(line[i]))
                field += line[i++];
        } else {
            while (i < n && line[i] != u',' && !isBlank(line[i]))
                field += line[i++];
        }
        fields.append(field);
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        // Blanks without a comma also separate fields, while a second comma makes an empty one:
        // a,,b gives three fields.
        if (line[i] == u',') {
            ++i;
            while (i < n && isBlank(line[i]))
                ++i;
            if (i >= n) {
                fields.append(QString()); // a trailing comma ends with an empty field
                break;
            }
        }
    }
    return fields;
}

} // namespace velmora::declarations
