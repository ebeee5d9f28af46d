#pragma once
#include <QByteArray>
#include <QString>

namespace velmora {

// An XML text that declares encoding="ISO-8859-9" as the bytes it claims: every character the
// code page holds (ASCII, the Latin-1 letters and the six Turkish letters Ğ ğ İ ı Ş ş) as its
// byte, every other character (curly quotes, dashes, the euro sign, C1 controls, anything
// beyond) as a numeric character reference such as "&#8217;". The text must be XML whose
// markup is ASCII; references are only valid in element text and attribute values.
QByteArray toLatin5Xml(const QString& xml);

// A text as XML 1.0 may carry it: characters it forbids (C0 controls other than TAB, LF and CR,
// lone surrogates, U+FFFE/U+FFFF) become blanks, since not even a reference may name them.
QString xmlSafeText(const QString& text);

// The first `count` characters of a text, never splitting a surrogate pair (a pair counts as one).
QString leftCharacters(const QString& text, int count);

// An attribute value written by hand: xmlSafeText with "&", "<" and the double quote escaped.
QString xmlAttributeText(const QString& text);

} // namespace velmora
