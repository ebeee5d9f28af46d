/*
 * Checks the payroll, detail and grid workbooks cell by cell against a month computed by the
 * fixture. They share one layout: title lines in rows 0 and 1, headings in row 2, a row per person
 * from row 3, one empty row and then the totals. The tests count rows and columns from zero while
 * the formulas use the spreadsheet's numbering, so row 3, column 5 is F4. Restrictions and changed
 * dates have to be in place before a sheet is built, since the sheet is made from them.
 */
#include "payroll_exports/payroll_sheets.h"

#include "exports_fixture.h"
#include "test_support.h"

using namespace velmora;

namespace {

class PayrollSheets : public ::testing::Test, public test::ExportsMonth {
protected:
    void SetUp() override { run(); }

    // Reads the number stored in a cell, which for a formula is its precomputed result. A missing
    // cell gives -1, so it cannot pass for a total of zero.
    static qint64 cachedKurus(const XlsxWriter& book, int row, int col)
    {
        const XlsxWriter::Cell* c = book.cell(row, col);
        return c ? toKurus(c->number) : -1;
    }
    // False for a missing cell as well as for a number, so a true result also proves that the cell
    // was written.
    static bool isText(const XlsxWriter& book, int row, int col)
    {
        const XlsxWriter::Cell* c = book.cell(row, col);
        return c && c->kind == XlsxWriter::Cell::Kind::Text;
    }
};

TEST_F(PayrollSheets, PayrollSheetOfTheWholeMonth)
{
    const XlsxWriter book = payroll_exports::payrollSheet(month);
    EXPECT_EQ(book.textAt(0, 0), QStringLiteral("Deneme Tekstil A.Ş."));
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("2025 Yılı Ocak Ayına ait Bordro"));
    EXPECT_EQ(book.cell(1, 0)->style.fontSize, 14);
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("SN"));
    EXPECT_EQ(book.textAt(2, 26), QStringLiteral("Bölüm"));
    // The headings run from column 0 to 26, so an empty text at 27 shows that "Bölüm" is the last
    // one.
    EXPECT_EQ(book.textAt(2, 27), QString());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(book.textAt(3 + i, 1), QStringLiteral("P00%1").arg(i + 1));
    EXPECT_EQ(book.textAt(7, 1), QString()) << "one empty row below the data";
    EXPECT_EQ(book.textAt(8, 3), QStringLiteral("TOPLAM TUTARLAR"));
    // Four persons fill rows 3 to 6, which the spreadsheet calls 4 to 7; row 7 stays empty and the
    // totals land in row 8. For a formula cell textAt gives the formula, so its value is checked
    // separately.
    EXPECT_EQ(book.textAt(8, 5), QStringLiteral("=SUM(F4:F7)"));
    EXPECT_EQ(cachedKurus(book, 8, 5), 13805480);
    EXPECT_EQ(book.textAt(8, 23), QStringLiteral("=SUM(X4:X7)"));
    EXPECT_EQ(cachedKurus(book, 8, 23), 17006227);
    EXPECT_EQ(book.textAt(8, 24), QString()) << "no sum under the signature";
    EXPECT_EQ(book.cell(3, 5)->style.numberFormat, QStringLiteral("#,##0.00"));
    // Identity numbers and law codes as text.
    EXPECT_TRUE(isText(book, 3, 4));
    EXPECT_EQ(book.textAt(3, 4), QStringLiteral("10000000146"));
    // "Ödenecek" adds the living allowance to the amount paid; P002 paid 30,684.03 after the advance.
    EXPECT_EQ(cachedKurus(book, 4, 21), 3068403);
    EXPECT_EQ(cachedKurus(book, 4, 18), 500000);
}

TEST_F(PayrollSheets, WorkplaceRestrictionNarrowsRowsAndTitle)
{
    month.restriction.workplaceChecked = true;
    month.restriction.workplace = QStringLiteral("Merkez");
    const XlsxWriter book = payroll_exports::payrollSheet(month);
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("2025 Yılı Ocak Ayına ait Bordro - İşyeri:Merkez"));
    EXPECT_EQ(book.textAt(3, 1), QStringLiteral("P001"));
    EXPECT_EQ(book.textAt(4, 1), QStringLiteral("P002"));
    EXPECT_EQ(book.textAt(5, 1), QString());
    // With two persons the totals move up to row 3 + 2 + 1 = 6 and the range shrinks to F4:F5.
    // Both must follow the number of rows written, not the size of the month.
    EXPECT_EQ(book.textAt(6, 5), QStringLiteral("=SUM(F4:F5)"));
    EXPECT_EQ(cachedKurus(book, 6, 5), 7100550) << "26,005.50 and 45,000.00";
}

// The two restriction boxes and the title they must produce. With both ticked, the workplace comes
// before the department.
struct TitleCase : test::NamedCase {
    bool workplace;
    bool department;
    const char* title;
};
class PayrollSheetTitle : public PayrollSheets, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(PayrollSheetTitle, RestrictionWords)
{
    const TitleCase& c = GetParam();
    // Both names are filled in for every case, so only the ticked boxes can decide what the title
    // mentions.
    month.restriction.workplaceChecked = c.workplace;
    month.restriction.workplace = QStringLiteral("Şube");
    month.restriction.departmentChecked = c.department;
    month.restriction.department = QStringLiteral("Satış");
    EXPECT_EQ(payroll_exports::payrollSheetTitle(month), QString::fromUtf8(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PayrollSheetTitle,
    ::testing::Values(TitleCase{"none", false, false, "2025 Yılı Ocak Ayına ait Bordro"},
                      TitleCase{"workplace", true, false, "2025 Yılı Ocak Ayına ait Bordro - İşyeri:Şube"},
                      TitleCase{"department", false, true, "2025 Yılı Ocak Ayına ait Bordro - Bölüm:Satış"},
                      TitleCase{"both", true, true, "2025 Yılı Ocak Ayına ait Bordro - İşyeri:Şube - Bölüm:Satış"}),
    test::CaseName{});

TEST_F(PayrollSheets, EmptyMonthGivesHeadersAndATotalRowInRowFive)
{
    // The payroll was run for January only, so February has no rows. The totals still stand one
    // empty row below the headings, at 3 + 0 + 1 = 4, and the range runs backwards as F4:F3. A
    // spreadsheet reads that as F3:F4, a heading and an empty cell, which sums to zero like the
    // stored value.
    month.month = WorkingPeriod(2025, 2);
    const XlsxWriter book = payroll_exports::payrollSheet(month);
    EXPECT_EQ(book.textAt(2, 1), QStringLiteral("Kodu"));
    EXPECT_EQ(book.textAt(4, 3), QStringLiteral("TOPLAM TUTARLAR"));
    EXPECT_EQ(book.textAt(4, 5), QStringLiteral("=SUM(F4:F3)"));
    EXPECT_EQ(cachedKurus(book, 4, 5), 0);
}

TEST_F(PayrollSheets, DetailSheetTakesAMissingEntryDateFromTheCard)
{
    // Sets up the three situations checked below: P001 keeps the date of its payroll row, P002 has
    // one only on the card, and P003 has none in either place.
    setBordro(QStringLiteral("P002"), Row{{QStringLiteral("giris_tarihi"), QVariant()}});
    RowStore(db, QStringLiteral("pers"))
        .updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")), Row{{QStringLiteral("giris_tarihi"), QDate(2019, 5, 6)}});
    setBordro(QStringLiteral("P003"), Row{{QStringLiteral("giris_tarihi"), QVariant()}});
    RowStore(db, QStringLiteral("pers"))
        .updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P003")), Row{{QStringLiteral("giris_tarihi"), QVariant()}});
    const XlsxWriter book = payroll_exports::payrollDetailSheet(month);
    EXPECT_EQ(book.textAt(2, 32), QStringLiteral("Bölümü"));
    EXPECT_EQ(book.textAt(3, 3), QStringLiteral("01.01.2020")) << "the row's own date";
    EXPECT_EQ(book.textAt(4, 3), QStringLiteral("06.05.2019")) << "from the card";
    // With no date anywhere the cell is left out altogether rather than written as an empty text.
    EXPECT_EQ(book.cell(5, 3), nullptr) << "neither has one";
    // Day counts as whole numbers, amounts summed from F to AD, "TOPLAM TUTARLAR" under the names.
    EXPECT_EQ(book.cell(3, 7)->kind, XlsxWriter::Cell::Kind::Number);
    EXPECT_EQ(book.textAt(8, 1), QStringLiteral("TOPLAM TUTARLAR"));
    EXPECT_EQ(book.textAt(8, 5), QStringLiteral("=SUM(F4:F7)"));
    EXPECT_EQ(book.textAt(8, 29), QStringLiteral("=SUM(AD4:AD7)"));
    EXPECT_EQ(book.textAt(8, 30), QString());
    EXPECT_EQ(book.cell(3, 8)->style.numberFormat, QStringLiteral("#,##0.00"));
    // Net wages stand in column 21 here and in column 17 of the payroll sheet. Both sheets hold
    // the same four persons, so both totals are in row 8.
    EXPECT_EQ(cachedKurus(book, 8, 21), cachedKurus(payroll_exports::payrollSheet(month), 8, 17)) << "net wages agree";
}

TEST_F(PayrollSheets, GridSheetFollowsTheColumnsWhereverTheUserMovedThem)
{
    // The position in this list is the column in the sheet: net pay comes first and so lands in A,
    // with its formula summing A4:A7. The last value of an entry tells whether the grid shows the
    // column; ToplamGVMatrah is the hidden one and must be exported all the same.
    const QList<payroll::BordroGridColumn> columns{
        {QStringLiteral("net_hakedis"), QStringLiteral("Net Toplamı"), true},
        {QStringLiteral("personel_adi"), QStringLiteral("Adı"), true},
        {QStringLiteral("personel_soyadi"), QStringLiteral("Soyadı"), true},
        {QStringLiteral("tc_kimlik_no"), QStringLiteral("TC Kimlik"), true},
        {QStringLiteral("ssk_gun"), QStringLiteral("SGK G."), true},
        {QStringLiteral("ToplamGVMatrah"), QStringLiteral("Yıllık GV Matr."), false},
        {QStringLiteral("giris_tarihi"), QStringLiteral("Giriş Tarihi"), true},
    };
    const XlsxWriter book = payroll_exports::payrollGridSheet(month, columns);
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("2025 Yılı Ocak Ayına ait Bordro"));
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("Net Toplamı"));
    EXPECT_EQ(book.textAt(2, 5), QStringLiteral("Yıllık GV Matr.")) << "hidden columns included";
    EXPECT_EQ(book.cell(3, 0)->style.numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(book.textAt(8, 0), QStringLiteral("=SUM(A4:A7)"));
    // The four net amounts of the month, together 11466158 kuruş or 114,661.58.
    EXPECT_EQ(cachedKurus(book, 8, 0), 2210467 + 3568403 + 3000000 + 2687288);
    EXPECT_EQ(book.textAt(8, 5), QStringLiteral("=SUM(F4:F7)"));
    EXPECT_EQ(book.textAt(8, 4), QString()) << "days are not summed";
    // Not even an empty cell is written under the identity numbers, which must not be summed.
    EXPECT_TRUE(book.cell(8, 3) == nullptr);
    EXPECT_EQ(book.textAt(8, 2), QStringLiteral("TOPLAM"));
    EXPECT_TRUE(isText(book, 3, 3));
    EXPECT_EQ(book.cell(3, 6)->kind, XlsxWriter::Cell::Kind::Date);
    // Day counts carry no number format, so they appear without the two decimals of the amounts.
    EXPECT_TRUE(book.cell(3, 4)->style.numberFormat.isEmpty());
}

} // namespace
