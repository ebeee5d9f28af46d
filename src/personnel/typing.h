#pragma once
// The typed-amount rule of the card (isMoneyText, moneyTextMessage) is the program's one rule.
#include "common/amount_text.h"

#include <QString>

namespace velmora {

// "İlk Harfi Büyük Yap": a letter at the start of the text or after a blank becomes a capital
// by the Turkish pairs (i -> İ, ı -> I, ç -> Ç ...); the rest is kept as typed.
QString capitalizeWords(const QString& text);

// A text of one written form (an IBAN): every letter a capital by the Turkish pairs, the blanks
// where they were.
QString capitalLetters(const QString& text);

// The code edit: a Turkish letter at the start or after a blank becomes its plain Latin letter.
QString latinWordStarts(const QString& text);

} // namespace velmora
