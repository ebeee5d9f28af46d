/*
 * Tests the check digits of a Turkish identity number, separately checks that a typed text has the
 * shape of one, and builds the refusal for a text that has not.
 */
#include "personnel/identity_number.h"

namespace velmora {

IdentityCheck checkIdentityNumber(const QString& tckimlik)
{
    if (tckimlik.size() != 11)
        return IdentityCheck::NotTested;
    int d[11];
    bool any = false;
    for (int k = 0; k < 11; ++k) {
        // isDigit also accepts digits of other scripts, whose values would not come out of
        // subtracting '0'; the bound at '9' keeps those out.
        if (!tckimlik[k].isDigit() || tckimlik[k].unicode() > '9')
            return IdentityCheck::NotTested;
        d[k] = tckimlik[k].unicode() - '0';
        any = any || d[k] != 0;
    }
    if (!any)
        return IdentityCheck::NotTested;
    int sum = 0;
    for (int k = 0; k < 10; ++k)
        sum += d[k];
    if (sum % 10 != d[10])
        return IdentityCheck::LastDigit;
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // For 10000000146 the first ten digits add up to 6, the eleventh; odd is 2 and even 0, so 14
    // ends in 4, the tenth.
    if ((7 * odd + 9 * even) % 10 != d[9])
        return IdentityCheck::TenthDigit;
    return IdentityCheck::Valid;
}

bool isIdentityNumberShape(const QString& tckimlik)
{
    // An empty box passes, so the number stays optional.
    if (tckimlik.isEmpty())
        return true;
    if (tckimlik.size() != kIdentityDigits)
        return false;
    for (const QChar c : tckimlik)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString identityNumberMessage(const QString& caption, const QString& text, const QString& person)
{
    return (person.isEmpty() ? QString() : person + QStringLiteral(": "))
        + QStringLiteral("\"%1\" alanına girilen \"%2\" (%3 karakter) kabul edilemez: TC kimlik numarası %4 rakamdır.\n\r"
                         "Kayıt yapılmadı.")
              .arg(caption, text)
              .arg(text.size())
              .arg(kIdentityDigits);
}

} // namespace velmora
