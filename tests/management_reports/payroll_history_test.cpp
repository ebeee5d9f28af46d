/*
 * Tests the functions behind the payroll history window without the window: the rows of a month
 * range with their totals, the title, the list of years, the column table and the workbook. Most
 * tests insert the same small payroll through `months`, describe the range with `request` and
 * compare one field of the result as a list, with total rows marked. No cards are inserted, so the
 * names checked come from the payroll rows themselves.
 */
#include "common/rounding.h"
#include "management_fixture.h"
#include "management_reports/payroll_history.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::management;

namespace {

class PayrollHistory : public test::ManagementFixture {
protected:
    // Two persons over November 2024 to February 2025, and one row outside the range.
    void months()
    {
        const char* range[] = {"202411", "202412", "202501", "202502"};
        // Makes P2's net pay differ by month, 30001 to 30004, so a total shows which months it
        // contains: all four add 1 + 2 + 3 + 4 = 10 to 4 x 30000.
        int k = 0;
        for (const char* m : range) {
            ++k;
            // P2 goes in before P1, so a list with P1 first proves sorting and not insertion
            // order. P1 gets no `ssk_gun`, which tests how a sum treats an empty value.
            payrollRow(QStringLiteral("P2"), QString::fromLatin1(m),
                       {{QStringLiteral("brut_ucreti"), 45000.0}, {QStringLiteral("net_hakedis"), 30000.0 + k},
                        {QStringLiteral("ssk_gun"), 30}, {QStringLiteral("yevmiye"), 1500.0}});
            payrollRow(QStringLiteral("P1"), QString::fromLatin1(m),
                       {{QStringLiteral("brut_ucreti"), 20002.50}, {QStringLiteral("net_hakedis"), 17002.12},
                        {QStringLiteral("yevmiye"), 666.75}});
        }
        // One month past the range: if it slipped in, the gross total would be 1.00 too high.
        payrollRow(QStringLiteral("P1"), QStringLiteral("202503"), {{QStringLiteral("brut_ucreti"), 1.0}});
    }
    // November 2024 to February 2025. The last month's number is smaller than the first's, so
    // comparing months without their years would find nothing.
    static HistoryRequest request(HistoryTotals totals)
    {
        HistoryRequest r;
        r.firstYear = QStringLiteral("2024");
        r.firstMonth = 11;
        r.lastYear = QStringLiteral("2025");
        r.lastMonth = 2;
        r.totals = totals;
        return r;
    }
    // Joins one field of the rows into a list that can be compared in a single check. Total rows
    // get "T:" in front, so their position is tested along with the values.
    static QStringList column(const std::vector<Row>& rows, const char* field)
    {
        QStringList out;
        for (const Row& r : rows)
            out << (isTotalRow(r) ? QStringLiteral("T:") : QString()) + r.text(QString::fromLatin1(field));
        return out;
    }
};

TEST_F(PayrollHistory, RangeAcrossTheYearEndListsFourMonthsInOrder)
{
    months();
    const auto rows = historyRows(db, request(HistoryTotals::All));
    // Eight payroll rows, two persons in four months, and one total.
    ASSERT_EQ(rows.size(), 9u);
    // The one total of the range heads the list.
    EXPECT_EQ(column(rows, "bordro_ay"),
              (QStringList{"T:", "202411", "202411", "202412", "202412", "202501", "202501", "202502", "202502"}));
    // Skips the total and takes the two rows of November, which are sorted by person code.
    EXPECT_EQ(column(rows, "personel_kodu").mid(1, 2), (QStringList{"P1", "P2"}));
    const Row& total = rows[0];
    EXPECT_EQ(total.text(QStringLiteral("personel_adi")), QStringLiteral("TOPLAMLAR"));
    EXPECT_EQ(toKurus(total.number(QStringLiteral("brut_ucreti"))), toKurus(4 * 45000.0 + 4 * 20002.50));
    EXPECT_EQ(toKurus(total.number(QStringLiteral("net_hakedis"))), toKurus(4 * 30000.0 + 10 + 4 * 17002.12));
    // Whole-number sums count empty values as 0; the daily wage is the average.
    EXPECT_EQ(total.integer(QStringLiteral("ssk_gun")), 120);
    // Both persons have four rows, so the average over eight rows equals the average of the two
    // wages, 1083.375.
    EXPECT_EQ(toKurus(total.number(QStringLiteral("yevmiye"))), toKurus((1500.0 + 666.75) / 2));
    EXPECT_EQ(historyTitle(request(HistoryTotals::All), {}),
              QStringLiteral("Kasım/2024 - Şubat/2025 Tüm Personellere Ait Bordro Raporu"));
}

TEST_F(PayrollHistory, MonthlyTotalsCarryTheirMonthAndHeadTheirGroup)
{
    months();
    const auto rows = historyRows(db, request(HistoryTotals::Monthly));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(column(rows, "bordro_ay"), (QStringList{"T:202411", "202411", "202411", "T:202412", "202412", "202412",
                                                     "T:202501", "202501", "202501", "T:202502", "202502", "202502"}));
    // Each month takes three rows, its total first, so row 9 is the total of February: 30004 +
    // 17002.12 = 47006.12.
    EXPECT_EQ(toKurus(rows[9].number(QStringLiteral("net_hakedis"))), toKurus(30004.0 + 17002.12));
    // A monthly total fills the month and leaves the year field empty.
    EXPECT_TRUE(rows[9].isEmpty(QStringLiteral("bordroyil")));
    EXPECT_EQ(historyTitle(request(HistoryTotals::Monthly), {}),
              QStringLiteral("Kasım/2024 - Şubat/2025 Tüm Personellere Ait Aylık Toplamları Bordro Raporu"));
}

TEST_F(PayrollHistory, YearlyAndPersonTotals)
{
    months();
    const auto years = historyRows(db, request(HistoryTotals::Yearly));
    // Eight payroll rows and two totals, for the years here and for the persons below.
    ASSERT_EQ(years.size(), 10u);
    EXPECT_EQ(column(years, "bordroyil"),
              (QStringList{"T:2024", "2024", "2024", "2024", "2024", "T:2025", "2025", "2025", "2025", "2025"}));
    const auto people = historyRows(db, request(HistoryTotals::Person));
    ASSERT_EQ(people.size(), 10u);
    EXPECT_EQ(column(people, "personel_kodu"), (QStringList{"T:P1", "P1", "P1", "P1", "P1", "T:P2", "P2", "P2", "P2", "P2"}));
    // In a person's total the name field holds the person, so the word "TOPLAMLAR" stands in the
    // department field instead.
    EXPECT_EQ(people[0].text(QStringLiteral("calis_bolum")), QStringLiteral("TOPLAMLAR"));
    EXPECT_EQ(people[0].text(QStringLiteral("personel_adi")), QStringLiteral("AdP1"));
    EXPECT_EQ(toKurus(people[0].number(QStringLiteral("brut_ucreti"))), toKurus(4 * 20002.50));
}

TEST_F(PayrollHistory, OnePersonAndEmptyRanges)
{
    months();
    HistoryRequest r = request(HistoryTotals::All);
    r.onePerson = true;
    r.personCode = QStringLiteral("P2");
    const auto rows = historyRows(db, r);
    // The total and P2's four months.
    ASSERT_EQ(rows.size(), 5u);
    for (size_t k = 1; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].text(QStringLiteral("personel_kodu")), QStringLiteral("P2"));
    // The name is passed with a blank at its end, as the computed `adsoyad` delivers it, and the
    // title adds its own; the expected text therefore has two.
    EXPECT_EQ(historyTitle(r, QStringLiteral("AdP2 SoyadP2 ")),
              QStringLiteral("AdP2 SoyadP2  Kasım/2024 - Şubat/2025 Bordro Raporu"));
    r.personCode = QStringLiteral("P9");
    // With no payroll rows there is no total row either: the result is empty, not a line of zeros.
    EXPECT_TRUE(historyRows(db, r).empty());
    // First month after the last one: nothing.
    HistoryRequest backwards = request(HistoryTotals::All);
    backwards.firstYear = QStringLiteral("2025");
    backwards.lastYear = QStringLiteral("2024");
    EXPECT_TRUE(historyRows(db, backwards).empty());
    // A typed year reaches the query as a value only.
    HistoryRequest typed = request(HistoryTotals::All);
    typed.firstYear = QStringLiteral("2099' OR '1'='1");
    EXPECT_TRUE(historyRows(db, typed).empty());
}

TEST_F(PayrollHistory, YearListRunsToNextYear)
{
    // The year is passed in, so the test doesn't depend on the clock. From 2005 to 2027, both
    // included, makes 23.
    const QStringList years = historyYears(2026);
    EXPECT_EQ(years.first(), QStringLiteral("2005"));
    EXPECT_EQ(years.last(), QStringLiteral("2027"));
    EXPECT_EQ(years.size(), 23);
}

TEST_F(PayrollHistory, GridColumnsAndComputedFields)
{
    const auto& cols = historyColumns();
    // The positions matter beyond this table: the workbook takes its column order as these
    // indexes, and the window test steps to column 60 as the last one. An inserted column shifts
    // them all.
    ASSERT_EQ(cols.size(), 61u);
    EXPECT_EQ(cols[0].field, QStringLiteral("bordro_ay"));
    EXPECT_EQ(cols[60].field, QStringLiteral("calis_bolum"));
    EXPECT_TRUE(cols[1].hidden);
    EXPECT_TRUE(cols[6].money);
    // Made of digits, yet it must not be formatted as an amount.
    EXPECT_FALSE(cols[49].money); // tc_kimlik_no
    EXPECT_TRUE(cols[35].money);  // KumuleAsUcretMatrah
    Row r{{QStringLiteral("personel_adi"), QStringLiteral("Ali")},
          {QStringLiteral("personel_soyadi"), QStringLiteral("Kaya")},
          {QStringLiteral("gv_matrahi"), 100.25},
          {QStringLiteral("onceki_aylarGVmatrahi"), 1000.0},
          {QStringLiteral("ozel_indirim"), 50.0}};
    // The trailing blank is part of the computed value.
    EXPECT_EQ(historyValue(r, QStringLiteral("adsoyad")).toString(), QStringLiteral("Ali Kaya "));
    // This month's base and that of the earlier months: 100.25 + 1000.00.
    EXPECT_EQ(toKurus(historyValue(r, QStringLiteral("ToplamGVMatrah")).toDouble()), toKurus(1100.25));
    // The row holds just `ozel_indirim` for this sum; fields it lacks add nothing.
    EXPECT_EQ(toKurus(historyValue(r, QStringLiteral("KumuleAsUcretMatrah")).toDouble()), toKurus(50.0));
}

TEST_F(PayrollHistory, WorkbookFormatsAmountsWhereverTheirColumnsStand)
{
    months();
    const auto rows = historyRows(db, request(HistoryTotals::Monthly));
    // The user moved "Aylık Maaşı" (6) to the front and the identity number (49) after it.
    QList<int> order{6, 49, 0, 2};
    const XlsxWriter book = historyWorkbook(rows, order, QStringLiteral("Firma"), QStringLiteral("Başlık"));
    EXPECT_EQ(book.textAt(0, 0), QStringLiteral("Firma"));
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("Başlık"));
    EXPECT_EQ(book.cell(0, 0)->style.fontSize, 14);
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("Aylık Maaşı"));
    EXPECT_EQ(book.textAt(2, 1), QStringLiteral("TC Kimlik"));
    // Rows count from 0: firm, title, captions, then data from row 3. Row 4 is thus an ordinary
    // payroll row, and its amount is formatted although the column was moved to the front.
    EXPECT_EQ(book.cell(4, 0)->style.numberFormat, kXlsxMoneyFormat);
    // The name column may have no cell here; if it has one, it carries no number format.
    EXPECT_TRUE(book.cell(4, 3) == nullptr || book.cell(4, 3)->style.numberFormat.isEmpty());
    // A monthly total carries its month: with the month first it is not bold in the workbook.
    const XlsxWriter monthly = historyWorkbook(rows, {0, 2, 6}, QStringLiteral("Firma"), QStringLiteral("Başlık"));
    EXPECT_EQ(monthly.textAt(3, 0), QStringLiteral("202411"));
    EXPECT_FALSE(monthly.cell(3, 2)->style.bold);
    const auto all = historyRows(db, request(HistoryTotals::All));
    const XlsxWriter whole = historyWorkbook(all, {0, 2, 6}, QStringLiteral("Firma"), QStringLiteral("Başlık"));
    // The total of the whole range has no month, so its first cell is empty and the row is bold;
    // the payroll row below it is not.
    EXPECT_TRUE(whole.cell(3, 2)->style.bold);
    EXPECT_FALSE(whole.cell(4, 2)->style.bold);
}

} // namespace
