/*
 * Fixes how Turkish number text is read and written. StrToMoney keeps a leading sign, digits and
 * one decimal comma, StrToDigits keeps only sign and digits, and both throw ConversionError when a
 * sign is left without digits. formatNumber goes the other way by a pattern, and formatMoney is
 * its two-decimal form, whose output StrToMoney must read back to the same kurus. The last test
 * compares StrToMoney with Qt's own conversion, double for double.
 */
#include "common/number_text.h"

#include "common/rounding.h"
#include "test_support.h"

#include <QLocale>

using namespace velmora;

struct MoneyCase : velmora::test::NamedCase { const char* text; double expected; };
class StrToMoneyTable : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(StrToMoneyTable, KeepsSignDigitsAndComma)
{
    const auto& c = GetParam();
    // Compared in kurus, so 1.234,56 is 123456 on both sides and a difference in the last bits of
    // the double does not matter here.
    EXPECT_EQ(toKurus(StrToMoney(QString::fromUtf8(c.text))), toKurus(c.expected)) << c.name;
}

// A sign counts only as the very first character: "12-5" reads as 125, and " -5" as 5 because a
// blank stands before the minus. Points are dropped wherever they are, so "1.5" is 15 and not one
// and a half. Text with nothing to keep is 0, not an error.
INSTANTIATE_TEST_SUITE_P(Table, StrToMoneyTable, ::testing::Values(
    MoneyCase{"thousands and currency", "1.234,56 TL", 1234.56},
    MoneyCase{"negative", "-12,5", -12.5},
    MoneyCase{"inner minus dropped", "12-5", 125},
    MoneyCase{"plus", "+5", 5},
    MoneyCase{"trailing minus dropped", "5-", 5},
    MoneyCase{"empty", "", 0},
    MoneyCase{"letters only", "abc", 0},
    MoneyCase{"blank before sign drops it", " -5", 5},
    MoneyCase{"millions", "12.345.678,90", 12345678.90},
    MoneyCase{"comma first", ",5", 0.5},
    MoneyCase{"comma last", "12,", 12},
    MoneyCase{"point is a thousands point", "1.5", 15},
    MoneyCase{"spaces inside", "1 000,25", 1000.25},
    MoneyCase{"lira sign", "₺ 99,99", 99.99},
    MoneyCase{"negative zero", "-0,00", 0}), ::velmora::test::CaseName());

struct BadCase : velmora::test::NamedCase { const char* text; };
class StrToMoneyErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(StrToMoneyErrors, Throw)
{
    const auto& c = GetParam();
    EXPECT_THROW(StrToMoney(QString::fromUtf8(c.text)), ConversionError) << c.name;
}

// "abc" reads as 0 but "-abc" throws: once a sign or comma has been kept, digits must come with
// it. A second comma is refused rather than dropped, since it leaves no single decimal place.
INSTANTIATE_TEST_SUITE_P(Table, StrToMoneyErrors, ::testing::Values(
    BadCase{"two commas", "1,2,3"},
    BadCase{"minus alone", "-"},
    BadCase{"plus alone", "+"},
    BadCase{"sign and letters", "-abc"},
    BadCase{"comma alone", ","},
    BadCase{"sign and comma", "-,"}), ::velmora::test::CaseName());

TEST(StrToMoney, ErrorMessageIsTurkish)
{
    try {
        StrToMoney(QStringLiteral("1,2,3"));
        // Reached only when nothing was thrown; without it the test would pass with none of the
        // checks below having run.
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), u"'1,2,3' geçerli bir sayı değil"_qs);
        // what() carries the message as UTF-8 bytes, so the Turkish letters survive for code that
        // knows only std::exception.
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        EXPECT_EQ(e.text(), u"1,2,3"_qs);
    }
}

TEST(StrToMoney, IgnoresTheSystemLocale)
{
    // A default-built QLocale takes the current default, which is put back at the end so that
    // later code does not run under the German one.
    const QLocale saved;
    // In this locale the point is the decimal sign and the comma groups thousands, the reverse of
    // the text being read.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(toKurus(StrToMoney(QStringLiteral("1.234,56"))), 123456);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(toKurus(StrToMoney(QStringLiteral("1.234,56"))), 123456);
    QLocale::setDefault(saved);
}

struct DigitsCase : velmora::test::NamedCase { const char* text; double expected; };
class StrToDigitsTable : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(StrToDigitsTable, SignAndDigitsOnly)
{
    const auto& c = GetParam();
    EXPECT_EQ(StrToDigits(QString::fromUtf8(c.text)), c.expected) << c.name;
}

// The comma is dropped like any other character, so "12,50" is 1250 and "1,2,3" is 123, which
// StrToMoney would refuse. This reading suits whole numbers such as years, not amounts.
INSTANTIATE_TEST_SUITE_P(Table, StrToDigitsTable, ::testing::Values(
    DigitsCase{"comma dropped", "12,50", 1250},
    DigitsCase{"empty", "", 0},
    DigitsCase{"negative", "-7", -7},
    DigitsCase{"year", "2016", 2016},
    DigitsCase{"two commas are fine", "1,2,3", 123},
    DigitsCase{"letters", "gün 31.", 31}), ::velmora::test::CaseName());

TEST(StrToDigits, SignAloneThrows)
{
    EXPECT_THROW(StrToDigits(QStringLiteral("-")), ConversionError);
    // With the comma dropped only the sign is left, so this fails for the same reason as the line
    // above.
    EXPECT_THROW(StrToDigits(QStringLiteral("+,")), ConversionError);
}

// The pattern is written with a comma for grouping and a point for decimals; the expected text has
// them the Turkish way round.
struct FormatCase : velmora::test::NamedCase { double value; const char* pattern; const char* expected; };
class FormatNumberTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTable, TurkishSeparators)
{
    const auto& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FormatNumberTable, ::testing::Values(
    FormatCase{"money", 1234.5, "#,##0.00", "1.234,50"},
    FormatCase{"money zero", 0, "#,##0.00", "0,00"},
    FormatCase{"money million", 1234567.891, "#,##0.00", "1.234.567,89"},
    FormatCase{"money negative", -1234.5, "#,##0.00", "-1.234,50"},
    FormatCase{"money small negative", -0.5, "#,##0.00", "-0,50"},
    FormatCase{"negative rounding to zero has no sign", -0.004, "#,##0.00", "0,00"},
    FormatCase{"optional integer zero", 0, "#,###.00", ",00"},
    FormatCase{"optional integer half", 0.5, "#,###.00", ",50"},
    FormatCase{"optional integer", 20002.5, "#,###.00", "20.002,50"},
    FormatCase{"whole optional zero is empty", 0, "#,###", ""},
    FormatCase{"whole optional", 1234, "#,###", "1.234"},
    FormatCase{"whole rounds half to even down", 2.5, "#,###", "2"},
    FormatCase{"whole rounds half to even up", 3.5, "#,###", "4"},
    FormatCase{"no grouping", 1234.5, "#0.00", "1234,50"},
    FormatCase{"no grouping zero", 0, "#0.00", "0,00"},
    FormatCase{"plain whole", 1234.5, "0", "1234"},
    FormatCase{"plain whole odd half", 1235.5, "0", "1236"},
    FormatCase{"plain whole negative", -5, "0", "-5"},
    FormatCase{"grouped whole", 1234567, "#,##0", "1.234.567"},
    FormatCase{"grouped whole zero", 0, "#,##0", "0"},
    FormatCase{"three digits no group", 999, "#,##0", "999"},
    FormatCase{"half kurus to even", 0.125, "#,##0.00", "0,12"},
    FormatCase{"half kurus to even up", 0.375, "#,##0.00", "0,38"},
    FormatCase{"required integer digits", 5, "000", "005"},
    FormatCase{"optional decimals dropped", 12, "0.##", "12"},
    FormatCase{"optional decimals kept", 12.5, "0.##", "12,5"},
    FormatCase{"mixed decimals", 12.5, "0.0#", "12,5"},
    FormatCase{"mixed decimals two", 12.25, "0.0#", "12,25"},
    FormatCase{"three decimals", 1.2345, "#,##0.000", "1,234"},
    FormatCase{"suffix text", 1234.5, "#,##0.00 TL", "1.234,50 TL"},
    FormatCase{"quoted prefix", -5, "\"Toplam: \"0", "Toplam: -5"},
    FormatCase{"negative section", -5, "0;(0)", "(5)"},
    FormatCase{"zero section", 0, "0.00;-0.00;\"yok\"", "yok"},
    FormatCase{"zero section unused", 2, "0.00;-0.00;\"yok\"", "2,00"}), ::velmora::test::CaseName());

TEST(FormatMoney, IsTheTwoDecimalPattern)
{
    EXPECT_EQ(formatMoney(69.7), u"69,70"_qs);
    EXPECT_EQ(formatMoney(1234567.5), u"1.234.567,50"_qs);
    EXPECT_EQ(formatMoney(-0.01), u"-0,01"_qs);
}

TEST(FormatMoney, RoundTripsThroughStrToMoney)
{
    // The values cover zero, a single kurus, both sides of the first thousands point, and a
    // negative amount, whose minus comes first and is therefore kept on reading.
    for (double v : {0.0, 0.01, 12.5, 999.99, 1000.0, 20002.5, 1234567.89, -45.3}) {
        EXPECT_EQ(toKurus(StrToMoney(formatMoney(v))), toKurus(v)) << v;
    }
}

namespace velmora::test {
namespace {

// The one-pass reading gives the same double as the text conversion for every amount shape.
TEST(StrToMoneyFastPath, SameDoubleAsTheTextConversion)
{
    // A fixed seed gives the same 20000 amounts on every run, so a failure can be repeated. The
    // unsigned product wraps at 64 bits, which is well defined.
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves at most 44 bits, so the cast cannot turn negative; the remainder keeps
        // the number to 11 digits.
        const qint64 whole = qint64(seed >> 20) % 100000000000LL;
        const int decimals = int(seed % 5);
        QString text = QString::number(whole);
        // The comma goes in counted from the right: 12345 with 2 decimals becomes "123,45". A
        // number shorter than its decimals gets the comma in front, so 123 with 4 becomes ",123".
        if (decimals > 0)
            text.insert(std::max<qsizetype>(0, text.size() - decimals), QLatin1Char(','));
        QString plain = text;
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
        if (plain.startsWith(QLatin1Char('.')))
            plain.prepend(QLatin1Char('0'));
        // Compared as doubles and not in kurus, so even a difference in the last bit fails.
        EXPECT_EQ(StrToMoney(text), plain.toDouble()) << text.toStdString();
        EXPECT_EQ(StrToMoney(QStringLiteral("-") + text), -plain.toDouble()) << text.toStdString();
    }
    EXPECT_EQ(StrToMoney(QStringLiteral("1.234,56 TL")), 1234.56);
    // The digits go past 2^53, above which a double cannot hold every whole number, so gathering
    // them in a double could round on the way. The result must still be the double the compiler
    // gives for the literal.
    EXPECT_EQ(StrToMoney(QStringLiteral("12345678901234567,5")), 12345678901234567.5);
}

} // namespace
} // namespace velmora::test
