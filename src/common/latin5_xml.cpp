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
    QByteArray out;
    out.reserve(xml.size() + xml.size() / 8);
    for (qsizetype i = 0; i < xml.size(); ++i) {
        char32_t c = xml[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < xml.size() && xml[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(xml[i], xml[i + 1]);
            ++i;
        }
        const int b = latin5Byte(c);
        if (b >= 0)
            out.append(static_cast<char>(b));
        else
            out.append("&#" + QByteArray::number(static_cast<quint32>(c)) + ';');
    }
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

} // namespace velmora
