/*
 * Checks the cells of the account workbooks built from movements written to a test database. Each
 * test follows one path: rows go into the tables, a query function reads them into a list or
 * pivot, and a workbook function turns that into cells. The layouts share one rule: data starts at
 * sheet row 4, and with n data rows the totals stand in row n+5. A totals cell carries its SUM
 * formula as text and the computed value as number, so both are checked.
 */
#include "accounts/account_exports.h"

#include "accounts_fixture.h"
#include "common/rounding.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::accounts;
using test::at;

namespace {

using Exports = test::AccountsFixture;
// A fixed date and time, so the workbooks do not depend on the day the tests run.
const WorkbookHeading kHeading{u"Deneme A.Ş."_qs, QDateTime(QDate(2017, 4, 2), QTime(10, 0))};

// Turns a sheet reference into the zero-based indexes that book.cell takes. Letters count in base
// 26 with A as 1: "G" gives 7 and so column 6, "AA" gives 26 + 1 = 27 and so column 26. The
// reference needs capital letters followed by a row number.
const XlsxWriter::Cell& cellAt(const XlsxWriter& book, const char* ref)
{
    // "G6" -> row 5, column 6
    const QString r = QString::fromLatin1(ref);
    int col = 0, i = 0;
    while (r.at(i).isLetter())
        col = col * 26 + (r.at(i++).unicode() - 'A' + 1);
    // Static because a reference to it is returned. An absent cell reads as this empty one, so
    // tests that care about absence ask book.cell for nullptr instead.
    static const XlsxWriter::Cell none;
    const auto* c = book.cell(r.mid(i).toInt() - 1, col - 1);
    return c ? *c : none;
}

TEST_F(Exports, MovementWorkbookRunningBalanceAndTotals)
{
    movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs, u"Avans"_qs);
    movement(u"P1"_qs, at(2017, 3, 10), 0, 300, u"201703"_qs, u"Net Ücreti"_qs);
    const auto list = movementList(db, {.person = u"P1"_qs, .byDate = true});
    const XlsxWriter book = movementWorkbook(list, kHeading, u"Ali Veli"_qs, u"Hepsi"_qs, u"Hepsi"_qs);
    EXPECT_EQ(cellAt(book, "G4").number, 100.0);
    EXPECT_EQ(cellAt(book, "G5").number, -200.0);
    // Two movements fill rows 4 and 5, so the totals are in row 7. The balance there is 100 - 300
    // = -200, carried over from the last row and not a sum of column G.
    EXPECT_EQ(cellAt(book, "G7").number, -200.0) << "G(n+5) holds the last running balance";
    EXPECT_EQ(cellAt(book, "E7").text, u"=SUM(E4:E5)"_qs);
    EXPECT_EQ(cellAt(book, "E7").number, 100.0);
    EXPECT_EQ(cellAt(book, "F7").number, 300.0);
    EXPECT_EQ(cellAt(book, "D7").text, u"TOPLAM"_qs);
    EXPECT_EQ(cellAt(book, "A2").text, u"Ali Veli - Yılı/Ayı:Hepsi Türü:Hepsi"_qs);
    EXPECT_EQ(cellAt(book, "E4").style.numberFormat, u"#,##0.00"_qs);
    EXPECT_TRUE(cellAt(book, "A1").style.bold);
    EXPECT_EQ(cellAt(book, "A1").style.fontSize, 14.0);
}

// With no rows the total lands in row 0 + 5 = 5 and the range runs backwards, from row 4 up to the
// heading row 3. The formula keeps that form, and its stored value is 0.
TEST_F(Exports, EmptyBalanceListSumsRowsFourToThree)
{
    const XlsxWriter book = balanceWorkbook({}, kHeading, u"Hepsi"_qs, u"2017"_qs);
    EXPECT_EQ(cellAt(book, "D5").text, u"=SUM(D4:D3)"_qs);
    EXPECT_EQ(cellAt(book, "D5").number, 0.0);
    EXPECT_EQ(cellAt(book, "C5").text, u"TOPLAM TUTARLAR"_qs);
    EXPECT_EQ(cellAt(book, "A3").text, u"SN"_qs);
    EXPECT_EQ(cellAt(book, "H3").text, u"Bölümü"_qs);
    EXPECT_EQ(cellAt(book, "A2").text, u"Yılı/Ayı:Hepsi Yılı:2017"_qs);
}

TEST_F(Exports, BalanceWorkbookRows)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs, u"Merkez"_qs, u"Satış"_qs);
    movement(u"P1"_qs, at(2017, 3, 5), 100.5, 0, u"201703"_qs);
    movement(u"P1"_qs, at(2017, 3, 6), 0, 40.25, u"201703"_qs);
    const XlsxWriter book = balanceWorkbook(balanceList(db, {}), kHeading, u"Hepsi"_qs, u"Hepsi"_qs);
    EXPECT_EQ(cellAt(book, "C4").text, u"Ali Veli"_qs);
    // The person's two movements fold into one row: 100.5 - 40.25 = 60.25. One row puts the total
    // in row 6.
    EXPECT_EQ(cellAt(book, "F4").number, 60.25);
    EXPECT_EQ(cellAt(book, "F6").text, u"=SUM(F4:F4)"_qs);
    EXPECT_EQ(cellAt(book, "F6").number, 60.25);
}

TEST_F(Exports, PivotWithTheMonthsAttendance)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs);
    person(u"P2"_qs, u"Can"_qs, u"Er"_qs);
    movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs, u"Avans"_qs);
    movement(u"P2"_qs, at(2017, 3, 5), 0, 50, u"201703"_qs, u"Prim"_qs);
    AccountFilter f{.month = u"201703"_qs};
    const Pivot pivot = kindPivot(db, f, kindTotals(db, f));
    // Must run before the table is created below: a missing table gives no value instead of an
    // error.
    EXPECT_FALSE(monthAttendance(db, f.month).has_value()) << "no attendance table yet";
    const XlsxWriter without = pivotWorkbook(pivot, std::nullopt, kHeading, f.month, u"Hepsi"_qs);
    // Zero-based row 2, column 6 is G3. Code, name, two kinds, the balance and the department take
    // A to F, so the workplace is the last column and attendance would start at H.
    EXPECT_EQ(without.textAt(2, 6), u"İşyeri"_qs);
    EXPECT_EQ(without.textAt(2, 7), QString()) << "no attendance columns";

    exec(db, u"CREATE TABLE aypuantaj (personel_kodu TEXT, bordro_ay TEXT, normal_mesai_saat INTEGER, "
             "tatil_mesai_saat INTEGER, toplam_gun INTEGER, ucretsizizin INTEGER, eksikgunnedeni TEXT, gucret REAL)"_qs);
    exec(db, u"INSERT INTO aypuantaj VALUES ('P1', '201703', 250, 0, 30, 0, '', 123.456)"_qs);
    const auto att = monthAttendance(db, f.month);
    ASSERT_TRUE(att.has_value());
    const XlsxWriter book = pivotWorkbook(pivot, att, kHeading, f.month, u"Hepsi"_qs);
    EXPECT_EQ(cellAt(book, "A2").text, u"Yılı/Ayı:2017/Mart - Yılı:Hepsi"_qs);
    EXPECT_EQ(cellAt(book, "H3").text, u"N.F.M.S."_qs);
    // The hours are stored in hundredths: 250 becomes 2.5.
    EXPECT_EQ(cellAt(book, "H4").number, 2.5);
    // 30 days at 123.456 give 3703.68, compared as 370368 whole kuruş to keep floating remainders
    // out.
    EXPECT_EQ(toKurus(cellAt(book, "M4").number), 370368);
    // This is I4: a stored 0 leaves the cell out instead of writing a zero.
    EXPECT_EQ(book.cell(3, 8), nullptr) << "no holiday overtime";
    EXPECT_EQ(book.cell(4, 7), nullptr) << "a person without an attendance row has empty cells";
    EXPECT_EQ(cellAt(book, "E7").text, u"=SUM(E4:E5)"_qs) << "KALAN BAKİYE summed";
    // 100 for P1 and -50 for P2.
    EXPECT_EQ(cellAt(book, "E7").number, 50.0);
    EXPECT_EQ(cellAt(book, "B7").text, u"TOPLAM"_qs);
}

// No person records are made here: the bulk view lists movements by themselves, unlike the balance
// list, which needs the person. Debits are summed in H and credits in I.
TEST_F(Exports, BulkWorkbookSumsDebitsAndCredits)
{
    movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs);
    movement(u"P2"_qs, at(2017, 3, 6), 0, 30, u"201703"_qs);
    const XlsxWriter book = bulkWorkbook(bulkView(db, {}), kHeading);
    EXPECT_EQ(cellAt(book, "E4").text, u"Mart"_qs);
    EXPECT_EQ(cellAt(book, "H7").text, u"=SUM(H4:H5)"_qs);
    EXPECT_EQ(cellAt(book, "I7").number, 30.0);
    EXPECT_EQ(cellAt(book, "C7").text, u"TOPLAM TUTARLAR"_qs);
}

} // namespace
