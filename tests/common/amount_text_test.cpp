/*
 * Runs typed amounts through isMoneyText and moneyOf and checks that both give the same verdict.
 * Each table row becomes one test: its text is converted from UTF-8, judged by both functions, and
 * compared in kuruş only when moneyOf returned a value. An empty text passes and counts as zero,
 * so a value of 0 and no value at all are different results.
 */
#include "common/amount_text.h"

#include "test_support.h"

#include <cmath>

using namespace velmora;

namespace {

struct TextCase : ::velmora::test::NamedCase {
    const char* text;
    bool passes;
    // Expected amount in hundredths, so "7,5" is 750. Rows that are refused hold a 0 that is not
    // compared.
    std::int64_t kurus;
};

class TypedAmounts : public ::testing::TestWithParam<TextCase> {};

TEST_P(TypedAmounts, OneReading)
{
    const auto& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isMoneyText(text), c.passes);
    const auto v = moneyOf(text);
    EXPECT_EQ(v.has_value(), c.passes);
    if (v) {
        // Rounding to the nearest whole number keeps a binary fraction that is not exact, as in
        // -12,30, from missing -1230.
        EXPECT_EQ(std::llround(*v * 100), c.kurus);
    }
}

// A point only groups, and only in threes: "1.234.567,89" passes, while "1.2345" and "1.23,5" do
// not. The widest row has thirteen whole digits and two decimals; fourteen whole digits are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedAmounts,
    ::testing::Values(TextCase{"empty", "", true, 0}, TextCase{"grouped", "35.000,50", true, 3500050},
                      TextCase{"plain", "35000,50", true, 3500050}, TextCase{"negative", "-12,30", true, -1230},
                      TextCase{"no_lira", ",50", true, 50}, TextCase{"blanks", " 7,5 ", true, 750},
                      TextCase{"point_as_decimal", "35000.50", false, 0}, TextCase{"words", "otuz bin", false, 0},
                      TextCase{"letter_after", "12a", false, 0}, TextCase{"exponent", "1e5", false, 0},
                      TextCase{"three_parts", "1,2,3", false, 0}, TextCase{"comma_alone", ",", false, 0},
                      TextCase{"minus_alone", "-", false, 0}, TextCase{"minus_inside", "12-5", false, 0},
                      TextCase{"currency", "35.000 TL", false, 0},
                      TextCase{"arabic_digits", "\u0661\u0662\u0663", false, 0}, TextCase{"double_minus", "--5", false, 0},
                      TextCase{"widest", "9.999.999.999.999,99", true, 999999999999999},
                      TextCase{"beyond_the_kurus", "99999999999999999999999", false, 0},
                      TextCase{"beyond_grouped", "99.999.999.999.999", false, 0},
                      TextCase{"group_of_four", "1.2345", false, 0}, TextCase{"group_of_two", "1.23,5", false, 0},
                      TextCase{"four_before_point", "1234.567", false, 0}, TextCase{"point_last", "12.", false, 0},
                      TextCase{"point_first", ".500", false, 0}, TextCase{"comma_last", "12,", false, 0},
                      TextCase{"minus_fraction", "-,5", true, -50}, TextCase{"zeros_grouped", "00.000", true, 0},
                      TextCase{"two_groups", "1.234.567,89", true, 123456789}, TextCase{"point_after_fraction", "1,5.000", false, 0}),
    ::velmora::test::CaseName{});

} // namespace
