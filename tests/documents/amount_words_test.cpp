/*
 * Checks the spelling of numbers and money amounts as Turkish words written without spaces. Plain
 * numbers go through SayiyiYaziyaCevir or the digit-string function numberWords, and amounts with
 * units through TutariYaziyaCevir. The two treat signs and fractions differently, which the two
 * case tables pin down.
 */
#include "documents/amount_words.h"

#include <gtest/gtest.h>

using namespace velmora::documents;

namespace {

struct WordsCase {
    // Becomes part of the test's name, so it must be unique within the table and use only letters,
    // digits and underscores.
    const char* name;
    double value;
    const char* words;
};
class NumberWordsTable : public ::testing::TestWithParam<WordsCase> {};

TEST_P(NumberWordsTable, GroupsRunTogether)
{
    const auto& c = GetParam();
    EXPECT_EQ(SayiyiYaziyaCevir(c.value), QString::fromUtf8(c.words)) << c.name;
}

// One thousand is "Bin" without a leading "Bir", while one million keeps it. Zero gives no words,
// the sign is dropped and a half is rounded up: 1234.5 reads as 1235.
INSTANTIATE_TEST_SUITE_P(Words, NumberWordsTable, ::testing::Values(
    WordsCase{"thousand", 1000, "Bin"},
    WordsCase{"thousand_one", 1001, "BinBir"},
    WordsCase{"two_thousand", 2000, "İkiBin"},
    WordsCase{"million", 1000000, "BirMilyon"},
    WordsCase{"million_thousand", 1001000, "BirMilyonBin"},
    WordsCase{"hundred_ten", 110, "YüzOn"},
    WordsCase{"zero", 0, ""},
    WordsCase{"eleven", 11, "OnBir"},
    WordsCase{"sign_ignored", -235, "İkiYüzOtuzBeş"},
    WordsCase{"rounded_up", 1234.5, "BinİkiYüzOtuzBeş"},
    WordsCase{"hundred_eleven_thousand", 111000, "YüzOnBirBin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberWordsDigits, TwentyFourDigitsByIntegerArithmetic)
{
    // Eight groups of three digits is the limit; a longer number gives an empty text rather than a
    // wrong one.
    EXPECT_EQ(numberWords(QStringLiteral("1000000000000000000000001")), QString()); // 25 digits
    EXPECT_EQ(numberWords(QStringLiteral("100000000000000000000001")), QStringLiteral("YüzKatTrilyarBir"));
    EXPECT_EQ(numberWords(QStringLiteral("2000000000000000000")), QStringLiteral("İkiTrilyar"));
    // This is 2^53 + 1, which a double cannot hold. Going through one would end in 992 instead of
    // 993.
    EXPECT_EQ(SayiyiYaziyaCevir(std::int64_t(9007199254740993)),
              QStringLiteral("DokuzKatTrilyonYediTrilyonYüzDoksanDokuzMilyarİkiYüzElliDörtMilyonYediYüzKırkBinDokuzYüzDoksanÜç"));
}

struct AmountCase {
    const char* name;
    double amount;
    int decimals;
    const char* words;
};
class AmountWordsTable : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountWordsTable, WithUnits)
{
    const auto& c = GetParam();
    EXPECT_EQ(TutariYaziyaCevir(c.amount, c.decimals, QStringLiteral("TL"), c.decimals ? QStringLiteral("Kr") : QString()),
              QString::fromUtf8(c.words)) << c.name;
}

// With no decimals the fraction is cut, so 1234.56 reads as 1234. With two it is rounded first, so
// 9.999 becomes 10 and carries into the lira. A zero part is left out unless the whole amount is
// zero, and "Eksi" appears once in front.
INSTANTIATE_TEST_SUITE_P(Amounts, AmountWordsTable, ::testing::Values(
    AmountCase{"vizite_whole_lira", 1234.56, 0, "BinİkiYüzOtuzDörtTL"},
    AmountCase{"zero", 0, 0, "SıfırTL"},
    AmountCase{"fraction_cut_at_zero_decimals", 0.75, 0, "SıfırTL"},
    AmountCase{"only_kurus", 0.4, 2, "KırkKr"},
    AmountCase{"negative_whole", -5, 0, "EksiBeşTL"},
    AmountCase{"lira_and_kurus", 12.5, 2, "OnİkiTL ElliKr"},
    AmountCase{"rounded_away_fraction", 5.001, 2, "BeşTL"},
    AmountCase{"rounded_into_whole", 9.999, 2, "OnTL"},
    AmountCase{"negative_only_kurus", -0.4, 2, "EksiKırkKr"},
    AmountCase{"negative_lira_and_kurus", -12.25, 2, "EksiOnİkiTL YirmiBeşKr"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
