/*
 * Holds the day counts of a payroll row to two tables of worked cases. Each DaysCase goes through
 * rowDays, then its paid days go through missingForPaid and back into rowDays, so the two
 * functions must agree with each other as well as with the table. The SgkCase rows call sgkDaysOf
 * directly. Every expected count is a whole number, which a double holds exactly, so plain
 * equality is enough.
 */
#include "common/month_days.h"

#include "test_support.h"

using namespace velmora;

// A payroll office's count of a row's days: the month the missing days come off, the paid days
// and the SGK days, for every kind of row.
struct DaysCase : velmora::test::NamedCase {
    int calendar, length; // calendar days; the sheet's month (30 under the 30-day rule)
    bool byDay, timeClock;
    // Days between hiring and leaving within the month: hired on 11 January gives 31 - 10 = 21.
    int employed;
    double missing;
    bool partTime;
    // The month is not a fixed length: it may be 30, the calendar days or the days employed,
    // depending on the kind of row and on how much is missing.
    double month, paid;
    int sgk;
};
class RowDayCount : public ::testing::TestWithParam<DaysCase> {};

TEST_P(RowDayCount, AsAPayrollOfficeCounts)
{
    const auto& c = GetParam();
    const RowDays d = rowDays(MonthOfRow{c.calendar, c.length}, DaysSet{c.byDay, c.timeClock, c.employed, c.missing, c.partTime});
    EXPECT_EQ(d.month, c.month) << c.name;
    EXPECT_EQ(d.paid, c.paid) << c.name;
    EXPECT_EQ(d.sgk, c.sgk) << c.name;
    // The missing days found for days worked (a feed's) give the same count back; every employed
    // day worked is the month worked whole.
    DaysSet set{c.byDay, c.timeClock, c.employed, 0, c.partTime};
    // The search starts from a set with no missing days, so the case's own missing figure cannot
    // leak into the answer.
    set.missing = missingForPaid(MonthOfRow{c.calendar, c.length}, set, c.paid);
    const RowDays back = rowDays(MonthOfRow{c.calendar, c.length}, set);
    // Paid days that reach the days employed mean nothing is missing, so the count need not come
    // back. "monthly February 2 unpaid" pays 28 of 28 employed: missing becomes 0, although the
    // case itself had 2.
    if (c.paid < c.employed)
        EXPECT_EQ(back.paid, c.paid) << c.name;
    else
        EXPECT_EQ(set.missing, 0) << c.name;
    EXPECT_LE(set.missing, back.month) << c.name;
}

// Neighbouring cases mark where the rule turns. 30 days missing in January count off 31, leaving
// the 1 day worked, where 30 - 30 would pay nothing. 28 missing in a 28-day February leave 0 for a
// monthly row, but 2 for a time clock, which still counts off 30.
INSTANTIATE_TEST_SUITE_P(Table, RowDayCount, ::testing::Values(
    //        name                                       cal len byDay clock emp miss part  month paid sgk
    DaysCase{"monthly February whole", 28, 30, false, false, 28, 0, false, 30, 30, 30},
    DaysCase{"monthly February 2 unpaid", 28, 30, false, false, 28, 2, false, 30, 28, 28},
    DaysCase{"monthly January 2 unpaid", 31, 30, false, false, 31, 2, false, 30, 28, 28},
    DaysCase{"monthly January 30 missing pays the day worked", 31, 30, false, false, 31, 30, false, 31, 1, 1},
    DaysCase{"monthly January whole month missing", 31, 30, false, false, 31, 31, false, 31, 0, 0},
    DaysCase{"monthly leap February 28 missing", 29, 30, false, false, 29, 28, false, 30, 2, 2},
    DaysCase{"monthly leap February 27 missing", 29, 30, false, false, 29, 27, false, 30, 3, 3},
    DaysCase{"monthly February whole month missing", 28, 30, false, false, 28, 28, false, 28, 0, 0},
    DaysCase{"monthly April 1 missing", 30, 30, false, false, 30, 1, false, 30, 29, 29},
    DaysCase{"monthly calendar rule January", 31, 31, false, false, 31, 0, false, 31, 31, 30},
    DaysCase{"part-time February 29 days not worked", 28, 30, false, false, 28, 29, true, 30, 1, 1},
    DaysCase{"day-paid February whole", 28, 30, true, false, 28, 0, false, 28, 28, 30},
    DaysCase{"day-paid February 2 unpaid", 28, 30, true, false, 28, 2, false, 28, 26, 26},
    DaysCase{"day-paid January whole", 31, 30, true, false, 31, 0, false, 31, 31, 30},
    DaysCase{"day-paid January 1 unpaid", 31, 30, true, false, 31, 1, false, 31, 30, 30},
    DaysCase{"hired on the 11th of January", 31, 30, false, false, 21, 0, false, 21, 21, 21},
    DaysCase{"left on the 20th of February, 2 unpaid", 28, 30, false, false, 20, 2, false, 20, 18, 18},
    DaysCase{"time clock of 1 day in February", 28, 30, false, true, 28, 29, false, 30, 1, 1},
    DaysCase{"time clock of 2 days in February", 28, 30, false, true, 28, 28, false, 30, 2, 2},
    DaysCase{"time clock of 20 days in March", 31, 30, false, true, 31, 10, false, 30, 20, 20},
    DaysCase{"time clock of no day in February", 28, 30, false, true, 28, 30, false, 30, 0, 0},
    DaysCase{"day-paid time clock of 20 days in March", 31, 30, true, true, 31, 11, false, 31, 20, 20},
    DaysCase{"time clock of every day in February", 28, 30, false, true, 28, 0, false, 30, 30, 30}),
    ::velmora::test::CaseName());

struct SgkCase : velmora::test::NamedCase { double paid, missing; int calendar, sgk; };
class SgkDayCount : public ::testing::TestWithParam<SgkCase> {};

TEST_P(SgkDayCount, OfPaidAndMissingDays)
{
    const auto& c = GetParam();
    EXPECT_EQ(sgkDaysOf(c.paid, c.missing, c.calendar), c.sgk) << c.name;
}

// Paid days alone do not settle the result: 28 paid with none missing fill a 28-day February and
// count as 30, but stay 28 beside 2 missing days or in a 29-day February. 31 paid days are cut to
// 30.
INSTANTIATE_TEST_SUITE_P(Table, SgkDayCount, ::testing::Values(
    SgkCase{"31 of 31", 31, 0, 31, 30},
    SgkCase{"28 of a 28-day February", 28, 0, 28, 30},
    SgkCase{"28 of February beside 2 missing", 28, 2, 28, 28},
    SgkCase{"28 of a 29-day February", 28, 0, 29, 28},
    SgkCase{"30 of 31 beside 1 missing", 30, 1, 31, 30},
    SgkCase{"1 day", 1, 30, 31, 1},
    SgkCase{"none", 0, 31, 31, 0}), ::velmora::test::CaseName());
