/*
 * Rewrites the letters of a copy of the typed text; where word starts matter, only a blank
 * separates words.
 */
#include "personnel/typing.h"

#include "common/turkish_text.h"


namespace velmora {

QString capitalizeWords(const QString& text)
{
    QString out = text;
    // "ali veli" becomes "Ali Veli", while a letter after a hyphen stays as typed.
    for (int k = 0; k < out.size(); ++k)
        if ((k == 0 || out[k - 1] == QLatin1Char(' ')) && out[k].isLetter())
            out.replace(k, 1, TrUpperCase(QString(out[k])));
    return out;
}

QString capitalLetters(const QString& text)
{
    QString out = text;
    for (int k = 0; k < out.size(); ++k)
        if (out[k].isLetter())
            out.replace(k, 1, TrUpperCase(QString(out[k])));
    return out;
}

QString latinWordStarts(const QString& text)
{
    // Paired by position, so both strings must keep the same length and order.
    static const QString from = QStringLiteral("ÇĞÖÜİŞçğöüış");
    static const QString to = QStringLiteral("CGOUIScgouis");
    QString out = text;
    for (int k = 0; k < out.size(); ++k) {
        const int i = from.indexOf(out[k]);
        // Inner letters stay: "Çağ" becomes "Cağ".
        if (i >= 0 && (k == 0 || out[k - 1] == QLatin1Char(' ')))
            out[k] = to[i];
    }
    return out;
}

} // namespace velmora
