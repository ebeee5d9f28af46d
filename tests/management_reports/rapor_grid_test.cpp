/*
 * Builds report grids from plain records and checks what comes out: the severance grid goes on
 * through raporExcelBook into a workbook, and the movement totals grid is looked at directly.
 * Workbook rows and columns are counted from 0 in the calls but from 1 in the formulas, so index 7
 * is sheet row 8.
 */
#include "common/rounding.h"
#include "management_reports/rapor_grid.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::management;

namespace {

TEST(RaporGridExport, CaptionsRecordsAndSumsOfFToK)
{
    std::vector<SeveranceLine> lines(3);
    // The wages sum to 95003.05 and the years to 1 + 2 + 3 = 6. Each amount is wage times years,
    // so the three sums differ and a swapped column would be noticed.
    const double wages[] = {30000, 45000.55, 20002.50};
    for (int k = 0; k < 3; ++k) {
        lines[size_t(k)].pkod = QStringLiteral("P%1").arg(k + 1);
        lines[size_t(k)].brut = wages[k];
        lines[size_t(k)].severance.years = k + 1;
        lines[size_t(k)].severance.amount = wages[k] * (k + 1);
    }
    const RaporGrid g = severanceGrid(lines);
    const XlsxWriter book = raporExcelBook(g);
    EXPECT_EQ(book.textAt(0, 0), QStringLiteral("Kodu"));
    EXPECT_EQ(book.textAt(0, 5), QStringLiteral("Brüt Ücreti"));
    EXPECT_EQ(book.textAt(0, 7), QStringLiteral("Ödenen Kıdem")); // hidden in the grid, still a field
    EXPECT_TRUE(book.cell(0, 0)->style.bold);
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("P1"));
    EXPECT_EQ(book.textAt(3, 0), QStringLiteral("P3"));
    // Three records in rows 2 to 4: the sums in row 8, over rows 1 to 6.
    EXPECT_EQ(book.lastRow(), 7);
    // Columns 5 to 10 are F to K. The summed range starts at the caption row, which is text and
    // adds nothing in SUM.
    for (int c = 5; c <= 10; ++c)
        EXPECT_EQ(book.textAt(7, c), QStringLiteral("=SUM(") + XlsxWriter::columnName(c) + QStringLiteral("1:") + XlsxWriter::columnName(c) + QStringLiteral("6)"));
    EXPECT_EQ(book.textAt(7, 4), QString());
    // Besides its formula, a sum cell carries the computed number.
    EXPECT_EQ(toKurus(book.cell(7, 5)->number), toKurus(95003.05));
    EXPECT_EQ(toKurus(book.cell(7, 8)->number), toKurus(6));
    EXPECT_EQ(toKurus(book.cell(7, 10)->number), toKurus(30000 + 90001.10 + 60007.50));
}

TEST(RaporGridExport, TotalsGridOfAnEmptyRange)
{
    // With no movements there is still one record, made up of null values and not zeros.
    const RaporGrid g = movementTotalsGrid(MovementTotals{});
    ASSERT_EQ(g.rows.size(), 1u);
    for (const QVariant& v : g.rows[0])
        EXPECT_TRUE(v.isNull());
}

} // namespace
