/*
 * Pins the conversion between QString and Windows-1254 bytes: a table of single letters with their
 * exact bytes, a Turkish phrase, all 256 byte values, and characters the code page cannot hold.
 * The table checks encoding and decoding separately against a written byte, because two matching
 * mistakes would cancel out in a plain round trip.
 */
#include "common/cp1254.h"

#include "test_support.h"
#include <QLoggingCategory>

using namespace velmora;

TEST(Cp1254, CodecIsAvailable)
{
    EXPECT_TRUE(cp1254Available());
}

struct LetterCase : velmora::test::NamedCase { const char* letter; unsigned char byte; };
class Cp1254Letters : public ::testing::TestWithParam<LetterCase> {};

TEST_P(Cp1254Letters, ExactByteBothWays)
{
    const auto& c = GetParam();
    const QString letter = QString::fromUtf8(c.letter);
    const QByteArray expected(1, char(c.byte));
    EXPECT_EQ(toCp1254(letter), expected) << c.name;
    EXPECT_EQ(fromCp1254(expected), letter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Cp1254Letters, ::testing::Values(
    LetterCase{"c cedilla", "ç", 0xE7},
    LetterCase{"g breve", "ğ", 0xF0},
    LetterCase{"dotless i", "ı", 0xFD},
    LetterCase{"o umlaut", "ö", 0xF6},
    LetterCase{"s cedilla", "ş", 0xFE},
    LetterCase{"u umlaut", "ü", 0xFC},
    LetterCase{"C cedilla", "Ç", 0xC7},
    LetterCase{"G breve", "Ğ", 0xD0},
    LetterCase{"I dotted", "İ", 0xDD},
    LetterCase{"O umlaut", "Ö", 0xD6},
    LetterCase{"S cedilla", "Ş", 0xDE},
    LetterCase{"U umlaut", "Ü", 0xDC},
    LetterCase{"a circumflex", "â", 0xE2},
    LetterCase{"euro", "€", 0x80},
    LetterCase{"plain I", "I", 0x49},
    LetterCase{"plain i", "i", 0x69}), ::velmora::test::CaseName());

TEST(Cp1254, TurkishWordRoundTrip)
{
    const QString text = u"Şirket Çalışanı İĞNE ğüşıöç\r\n"_qs;
    const QByteArray bytes = toCp1254(text);
    // The literal is cut after \xC7 and after \xFE because a hex escape swallows each hex digit
    // that follows it: "\xC7al" would take the a as a third digit.
    EXPECT_EQ(bytes, QByteArray("\xDEirket \xC7" "al\xFD\xFE" "an\xFD \xDD\xD0NE \xF0\xFC\xFE\xFD\xF6\xE7\r\n"));
    EXPECT_EQ(fromCp1254(bytes), text);
}

TEST(Cp1254, EveryByteSurvivesADecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1254(all);
    // One UTF-16 unit per byte, even for byte values to which the code page assigns no character.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1254(text), all);
}

TEST(Cp1254, CharactersWithoutACodeBecomeQuestionMarks)
{
    // Cyrillic, a check mark and a character outside the BMP: one '?' each (the warning every
    // other test fails on, made here on purpose, is not shown).
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.cp1254.warning=false"));
    // The emoji is a surrogate pair, so seven UTF-16 units go in and six bytes come out.
    EXPECT_EQ(toCp1254(u"aж✓b😀c"_qs), QByteArray("a??b?c"));
    // Filter rules hold for the whole process, so the silence must end here.
    QLoggingCategory::setFilterRules(QString());
    // A real SUB control character stays itself.
    EXPECT_EQ(toCp1254(QString(QChar(0x1A))), QByteArray(1, '\x1A'));
    EXPECT_EQ(toCp1254(QString()), QByteArray());
    EXPECT_EQ(fromCp1254(QByteArray()), QString());
}
