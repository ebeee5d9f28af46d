/*
 * Checks cell by cell the workbook that sheetWorkbook makes of a small grid. One grid holds the
 * ordinary and the special inputs together, so a value changed in fivePersons can shift the sum or
 * the empty cells expected below.
 */
#include "attendance/sheet_excel.h"

#include <gtest/gtest.h>

namespace velmora::attendance {
namespace {

SheetGrid fivePersons()
{
    SheetGrid g;
    g.reset(5);
    for (int r = 0; r < 5; ++r) {
        g.setText(r, col::Kod, QStringLiteral("P%1").arg(r + 1));
        g.setText(r, col::Ad, QStringLiteral("Ad %1").arg(r + 1));
        g.setText(r, col::Gucret, QStringLiteral("1.000,0000"));
        g.setText(r, col::AylikGun, QStringLiteral("31N"));
    }
    g.setText(0, col::Ad, QStringLiteral("=1+1"));
    g.setText(0, col::NormalMesai, QStringLiteral("1,5"));
    // P2's zero leaves four wages to add up: 4 x 1.000 = 4.000, the figure expected beside the
    // totals formula.
    g.setText(1, col::Gucret, QStringLiteral("0"));
    g.setText(5, col::Gucret, QStringLiteral("4.000,0000")); // the totals row is not copied
    return g;
}

TEST(AttwinExcel, LayoutFormulasAndCells)
{
    // The workbook is read with rows and columns counted from 0, while formulas name cells from 1:
    // cell(10, 3) is D11, and grid row r lands at row r + 4.
    const XlsxWriter book = sheetWorkbook(fivePersons(), WorkingPeriod(2024, 3), QStringLiteral("Firma"));
    EXPECT_EQ(book.textAt(0, 0), QStringLiteral("Firma"));
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("2024 Yılı Mart Ayına Ait Puantaj"));
    EXPECT_EQ(book.textAt(2, 3), QStringLiteral("Günlük"));
    EXPECT_EQ(book.textAt(3, 3), QStringLiteral("Ücreti"));
    // Persons in rows 5 to 9, row 10 empty, totals in row 11.
    EXPECT_EQ(book.textAt(4, 1), QStringLiteral("P1"));
    EXPECT_EQ(book.textAt(8, 1), QStringLiteral("P5"));
    for (int c = 0; c < 36; ++c)
        EXPECT_EQ(book.cell(9, c), nullptr) << c;
    EXPECT_EQ(book.textAt(10, 2), QStringLiteral("Toplam"));
    const auto* d11 = book.cell(10, 3);
    ASSERT_NE(d11, nullptr);
    EXPECT_EQ(d11->kind, XlsxWriter::Cell::Kind::Formula);
    EXPECT_EQ(d11->text, QStringLiteral("=SUM(D5:D9)"));
    // Compared as whole hundredths, so a tiny floating-point difference cannot fail it.
    EXPECT_EQ(std::llround(d11->number * 100), 400000);
    EXPECT_TRUE(d11->style.bold);
    // Column 33 is AH: 26 columns A to Z, then H at offset 7.
    EXPECT_EQ(book.cell(10, 33)->text, QStringLiteral("=SUM(AH5:AH9)"));
    // A zero cell stays empty; hours with a decimal comma are a number.
    EXPECT_EQ(book.cell(5, 3), nullptr);
    // The grid's column number also serves as the workbook's column.
    const auto* hours = book.cell(4, col::NormalMesai);
    ASSERT_NE(hours, nullptr);
    EXPECT_EQ(hours->kind, XlsxWriter::Cell::Kind::Number);
    EXPECT_EQ(hours->number, 1.5);
    EXPECT_EQ(book.cell(4, 3)->style.numberFormat, QStringLiteral("#,##0.0000"));
    // A name beginning with "=" stays text; the month days are not copied.
    EXPECT_EQ(book.cell(4, col::Ad)->kind, XlsxWriter::Cell::Kind::Text);
    EXPECT_EQ(book.cell(4, col::AylikGun), nullptr);
}

} // namespace
} // namespace velmora::attendance
