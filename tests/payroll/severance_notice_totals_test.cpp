/*
 * Checks the severance and notice totals that KidemIhbarBul collects from the bordro table. Each
 * test gets its own company database in a temporary directory, writes its payroll rows through
 * add(), and only then asks for the totals. The result is read by position: months[0] is the month
 * asked for, months[1] and months[2] the two before it. Money is compared as whole kurus through
 * toKurus, so the noise of doubles cannot decide a test.
 */
#include "common/database.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "payroll/bordro_schema.h"
#include "payroll/severance_notice_totals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

struct SevNoticeFixture : ::testing::Test {
    // Declared before the database so that it is destroyed after it: the file is closed before its
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    void SetUp() override
    {
        payroll::registerBordroTable();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F.db")), DbKind::Company, OpenMode::CreateIfMissing);
    }
    // Each row belongs to the same person P, so two calls for one month make two counted rows. The
    // tax columns are derived from the two amounts and rounded by R2.
    void add(const char* month, double severance, double notice, double yevmiye = 1000, const QString& isyeri = {})
    {
        RowStore(file->db(), QStringLiteral("bordro"))
            .insert(Row{{QStringLiteral("bordro_ay"), QString::fromLatin1(month)}, {QStringLiteral("personel_kodu"), QStringLiteral("P")},
                        {QStringLiteral("isyeri"), isyeri},
                        {QStringLiteral("kidem_tazminati"), severance}, {QStringLiteral("kidem_tazminati_dv"), R2(severance * 0.00759)},
                        {QStringLiteral("ihbar_tazminati"), notice}, {QStringLiteral("ihbar_tazminati_dv"), R2(notice * 0.00759)},
                        {QStringLiteral("ihbar_tazminati_gv"), R2(notice * 0.15)}, {QStringLiteral("yevmiye"), yevmiye}});
    }
};

TEST_F(SevNoticeFixture, MonthAloneOrThreeMonthsBackAcrossTheYear)
{
    add("202501", 60000, 14000);
    add("202412", 30000, 0);
    add("202411", 0, 7000);
    // One month outside the window of 202501, 202412 and 202411. Were it taken into the last slot,
    // the severance count of 0 expected there would fail.
    add("202410", 99999, 0);
    const auto one = payroll::KidemIhbarBul(file->db(), WorkingPeriod(2025, 1), false, 26005.50);
    EXPECT_EQ(one.months[0].severanceCount, 1);
    EXPECT_EQ(one.months[0].noticeCount, 1) << "a row with both adds to both";
    EXPECT_EQ(toKurus(one.months[0].severance), 6000000);
    // 14000 * 0.15 = 2100.00, which is 210000 kurus.
    EXPECT_EQ(toKurus(one.months[0].noticeIncomeTax), 210000);
    EXPECT_EQ(one.months[1].severanceCount, 0) << "earlier months are not read without the box";

    const auto three = payroll::KidemIhbarBul(file->db(), WorkingPeriod(2025, 1), true, 26005.50);
    EXPECT_EQ(three.months[1].month.text(), QStringLiteral("202412"));
    EXPECT_EQ(three.months[2].month.text(), QStringLiteral("202411"));
    EXPECT_EQ(toKurus(three.months[1].severance), 3000000);
    EXPECT_EQ(three.months[2].noticeCount, 1);
    EXPECT_EQ(three.months[2].severanceCount, 0);

    const auto empty = payroll::KidemIhbarBul(file->db(), WorkingPeriod(2025, 6), true, 26005.50);
    for (const auto& m : empty.months)
        EXPECT_EQ(m.severanceCount + m.noticeCount + toKurus(m.severance + m.notice), 0);
}

TEST_F(SevNoticeFixture, RestrictedToTheReportsRowsWhenAsked)
{
    add("202501", 60000, 0, 1000, QStringLiteral("Merkez"));
    add("202501", 0, 14000, 1000, QStringLiteral("Şube"));
    add("202412", 30000, 0, 1000, QStringLiteral("Şube"));
    add("202411", 0, 7000, 1000, QStringLiteral("Merkez"));
    payroll::BordroRestriction merkez;
    merkez.workplaceChecked = true;
    merkez.workplace = QStringLiteral("Merkez");
    const auto three = payroll::KidemIhbarBul(file->db(), WorkingPeriod(2025, 1), true, 26005.50, merkez);
    EXPECT_EQ(toKurus(three.months[0].severance), 6000000);
    EXPECT_EQ(three.months[0].noticeCount, 0);
    EXPECT_EQ(three.months[1].severanceCount, 0);
    EXPECT_EQ(toKurus(three.months[2].notice), 700000);
    // The same call without a restriction takes in the Şube rows again, which shows that the zeros
    // above came from the filter.
    const auto company = payroll::KidemIhbarBul(file->db(), WorkingPeriod(2025, 1), true, 26005.50);
    EXPECT_EQ(toKurus(company.months[0].notice), 1400000);
    EXPECT_EQ(toKurus(company.months[1].severance), 3000000);
}

TEST_F(SevNoticeFixture, MinimumDailyWageCountedInKurus)
{
    // The monthly minimum of 5004 over 30 days is 166.80 a day. This row is exactly at it, the
    // next one kurus above, so only this one counts as paid at the minimum.
    add("200801", 1000, 500, 166.80);
    add("200801", 1000, 0, 166.81);
    const auto t = payroll::KidemIhbarBul(file->db(), WorkingPeriod(2008, 1), false, 5004);
    EXPECT_EQ(t.months[0].severanceCount, 2);
    EXPECT_EQ(t.months[0].severanceAtMinimum, 1);
    EXPECT_EQ(t.months[0].noticeAtMinimum, 1);
}

} // namespace
} // namespace velmora::test
