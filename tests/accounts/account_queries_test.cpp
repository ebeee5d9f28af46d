/*
 * Checks the account queries and the bulk changes of AccountStore against a real test database.
 * The list functions take an AccountFilter and return rows, and the totals functions add up those
 * rows without reading the database again. The bulk changes take the rows of a bulkView as their
 * scope, so they touch nothing that was not shown, and they return the number of rows they
 * changed. Amounts are compared in whole kuruş, where 10000 stands for 100,00, so floating
 * remainders do not decide a test.
 */
#include "accounts/account_queries.h"

#include "accounts_fixture.h"
#include "common/rounding.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::accounts;
using test::at;

namespace {

using Queries = test::AccountsFixture;

// The movements are inserted out of date order, so the balances come out right only if byDate
// sorts before they are run up: 100, then -200, then -150. The totals do not depend on the order.
TEST_F(Queries, RunningBalanceAndTotalsInTurkishFormat)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs);
    movement(u"P1"_qs, at(2017, 3, 20), 50, 0, u"201703"_qs);
    movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs);
    movement(u"P1"_qs, at(2017, 3, 10), 0, 300, u"201703"_qs);
    AccountFilter f;
    f.person = u"P1"_qs;
    f.byDate = true;
    const auto list = movementList(db, f);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].runningKurus, 10000);
    EXPECT_EQ(list[1].runningKurus, -20000);
    EXPECT_EQ(list[2].runningKurus, -15000);
    const Totals t = movementTotals(list);
    EXPECT_EQ(totalText(t.debit), u"150,00"_qs);
    EXPECT_EQ(totalText(t.credit), u"300,00"_qs);
    EXPECT_EQ(totalText(t.balance()), u"-150,00"_qs);
}

// A total takes an amount when it is above 0, but what is judged differs. Movement totals and the
// pivot judge each movement, so the -30 is left out and 100 remains. The balance list first sums
// per person, 100 - 30 = 70, and judges that sum, so its total is 70. The running balance simply
// adds the -30.
TEST_F(Queries, NegativeDebitLowersTheRunningBalanceButNoTotalOrPivotColumn)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs);
    movement(u"P1"_qs, at(2017, 3, 5), 100, 0, u"201703"_qs, u"Avans"_qs);
    movement(u"P1"_qs, at(2017, 3, 6), -30, 0, u"201703"_qs, u"Avans"_qs);
    AccountFilter f;
    f.person = u"P1"_qs;
    const auto list = movementList(db, f);
    EXPECT_EQ(list.back().runningKurus, 7000);
    EXPECT_EQ(movementTotals(list).debit, 10000);
    const auto balances = balanceList(db, {});
    ASSERT_EQ(balances.size(), 1u);
    EXPECT_EQ(balanceTotals(balances).debit, 7000) << "the person's sum is above 0";
    const auto kinds = kindTotals(db, {});
    const Pivot pivot = kindPivot(db, {}, kinds);
    ASSERT_EQ(pivot.rows.size(), 1u);
    EXPECT_EQ(pivot.kinds, QStringList{u"Avans"_qs});
    // The kind columns are numbered from Bakiye1, so a kind's text never becomes a field name.
    EXPECT_EQ(pivot.fieldNames(), (QStringList{u"personel_kodu"_qs, u"ADSOYAD"_qs, u"Bakiye1"_qs, u"GTOPLAM"_qs,
                                               u"calistigi_bolum"_qs, u"isyeri"_qs}));
    EXPECT_EQ(toKurus(pivot.rows[0].balances[0]), 10000);
    EXPECT_EQ(toKurus(pivot.rows[0].total), 10000);
}

// A moment and whether a filter from 1 to 31 March must take it in; the base holds the name shown
// for the case.
struct BoundCase : ::velmora::test::NamedCase {
    QDateTime when;
    bool counted;
};
class DateBounds : public test::AccountsFixture, public ::testing::WithParamInterface<BoundCase> {};

// The last day counts in full: a movement at 18:30 on 31 March is in, one at the start of 1 April
// is out. Every case has the month text 201703, so the date alone decides. All three lists must
// agree on it.
TEST_P(DateBounds, FirstThroughLastDayInEveryList)
{
    const auto& c = GetParam();
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs);
    movement(u"P1"_qs, c.when, 100, 0, u"201703"_qs);
    AccountFilter f;
    f.first = QDate(2017, 3, 1);
    f.last = QDate(2017, 3, 31);
    f.person = u"P1"_qs;
    EXPECT_EQ(movementList(db, f).size(), c.counted ? 1u : 0u);
    EXPECT_EQ(bulkView(db, f).size(), c.counted ? 1u : 0u);
    // The balance list is read without the person, as the window does to show everyone.
    f.person.clear();
    EXPECT_EQ(balanceList(db, f).size(), c.counted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(March, DateBounds,
                         ::testing::Values(BoundCase{"february_28", at(2017, 2, 28, 23, 59), false},
                                           BoundCase{"march_1", at(2017, 3, 1), true},
                                           BoundCase{"march_31_evening", at(2017, 3, 31, 18, 30), true},
                                           BoundCase{"april_1", at(2017, 4, 1), false}),
                         ::velmora::test::CaseName{});

// In floating numbers 0.1 + 0.2 - 0.3 is about 5.6e-17 and not 0, so a plain comparison with zero
// would keep P1 in the list. Rounded to kuruş it is 0 and P1 is hidden, while P2 with 5,00 stays.
TEST_F(Queries, ZeroBalanceIsJudgedInWholeKurus)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs);
    person(u"P2"_qs, u"Ayşe"_qs, u"Kaya"_qs);
    // 0,10 + 0,20 against 0,30: the floating sums leave a remainder far below a kuruş.
    movement(u"P1"_qs, at(2017, 3, 1), 0.1, 0, u"201703"_qs);
    movement(u"P1"_qs, at(2017, 3, 2), 0.2, 0, u"201703"_qs);
    movement(u"P1"_qs, at(2017, 3, 3), 0, 0.3, u"201703"_qs);
    movement(u"P2"_qs, at(2017, 3, 3), 5, 0, u"201703"_qs);
    AccountFilter f;
    EXPECT_EQ(balanceList(db, f).size(), 2u);
    f.hideZero = true;
    const auto shown = balanceList(db, f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code, u"P2"_qs);
}

// Turkish order puts Ç between C and D. Comparing character codes would place Çetin after Deniz,
// since Ç lies beyond the plain letters.
TEST_F(Queries, BalanceListJoinsPersonsAndSortsTurkish)
{
    person(u"P1"_qs, u"Çetin"_qs, u"A"_qs, u"Merkez"_qs);
    person(u"P2"_qs, u"Cem"_qs, u"B"_qs, u"Şube"_qs);
    person(u"P3"_qs, u"Deniz"_qs, u"C"_qs, u"Merkez"_qs);
    // P9 has a movement but no person record.
    for (const char* code : {"P1", "P2", "P3", "P9"})
        movement(QString::fromLatin1(code), at(2017, 3, 1), 10, 0, u"201703"_qs);
    AccountFilter f;
    QStringList names;
    for (const auto& r : balanceList(db, f))
        names << r.adi;
    EXPECT_EQ(names, (QStringList{u"Cem"_qs, u"Çetin"_qs, u"Deniz"_qs})) << "a code without a person is not listed";
    f.workplace = u"Merkez"_qs;
    EXPECT_EQ(balanceList(db, f).size(), 2u);
    f.byCode = true;
    EXPECT_EQ(balanceList(db, f).front().code, u"P1"_qs);
}

// Kinds are free text typed by users, so they have to reach the SQL as bound values. This one
// holds a quote and a second statement; it must come back unchanged as a kind, and the count at
// the end shows the table still has its three rows.
TEST_F(Queries, PivotHasOneBoundColumnPerKind)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs);
    const QString odd = u"Yol'); DROP TABLE perscari; --"_qs;
    movement(u"P1"_qs, at(2017, 3, 1), 100, 0, u"201703"_qs, odd);
    movement(u"P1"_qs, at(2017, 3, 2), 0, 40, u"201703"_qs, u"Avans"_qs);
    // Dated in March but booked to month 201702: the filter goes by the month text, so Prim gets
    // no column.
    movement(u"P1"_qs, at(2017, 3, 3), 0, 60, u"201702"_qs, u"Prim"_qs);
    AccountFilter f;
    f.month = u"201703"_qs;
    const auto kinds = kindTotals(db, f);
    const Pivot pivot = kindPivot(db, f, kinds);
    EXPECT_EQ(pivot.kinds, (QStringList{u"Avans"_qs, odd})) << "a kind without movements in the month has no column";
    ASSERT_EQ(pivot.rows.size(), 1u);
    // Balances follow the order of pivot.kinds: Avans is 0 - 40, the odd kind 100 - 0, and the
    // total 60.
    EXPECT_EQ(toKurus(pivot.rows[0].balances[0]), -4000);
    EXPECT_EQ(toKurus(pivot.rows[0].balances[1]), 10000);
    EXPECT_EQ(toKurus(pivot.rows[0].total), 6000);
    EXPECT_EQ(kindTotalsSum(kinds).debit, 10000);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 3);
}

TEST_F(Queries, MonthlyTotalsPerMonthAndCurrency)
{
    movement(u"P1"_qs, at(2017, 3, 1), 100, 0, u"201703"_qs);
    movement(u"P1"_qs, at(2017, 3, 2), 0, 30, u"201703"_qs);
    movement(u"P1"_qs, at(2017, 2, 2), 0, 30, u"201702"_qs);
    const auto months = monthlyTotals(db, u"P1"_qs, 2017);
    ASSERT_EQ(months.size(), 2u);
    // February was inserted last but comes first: the months are sorted. March leaves 100 - 30 =
    // 70.
    EXPECT_EQ(months[0].month, u"201702"_qs);
    EXPECT_EQ(toKurus(months[1].balance()), 7000);
    EXPECT_EQ(monthNameOf(months[0].month), u"Şubat"_qs);
    // The name is taken from the last two digits, so a text that does not end in 01 to 12 gives an
    // empty name.
    EXPECT_TRUE(monthNameOf(u"2017"_qs).isEmpty()) << "2017 ends in 17: no month";
}

// A year of 1980 or less means no year filter, with 1980 itself included.
TEST_F(Queries, BulkYearUpTo1980ShowsEveryYear)
{
    movement(u"P1"_qs, at(2016, 3, 1), 100, 0, u"201603"_qs);
    movement(u"P1"_qs, at(2017, 3, 1), 100, 0, u"201703"_qs);
    AccountFilter f;
    for (int year : {0, 1980})
        EXPECT_EQ(bulkView(db, {.year = year}).size(), 2u) << year;
    EXPECT_EQ(bulkView(db, {.year = 2017}).size(), 1u);
}

TEST_F(Queries, BulkDeletesExactlyTheShownDebits)
{
    // Days 1 and 2 are debits of 10, days 3 to 5 credits of 20. Of the six rows with P2's, the two
    // shown debits go and four remain.
    for (int i = 0; i < 5; ++i)
        movement(u"P1"_qs, at(2017, 3, i + 1), i < 2 ? 10 : 0, i < 2 ? 0 : 20, u"201703"_qs);
    movement(u"P2"_qs, at(2017, 3, 1), 10, 0, u"201703"_qs);
    const auto shown = bulkView(db, {.person = u"P1"_qs});
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(AccountStore(db).removeShown(shown, AccountStore::DeleteMode::Debits), 2);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE borc > 0"_qs), 1) << "the other person's debit stays";
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 4);
}

TEST_F(Queries, FillMissingMonthsFromTheDateSkipsMovementsWithoutOne)
{
    const qint64 dated = movement(u"P1"_qs, at(2016, 3, 5), 10, 0);
    // Inserted directly because the movement helper takes a date; this row has neither date, year
    // nor month.
    const qint64 undated = AccountStore(db).insert(Row{{cari::code, u"P1"_qs}, {cari::debit, 5.0}});
    // "Hepsi" means no chosen month, so year and month come from each movement's date: 5 March
    // 2016 gives 2016 and 201603. The undated row is skipped and not counted.
    EXPECT_EQ(AccountStore(db).fillMissingMonths(bulkView(db, {}), u"Hepsi"_qs), 1);
    const Row d = *AccountStore(db).load(dated);
    EXPECT_EQ(d.number(cari::year), 2016.0);
    EXPECT_EQ(d.text(cari::month), u"201603"_qs);
    EXPECT_TRUE(AccountStore(db).load(undated)->isEmpty(cari::year)) << "no date: no year 0";
    // With a month chosen, the row still lacking one gets it. The dated row was filled before, so
    // the count is 1 and not 2.
    EXPECT_EQ(AccountStore(db).fillMissingMonths(bulkView(db, {}), u"201705"_qs), 1);
    EXPECT_EQ(AccountStore(db).load(undated)->text(cari::month), u"201705"_qs);
}

// The trigger refuses the update of P2 alone. The whole step runs as one transaction, so the rows
// of P0 and P1 must be rolled back too and no row may hold the new kind.
TEST_F(Queries, FailedBulkStepLeavesTheTableAsItWas)
{
    for (int i = 0; i < 3; ++i)
        movement(QStringLiteral("P%1").arg(i), at(2017, 3, 1), 0, 10, u"201703"_qs);
    exec(db, u"CREATE TRIGGER refuse BEFORE UPDATE ON perscari WHEN NEW.personel_kodu = 'P2' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);
    EXPECT_THROW(AccountStore(db).fillMissingKinds(bulkView(db, {}), u"Avans"_qs), DbError);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE muh_kodu = 'Avans'"_qs), 0);
}

TEST_F(Queries, PlacesFollowThePersonRecord)
{
    person(u"P1"_qs, u"Ali"_qs, u"Veli"_qs, u"Merkez"_qs, u"Muhasebe"_qs, u"Şef"_qs);
    const qint64 m = movement(u"P1"_qs, at(2017, 3, 1), 10, 0, u"201703"_qs);
    // The second call returns 0 because rows that already match the person record are not counted
    // as changed.
    EXPECT_EQ(AccountStore(db).refreshPlaces(bulkView(db, {.month = u"201703"_qs})), 1);
    EXPECT_EQ(AccountStore(db).refreshPlaces(bulkView(db, {.month = u"201703"_qs})), 0);
    EXPECT_EQ(AccountStore(db).load(m)->text(cari::department), u"Muhasebe"_qs);
}

} // namespace
