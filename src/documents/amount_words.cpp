#include "documents/amount_words.h"

#include "common/rounding.h"

#include <cmath>
#include <cstdlib>

namespace velmora::documents {

namespace {

const char* const kHundreds[10] = {"", "Yüz", "İkiYüz", "ÜçYüz", "DörtYüz", "BeşYüz",
                                   "AltıYüz", "YediYüz", "SekizYüz", "DokuzYüz"};
const char* const kTens[10] = {"", "On", "Yirmi", "Otuz", "Kırk", "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan"};
const char* const kUnits[10] = {"", "Bir", "İki", "Üç", "Dört", "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
// The eight groups of a 24-digit number, from the left.
const char* const kScales[8] = {"KatTrilyar", "Trilyar", "KatTrilyon", "Trilyon", "Milyar", "Milyon", "Bin", ""};

constexpr int kFrameDigits = 24;

// Whole digits of a double that is already a whole number: Qt writes the exact decimal form.
QString wholeDigits(double wholeValue)
{
    return QString::number(std::fabs(wholeValue), 'f', 0);
}

} // namespace

QString numberWords(const QString& digits)
{
    QString d;
    for (QChar c : digits)
        if (c >= u'0' && c <= u'9')
            d.append(c);
    while (d.size() > 1 && d.front() == u'0')
        d.remove(0, 1);
    if (d.size() > kFrameDigits)
        return {};
    d = d.rightJustified(kFrameDigits, u'0');
    QString out;
    for (int g = 0; g < 8; ++g) {
        const int h = d[g * 3].digitValue(), t = d[g * 3 + 1].digitValue(), u = d[g * 3 + 2].digitValue();
        QString group = QString::fromUtf8(kHundreds[h]) + QString::fromUtf8(kTens[t]) + QString::fromUtf8(kUnits[u]);
        if (!group.isEmpty())
            group += QString::fromUtf8(kScales[g]);
        if (group == QLatin1String("BirBin"))
            group = QStringLiteral("Bin");
        out += group;
    }
    return out;
}

QString SayiyiYaziyaCevir(double value)
{
    if (!std::isfinite(value))
        return {};
    return numberWords(wholeDigits(std::round(value)));
}

QString SayiyiYaziyaCevir(std::int64_t value)
{
    // The magnitude as unsigned, so the most negative value keeps its digits.
    const std::uint64_t m = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    return numberWords(QString::number(m));
}

QString TutariYaziyaCevir(double amount, int decimals, const QString& wholeUnit, const QString& fractionUnit)
{
    if (!std::isfinite(amount))
        return {};
    QString wholeText; // digits of |W|
    int wholeSign = 0; // sign of W
    std::int64_t fraction = 0; // F with the amount's sign
    constexpr double kExactLimit = 9.0e15; // beyond this a double holds no kuruş anyway
    if (decimals > 0 && std::fabs(amount) < kExactLimit) {
        // Round first, then split in whole units of the fraction: 9.999 at 2 decimals is 10.
        std::int64_t m = 1;
        for (int i = 0; i < decimals && i < 15; ++i)
            m *= 10;
        const std::int64_t scaled = std::llround(roundTo(amount, decimals) * double(m));
        const std::int64_t w = scaled / m; // toward zero
        fraction = scaled % m;             // keeps the sign
        wholeSign = w > 0 ? 1 : (w < 0 ? -1 : 0);
        wholeText = QString::number(w < 0 ? -w : w);
    } else {
        const double w = std::trunc(amount);
        wholeSign = w > 0 ? 1 : (w < 0 ? -1 : 0);
        wholeText = wholeDigits(w);
    }
    const QString fractionWords = numberWords(QString::number(fraction < 0 ? -fraction : fraction));
    const QString eksi = QStringLiteral("Eksi");
    if (wholeSign > 0) {
        QString r = numberWords(wholeText) + wholeUnit;
        if (fraction != 0)
            r += QLatin1Char(' ') + fractionWords + fractionUnit;
        return r;
    }
    if (wholeSign == 0) {
        if (fraction > 0)
            return fractionWords + fractionUnit;
        if (fraction < 0)
            return eksi + fractionWords + fractionUnit;
        return QStringLiteral("Sıfır") + wholeUnit;
    }
    QString r = eksi + numberWords(wholeText) + wholeUnit;
    if (fraction != 0)
        r += QLatin1Char(' ') + fractionWords + fractionUnit;
    return r;
}

} // namespace velmora::documents
