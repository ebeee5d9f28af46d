/*
 * Turns the bytes of a PDF into one string per page. pdfObjects() collects the numbered objects
 * and unpacks their streams; pdfPageTexts() then follows the references from the page tree to each
 * page, its resources, fonts and content, using pdfRef() for single links. pdfUnicodeMap() gives
 * the table that turns the glyph codes of a font into text. A link that cannot be resolved yields
 * empty data instead of an error, so a reading problem appears in a test as missing text.
 */
#pragma once
#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>

// Reads back the text of each page of a PDF written by the report layer, so that tests can
// check what a reader of the file sees. It understands what the PDF writer produces (flate
// streams, Type0 fonts with a ToUnicode map, glyphs shown with Tj/TJ); it is not a general
// PDF reader. Glyphs come in drawing order, each drawn text on a line of its own.
namespace velmora::reporting::test {

// For an object with a stream, `dict` is what stands before the stream keyword; otherwise it is
// the whole body. `stream` is held unpacked when it was flate-coded.
struct PdfObject {
    QByteArray dict;
    QByteArray stream;
};

// Finds objects by searching for their headers instead of reading the cross-reference table. Only
// generation 0 is matched, and if a number occurs twice the later object replaces the earlier one.
inline QHash<int, PdfObject> pdfObjects(const QByteArray& pdf)
{
    QHash<int, PdfObject> out;
    static const QRegularExpression head(QStringLiteral("(\\d+) 0 obj"));
    // Latin-1 turns each byte into one character, so match positions in this string are also byte
    // positions in `pdf`.
    const QString latin = QString::fromLatin1(pdf);
    auto it = head.globalMatch(latin);
    while (it.hasNext()) {
        const auto m = it.next();
        const int start = int(m.capturedEnd());
        const int end = int(pdf.indexOf("endobj", start));
        if (end < 0)
            break;
        QByteArray body = pdf.mid(start, end - start);
        PdfObject o;
        const int s = int(body.indexOf("stream"));
        if (s >= 0 && body.indexOf("endstream") > s) {
            o.dict = body.left(s);
            // Skips the six letters of "stream" and the line end after it, which may be \r\n or
            // \n. A leftover byte in front would spoil the compressed data.
            int dataStart = s + 6;
            if (body.mid(dataStart, 2) == "\r\n")
                dataStart += 2;
            else if (body[dataStart] == '\n')
                dataStart += 1;
            // Searches from the end, so the same word inside binary data does not cut the stream
            // short.
            QByteArray data = body.mid(dataStart, body.lastIndexOf("endstream") - dataStart);
            if (o.dict.contains("/FlateDecode")) {
                // qUncompress() expects the unpacked size as four big-endian bytes in front, which
                // a PDF stream lacks. The size is estimated from the packed length: 2000 bytes
                // give 101024.
                QByteArray sized(4, '\0');
                qToBigEndian<quint32>(quint32(data.size() * 50 + 1024), sized.data());
                data = qUncompress(sized + data);
            }
            o.stream = data;
        } else {
            o.dict = body;
        }
        out.insert(m.captured(1).toInt(), o);
    }
    return out;
}

// Returns the object number behind a key, so "/Contents 12 0 R" gives 12. It gives -1 if the key
// is absent or its value is written in place; no object has that number, so the lookup yields an
// empty one.
inline int pdfRef(const QByteArray& dict, const char* key)
{
    const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(key)));
    const auto m = re.match(QString::fromLatin1(dict));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Glyph code to text from a ToUnicode map (bfchar entries and both forms of bfrange).
inline QHash<uint, QString> pdfUnicodeMap(const QByteArray& cmap)
{
    QHash<uint, QString> map;
    // Four hex digits are one UTF-16 unit. A character outside the basic plane comes as two units
    // and is joined simply by appending both.
    auto hexText = [](const QString& hex) {
        QString s;
        for (int i = 0; i + 4 <= hex.size(); i += 4)
            s += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
        return s;
    };
    const QString text = QString::fromLatin1(cmap);
    static const QRegularExpression chars(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?=<|endbfchar)"));
    // The back reference makes a char section end at endbfchar and a range section at endbfrange.
    static const QRegularExpression section(QStringLiteral("beginbf(char|range)(.*?)endbf\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    auto sections = section.globalMatch(text);
    while (sections.hasNext()) {
        const auto sm = sections.next();
        const QString body = sm.captured(2);
        if (sm.captured(1) == u"char") {
            static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
            auto pairs = pair.globalMatch(body);
            while (pairs.hasNext()) {
                const auto p = pairs.next();
                map.insert(p.captured(1).toUInt(nullptr, 16), hexText(p.captured(2)));
            }
            continue;
        }
        static const QRegularExpression range(
            QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
        auto ranges = range.globalMatch(body);
        while (ranges.hasNext()) {
            const auto r = ranges.next();
            const uint from = r.captured(1).toUInt(nullptr, 16), to = r.captured(2).toUInt(nullptr, 16);
            const QString target = r.captured(3);
            if (target.startsWith(u'[')) {
                static const QRegularExpression item(QStringLiteral("<([0-9A-Fa-f]+)>"));
                auto items = item.globalMatch(target);
                // In the list form each code has its own text; the loop also stops when the list
                // is shorter than the range.
                for (uint code = from; code <= to && items.hasNext(); ++code)
                    map.insert(code, hexText(items.next().captured(1)));
            } else {
                // In the short form only the first target is given and the others count up from
                // it: <0003> <0005> <0041> maps 3, 4 and 5 to A, B and C.
                const uint base = target.mid(1, target.size() - 2).toUInt(nullptr, 16);
                for (uint code = from; code <= to; ++code)
                    map.insert(code, QString(QChar(char16_t(base + code - from))));
            }
        }
    }
    return map;
}

inline QStringList pdfPageTexts(const QByteArray& pdf)
{
    const QHash<int, PdfObject> objects = pdfObjects(pdf);
    int root = -1;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->dict.contains("/Type /Pages"))
            root = it.key();
    QStringList pages;
    if (root < 0)
        return pages;
    static const QRegularExpression kidRe(QStringLiteral("(\\d+)\\s+0\\s+R"));
    const QByteArray pagesDict = objects.value(root).dict;
    const int kidsAt = int(pagesDict.indexOf("/Kids"));
    // Page order comes from /Kids. The hash has no useful order, and object numbers need not
    // follow the pages.
    const QString kids = QString::fromLatin1(pagesDict.mid(kidsAt, pagesDict.indexOf(']', kidsAt) - kidsAt));
    auto kid = kidRe.globalMatch(kids);
    while (kid.hasNext()) {
        const PdfObject page = objects.value(kid.next().captured(1).toInt());
        const QByteArray resources = objects.value(pdfRef(page.dict, "Resources")).dict;
        QHash<QString, QHash<uint, QString>> fonts;
        static const QRegularExpression fontRe(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));
        auto f = fontRe.globalMatch(QString::fromLatin1(resources));
        while (f.hasNext()) {
            const auto fm = f.next();
            const PdfObject font = objects.value(fm.captured(2).toInt());
            fonts.insert(fm.captured(1), pdfUnicodeMap(objects.value(pdfRef(font.dict, "ToUnicode")).stream));
        }
        const QString content = QString::fromLatin1(objects.value(pdfRef(page.dict, "Contents")).stream);
        // Four alternatives, matched in content order: a font choice, a single shown string, an
        // array of strings, and the end of a text object.
        static const QRegularExpression op(QStringLiteral("/(F\\d+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ|\\b(ET)\\b"));
        QString text;
        // Points into `fonts`, which is not changed after this, so the pointer stays valid. It is
        // null until a known font is chosen, and show() adds nothing then.
        const QHash<uint, QString>* current = nullptr;
        auto show = [&](const QString& hex) {
            for (int i = 0; current && i + 4 <= hex.size(); i += 4)
                text += current->value(hex.mid(i, 4).toUInt(nullptr, 16));
        };
        auto ops = op.globalMatch(content);
        while (ops.hasNext()) {
            const auto m = ops.next();
            if (!m.captured(1).isEmpty()) {
                auto fit = fonts.constFind(m.captured(1));
                current = fit == fonts.constEnd() ? nullptr : &*fit;
            } else if (m.capturedStart(4) >= 0) {
                if (!text.endsWith(u'\n'))
                    text += u'\n';
            } else if (m.capturedStart(2) >= 0) {
                show(m.captured(2));
            } else {
                static const QRegularExpression hexRe(QStringLiteral("<([0-9A-Fa-f]*)>"));
                // The numbers between the strings of the array only shift glyphs and are dropped.
                auto parts = hexRe.globalMatch(m.captured(3));
                while (parts.hasNext())
                    show(parts.next().captured(1));
            }
        }
        // The writer maps the blank glyph to a tab.
        text.replace(u'\t', u' ');
        pages << text;
    }
    return pages;
}

} // namespace velmora::reporting::test
