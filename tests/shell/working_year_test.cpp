/*
 * Checks the month rows of a working year in a company database: how missing months are filled in,
 * which months count as closed, and which open month work starts with. Every test uses a
 * WorkingYear on the connection the fixture opens, and some put rows in by SQL first to imitate a
 * file that already holds data.
 */
#include "shell/working_year.h"
#include "shell_fixture.h"

using namespace velmora;
using namespace velmora::shell;

namespace {

class WorkingYearTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the file is created before it is opened, since
        // MustExist does not make one.
        ShellFixture::SetUp();
        createDatabaseFile(companyDbPath(QStringLiteral("ABC")), DbKind::Company);
        db = openDatabase(QStringLiteral("wy"), companyDbPath(QStringLiteral("ABC")), DbKind::Company, OpenMode::MustExist);
    }
    void TearDown() override
    {
        // Closed by the connection name given in SetUp, before the base fixture is taken down.
        closeDatabase(QStringLiteral("wy"));
        ShellFixture::TearDown();
    }
    QSqlDatabase db;
};

TEST_F(WorkingYearTest, NewYearGetsExactlyTwelveMonths)
{
    WorkingYear wy(db);
    EXPECT_FALSE(wy.isComplete(2024));
    // The return value is the number of months added, not the number present.
    EXPECT_EQ(wy.addMissingMonths(2024), 12);
    const QList<MonthRow> months = wy.months(2024);
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first().name, QStringLiteral("Ocak"));
    EXPECT_EQ(months.first().period, 202401);
    EXPECT_EQ(months[1].name, QStringLiteral("Şubat"));
    EXPECT_EQ(months.last().name, QStringLiteral("Aralık"));
    EXPECT_EQ(months.last().period, 202412);
    EXPECT_TRUE(months.first().note.isEmpty());
    // Another year is untouched; asking again adds nothing.
    EXPECT_EQ(wy.monthCount(2025), 0);
    EXPECT_EQ(wy.addMissingMonths(2024), 0);
    EXPECT_EQ(wy.monthCount(2024), 12);
}

// The months of a year made again after another copy deleted them from under a payroll: a month
// whose payroll the file holds is made computed, never open beside it.
TEST_F(WorkingYearTest, AMonthMadeAgainBesideItsPayrollIsComputed)
{
    exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS bordro (bid INTEGER PRIMARY KEY AUTOINCREMENT, bordro_ay TEXT, personel_kodu TEXT)"));
    // The second payroll is for March of 2023. Matching on the month alone would wrongly close
    // March 2024, which the loop below expects open.
    for (const char* month : {"202401", "202303"})
        exec(db, QStringLiteral("INSERT INTO bordro (bordro_ay, personel_kodu) VALUES (?, 'P001')"), {QString::fromLatin1(month)});
    WorkingYear wy(db);
    EXPECT_EQ(wy.addMissingMonths(2024), 12);
    EXPECT_TRUE(wy.isClosed(WorkingPeriod(2024, 1)));
    for (int m = 2; m <= 12; ++m)
        EXPECT_FALSE(wy.isClosed(WorkingPeriod(2024, m))) << m;
    EXPECT_EQ(wy.firstOpenMonth(2024), WorkingPeriod(2024, 2));
}

TEST_F(WorkingYearTest, PartialYearGetsOnlyItsMissingMonths)
{
    // The note 'tamam' marks these five months closed. The period is the year times 100 plus the
    // month, so July is 202400 + 7 = 202407. Filling the year then adds 12 - 5 = 7 rows.
    for (int m : {1, 2, 3, 7, 9})
        exec(db, QStringLiteral("INSERT INTO bordroay (byili, bayi, byiliayi, aciklama) VALUES (2024, ?, ?, 'tamam')"),
             {WorkingPeriod::monthName(m), 202400 + m});
    WorkingYear wy(db);
    EXPECT_EQ(wy.monthCount(2024), 5);
    EXPECT_EQ(wy.addMissingMonths(2024), 7);
    EXPECT_EQ(wy.monthCount(2024), 12);
    // The months that were there keep their closing mark.
    EXPECT_TRUE(wy.isClosed(WorkingPeriod(2024, 7)));
    // August was missing, so it was added just now and starts open.
    EXPECT_FALSE(wy.isClosed(WorkingPeriod(2024, 8)));
    // A month can never be there twice.
    EXPECT_THROW(exec(db, QStringLiteral("INSERT INTO bordroay (byili, bayi, byiliayi) VALUES (2024, 'Ocak', 202401)")),
                 DbError);
}

TEST_F(WorkingYearTest, WorkingMonthIsTheFirstOpenOne)
{
    WorkingYear wy(db);
    // A year without month rows has no working month at all, unlike a fully closed year, which
    // gives January.
    EXPECT_FALSE(wy.firstOpenMonth(2024).has_value());
    wy.addMissingMonths(2024);
    EXPECT_EQ(wy.firstOpenMonth(2024), WorkingPeriod(2024, 1));
    for (int m : {1, 2, 3})
        wy.setClosed(WorkingPeriod(2024, m), true);
    EXPECT_EQ(wy.firstOpenMonth(2024), WorkingPeriod(2024, 4));
    for (int m = 4; m <= 12; ++m)
        wy.setClosed(WorkingPeriod(2024, m), true);
    EXPECT_EQ(wy.firstOpenMonth(2024), WorkingPeriod(2024, 1)); // all closed: January
    // Reopening an earlier month makes it the working month again, even with later ones closed.
    wy.setClosed(WorkingPeriod(2024, 2), false);
    EXPECT_EQ(wy.firstOpenMonth(2024), WorkingPeriod(2024, 2));
}

} // namespace
