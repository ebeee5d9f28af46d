#pragma once
#include <QString>

namespace velmora {

// "İlk Harfi Büyük Yap": a letter at the start of the text or after a blank becomes a capital
// by the Turkish pairs (i -> İ, ı -> I, ç -> Ç ...); the rest is kept as typed.
QString capitalizeWords(const QString& text);

// The code edit: a Turkish letter at the start or after a blank becomes its plain Latin letter.
QString latinWordStarts(const QString& text);

// A typed amount in the Turkish form: digits, at most one decimal comma, points only as
// thousands separators in their places ("35.000,50"), an optional leading minus, blanks
// around. An empty text is no amount but passes (the box is empty). "35000.50" or
// "otuz bin" do not pass: read loosely they would be 3.500.050,00 or nothing at all.
bool isMoneyText(const QString& text);
// The message of a box whose amount does not pass, naming the box by its caption.
QString moneyTextMessage(const QString& caption, const QString& text);

} // namespace velmora
