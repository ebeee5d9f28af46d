/*
 * Checks how a department changed on the personnel card reaches payroll rows that were already
 * computed. The tests compute one or two months through the shared fixture, change the card table
 * directly, call IsyeriBolumGorevAktar and read the department back from the bordro rows. The
 * edits come after the runs, since a run made later could take the new department by itself and
 * prove nothing.
 */
#include "four_person_month.h"
#include "payroll/bordro_personnel_update.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

struct PersUpdateFixture : ::testing::Test, FourPersonMonth {
    QString department(const char* pkod, int month)
    {
        // The month is matched in its stored text form, such as 202501. A person without a row
        // that month gives an empty Row, so a wrong code fails the comparison instead of reading
        // an empty optional.
        return RowStore(db, QStringLiteral("bordro"))
            .first(Where(QStringLiteral("bordro_ay"), WorkingPeriod(2025, month).text()).and_(QStringLiteral("personel_kodu"), QString::fromLatin1(pkod)))
            .value_or(Row{})
            .text(QStringLiteral("calis_bolum"));
    }
};

TEST_F(PersUpdateFixture, EveryMonthOfTheMatchingPersonFollowsTheCard)
{
    ASSERT_EQ(run(1).status, payroll::RunOutcome::Status::Done);
    ASSERT_EQ(run(2).status, payroll::RunOutcome::Status::Done);
    // An older row of code P003 under another person number is not P003's.
    RowStore(db, QStringLiteral("bordro")).updateWhere(Where(QStringLiteral("personel_kodu"), QStringLiteral("P003")).and_(QStringLiteral("bordro_ay"), QStringLiteral("202501")),
                                                      Row{{QStringLiteral("perno"), 99}});
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")),
                                          Row{{QStringLiteral("calistigi_bolum"), QStringLiteral("Muhasebe")}});
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P003")),
                                          Row{{QStringLiteral("calistigi_bolum"), QStringLiteral("Depo")}});
    // Eight rows exist, and three change: P002 in both months and P003 in February. Rows that
    // already agree with their card are not counted.
    EXPECT_EQ(payroll::IsyeriBolumGorevAktar(db), 3);
    EXPECT_EQ(department("P002", 1), QStringLiteral("Muhasebe"));
    EXPECT_EQ(department("P002", 2), QStringLiteral("Muhasebe"));
    EXPECT_EQ(department("P003", 1), QStringLiteral("Satış"));
    EXPECT_EQ(department("P003", 2), QStringLiteral("Depo"));
    EXPECT_EQ(department("P001", 1), QStringLiteral("Üretim"));
}

TEST_F(PersUpdateFixture, ACodeDifferingInCaseIsAnotherPerson)
{
    ASSERT_EQ(run(1).status, payroll::RunOutcome::Status::Done);
    // The person number stays as it was, so the letter case alone keeps the row from its card.
    RowStore(db, QStringLiteral("bordro")).updateWhere(Where(QStringLiteral("personel_kodu"), QStringLiteral("P002")),
                                                      Row{{QStringLiteral("personel_kodu"), QStringLiteral("p002")}});
    RowStore(db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")),
                                          Row{{QStringLiteral("calistigi_bolum"), QStringLiteral("Muhasebe")}});
    EXPECT_EQ(payroll::IsyeriBolumGorevAktar(db), 0);
    EXPECT_EQ(department("p002", 1), QStringLiteral("Yönetim"));
}

} // namespace
} // namespace velmora::test
