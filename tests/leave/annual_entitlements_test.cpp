/*
 * Drives EntitlementEditor as a window would: prepare or edit fills the boxes from a person and
 * the stored rows, a test may change a box, and save or a delete call then writes or refuses.
 * Refusals are checked on three sides: the return value, the message recorded by the prompts, and
 * the rows left in the store. Answers to questions must be queued before the call that asks. The
 * fixture fixes today at 1 December 2024, which decides whether a due date counts as future.
 */
#include "annual_fixture.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::leave;

namespace {

using Entitlements = test::AnnualFixture;

// With no stored entitlement the entry date is the base, and the due date falls one year later.
// Seniority 1 lies in the first bracket, hence 14 days.
TEST_F(Entitlements, FirstEntitlementFromTheEntryDate)
{
    EntitlementEditor e = editor();
    ASSERT_TRUE(e.prepare(listed(1, QDate(2022, 3, 15), QDate(1990, 1, 1))));
    EXPECT_EQ(e.boxes.base, QStringLiteral("15.03.2022"));
    EXPECT_EQ(e.boxes.lastDays, QStringLiteral("0"));
    EXPECT_EQ(e.boxes.seniority, QStringLiteral("1"));
    EXPECT_EQ(e.boxes.entitlementDate, QDate(2023, 3, 15));
    EXPECT_EQ(e.boxes.year, QStringLiteral("2023"));
    EXPECT_EQ(e.boxes.days, QStringLiteral("14"));
    EXPECT_EQ(e.boxes.transactionDate, QDate(2023, 3, 15)) << "follows the entitlement date";
    EXPECT_TRUE(prompts->records().empty());

    registerLeave(1, "Hastalık", QDate(2023, 2, 1), 10);
    // This leave starts after the first due date of 15.03.2023 and counts only because the 10
    // illness days push that date to 25.03. Its own 3 days then move it on to 28.03.
    registerLeave(1, "Yol İzni", QDate(2023, 3, 20), 3);
    ASSERT_TRUE(e.prepare(listed(1, QDate(2022, 3, 15), QDate(1990, 1, 1))));
    EXPECT_EQ(e.boxes.entitlementDate, QDate(2023, 3, 28));
    EXPECT_EQ(e.boxes.illness, QStringLiteral("10"));
    EXPECT_EQ(e.boxes.other, QStringLiteral("3"));
    // A kind of leave with no days leaves its box empty rather than showing "0".
    EXPECT_EQ(e.boxes.military, QString());
}

TEST_F(Entitlements, RecomputeFromTheSixBoxes)
{
    EntitlementEditor e = editor();
    // 29.02.2024 has no counterpart in 2025, so the due date becomes the last day of February.
    e.boxes.base = QStringLiteral("29.02.2024");
    e.recomputeFromBoxes();
    EXPECT_EQ(e.boxes.entitlementDate, QDate(2025, 2, 28));
    // The missing days are added to the base before the year is: 29.02.2024 plus 3 days is
    // 03.03.2024, due on 03.03.2025.
    e.boxes.illness = QStringLiteral("2");
    e.boxes.other = QStringLiteral("1");
    e.recomputeFromBoxes();
    EXPECT_EQ(e.boxes.entitlementDate, QDate(2025, 3, 3)) << "03.03.2024 a year later";
    // Without a base the 40 illness days have nothing to be added to, so the date of the previous
    // computation must stay instead of being cleared.
    e.boxes.base.clear();
    e.boxes.illness = QStringLiteral("40");
    e.recomputeFromBoxes();
    EXPECT_EQ(e.boxes.entitlementDate, QDate(2025, 3, 3)) << "no base date: nothing changes";
}

// One hiring with the days and the message it should lead to. The due date is one year after
// hired, and the age is taken on that date.
struct AgeNoticeCase : ::velmora::test::NamedCase {
    QDate born;
    QDate hired;
    bool noWarning;
    const char* days;
    // An empty kind means that no message at all may appear; text is then not compared.
    const char* kind; // the message kind, empty for none
    const char* text;
};
class AgeNotices : public test::AnnualFixture, public ::testing::WithParamInterface<AgeNoticeCase> {};
TEST_P(AgeNotices, FloorAndMessage)
{
    const auto& c = GetParam();
    EntitlementEditor e = editor();
    // Silences the message only. The "fifty_quiet" case still expects the raised 20 days.
    e.noAgeWarning = c.noWarning;
    ASSERT_TRUE(e.prepare(listed(1, c.hired, c.born)));
    EXPECT_EQ(e.boxes.days, QString::fromUtf8(c.days)) << c.name;
    if (*c.kind) {
        // Exactly one message: a second one, or the same one repeated, would fail here before its
        // text is compared.
        ASSERT_EQ(prompts->records().size(), 1u) << c.name;
        EXPECT_EQ(prompts->records()[0].kind, QString::fromLatin1(c.kind)) << c.name;
        EXPECT_EQ(prompts->records()[0].text, QString::fromUtf8(c.text)) << c.name;
    } else {
        EXPECT_TRUE(prompts->records().empty()) << c.name;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Born, AgeNotices,
    ::testing::Values(AgeNoticeCase{"forty_nine", QDate(1975, 6, 20), QDate(2024, 6, 19), false, "14", "", ""},
                      AgeNoticeCase{"fifty", QDate(1975, 6, 20), QDate(2024, 6, 20), false, "20", "warning", kMsgFifty},
                      AgeNoticeCase{"fifty_quiet", QDate(1975, 6, 20), QDate(2024, 6, 20), true, "20", "", ""},
                      AgeNoticeCase{"turning_eighteen", QDate(2006, 8, 1), QDate(2023, 8, 1), false, "20", "warning",
                                    kMsgEighteen},
                      AgeNoticeCase{"no_birth_date", QDate(), QDate(2023, 8, 1), false, "14", "info", kMsgNoBirthDate}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Entitlements, NoEntryDateNoEntitlement)
{
    EntitlementEditor e = editor();
    // The failed prepare leaves the boxes empty, and that is what save then refuses as incomplete,
    // without writing a row.
    EXPECT_FALSE(e.prepare(listed(1, QDate(), QDate(1990, 1, 1))));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgNoEntryDate));
    EXPECT_TRUE(e.boxes.year.isEmpty());
    EXPECT_EQ(e.save(listed(1, QDate(), QDate(1990, 1, 1))), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgEntitlementIncomplete));
    EXPECT_EQ(store->entitlementStore().count(), 0);
}

TEST_F(Entitlements, NoRatesRowNothingComputed)
{
    // The loader returns the text alternative of BracketsOrMessage. The editor must show that text
    // unchanged and stop before filling the year and the days.
    EntitlementEditor e(*store, [] { return BracketsOrMessage(QStringLiteral("oran yok")); });
    EXPECT_FALSE(e.prepare(listed(1, QDate(2022, 3, 15))));
    EXPECT_EQ(prompts->lastText(), QStringLiteral("oran yok"));
    EXPECT_TRUE(e.boxes.year.isEmpty());
    EXPECT_TRUE(e.boxes.days.isEmpty());
}

TEST_F(Entitlements, SaveRefusalsAndTheSecondSaveEditsTheSameRow)
{
    // Due on 15.03.2023, so an exit on 14.03.2023 falls one day short. Preparing still succeeds;
    // the exit date is checked on saving.
    const Row born = listed(1, QDate(2022, 3, 15), QDate(1990, 1, 1), QDate(2023, 3, 14));
    EntitlementEditor e = editor();
    ASSERT_TRUE(e.prepare(born));
    EXPECT_EQ(e.save(born), 0) << "left the day before";
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgExitBeforeEntitlement));
    EXPECT_EQ(store->entitlementStore().count(), 0);

    const Row leftOnTheDay = listed(1, QDate(2022, 3, 15), QDate(1990, 1, 1), QDate(2023, 3, 15));
    ASSERT_TRUE(e.prepare(leftOnTheDay));
    const qint64 id = e.save(leftOnTheDay);
    ASSERT_GT(id, 0) << "an exit on the entitlement date passes";
    e.boxes.description = QStringLiteral("düzeltildi");
    // The first save leaves the editor on the stored row, so this one returns the same id and the
    // count stays at 1.
    EXPECT_EQ(e.save(leftOnTheDay), id);
    EXPECT_EQ(store->entitlementStore().count(), 1);
    const AnnualRow r = *store->entitlement(id);
    EXPECT_EQ(r.aciklama, QStringLiteral("düzeltildi"));
    EXPECT_EQ(r.izin_suresi, 14);
    EXPECT_EQ(r.isyeri_kidemi, 1);
    EXPECT_EQ(r.onceki_yillik_izin, 0);
    // For a first entitlement the stored previous date is the base it was computed from, here the
    // entry date.
    EXPECT_EQ(r.bir_onceki_izin_kazan_tarih, QDate(2022, 3, 15));
    EXPECT_EQ(r.eksik_alinmayan_gun_top, 0);
    EXPECT_FALSE(r.eksik_hastalik);

    // Zero turns the editor back to a new entitlement, so the refusals below would show up as an
    // extra row if one of them wrote anything.
    e.boxes.izid = 0;
    EXPECT_EQ(e.save(std::nullopt), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgPersonNotListed));
    e.boxes.days.clear();
    EXPECT_EQ(e.save(leftOnTheDay), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgEntitlementIncomplete));
    EXPECT_EQ(store->entitlementStore().count(), 1);
}

TEST_F(Entitlements, FutureDateOfANewEntitlementAsks)
{
    const Row p = listed(1, QDate(2024, 3, 15), QDate(1990, 1, 1));
    EntitlementEditor e = editor(); // today 01.12.2024, due 15.03.2025
    ASSERT_TRUE(e.prepare(p));
    // The question comes before writing: No returns 0 and keeps the boxes, so the following save
    // can be answered Yes without preparing again.
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(e.save(p), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgFutureEntitlement));
    prompts->queueAnswer(Answer::Yes);
    const qint64 id = e.save(p);
    EXPECT_GT(id, 0);
    // Drops the two earlier questions, so that the empty list below speaks for the third save
    // alone.
    prompts->clear();
    EXPECT_EQ(e.save(p), id) << "an edited entitlement is not asked";
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(Entitlements, SecondEntitlementContinuesTheChain)
{
    const Row p = listed(1, QDate(2018, 3, 15), QDate(1990, 1, 1));
    // The stored entitlement replaces the entry date as the base. From 15.03.2019 the next one is
    // due on 15.03.2020, the second year of service counted from 2018.
    entitlement(1, QDate(2019, 3, 15), 14);
    EntitlementEditor e = editor();
    ASSERT_TRUE(e.prepare(p));
    EXPECT_EQ(e.boxes.base, QStringLiteral("15.03.2019"));
    EXPECT_EQ(e.boxes.lastDays, QStringLiteral("14"));
    EXPECT_EQ(e.boxes.seniority, QStringLiteral("2"));
    EXPECT_EQ(e.boxes.entitlementDate, QDate(2020, 3, 15));
}

TEST_F(Entitlements, DaysNeverBelowTheDaysUsed)
{
    const Row p = listed(1, QDate(2021, 3, 15), QDate(1990, 1, 1));
    const qint64 id = entitlement(1, QDate(2022, 3, 15), 14, 10);
    AnnualRow stored = *store->entitlement(id);
    // The fixture's helper leaves this date unset, so it is filled in before the row is opened for
    // editing.
    stored.bir_onceki_izin_kazan_tarih = QDate(2021, 3, 15);
    store->updateEntitlement(stored);
    EntitlementEditor e = editor();
    e.edit(*store->entitlement(id), p);
    // 10 of the 14 days are used, so 9 is refused and 10 is the lowest value that passes.
    e.boxes.days = QStringLiteral("9");
    EXPECT_EQ(e.save(p), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgBelowUsed));
    EXPECT_EQ(store->entitlement(id)->izin_suresi, 14) << "nothing written";
    e.boxes.days = QStringLiteral("10");
    EXPECT_EQ(e.save(p), id) << "down to the days used";
    EXPECT_EQ(store->entitlement(id)->izin_suresi, 10);
}

TEST_F(Entitlements, DeleteLastOffersTheLastYearAndRefusesAUsedOne)
{
    entitlement(1, QDate(2021, 3, 15), 14);
    const qint64 last = entitlement(1, QDate(2022, 3, 15), 14, 3);
    EntitlementEditor e = editor();
    prompts->queueAnswer(Answer::Yes);
    // The question is asked first and names the year, and the used days are checked after the Yes.
    // That is why the question is record 0 and the refusal the last text.
    EXPECT_FALSE(e.deleteLast(QStringLiteral("P1")));
    EXPECT_TRUE(prompts->records()[0].text.contains(QStringLiteral("2022 yılı (son yıl)")));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgEntitlementUsed));
    EXPECT_TRUE(store->entitlement(last));

    AnnualRow r = *store->entitlement(last);
    // Unsetting the used days makes the row deletable, so the next false comes from the answer No
    // alone.
    r.izin_isgunu.reset();
    store->updateEntitlement(r);
    prompts->queueAnswer(Answer::No);
    EXPECT_FALSE(e.deleteLast(QStringLiteral("P1")));
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(e.deleteLast(QStringLiteral("P1")));
    EXPECT_FALSE(store->entitlement(last));
    EXPECT_EQ(store->entitlementStore().count(), 1);
}

TEST_F(Entitlements, DeleteAllRefusesWhenAnyWasUsed)
{
    entitlement(1, QDate(2021, 3, 15), 14, 2);
    entitlement(1, QDate(2022, 3, 15), 14);
    entitlement(2, QDate(2022, 3, 15), 14);
    EntitlementEditor e = editor();
    prompts->queueAnswer(Answer::Yes);
    // One used row blocks the whole deletion: the unused 2022 row has to stay too, which the count
    // of 3 shows.
    EXPECT_FALSE(e.deleteAll(QStringLiteral("P1")));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgEntitlementUsed));
    EXPECT_EQ(store->entitlementStore().count(), 3);

    const auto rows = store->entitlements(QStringLiteral("P1"));
    // Relies on the store listing the oldest entitlement first. The used row is the one of 2021,
    // and clearing another would leave the deletion refused.
    AnnualRow first = rows[0];
    first.izin_isgunu.reset();
    store->updateEntitlement(first);
    prompts->queueAnswer(Answer::Yes);
    EXPECT_TRUE(e.deleteAll(QStringLiteral("P1")));
    EXPECT_EQ(store->entitlementStore().count(), 1) << "another person's row stays";
}

} // namespace
