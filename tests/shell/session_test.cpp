/*
 * Checks the session object that session() hands out: the date bounds and previous month end it
 * derives from the working period, and the signals it sends around a login. Because the tests
 * share that one object, the fixture resets it before and after each test. The login test goes
 * through beginLogin, setPeriod, finishLogin and logOut in that order and counts the signals as it
 * goes.
 */
#include "common/session.h"
#include "test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { session().resetForTests(); }
    void TearDown() override { session().resetForTests(); }
};

TEST_F(SessionTest, BoundsBeforeAnyLoginMatchNothing)
{
    // The start lies after the end, so a filter of the form start <= day <= end lets no day
    // through.
    EXPECT_EQ(session().boundsStart(), QDate(2099, 12, 31));
    EXPECT_EQ(session().boundsEnd(), QDate(1950, 1, 1));
    EXPECT_FALSE(session().isLoggedIn());
}

struct PeriodCase : velmora::test::NamedCase {
    int year, month;
    QDate first, last, before;
};

class PeriodBounds : public SessionTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodBounds, OfTheWorkingMonth)
{
    const PeriodCase& c = GetParam();
    session().setPeriod(WorkingPeriod(c.year, c.month));
    EXPECT_EQ(session().boundsStart(), c.first) << c.name;
    EXPECT_EQ(session().boundsEnd(), c.last) << c.name;
    // The day before the first of the month, so January 2025 has to cross the year and give 31
    // December 2024.
    EXPECT_EQ(session().previousMonthEnd(), c.before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Months, PeriodBounds,
    ::testing::Values(PeriodCase{"February 2024", 2024, 2, QDate(2024, 2, 1), QDate(2024, 2, 29), QDate(2024, 1, 31)},
                      PeriodCase{"February 2023", 2023, 2, QDate(2023, 2, 1), QDate(2023, 2, 28), QDate(2023, 1, 31)},
                      PeriodCase{"January", 2025, 1, QDate(2025, 1, 1), QDate(2025, 1, 31), QDate(2024, 12, 31)},
                      PeriodCase{"December", 2025, 12, QDate(2025, 12, 1), QDate(2025, 12, 31), QDate(2025, 11, 30)}),
    velmora::test::CaseName());

TEST_F(SessionTest, SignalsOfALogin)
{
    QSignalSpy company(&session(), &Session::companyChanged);
    QSignalSpy period(&session(), &Session::periodChanged);
    QSignalSpy in(&session(), &Session::loggedIn);
    QSignalSpy out(&session(), &Session::loggedOut);
    session().beginLogin(CompanyInfo{QStringLiteral("ABC"), QStringLiteral("ABC Ltd"), {}, false}, QStringLiteral("ali"), 2024);
    session().setPeriod(WorkingPeriod(2024, 4));
    session().finishLogin();
    EXPECT_EQ(company.count(), 1);
    EXPECT_EQ(period.count(), 1);
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(session().periodText(), QStringLiteral("202404"));
    EXPECT_EQ(session().monthName(), QStringLiteral("Nisan"));

    // The same month again moves nothing; a new login announces its month anyway.
    session().setPeriod(WorkingPeriod(2024, 4));
    EXPECT_EQ(period.count(), 1);
    session().logOut();
    EXPECT_EQ(out.count(), 1);
    // The same company goes in again, so companyChanged stays at one, while the period count rises
    // to two although the month is still April 2024.
    session().beginLogin(session().company(), QStringLiteral("ali"), 2024);
    session().setPeriod(WorkingPeriod(2024, 4));
    EXPECT_EQ(period.count(), 2);
    EXPECT_EQ(company.count(), 1);
}

} // namespace
