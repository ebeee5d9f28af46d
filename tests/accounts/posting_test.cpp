/*
 * Checks that AccountPoster turns source rows into account movements in a repeatable way: a run
 * looks for the movement of each row's key, updates it if found and appends it otherwise. The
 * parameterised posting tests run for every source that is not reserved, and single cases cover
 * the run options, the keys of particular sources, date comparison and the year rule. sourceRow
 * shapes a row to suit its source, and results are checked through the run's report, the stored
 * rows and plain counts. The bids in a report follow the order of the rows given, which is how a
 * test gets back to a person's movement.
 */
#include "accounts/posting.h"

#include "accounts_fixture.h"
#include "common/rounding.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::accounts;
using test::at;

namespace velmora::accounts {
// A source case prints as its flag and marker, not as the address GoogleTest would show.
void PrintTo(const PostingSource* s, std::ostream* os) { *os << s->flag.toStdString() << '_' << s->marker; }
} // namespace velmora::accounts

namespace {

// The parameter is a pointer to the source description, while each test still gets its own fixture
// database.
struct PostingFixture : test::AccountsFixture, ::testing::WithParamInterface<const PostingSource*> {};

// A source row of a person in March 2024 with `amount` on the source's side.
Row sourceRow(const PostingSource& s, const QString& code, double amount, qint64 id)
{
    // A source without a fixed kind gets a sample one, so the row has a kind in either case. The
    // year is left out on purpose, for the store to fill from the month.
    Row r{{cari::code, code}, {cari::name, code + u" Kişi"_qs}, {cari::month, u"202403"_qs},
          {cari::date, at(2024, 3, 31)}, {cari::currency, u"TL"_qs}, {cari::kind, s.kind.isEmpty() ? u"Prim İkramiye"_qs : s.kind},
          {cari::description, u"Mart Ayı"_qs}};
    // Only the source's own side is set; the other side stays absent from the row.
    r.set(s.side == Side::Debit ? cari::debit : cari::credit, amount);
    // The id is stored only for sources that use it, as advance id or hourly id. Other sources
    // ignore the argument, so callers may pass 0.
    if (s.byAdvance)
        r.set(cari::advanceId, id);
    if (s.marker == marker::Hourly)
        r.set(cari::hourlyId, id);
    return r;
}

// The result holds addresses of the list's elements, so the list behind postingSources() must
// outlive the tests. Reserved sources are left out because posting one throws.
std::vector<const PostingSource*> postedSources()
{
    std::vector<const PostingSource*> out;
    for (const auto& s : postingSources())
        if (!s.reserved)
            out.push_back(&s);
    return out;
}

Row stored(const QSqlDatabase& db, qint64 bid)
{
    // Dereferenced unchecked: the bid must belong to a stored movement.
    return *AccountStore(db).load(bid);
}

} // namespace

TEST_P(PostingFixture, OneMovementPerPersonAndSourceUntouchedNeighbours)
{
    const PostingSource& s = *GetParam();
    // The neighbour has to be a different source from the one under test. It is "bordro" unless
    // that is the source being tested, in which case "saat" steps in; otherwise the run would
    // update the neighbour as its own movement.
    const PostingSource& other = s.marker == marker::NetPay ? *postingSource(u"saat"_qs) : *postingSource(u"bordro"_qs);
    const qint64 manual = movement(u"P1"_qs, at(2024, 3, 5), 100, 0, u"202403"_qs);
    // The same source's movement of February, and another source's of March.
    AccountPoster(db).post(s, u"202402"_qs, {[&] { Row r = sourceRow(s, u"P1"_qs, 70, 9); r.set(cari::month, u"202402"_qs); return r; }()});
    AccountPoster(db).post(other, u"202403"_qs, {sourceRow(other, u"P1"_qs, 55, 8)});
    // Taken after the three neighbours are in place and before the runs under test, as is the
    // snapshot below.
    const int before = count(u"SELECT count(*) FROM perscari"_qs);
    const auto snapshot = [&] { return AccountStore(db).rows().list({}, {Order{cari::bid}}); };
    const auto neighbours = snapshot();

    const std::vector<Row> rows{sourceRow(s, u"P1"_qs, 100, 1), sourceRow(s, u"P2"_qs, 200, 2)};
    const PostingReport first = AccountPoster(db).post(s, u"202403"_qs, rows);
    const PostingReport second = AccountPoster(db).post(s, u"202403"_qs, rows);
    EXPECT_EQ(first.appended, 2);
    EXPECT_EQ(second.appended, 0);
    // Found movements count as updated even when the row brings no change.
    EXPECT_EQ(second.updated, 2);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), before + 2) << "posting twice leaves one movement per person";
    // Equal bids show that the movements were kept and not deleted and written anew, which the
    // count alone would not reveal.
    EXPECT_EQ(second.bids, first.bids);

    std::vector<Row> changed = rows;
    // Only P1's amount changes, on whichever side the source posts to; 123.45 is read back as
    // 12345 kuruş.
    changed[0].set(s.side == Side::Debit ? cari::debit : cari::credit, 123.45);
    const PostingReport third = AccountPoster(db).post(s, u"202403"_qs, changed);
    const Row moved = stored(db, third.bids[0]);
    EXPECT_EQ(third.bids, first.bids);
    EXPECT_EQ(toKurus(moved.number(s.side == Side::Debit ? cari::debit : cari::credit)), 12345);
    EXPECT_EQ(moved.integer(cari::marker), s.marker);
    EXPECT_EQ(moved.number(cari::year), 2024.0) << "the year follows the month";

    // Manual movements, other months and other sources are never touched.
    const auto after = snapshot();
    for (const Row& n : neighbours) {
        const auto it = std::find_if(after.begin(), after.end(), [&](const Row& a) { return a.integer(cari::bid) == n.integer(cari::bid); });
        // Must stop here on a miss, because the next line dereferences the iterator.
        ASSERT_NE(it, after.end());
        // Compares all columns of the row, so a change to any field of a neighbour is noticed, not
        // just to its amount.
        EXPECT_EQ(it->toMap(), n.toMap()) << n.integer(cari::bid);
    }
    EXPECT_TRUE(AccountStore(db).load(manual).has_value());
}

TEST_P(PostingFixture, RunFailingOnItsThirdRowLeavesNoMovement)
{
    const PostingSource& s = *GetParam();
    // The trigger refuses P3 alone, so P1 and P2 would be accepted on their own. Finding no
    // movement afterwards shows that a run is written as a whole or not at all.
    exec(db, u"CREATE TRIGGER refuse BEFORE INSERT ON perscari WHEN NEW.personel_kodu = 'P3' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);
    const std::vector<Row> rows{sourceRow(s, u"P1"_qs, 1, 1), sourceRow(s, u"P2"_qs, 2, 2), sourceRow(s, u"P3"_qs, 3, 3)};
    EXPECT_THROW(AccountPoster(db).post(s, u"202403"_qs, rows), DbError);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 0);
}

TEST_P(PostingFixture, OtherCompanyConnectionWritesOnlyThatFile)
{
    const PostingSource& s = *GetParam();
    // A second company file beside the fixture's. The poster works on the connection it is built
    // with, so the fixture's own table has to stay empty.
    ScopedDatabase other(dir.filePath(u"F2.db"_qs), DbKind::Company, OpenMode::CreateIfMissing);
    AccountPoster(other.db()).post(s, u"202403"_qs, {sourceRow(s, u"P1"_qs, 10, 1)});
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 0);
    EXPECT_EQ(scalar(other.db(), u"SELECT count(*) FROM perscari WHERE bordroid = ?"_qs, {s.marker}).toInt(), 1);
}

// GoogleTest needs unique names made of letters, digits and underscores, so flag and marker are
// joined with an underscore.
INSTANTIATE_TEST_SUITE_P(EverySource, PostingFixture, ::testing::ValuesIn(postedSources()),
                         [](const ::testing::TestParamInfo<const PostingSource*>& i) {
                             return i.param->flag.toStdString() + "_" + std::to_string(i.param->marker);
                         });

using PostingRules = test::AccountsFixture;

TEST_F(PostingRules, ReservedPairIsNeverPosted)
{
    const PostingSource* agi = postingSource(u"bordroagi"_qs);
    ASSERT_NE(agi, nullptr);
    EXPECT_TRUE(agi->reserved);
    EXPECT_EQ(agi->marker, 98798798);
    // Thrown even with no rows to post: the source itself is refused, whatever the rows contain.
    EXPECT_THROW(AccountPoster(db).post(*agi, u"202403"_qs, {}), DbError);
}

TEST_F(PostingRules, AmountFallenToZeroRemovesTheMovementOnlyWhenAsked)
{
    const PostingSource& s = *postingSource(u"puantajucret"_qs);
    const Row r = sourceRow(s, u"P1"_qs, 100, 1);
    AccountPoster(db).post(s, u"202403"_qs, {r});
    Row zero = r;
    // Clearing the credit leaves the row without an amount, which the poster treats like zero.
    zero.clear(cari::credit);
    // Without the option the row is skipped and the earlier movement of 100 stays as it was.
    EXPECT_EQ(AccountPoster(db).post(s, u"202403"_qs, {zero}).skipped, 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 1);
    // The same row now deletes the movement, and the report counts it as removed instead of
    // skipped.
    EXPECT_EQ(AccountPoster(db).post(s, u"202403"_qs, {zero}, {.removeFallenToZero = true}).removed, 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 0);
}

TEST_F(PostingRules, ZeroAmountIsWrittenWhenAsked)
{
    const PostingSource& s = *postingSource(u"bordro"_qs);
    const Row r = sourceRow(s, u"P1"_qs, 100, 1);
    AccountPoster(db).post(s, u"202403"_qs, {r});
    Row zero = r;
    zero.set(cari::credit, 0.0);
    // With postZero the zero is written over the 100 in the existing movement, where the default
    // would skip the row.
    const PostingReport report = AccountPoster(db).post(s, u"202403"_qs, {zero}, {.postZero = true});
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari WHERE alacak = 0"_qs), 1);
}

TEST_F(PostingRules, ImportKeyCarriesTheKindAndAppendOnlyDoubles)
{
    const PostingSource& s = *postingSource(u"excelveri"_qs);
    Row a = sourceRow(s, u"P1"_qs, 100, 0);
    a.set(cari::kind, u"Avans"_qs);
    // The two rows differ in nothing but the kind. If the key were only person and month, the
    // second would overwrite the first and one movement would remain.
    Row b = a;
    b.set(cari::kind, u"Yol Parası"_qs);
    AccountPoster(db).post(s, u"202403"_qs, {a, b});
    AccountPoster(db).post(s, u"202403"_qs, {a, b});
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 2) << "one movement per person, month and kind";
    // appendOnly does not look for existing movements, so the two rows are added to the two
    // already there. Repeating such a run doubles its movements.
    AccountPoster(db).post(s, u"202403"_qs, {a, b}, {.appendOnly = true});
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 4);
}

TEST_F(PostingRules, AdvanceMovementsAreFoundByTheirAdvance)
{
    const PostingSource& s = *postingSource(u"avans"_qs);
    // Same person and month twice: only the advance ids 7 and 8 keep these two movements apart.
    AccountPoster(db).post(s, u"202403"_qs, {sourceRow(s, u"P1"_qs, 100, 7), sourceRow(s, u"P1"_qs, 50, 8)});
    // The run brings only advance 8, whose movement goes from 50 to 60. The movement of advance 7
    // stays although its row is absent from this run.
    AccountPoster(db).post(s, u"202403"_qs, {sourceRow(s, u"P1"_qs, 60, 8)});
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 2);
    EXPECT_EQ(scalar(db, u"SELECT borc FROM perscari WHERE avansid = 8"_qs).toDouble(), 60.0);
}

TEST_F(PostingRules, HandCorrectionKeepsTheMarkerAndTheNextRunOverwritesIt)
{
    const PostingSource& s = *postingSource(u"bordro"_qs);
    const qint64 bid = AccountPoster(db).post(s, u"202403"_qs, {sourceRow(s, u"P1"_qs, 100, 0)}).bids.at(0);
    // A partial update: columns not named keep their values, the marker among them. The next run
    // relies on that marker to find the movement instead of appending another.
    AccountStore(db).update(Row{{cari::bid, bid}, {cari::credit, 90.0}, {cari::description, u"düzeltildi"_qs}});
    EXPECT_EQ(stored(db, bid).integer(cari::marker), marker::NetPay);
    const PostingReport again = AccountPoster(db).post(s, u"202403"_qs, {sourceRow(s, u"P1"_qs, 100, 0)});
    EXPECT_EQ(again.updated, 1);
    // The hand-typed 90.00 is replaced by the source's 100.00 again.
    EXPECT_EQ(toKurus(stored(db, bid).number(cari::credit)), 10000);
}

// A movement's date stored in another text form of the same moment ("2024-03-31 00:00:00", as
// older files hold it) is the same date: posting again leaves its text; another date is written.
TEST_F(PostingRules, DateOfTheSameMomentInAnotherStoredFormIsNoChange)
{
    const PostingSource& s = *postingSource(u"bordro"_qs);
    const Row r = sourceRow(s, u"P1"_qs, 100, 0);
    const qint64 bid = AccountPoster(db).post(s, u"202403"_qs, {r}).bids.at(0);
    // Written by direct SQL so that the text has a space between date and time, where the store
    // writes a "T".
    exec(db, u"UPDATE perscari SET islem_tarihi = '2024-03-31 00:00:00' WHERE bid = ?"_qs, {bid});
    const auto storedText = [&] { return scalar(db, u"SELECT islem_tarihi FROM perscari WHERE bid = ?"_qs, {bid}).toString(); };

    // The movement counts as updated because it was found; the unchanged text below shows that its
    // date was not rewritten.
    EXPECT_EQ(AccountPoster(db).post(s, u"202403"_qs, {r}).updated, 1);
    EXPECT_EQ(storedText(), u"2024-03-31 00:00:00"_qs);

    Row later = r;
    // Another day and a time of day, so this is a real change; the new text is stored in the form
    // with "T".
    later.set(cari::date, at(2024, 3, 30, 14, 5));
    EXPECT_EQ(AccountPoster(db).post(s, u"202403"_qs, {later}).updated, 1);
    EXPECT_EQ(storedText(), u"2024-03-30T14:05:00"_qs);
    EXPECT_EQ(AccountPoster(db).post(s, u"202403"_qs, {later}).bids, std::vector<qint64>{bid});
    EXPECT_EQ(storedText(), u"2024-03-30T14:05:00"_qs);
}

// Two rows of one key in one run: the second finds the movement the first appended and writes
// only what differs from it.
TEST_F(PostingRules, SecondRowOfAKeyOverwritesTheMovementTheFirstAppended)
{
    const PostingSource& s = *postingSource(u"bordro"_qs);
    Row first = sourceRow(s, u"P1"_qs, 100, 0);
    Row second = first;
    second.set(cari::credit, 250.5);
    second.set(cari::description, u"Düzeltme"_qs);
    const PostingReport report = AccountPoster(db).post(s, u"202403"_qs, {first, second});
    EXPECT_EQ(report.appended, 1);
    // One row counts as appended and the other as updated, though both belong to the same run and
    // the same movement.
    EXPECT_EQ(report.updated, 1);
    ASSERT_EQ(report.bids.size(), 2u);
    EXPECT_EQ(report.bids[0], report.bids[1]);
    const Row moved = stored(db, report.bids[0]);
    EXPECT_EQ(toKurus(moved.number(cari::credit)), 25050);
    EXPECT_EQ(moved.text(cari::description), u"Düzeltme"_qs);
    // The second row carries no year either, and the year filled in at the append survives the
    // overwrite.
    EXPECT_EQ(moved.number(cari::year), 2024.0);
    EXPECT_EQ(count(u"SELECT count(*) FROM perscari"_qs), 1);
}

// An empty QVariant as year means that the writer gave none; as the expected value it means that
// the column stays empty.
struct YearCase : ::velmora::test::NamedCase {
    const char* month;
    QVariant year;
    QVariant expected;
};
class YearRule : public test::AccountsFixture, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearRule, SixCharacterMonthGivesTheYear)
{
    const auto& c = GetParam();
    Row r{{cari::code, u"P1"_qs}, {cari::month, QString::fromLatin1(c.month)}, {cari::year, c.year}};
    const qint64 bid = AccountStore(db).insert(r);
    // Compared as a QVariant, since a numeric read could make an empty year look like 0.
    EXPECT_EQ(stored(db, bid).value(cari::year), c.expected);
}

// Only a six-character month supplies a year, from its first four characters: "201705" gives 2017,
// while "2017" alone gives nothing. A year the writer has set wins, so 2016 stays beside the month
// 201705.
INSTANTIATE_TEST_SUITE_P(Months, YearRule,
                         ::testing::Values(YearCase{"six_digits", "201705", {}, 2017.0},
                                           YearCase{"year_only", "2017", {}, QVariant()},
                                           YearCase{"year_set_by_writer", "201705", 2016.0, 2016.0},
                                           YearCase{"empty_month", "", {}, QVariant()}),
                         ::velmora::test::CaseName{});

TEST_F(PostingRules, CorrectionWithoutYearCompletesItFromTheMonth)
{
    const qint64 bid = AccountStore(db).insert(Row{{cari::code, u"P1"_qs}});
    // The row had neither month nor year. The update names only the month, and the year 2016 is
    // completed from "201603", so the rule holds for updates as well as inserts.
    AccountStore(db).update(Row{{cari::bid, bid}, {cari::month, u"201603"_qs}});
    EXPECT_EQ(stored(db, bid).number(cari::year), 2016.0);
}
