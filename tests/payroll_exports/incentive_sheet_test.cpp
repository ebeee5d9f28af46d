/*
 * Checks which payroll rows count as being under an incentive and how the incentive sheet lays
 * them out. SetUp runs the payroll and then overwrites the incentive fields so that the four
 * persons cover an SGK law, an income-tax law, both together and neither. The tests first look at
 * the selected rows, then at cell positions, cell kinds and sum formulas, and finally at a month
 * that selects nothing.
 */
#include "payroll_exports/incentive_sheet.h"

#include "exports_fixture.h"
#include "test_support.h"

using namespace velmora;

namespace {

class IncentiveSheet : public ::testing::Test, public test::ExportsMonth {
protected:
    void SetUp() override
    {
        // The payroll run has to come first, because setBordro changes rows that are already
        // stored.
        run();
        setBordro(QStringLiteral("P001"), Row{{QStringLiteral("SSKkanunno"), QStringLiteral("06111")},
                                              {QStringLiteral("tesvik_SGK"), 1234.56}});
        // Under the income-tax incentive and an SGK code the list does not know: once.
        setBordro(QStringLiteral("P002"), Row{{QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
                                              {QStringLiteral("tesvik_kanun"), QStringLiteral("04447")},
                                              {QStringLiteral("tesvik_vergi"), 100.10},
                                              {QStringLiteral("tesvik_DV"), 20.02}});
        // Under both kinds at once: still once.
        setBordro(QStringLiteral("P003"), Row{{QStringLiteral("SSKkanunno"), QStringLiteral("17103")},
                                              {QStringLiteral("tesvik_kanun"), QStringLiteral("04447")}});
        // The same SGK code as P002 but without a tesvik_kanun, so this is the one person who must
        // not be listed.
        setBordro(QStringLiteral("P004"), Row{{QStringLiteral("SSKkanunno"), QStringLiteral("05510")}});
    }
    static qint64 cached(const XlsxWriter& book, int row, int col)
    {
        // A cell that was never written gives -1, so an expected 0 also proves that the cell
        // exists. For a formula cell this is the number stored beside the formula; nothing is
        // computed here.
        const XlsxWriter::Cell* c = book.cell(row, col);
        return c ? toKurus(c->number) : -1;
    }
};

TEST_F(IncentiveSheet, RowsUnderAnIncentiveEachOnce)
{
    const std::vector<Row> rows = payroll_exports::incentiveRows(db, month.month);
    // Stops the test on a wrong count, because the lines below index the rows directly.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text(QStringLiteral("personel_kodu")), QStringLiteral("P001"));
    EXPECT_EQ(rows[1].text(QStringLiteral("personel_kodu")), QStringLiteral("P002"));
    EXPECT_EQ(rows[2].text(QStringLiteral("personel_kodu")), QStringLiteral("P003"));
    EXPECT_TRUE(payroll_exports::incentiveRows(db, WorkingPeriod(2025, 2)).empty());
}

// Rows and columns count from 0 here but from 1 in formulas: the data is in rows 3 to 5, row 6
// stays empty and the totals stand in row 7, which a formula would call row 8.
TEST_F(IncentiveSheet, LawCodesAsTextAndTotalsTwoRowsBelow)
{
    const XlsxWriter book = payroll_exports::incentiveSheet(month);
    EXPECT_EQ(book.textAt(0, 0), QStringLiteral("Deneme Tekstil A.Ş."));
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("2025 Yılı Ocak Ayına Ait Teşvik Raporu"));
    EXPECT_EQ(book.textAt(2, 10), QStringLiteral("Kanun"));
    EXPECT_EQ(book.textAt(3, 10), QStringLiteral("06111"));
    // The kind matters as much as the content: stored as a number, 06111 would lose its leading
    // zero.
    EXPECT_EQ(book.cell(3, 10)->kind, XlsxWriter::Cell::Kind::Text);
    EXPECT_EQ(book.textAt(4, 11), QStringLiteral("04447"));
    EXPECT_EQ(book.cell(4, 11)->kind, XlsxWriter::Cell::Kind::Text);
    EXPECT_EQ(book.cell(3, 11), nullptr) << "no income-tax incentive law";
    EXPECT_EQ(book.textAt(3, 3), QStringLiteral("10000000146"));
    EXPECT_EQ(book.cell(3, 3)->kind, XlsxWriter::Cell::Kind::Text);
    // P002 has 100.10 of tax and 20.02 of stamp duty incentive, which makes 120.12, or 12012
    // kuruş.
    EXPECT_EQ(cached(book, 4, 15), 12012) << "P002's incentives together";
    // Three rows: data in 4..6, totals in row 8.
    EXPECT_EQ(book.textAt(7, 3), QStringLiteral("TOPLAM TUTARLAR"));
    // Columns 10 and 11 are left out because they hold law codes, which must not be summed; they
    // are checked to be blank below. For column 5 the letter is F, so the expected text is
    // =SUM(F4:F6).
    for (int col : {5, 6, 7, 8, 9, 12, 13, 14, 15}) {
        const QString letter = XlsxWriter::columnName(col);
        EXPECT_EQ(book.textAt(7, col), QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(4).arg(6)) << col;
    }
    EXPECT_EQ(book.textAt(7, 10), QString());
    EXPECT_EQ(book.textAt(7, 11), QString());
    // P001's 1,234.56 and P002's 120.12 give 1,354.68; P003 has laws but no amounts set. Column 14
    // holds P001's amount alone.
    EXPECT_EQ(cached(book, 7, 15), 123456 + 12012);
    EXPECT_EQ(cached(book, 7, 14), 123456);
}

TEST_F(IncentiveSheet, MonthWithoutIncentivesGivesATotalRowOfZeros)
{
    month.month = WorkingPeriod(2025, 2);
    const XlsxWriter book = payroll_exports::incentiveSheet(month);
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("SN"));
    // The totals keep their distance of two rows from the last line above them: with no data that
    // line is the heading in row 2, so they land in row 4.
    EXPECT_EQ(book.textAt(4, 3), QStringLiteral("TOPLAM TUTARLAR"));
    EXPECT_EQ(cached(book, 4, 5), 0);
}

} // namespace
