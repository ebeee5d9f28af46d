/*
 * Checks the account movement reports against a small set of postings around March 2025: lines per
 * person, lines per workplace, overall totals, and the title and period texts. The fixture
 * supplies the database and the posting helper. A test posts its rows first, then hands one
 * AccountRange to both the line and the total queries so that their figures can be compared. Money
 * is compared in whole kuruş, which keeps floating-point noise out of the results.
 */
#include "common/rounding.h"
#include "management_fixture.h"
#include "management_reports/account_reports.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::management;

namespace {

class AccountReports : public test::ManagementFixture {
protected:
    // Both end dates belong to the range. No restriction is switched on here; a test that needs
    // one changes its own copy.
    AccountRange range() const
    {
        AccountRange r;
        r.first = QDate(2025, 3, 1);
        r.last = QDate(2025, 3, 31);
        return r;
    }
    // The 999 and 777 postings lie one minute before March and on the first midnight after it, so
    // a slip at either bound shows up in P1's sums. P1 takes the helper's default workplace,
    // expected to be Merkez: 1000.10 + 300.33 = 1300.43.
    void movements()
    {
        movement(QStringLiteral("P1"), QDateTime(QDate(2025, 2, 28), QTime(23, 59)), 999, 0);         // before
        movement(QStringLiteral("P1"), QDateTime(QDate(2025, 3, 1), QTime(0, 0)), 1000.10, 0);        // start day
        movement(QStringLiteral("P1"), QDateTime(QDate(2025, 3, 31), QTime(14, 30)), 0, 250.05);      // end day
        movement(QStringLiteral("P2"), QDateTime(QDate(2025, 3, 15), QTime(9, 0)), 2000, 1500.50, QStringLiteral("Şube"),
                 QStringLiteral("Satış"));
        movement(QStringLiteral("P3"), QDateTime(QDate(2025, 3, 20), QTime(9, 0)), 300.33, 0, QStringLiteral("Merkez"),
                 QStringLiteral("Satış"));
        movement(QStringLiteral("P1"), QDateTime(QDate(2025, 4, 1), QTime(0, 0)), 777, 0); // after
    }
};

TEST_F(AccountReports, EndDayCountsAtAnyTimeAndLinesAddUpToTheTotals)
{
    movements();
    const auto people = movementsPerPerson(db, range());
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[0].code, QStringLiteral("P1"));
    EXPECT_EQ(toKurus(people[0].borc), toKurus(1000.10));
    EXPECT_EQ(toKurus(people[0].alacak), toKurus(250.05)); // posted at 14:30 on the end date
    EXPECT_EQ(people[0].bakiyeKurus(), toKurus(750.05));
    const MovementTotals t = movementTotals(db, range());
    qint64 borc = 0, alacak = 0, bakiye = 0;
    for (const auto& p : people) {
        borc += toKurus(p.borc);
        alacak += toKurus(p.alacak);
        bakiye += p.bakiyeKurus();
    }
    // Stops the test here if a sum is unset, since the next lines dereference both.
    ASSERT_TRUE(t.borc && t.alacak);
    EXPECT_EQ(toKurus(*t.borc), borc);
    EXPECT_EQ(toKurus(*t.alacak), alacak);
    EXPECT_EQ(t.bakiyeKurus().value_or(0), bakiye);
    // Pins the sum at 3300.43. Lines and totals that both let in an outside posting would still
    // agree with each other.
    EXPECT_EQ(borc, toKurus(1000.10 + 2000 + 300.33));

    const auto places = movementsPerWorkplace(db, range());
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].workplace, QStringLiteral("Merkez"));
    EXPECT_EQ(toKurus(places[0].borc), toKurus(1300.43));
    EXPECT_EQ(places[1].workplace, QStringLiteral("Şube"));
}

TEST_F(AccountReports, DepartmentRestrictionCoversLinesAndTotals)
{
    movements();
    AccountRange r = range();
    r.departmentChecked = true;
    r.department = QStringLiteral("Satış");
    const auto people = movementsPerPerson(db, r);
    // P1's postings carry the default department and drop out, leaving 2000 + 300.33 = 2300.33.
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].code, QStringLiteral("P2"));
    EXPECT_EQ(people[1].code, QStringLiteral("P3"));
    const MovementTotals t = movementTotals(db, r);
    EXPECT_EQ(toKurus(t.borc.value_or(0)), toKurus(2300.33));
    EXPECT_EQ(accountTitle(r, false), QStringLiteral("Satış TAHAKKUK VE ÖDEME RAPORU"));
    // A checked box with an empty combo sets nothing.
    r.workplaceChecked = true;
    EXPECT_EQ(accountTitle(r, true), QStringLiteral("Satış TAHAKKUK VE ÖDEME RAPORU (İŞYERİ)"));
    r.workplace = QStringLiteral("Merkez");
    // Both restrictions apply together: Merkez has P1 and P3, but only P3 is in Satış.
    EXPECT_EQ(movementsPerWorkplace(db, r).size(), 1u);
    EXPECT_EQ(accountTitle(r, false), QStringLiteral("Merkez - Satış TAHAKKUK VE ÖDEME RAPORU"));
}

TEST_F(AccountReports, EmptyRangeGivesEmptyTotals)
{
    movements();
    AccountRange r = range();
    r.first = QDate(2030, 1, 1);
    r.last = QDate(2030, 1, 31);
    EXPECT_TRUE(movementsPerPerson(db, r).empty());
    const MovementTotals t = movementTotals(db, r);
    // With no matching rows the sums are unset rather than 0, and so is the balance derived from
    // them.
    EXPECT_FALSE(t.borc);
    EXPECT_FALSE(t.bakiyeKurus());
    EXPECT_EQ(accountDescription(range(), false), QStringLiteral("01.03.2025 - 31.03.2025 tarihleri arası cari hesap hareket raporu."));
    EXPECT_EQ(accountPeriod(range()), QStringLiteral("01.03.2025 - 31.03.2025 tarihleri arası."));
    EXPECT_EQ(accountTitle(range(), true), QStringLiteral("TAHAKKUK VE ÖDEME RAPORU (İŞYERİ)"));
}

TEST_F(AccountReports, SameCodeUnderAnotherNameIsAnotherLine)
{
    movement(QStringLiteral("P1"), QDateTime(QDate(2025, 3, 2), QTime(0, 0)), 10, 0);
    movement(QStringLiteral("P1"), QDateTime(QDate(2025, 3, 3), QTime(0, 0)), 10, 0, QStringLiteral("Merkez"), QStringLiteral("Satış"));
    // Different days alone do not split a person, as P1 in the first test shows. Here the second
    // posting also names a department, so the code by itself does not identify a line.
    EXPECT_EQ(movementsPerPerson(db, range()).size(), 2u);
}

} // namespace
