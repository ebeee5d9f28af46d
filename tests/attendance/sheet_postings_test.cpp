/*
 * Checks how the amounts of a monthly attendance sheet become movements in the personnel accounts,
 * and how those movements follow later changes of the sheet. A test fills a small grid, saves it
 * and runs postSheet for an item number and a side (accrual or payment); item and side together
 * select the marker by which the movements are found again. Posting reads the saved rows, so
 * saving has to come before it, and the grid matters for naming unsaved differences. The tests
 * cover repeated runs, vanished amounts, refused questions, a database error, the wording of
 * texts, and the deletion of sheet rows together with their movements.
 */
#include "accounts/perscari_table.h"
#include "attendance/sheet_correction.h"
#include "attendance/sheet_postings.h"
#include "attendance/sheet_store.h"
#include "attendance_fixture.h"
#include "common/rounding.h"

#include <QSqlQuery>

namespace velmora::attendance {
namespace {

using accounts::cari::code;

// Prepares two persons and a posting panel for May 2024. The helpers build on each other: sheet()
// makes a grid, save() stores it, post() saves and then posts, and movements() reads back what was
// written.
struct PostingFixture : test::AttendanceFixture {
    const WorkingPeriod may{2024, 5};
    PostingPanel panel;

    void SetUp() override
    {
        accounts::registerAccountTables();
        AttendanceFixture::SetUp();
        addPerson(QStringLiteral("P1"), Row{{QStringLiteral("calistigi_bolum"), QStringLiteral("Üretim")}});
        addPerson(QStringLiteral("P2"));
        panel.date = QDate(2024, 5, 31);
        // The kind ends up in the movement's kind column for overtime but not for the extra-wage
        // accrual; the month name goes into the description texts.
        panel.kind = QStringLiteral("Net Ücreti");
        panel.monthName = QStringLiteral("Mayıs");
    }
    // Two persons, the item's column filled with the amounts.
    SheetGrid sheet(int column, const char* a1, const char* a2)
    {
        SheetGrid g;
        g.reset(2);
        g.setText(0, col::Kod, QStringLiteral("P1"));
        g.setText(0, col::Ad, QStringLiteral("AdP1 Soyad"));
        g.setText(1, col::Kod, QStringLiteral("P2"));
        g.setText(1, col::Ad, QStringLiteral("AdP2 Soyad"));
        g.setText(0, column, QString::fromUtf8(a1));
        g.setText(1, column, QString::fromUtf8(a2));
        return g;
    }
    // Sorting by month and then by code fixes the positions the tests index: with two persons in
    // one month, rows[0] is P1 and rows[1] is P2.
    std::vector<Row> movements(qint64 marker)
    {
        return RowStore(db, accounts::perscariTable())
            .list(Where{accounts::cari::marker, marker}, {Order{accounts::cari::month}, Order{code}});
    }
    // The grid saved as the sheet's "Sakla" writes it: the postings take what the file holds.
    void save(const SheetGrid& g, const WorkingPeriod& m)
    {
        auto rows = savedRows(g, m);
        // A failed ASSERT leaves only this helper, not the calling test, so a caller such as
        // post() would still go on to its next step.
        ASSERT_TRUE(rows);
        SheetStore(db).write(*rows);
    }
    SheetPostingResult post(const SheetGrid& g, const WorkingPeriod& m, int item, PostingSide side)
    {
        save(g, m);
        // The last argument switches the questions off, so callers of post() queue no answers.
        // Tests about prompts call postSheet directly instead and must call save() themselves.
        return postSheet(db, g, m, item, side, panel, false);
    }
};

TEST_F(PostingFixture, ExtraWageTwiceInOneMonthKeepsOneRowPerPerson)
{
    SheetGrid g = sheet(col::Ilave, "1.234,56", "100,00");
    post(g, may, 0, PostingSide::Accrual);
    // Only P1's amount changes between the runs. The second run must replace 1.234,56 by 2.000,00
    // (200000 kuruş) and leave two rows, not add two more.
    g.setText(0, col::Ilave, QStringLiteral("2.000,00"));
    post(g, may, 0, PostingSide::Accrual);
    const auto rows = movements(98989898);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(toKurus(rows[0].number(accounts::cari::credit)), 200000);
    EXPECT_EQ(toKurus(rows[1].number(accounts::cari::credit)), 10000);
    EXPECT_EQ(rows[0].text(accounts::cari::workplace), QStringLiteral("Merkez"));
    EXPECT_EQ(rows[0].text(accounts::cari::department), QStringLiteral("Üretim"));
    EXPECT_EQ(rows[0].text(accounts::cari::description), QStringLiteral("Mayıs Ayı İlave Ücret Tahakkuku"));
    EXPECT_EQ(rows[0].integer(accounts::cari::year), 2024);
    // The extra-wage accrual leaves the kind as it was.
    EXPECT_TRUE(rows[0].text(accounts::cari::kind).isEmpty());
}

TEST_F(PostingFixture, MayAndJuneKeepOneRowEach)
{
    const SheetGrid g = sheet(col::Ilave, "10", "20");
    post(g, may, 0, PostingSide::Accrual);
    // The panel still carries a May date here, yet the new movements must be filed under 202406:
    // the month comes from the period passed in. Sorted by month and code, rows[3] is P2 in June.
    post(g, WorkingPeriod(2024, 6), 0, PostingSide::Accrual);
    const auto rows = movements(98989898);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text(accounts::cari::month), QStringLiteral("202405"));
    EXPECT_EQ(rows[3].text(accounts::cari::month), QStringLiteral("202406"));
}

TEST_F(PostingFixture, OvertimeWithOnlyHolidayAmountCarriesTheHours)
{
    // P2's amount is empty and yields no movement, so the one row expected below is P1's. His
    // normal hours are 0 and the holiday amount alone has to be enough for a posting.
    SheetGrid g = sheet(col::TatilTutar, "25,00", "");
    g.setText(0, col::NormalMesai, QStringLiteral("0"));
    g.setText(0, col::TatilMesai, QStringLiteral("1,30"));
    post(g, may, 3, PostingSide::Accrual);
    const auto rows = movements(95969144);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(toKurus(rows[0].number(accounts::cari::credit)), 2500);
    EXPECT_EQ(rows[0].text(accounts::cari::kind), QStringLiteral("Net Ücreti"));
    EXPECT_EQ(rows[0].text(accounts::cari::description),
              QStringLiteral("Normal:0 Saat, Tatil:1,30 Saat fazla mesai tahakkuku"));
}

TEST_F(PostingFixture, TheUsersExtraWageNameGoesIntoTextsAndMessages)
{
    panel.extraWageName = QStringLiteral("Ek Ödeme");
    const SheetGrid g = sheet(col::Ilave, "10", "0");
    save(g, may);
    prompts->queueAnswer(Answer::Yes);
    // Two prompts are expected, the question and the closing message, and both must carry the
    // panel's name for the item. P2's amount of 0 gives no movement, so at(0) is P1's.
    EXPECT_TRUE(postSheet(db, g, may, 0, PostingSide::Payment, panel).ran);
    ASSERT_EQ(prompts->records().size(), 2u);
    EXPECT_TRUE(prompts->records()[0].text.startsWith(QStringLiteral("Ek Ödeme ücret ödemeleri cari hesaba aktarılacak\n\r")));
    EXPECT_EQ(prompts->records()[1].text, QStringLiteral("Ek Ödeme ücret tutarının personel cari hesabına aktarma işlemi tamamlandı."));
    EXPECT_EQ(movements(96969697).at(0).text(accounts::cari::description), QStringLiteral("Mayıs Ayı Ek Ödeme Ücret Ödemesi"));
}

TEST_F(PostingFixture, NoToTheQuestionPostsNothing)
{
    // The same amounts are saved and shown, so no unsaved difference is asked about and the queued
    // No meets the posting question. The single record at the end proves that no closing message
    // follows.
    save(sheet(col::Yol, "10", "10"), may);
    prompts->queueAnswer(Answer::No);
    EXPECT_FALSE(postSheet(db, sheet(col::Yol, "10", "10"), may, 6, PostingSide::Payment, panel).ran);
    EXPECT_TRUE(movements(90998877).empty());
    EXPECT_EQ(prompts->records().size(), 1u);
}

// A run answered Yes says "tamamlandı" only when it wrote a movement: a month whose sheet holds
// no amount of the item (nothing computed, or the amounts gone) says that nothing was written,
// with the earlier movements it removed.
TEST_F(PostingFixture, ARunThatWritesNoRowSaysSoInsteadOfCompleted)
{
    // The current amount goes to P1 alone, while the earlier amount goes to both persons. That is
    // why "amounts gone" expects 2 removed movements, and "one amount" writes a single row.
    struct Case {
        const char* name;
        const char* before1; // the amounts of an earlier run (empty: none)
        const char* now1;
        int removed;
    };
    for (const Case& c : {Case{"nothing computed", "", "", 0}, Case{"amounts gone", "50", "", 2},
                          Case{"one amount", "", "75", 0}}) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the movements of the previous case are cleared first;
        // otherwise they would be counted in this case's removed figure.
        exec(db, QStringLiteral("DELETE FROM ") + quoteIdent(accounts::perscariTable().name));
        if (*c.before1)
            post(sheet(col::Yemek, c.before1, c.before1), may, 4, PostingSide::Accrual);
        // Saved and shown amounts are kept equal, which leaves the posting question as the one
        // that takes the queued Yes.
        save(sheet(col::Yemek, c.now1, ""), may);
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        const SheetPostingResult r = postSheet(db, sheet(col::Yemek, c.now1, ""), may, 4, PostingSide::Accrual, panel);
        EXPECT_TRUE(r.ran);
        EXPECT_EQ(r.removed, c.removed);
        const QString said = prompts->lastText();
        if (r.written > 0) {
            EXPECT_EQ(said, postingDone(4, PostingSide::Accrual, panel));
            continue;
        }
        EXPECT_FALSE(said.contains(QStringLiteral("tamamlandı"))) << said.toStdString();
        EXPECT_EQ(said, postingNothingWritten(c.removed));
        EXPECT_TRUE(said.contains(QStringLiteral("hiçbir kayıt yazılmadı"))) << said.toStdString();
        // The sentence about deleted movements may appear only if there were some: it is required
        // for 2 and must be absent for 0.
        EXPECT_EQ(said.contains(QStringLiteral("2 hareket silindi")), c.removed == 2) << said.toStdString();
    }
}

TEST_F(PostingFixture, AnAmountFallenToZeroRemovesTheEarlierRow)
{
    SheetGrid g = sheet(col::Yemek, "50", "60");
    post(g, may, 4, PostingSide::Accrual);
    // P2 stays on the sheet with an emptied amount. That differs from a person the grid doesn't
    // list, whose movement is kept in the next test.
    g.setText(1, col::Yemek, QString());
    const auto r = post(g, may, 4, PostingSide::Accrual);
    EXPECT_EQ(r.removed, 1);
    const auto rows = movements(95969848);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(code), QStringLiteral("P1"));
}

TEST_F(PostingFixture, APersonNotOnTheSheetKeepsTheRow)
{
    post(sheet(col::Yemek, "50", "60"), may, 4, PostingSide::Accrual);
    // The second grid lists P1 alone and is marked as restricted to a single person. Saving and
    // posting it must not be taken as a sign that P2's amount is gone.
    SheetGrid one;
    one.reset(1);
    one.singlePersonRestricted = true;
    one.setText(0, col::Kod, QStringLiteral("P1"));
    one.setText(0, col::Yemek, QStringLiteral("70"));
    post(one, may, 4, PostingSide::Accrual);
    EXPECT_EQ(movements(95969848).size(), 2u);
}

TEST_F(PostingFixture, ADatabaseErrorLeavesNothingOfTheRun)
{
    post(sheet(col::Prim, "50", "60"), may, 5, PostingSide::Accrual);
    QSqlQuery q(db);
    // The trigger refuses any update of P2's movement. It fires because a repeated run updates the
    // existing row; a run that deleted and inserted again would pass it by. P1's row is open to
    // change, so the test can tell a rolled back run from a half finished one.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER no_p2 BEFORE UPDATE ON perscari WHEN NEW.personel_kodu = 'P2' "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    save(sheet(col::Prim, "70", "80"), may);
    prompts->queueAnswer(Answer::Yes);
    EXPECT_FALSE(postSheet(db, sheet(col::Prim, "70", "80"), may, 5, PostingSide::Accrual, panel).ran);
    const auto rows = movements(94439748);
    ASSERT_EQ(rows.size(), 2u);
    // P1 is back at 50,00 and not at the 70,00 of the failed run, although his own row was never
    // refused.
    EXPECT_EQ(toKurus(rows[0].number(accounts::cari::credit)), 5000);
    EXPECT_EQ(prompts->records().back().kind, QStringLiteral("error"));
}

// The posting takes the month's saved rows, not the grid: a grid that shows another figure
// (typed and not saved, or loaded before another copy's save) posts what the file holds, and a
// person whose saved amount is 0 or whose row is gone loses his earlier movement.
TEST_F(PostingFixture, PostsTheSavedRowsNotTheGrid)
{
    post(sheet(col::Prim, "50", "60"), may, 5, PostingSide::Accrual);
    // The file still holds 50 and 60, so the grid's 70 must not raise P1's movement, and its 0
    // must not remove P2's.
    postSheet(db, sheet(col::Prim, "70", "0"), may, 5, PostingSide::Accrual, panel, false);
    auto rows = movements(94439748);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(toKurus(rows[0].number(accounts::cari::credit)), 5000);
    EXPECT_EQ(toKurus(rows[1].number(accounts::cari::credit)), 6000);

    // This time the grid shows P2 with 60 but his saved row is gone, and that decides: his
    // movement has to disappear.
    RowStore(db, aypuantajTable()).removeWhere(Where(QStringLiteral("personel_kodu"), QStringLiteral("P2")));
    postSheet(db, sheet(col::Prim, "50", "60"), may, 5, PostingSide::Accrual, panel, false);
    rows = movements(94439748);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(code), QStringLiteral("P1"));
}

// Amounts the grid shows and the file does not hold are named before anything is posted:
// Cancel does nothing, No posts what is saved, Yes saves through the window first.
TEST_F(PostingFixture, UnsavedAmountsAreNamedFirst)
{
    save(sheet(col::Prim, "50", "60"), may);
    const SheetGrid typed = sheet(col::Prim, "75", "60");
    int saves = 0;
    // Stands in for the sheet's window: the callback saves the typed grid, reports success and
    // counts its calls, so the test can tell which answer led to a save.
    SheetPostingWindow window{true, [&] {
                                   ++saves;
                                   save(typed, may);
                                   return true;
                               }};
    struct Case {
        const char* name;
        Answer answer;
        qint64 posted; // P1's movement in kuruş, -1: none
    };
    // The order of the cases matters, since nothing is reset between them. Cancel expects no
    // movement and so must run before a case that posts; Yes saves 75 and thereby ends the
    // difference the question is about, so it comes last.
    for (const Case& c : {Case{"cancel", Answer::Cancel, -1}, Case{"no", Answer::No, 5000}, Case{"yes", Answer::Yes, 7500}}) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        prompts->queueAnswer(c.answer);
        // This Yes is for the posting question that follows No or Yes. After Cancel it stays
        // unused, and clear() has to drop it, or the next case would take it as its first answer.
        prompts->queueAnswer(Answer::Yes);
        postSheet(db, typed, may, 5, PostingSide::Accrual, panel, true, window);
        ASSERT_FALSE(prompts->texts().isEmpty());
        const QString asked = prompts->texts().front();
        EXPECT_TRUE(asked.contains(QStringLiteral("P1 AdP1 Soyad: ekranda 75,00, kayıtlı 50,00"))) << asked.toStdString();
        // P2 shows 60 and has 60 saved; naming him would mean that matching amounts are reported
        // too.
        EXPECT_FALSE(asked.contains(QStringLiteral("P2"))) << asked.toStdString();
        const auto rows = movements(94439748);
        EXPECT_EQ(rows.empty() ? -1 : toKurus(rows[0].number(accounts::cari::credit)), c.posted);
    }
    // Of the three answers only Yes may save; a second call would mean that No or Cancel wrote the
    // typed figures.
    EXPECT_EQ(saves, 1);
}

// The sheet's postings that the saved rows no longer hold are named, person by person.
TEST_F(PostingFixture, PostingsTheSavedRowsNoLongerHoldAreNamed)
{
    post(sheet(col::Prim, "10.000", "60"), may, 5, PostingSide::Accrual);
    // Straight after posting, movements and saved rows agree, so nothing is stale. The next save
    // changes P1 from 10.000 to 15.000 without posting again, which creates the difference that is
    // then named.
    EXPECT_TRUE(staleSheetPostings(db, may).empty());
    save(sheet(col::Prim, "15.000", "60"), may);
    const QString told = staleSheetPostingsText(QStringLiteral("Mayıs"), staleSheetPostings(db, may));
    EXPECT_TRUE(told.contains(QStringLiteral("Puantaj Prim/İkramiye Tahakkuku: AdP1 Soyad (aktarılan 10.000,00, puantajda 15.000,00)")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("AdP2"))) << told.toStdString();
}

// One expected text and marker for a pair of item and side. The name also becomes the test's
// suffix, so it has to be unique and limited to letters, digits and underscores.
struct AttwinTextCase {
    const char* name;
    int item;
    PostingSide side;
    const char* text;
    qint64 marker;
};
// Combining the fixture with the parameter interface gives each case the prepared panel and the
// sheet() helper.
class AttwinPostingTexts : public PostingFixture, public ::testing::WithParamInterface<AttwinTextCase> {};

TEST_P(AttwinPostingTexts, TextAndMarker)
{
    const AttwinTextCase& c = GetParam();
    // Zero amounts will do, because text and marker are requested directly and nothing is saved or
    // posted.
    const SheetGrid g = sheet(col::Ilave, "0", "0");
    EXPECT_EQ(postingText(g, 0, c.item, c.side, panel), QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(postingMarker(c.item, c.side), c.marker) << c.name;
}
INSTANTIATE_TEST_SUITE_P(
    Items, AttwinPostingTexts,
    ::testing::Values(AttwinTextCase{"wage_payment", 2, PostingSide::Payment, "Mayıs Ayı Ücret Ödemesi", 95969697},
                      AttwinTextCase{"whole_wage_payment", 8, PostingSide::Payment, "Mayıs Ücret Ödeme", 99444194},
                      AttwinTextCase{"whole_wage_accrual", 8, PostingSide::Accrual, "Mayıs Ayı Ücret Tahakkuku", 93949596},
                      AttwinTextCase{"risk_payment", 1, PostingSide::Payment, "Mayıs Ayı İş Riski Ücret Ödeme", 99919199},
                      AttwinTextCase{"family_payment", 7, PostingSide::Payment, "Aile Yardımı Ödeme", 97865432}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttwinPostingMessages, FamilyAllowancePayment)
{
    // An empty panel is enough: these two messages contain neither a month nor a name for the
    // extra wage.
    const PostingPanel p;
    EXPECT_EQ(postingQuestion(7, PostingSide::Payment, p), QStringLiteral("Aile yardımı ödemeleri cari hesaba aktarılacak"));
    EXPECT_EQ(postingDone(7, PostingSide::Payment, p),
              QStringLiteral("Aile yardımı ödemesi personel cari hesabına aktarma işlemi tamamlandı."));
}

// A deleted sheet row takes the movements its postings wrote along (same month and person);
// other persons, months and manual movements stay.
TEST_F(PostingFixture, DeletedSheetRowsTakeTheirPostingsAlong)
{
    SheetStore store(db);
    std::vector<SheetRow> saved(2);
    for (size_t i = 0; i < saved.size(); ++i) {
        saved[i].bordro_ay = may.text();
        saved[i].personel_kodu = i == 0 ? QStringLiteral("P1") : QStringLiteral("P2");
        saved[i].aciklama = i == 0 ? QStringLiteral("AdP1 Soyad") : QStringLiteral("AdP2 Soyad");
    }
    store.write(saved);
    post(sheet(col::Yemek, "50", "60"), may, 4, PostingSide::Accrual);
    post(sheet(col::Yemek, "50", "60"), may, 4, PostingSide::Payment);
    post(sheet(col::Prim, "10", "20"), WorkingPeriod(2024, 6), 5, PostingSide::Accrual); // June's rows stay
    // The manual movement has the same person and month as P2's postings but no bordroid. The
    // deletions below must leave it, and mayOf() doesn't count it.
    RowStore(db, accounts::perscariTable())
        .insert(Row{{code, QStringLiteral("P2")}, {accounts::cari::month, may.text()}, {accounts::cari::debit, 5.0}});
    // Counts a person's posted May movements. An accrual and a payment were posted for each
    // person, so the starting figure is 2.
    const auto mayOf = [this](const char* person) {
        return scalar(db, QStringLiteral("SELECT count(*) FROM perscari WHERE personel_kodu = ? AND bordro_ay = '202405' "
                                         "AND bordroid IS NOT NULL"),
                      {QString::fromLatin1(person)})
            .toInt();
    };
    ASSERT_EQ(mayOf("P2"), 2);

    prompts->queueAnswer(Answer::No);
    // The row must survive the No: the next call dereferences store.person() for the same person
    // and month again.
    EXPECT_FALSE(deleteCorrection(store, *store.person(may, QStringLiteral("P2"))));
    EXPECT_EQ(mayOf("P2"), 2);
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(deleteCorrection(store, *store.person(may, QStringLiteral("P2"))));
    EXPECT_EQ(mayOf("P2"), 0);
    EXPECT_EQ(mayOf("P1"), 2);

    prompts->queueAnswer(Answer::Yes);
    // P2's row is already gone, so deleting the May sheet has P1's two movements left to take
    // along.
    EXPECT_TRUE(deleteSheet(store, SheetGrid{}, may, QString()));
    EXPECT_EQ(mayOf("P1"), 0);
    // Seven movements existed: four posted for May, two for June and the manual one. Both
    // deletions took two each, which leaves three.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM perscari")).toInt(), 3); // June's two and the manual one
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace
} // namespace velmora::attendance
