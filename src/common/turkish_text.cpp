#include "common/turkish_text.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>

namespace velmora {

namespace {

// Delphi's Trim: every character up to the blank counts as blank or control.
QString trimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

char16_t lowerChar(char16_t c)
{
    switch (c) {
    case u'I': return u'ı';
    case u'İ': return u'i';
    case u'Ç': return u'ç';
    case u'Ğ': return u'ğ';
    case u'Ö': return u'ö';
    case u'Ş': return u'ş';
    case u'Ü': return u'ü';
    default:
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
}

char16_t upperChar(char16_t c)
{
    switch (c) {
    case u'i': return u'İ';
    case u'ı': return u'I';
    case u'ç': return u'Ç';
    case u'ğ': return u'Ğ';
    case u'ö': return u'Ö';
    case u'ş': return u'Ş';
    case u'ü': return u'Ü';
    default:
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    }
}

// The collation weights of one character.
struct Weights {
    std::uint32_t primary;
    int secondary;  // 0 plain, 1 circumflexed
    int tertiary;   // 0 small (or no case), 1 capital
};

constexpr std::uint32_t kLetterBase = 0x200000;  // above every UTF-16 code
constexpr std::uint32_t kOtherLetterBase = 0x300000;

// Rank in the Turkish alphabet, with q, w and x where Turkish dictionaries put them.
int alphabetRank(char16_t lower)
{
    static const char16_t alphabet[] = u"abcçdefgğhıijklmnoöpqrsştuüvwxyz";
    for (int i = 0; alphabet[i] != 0; ++i) {
        if (alphabet[i] == lower)
            return i + 1;
    }
    return 0;
}

Weights weightsOf(char16_t c)
{
    Weights w{c, 0, 0};
    const QChar::Category cat = QChar::category(char32_t(c));
    const bool isLetter = cat >= QChar::Letter_Uppercase && cat <= QChar::Letter_Other;
    if (!isLetter)
        return w;  // surrogate halves too: characters outside the BMP sort with the non-letters

    const char16_t turkish = lowerChar(c);
    char16_t lower = (turkish != c) ? turkish : QChar::toLower(c);
    w.tertiary = (lower != c) ? 1 : 0;

    switch (lower) {
    case u'â': lower = u'a'; w.secondary = 1; break;
    case u'î': lower = u'i'; w.secondary = 1; break;
    case u'û': lower = u'u'; w.secondary = 1; break;
    default: break;
    }
    const int rank = alphabetRank(lower);
    w.primary = rank > 0 ? kLetterBase + std::uint32_t(rank) : kOtherLetterBase + std::uint32_t(lower);
    return w;
}

// Compares one level over both texts, a character at a time, without copying them.
template <class Key>
int compareLevel(QStringView a, QStringView b, Key key)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto ka = key(weightsOf(a[i].unicode()));
        const auto kb = key(weightsOf(b[i].unicode()));
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

} // namespace

QString TrLowerCase(const QString& text)
{
    QString out = trimControls(text);
    for (QChar& c : out)
        c = QChar(lowerChar(c.unicode()));
    return out;
}

QString TrUpperCase(const QString& text)
{
    QString out = trimControls(text);
    for (QChar& c : out)
        c = QChar(upperChar(c.unicode()));
    return out;
}

QString TrCapitalize(const QString& text)
{
    const QString lower = TrLowerCase(text);
    if (lower.isEmpty())
        return lower;
    return TrUpperCase(lower.left(1)) + lower.mid(1);
}

bool trContains(const QString& haystack, const QString& needle)
{
    const QString n = TrLowerCase(needle);
    if (n.isEmpty())
        return false;
    return TrLowerCase(haystack).contains(n);
}

int turkishCompare(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    if (int r = compareLevel(a, b, [](const Weights& w) { return w.primary; }))
        return r;
    if (int r = compareLevel(a, b, [](const Weights& w) { return w.secondary; }))
        return r;
    if (int r = compareLevel(a, b, [](const Weights& w) { return w.tertiary; }))
        return r;
    const int r = QString::compare(a, b, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int turkishCompareUtf8(std::string_view a, std::string_view b)
{
    // The first level of two plain ASCII stretches, a character's weight looked up once.
    static const auto primary = [] {
        std::array<std::uint32_t, 128> w{};
        for (char16_t c = 0; c < 128; ++c)
            w[c] = weightsOf(c).primary;
        return w;
    }();
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x | y) & 0x80)
            break; // a character outside ASCII: the whole comparison below
        if (primary[x] != primary[y])
            return primary[x] < primary[y] ? -1 : 1;
    }
    // Alike to the end of the shorter, which is plain ASCII: the shorter goes first.
    if (i == n && a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return turkishCompare(QString::fromUtf8(a.data(), qsizetype(a.size())), QString::fromUtf8(b.data(), qsizetype(b.size())));
}

bool hasControlCharacters(const QString& text, const QString& allowed)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 || (u >= 0x7f && u <= 0x9f)) && !allowed.contains(c))
            return true;
    }
    return false;
}

} // namespace velmora
