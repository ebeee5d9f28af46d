/*
 * Checks a year's overtime and day totals per person, from January to the working month, by saving
 * sheet rows and reading them back summed. The fixture's rows go through the sheet store, so the
 * totals are taken from the database; the limit cases instead build a row in memory. The last test
 * follows the same totals into the window, the printed report and the workbook.
 */
#include "attendance/TaylikpunajRF.h"
#include "attendance/sheet_store.h"
#include "attendance/yearly_totals.h"
#include "attendance_fixture.h"

#include <QTableWidget>

namespace velmora::attendance {
namespace {

struct YearlyFixture : test::AttendanceFixture {
    void SetUp() override
    {
        AttendanceFixture::SetUp();
        addPerson(QStringLiteral("P1"));
        addPerson(QStringLiteral("P2"));
    }
    // A saved row with the overtime hours as stored (hours,minutes x 100).
    void saved(const char* code, int year, int month, int normal, int holiday, int days = 30)
    {
        // Each call writes one row for one person and month, so a test builds a year by calling it
        // once per month.
        std::vector<SheetRow> rows(1);
        rows[0].bordro_ay = WorkingPeriod(year, month).text();
        rows[0].personel_kodu = QString::fromLatin1(code);
        rows[0].normal_mesai_saat = normal;
        rows[0].tatil_mesai_saat = holiday;
        rows[0].toplam_gun = days;
        SheetStore(db).write(rows);
    }
};

TEST_F(YearlyFixture, JanuaryToTheWorkingMonthInMinutes)
{
    saved("P1", 2024, 1, 130, 0);
    // 1 h 30 twice must give 3,00. Adding the stored numbers as they are would give 260, so the
    // sum has to be made in minutes.
    saved("P1", 2024, 2, 130, 0);
    saved("P1", 2024, 3, 0, 45);
    saved("P1", 2024, 4, 9900, 0); // after the working month
    saved("P1", 2023, 12, 9900, 0);
    saved("P9", 2024, 2, 500, 0);  // no longer in pers
    saved("P2", 2024, 3, 100, 0, 20);
    const auto rows = yearlyTotals(db, WorkingPeriod(2024, 3));
    // P1, P2 and the total row. P9 gets no row, and his 5 hours are missing from the total as
    // well.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].code, QStringLiteral("P1"));
    EXPECT_EQ(hoursMinutesText(rows[0].normalMinutes), QStringLiteral("3,00"));
    EXPECT_EQ(hoursMinutesText(rows[0].totalMinutes()), QStringLiteral("3,45"));
    EXPECT_EQ(rows[0].toplamGun, 90);
    EXPECT_TRUE(rows[2].total);
    EXPECT_EQ(rows[2].adsoyad, QStringLiteral(" TOPLAMLAR"));
    // P1's 3,45 and P2's 1,00; the days are 90 + 20.
    EXPECT_EQ(hoursMinutesText(rows[2].totalMinutes()), QStringLiteral("4,45"));
    EXPECT_EQ(rows[2].toplamGun, 110);
}

struct AttwinLimitCase {
    const char* name;
    int normal, holiday; // stored x 100
    double limit;
    bool red;
};
class AttwinYearlyLimit : public ::testing::TestWithParam<AttwinLimitCase> {};

TEST_P(AttwinYearlyLimit, RedAboveTheLimitOnly)
{
    const auto& c = GetParam();
    YearlyRow r;
    // The stored form is split before use: 27001 is 270 hours and 1 minute, 16201 minutes, one
    // more than a limit of 270 hours allows.
    r.normalMinutes = (c.normal / 100) * 60 + c.normal % 100;
    r.tatilMinutes = (c.holiday / 100) * 60 + c.holiday % 100;
    EXPECT_EQ(overYearlyLimit(r, c.limit), c.red) << c.name;
    // The same hours on a total row are never marked, since the limit is for one person.
    r.total = true;
    EXPECT_FALSE(overYearlyLimit(r, c.limit)) << c.name;
}
// Reaching the limit exactly is still allowed, and a limit of 0 means none, so even 900 hours stay
// unmarked.
INSTANTIATE_TEST_SUITE_P(Limits, AttwinYearlyLimit,
                         ::testing::Values(AttwinLimitCase{"above", 25000, 3000, 270, true},
                                           AttwinLimitCase{"exactly", 27000, 0, 270, false},
                                           AttwinLimitCase{"one_minute_over", 27001, 0, 270, true},
                                           AttwinLimitCase{"no_limit", 90000, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(YearlyFixture, WindowMarksRowsAndTheTotalStaysBoldNotRed)
{
    saved("P1", 2024, 1, 25000, 3000);
    // Exactly 270 hours, so P2's row stays plain beside P1's 280. The total row, 550 hours, is
    // bold for being the total and must not turn red.
    saved("P2", 2024, 1, 27000, 0);
    TaylikpunajRF w(db);
    w.showMonth(WorkingPeriod(2024, 3), 270);
    EXPECT_EQ(w.title(), QStringLiteral("2024 / Ocak-Mart Ayları Puantaj Toplamları Raporu"));
    QTableWidget* g = w.grid();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(0, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(g->item(0, 0)->font().bold());
    EXPECT_NE(g->item(1, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(g->item(1, 0)->font().bold());
    EXPECT_TRUE(g->item(2, 1)->font().bold());
    EXPECT_NE(g->item(2, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(g->item(0, 11)->text(), QStringLiteral("280,00"));
    const auto report = yearlyReport(w.rows(), w.title(), db);
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->prepare().pageTexts(0).contains(QStringLiteral("280,00")));
    const XlsxWriter book = yearlyWorkbook(w.rows(), w.title(), QStringLiteral("Firma"));
    EXPECT_EQ(book.textAt(5, 1), QStringLiteral(" TOPLAMLAR"));
    EXPECT_TRUE(book.cell(5, 1)->style.bold);
}

} // namespace
} // namespace velmora::attendance
