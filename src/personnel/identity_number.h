#pragma once
#include <QString>

namespace velmora {

// Check digits of the Turkish identity number (T.C. Kimlik No).
enum class IdentityCheck {
    NotTested,     // empty, not 11 characters, or not a number above 0
    Valid,
    LastDigit,     // the sum of the first ten digits does not end in the eleventh
    TenthDigit,    // 7 x odd places + 9 x even places does not end in the tenth
};

// The last digit of d1+..+d10 must be d11; only then, the last digit of
// 7(d1+d3+d5+d7+d9) + 9(d2+d4+d6+d8) must be d10 (the same, mod 10, as subtracting the
// even places). A leading 0 is not tested, as the card never did.
IdentityCheck checkIdentityNumber(const QString& tckimlik);

// The identity number is eleven digits (the card's edit mask): empty, or eleven digits 0-9.
inline constexpr int kIdentityDigits = 11;
bool isIdentityNumberShape(const QString& tckimlik);
// The refusal of an identity number that is not eleven digits, naming the box and the person.
QString identityNumberMessage(const QString& caption, const QString& text, const QString& person = {});

inline constexpr const char* kMsgTcHatali = "TC Kimlik Numarası Hatalıdır.";

} // namespace velmora
