/*
 * Covers the parts of the payroll grid that need no database: the fixed column list, the column
 * groups behind the view options, the computed fields, the Enter key's path and the letters that
 * jump. Columns are addressed by their position in the list, so inserting or moving one shifts the
 * numbers used here and in the group functions.
 */
#include "common/rounding.h"
#include "payroll/bordro_grid.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using payroll::GridCell;

TEST(BordroGridColumns, EightyInOrderWithTitlesAndHiddenOnes)
{
    const auto& cols = payroll::bordroGridColumns();
    // Later lines index up to 79, so a list of another length must stop the test.
    ASSERT_EQ(cols.size(), 80);
    EXPECT_EQ(cols[0].field, QStringLiteral("personel_kodu"));
    EXPECT_FALSE(cols[0].visible);
    EXPECT_EQ(cols[1].title, QStringLiteral("Adı"));
    EXPECT_EQ(cols[6].title, QStringLiteral("Aylık Maaşı"));
    EXPECT_EQ(cols[44].title, QStringLiteral("Net Toplamı"));
    EXPECT_EQ(cols[54].field, QStringLiteral("netagidahil"));
    EXPECT_EQ(cols[54].title, QStringLiteral("Ödenecek+AGİ"));
    EXPECT_EQ(cols[79].field, QStringLiteral("tesvik_SGK"));
    int hidden = 0;
    for (const auto& c : cols)
        hidden += c.visible ? 0 : 1;
    // With 24 of 80 hidden, 56 columns are shown.
    EXPECT_EQ(hidden, 24);
    EXPECT_EQ(payroll::bordroGridColumn(QStringLiteral("isyeri")), 72);
}

// Both groups are chosen by column number. The deductions stop at 53, directly before netagidahil
// at 54, so the payable amount does not disappear together with them.
TEST(BordroGridColumns, GroupsOfTheViewOptions)
{
    int allowances = 0, deductions = 0;
    for (int c = 0; c < 80; ++c) {
        allowances += payroll::bordrogrid::isAllowance(c) ? 1 : 0;
        deductions += payroll::bordrogrid::isDeduction(c) ? 1 : 0;
    }
    EXPECT_EQ(allowances, 8);
    EXPECT_EQ(deductions, 25);
    EXPECT_TRUE(payroll::bordrogrid::isDeduction(53));
    EXPECT_FALSE(payroll::bordrogrid::isDeduction(54));
}

struct GridComputedCase {
    const char* name;
    Row row;
    const char* field;
    double expected;
};
class GridComputed : public ::testing::TestWithParam<GridComputedCase> {};
// A column absent from the row counts as 0, so each case lists only the columns it needs.
// Comparing in kuruş keeps sums such as 890.15 free of binary rounding.
TEST_P(GridComputed, EmptyColumnsCountZero)
{
    const auto& c = GetParam();
    EXPECT_EQ(toKurus(payroll::computedField(c.row, QString::fromLatin1(c.field))), toKurus(c.expected)) << c.name;
}
// The payable amount is net plus AGİ less the deductions: 1000 + 50.25 - 100 - 10 - 20 - 30.10 =
// 890.15. The yearly tax base adds all three of its columns, 1000 + 200.5 + 0.5 = 1201.
INSTANTIATE_TEST_SUITE_P(
    Fields, GridComputed,
    ::testing::Values(
        GridComputedCase{"net_only", Row{{QStringLiteral("net_hakedis"), 100.0}}, "netagidahil", 100.0},
        GridComputedCase{"net_less_deductions",
                         Row{{QStringLiteral("net_hakedis"), 1000.0}, {QStringLiteral("agi_gelir_vergisi"), 50.25},
                             {QStringLiteral("avans_kesintisi"), 100.0}, {QStringLiteral("kes1"), 10.0},
                             {QStringLiteral("kes2"), 20.0}, {QStringLiteral("bes_tutar"), 30.10}},
                         "netagidahil", 890.15},
        GridComputedCase{"net_and_agi", Row{{QStringLiteral("net_hakedis"), 1000.0}, {QStringLiteral("agi_gelir_vergisi"), 50.25}},
                         "net_ve_agi_toplami", 1050.25},
        GridComputedCase{"yearly_tax_base",
                         Row{{QStringLiteral("onceki_aylarGVmatrahi"), 1000.0}, {QStringLiteral("gv_matrahi"), 200.5},
                             {QStringLiteral("ozel_indirim"), 0.5}},
                         "ToplamGVMatrah", 1201.0},
        GridComputedCase{"exemption_cumulative", Row{{QStringLiteral("onceki_aylarNETtoplami"), 300.0}}, "Asgari_Istisna_Kumulatif", 300.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A cell is written as row, then column, both counted from 0.
struct GridEnterCase {
    const char* name;
    GridCell at;
    bool shift;
    GridCell expected;
};
class GridEnter : public ::testing::TestWithParam<GridEnterCase> {};
TEST_P(GridEnter, MovesOverShownColumns)
{
    const auto& c = GetParam();
    // The gaps in this list stand for hidden columns. The grid has three rows, so row 2 is the
    // last.
    const QList<int> shown{1, 2, 5, 9};
    EXPECT_EQ(payroll::enterMove(c.at, 3, shown, c.shift), c.expected) << c.name;
}
// Enter steps through the shown list and not by column number, so 2 is followed by 5. After column
// 9 it goes to column 1 of the next row; in the last row it returns to column 1 of that same row.
// Shift runs backwards, from the first column of row 1 to column 9 of row 0.
INSTANTIATE_TEST_SUITE_P(
    Moves, GridEnter,
    ::testing::Values(GridEnterCase{"next_column_skips_hidden", {0, 2}, false, {0, 5}},
                      GridEnterCase{"last_column_to_next_row", {0, 9}, false, {1, 1}},
                      GridEnterCase{"last_of_last_row_to_its_first", {2, 9}, false, {2, 1}},
                      GridEnterCase{"shift_previous_column", {1, 5}, true, {1, 2}},
                      GridEnterCase{"shift_first_to_previous_rows_last", {1, 1}, true, {0, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// Exactly one letter of the alphabet in either case is accepted; two letters or an empty text are
// not. "é" is a letter but not a Turkish one, so a general letter test would be too wide here.
TEST(BordroGridKeys, TurkishLettersJump)
{
    for (const char* l : {"a", "Z", "ş", "Ş", "ı", "İ", "ç", "Ğ", "ö", "Ü"})
        EXPECT_TRUE(payroll::isJumpLetter(QString::fromUtf8(l))) << l;
    for (const char* l : {"1", " ", "ab", "", "-", "é"})
        EXPECT_FALSE(payroll::isJumpLetter(QString::fromUtf8(l))) << l;
}

} // namespace
} // namespace velmora::test
