#include "common/latin5_xml.h"

namespace velmora {

namespace {

// The byte of a character in ISO-8859-9, or -1 when the code page has none. It is Latin-1
// with six Icelandic letters replaced by Turkish ones; its 0x80-0x9F are C1 controls, which
// go out as references so the file never holds a control byte.
int latin5Byte(char32_t c)
{
    switch (c) {
    case 0x011E: return 0xD0; // Ğ
    case 0x0130: return 0xDD; // İ
    case 0x015E: return 0xDE; // Ş
    case 0x011F: return 0xF0; // ğ
    case 0x0131: return 0xFD; // ı
    case 0x015F: return 0xFE; // ş
    case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE:
        return -1; // the Icelandic letters the Turkish ones displaced
    default:
        break;
    }
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    return -1;
}

} // namespace

QByteArray toLatin5Xml(const QString& xml)
{
    // Written through a pointer into a buffer sized for the worst case of the plain
    // characters; a reference makes room for itself.
    QByteArray out(xml.size(), Qt::Uninitialized);
    char* p = out.data();
    qsizetype used = 0;
    const QChar* s = xml.constData();
    const qsizetype n = xml.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i].unicode();
        if (c < 0x80) {
            p[used++] = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        const int b = latin5Byte(c);
        if (b >= 0) {
            p[used++] = static_cast<char>(b);
            continue;
        }
        const QByteArray ref = "&#" + QByteArray::number(static_cast<quint32>(c)) + ';';
        out.resize(used);
        out.append(ref);
        out.resize(out.size() + (n - i - 1));
        p = out.data();
        used += ref.size();
    }
    out.resize(used);
    return out;
}

QString xmlSafeText(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < out.size() && out[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const bool forbidden = (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || QChar::isSurrogate(c)
                               || c == 0xFFFE || c == 0xFFFF;
        if (forbidden)
            out[i] = u' ';
    }
    return out;
}

QString leftCharacters(const QString& text, int count)
{
    qsizetype i = 0;
    int taken = 0;
    while (i < text.size() && taken < count) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            i += 2;
        else
            ++i;
        ++taken;
    }
    return text.left(i);
}

QString xmlAttributeText(const QString& text)
{
    QString out;
    for (const QChar c : xmlSafeText(text)) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'"')
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

} // namespace velmora
