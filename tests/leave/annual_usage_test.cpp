/*
 * Tests entering, editing, deleting and automatically creating annual leave usages through
 * UsageEditor. A test stores an entitlement, fills the editor's boxes, lets findEnd work out the
 * dates and the day split, and saves; it then reads the entitlement and usage rows back from the
 * store. The entitlement carries the sum of used days and a text listing its usages, and both must
 * stay in step with the usage rows. Refusals return false and leave a message in the scripted
 * prompter, while database failures are thrown as DbError.
 */
#include "annual_fixture.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::leave;

namespace {

struct Usages : test::AnnualFixture {
    // A usage of `workdays` workdays from `first` on the entitlement, split by the calendar.
    bool use(UsageEditor& u, qint64 entitlementId, const QDate& first, int workdays)
    {
        // The rest days and both boxes must be set before findEnd, which derives the last day and
        // the split from them; save then stores that result. Returns false when save refuses.
        u.rest.twoRestDays = true;
        u.startNew(*store->entitlement(entitlementId));
        u.boxes.first = first;
        u.boxes.daysToUse = QString::number(workdays);
        u.findEnd();
        return u.save(QStringLiteral("P1"), true);
    }
    AnnualRow ent(qint64 id) { return *store->entitlement(id); }
    std::vector<AnnualRow> usages() { return store->usages(QStringLiteral("P1"), 2023); }
};

// Covers both sides of the limit: with 10 of 14 days used, 5 more would make 15 and are refused,
// while 4 more make exactly 14 and are accepted.
TEST_F(Usages, UsedNeverExceedsEarned)
{
    const qint64 id = entitlement(1, QDate(2023, 3, 15), 14);
    UsageEditor u = usageEditor();
    ASSERT_TRUE(use(u, id, QDate(2023, 7, 3), 10));
    EXPECT_EQ(ent(id).used(), 10);
    EXPECT_FALSE(use(u, id, QDate(2023, 10, 2), 5));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgMoreThanEarned));
    EXPECT_EQ(usages().size(), 1u);
    ASSERT_TRUE(use(u, id, QDate(2023, 10, 2), 4));
    const AnnualRow e = ent(id);
    EXPECT_EQ(e.used(), 14);
    EXPECT_EQ(e.kalan(), 0);
    EXPECT_EQ(e.usageText(), QStringLiteral("03.07.2023-14.07.2023/10Gün + 02.10.2023-05.10.2023/4Gün"));
    const AnnualRow first = usages()[0];
    EXPECT_EQ(first.yitakipid, id);
    // 3 July 2023 is a Monday, so ten workdays end on Friday the 14th. The return date is simply
    // the next day, here a Saturday. The 12 calendar days are 10 workdays plus the weekend of 8
    // and 9 July.
    EXPECT_EQ(first.izin_ise_baslama_tarihi, QDate(2023, 7, 15));
    EXPECT_EQ(first.gun_sayisi, 12);
    EXPECT_EQ(first.izin_hafta_tatili, 2);
}

TEST_F(Usages, EditingMovesTheEntryToTheEnd)
{
    const qint64 id = entitlement(1, QDate(2023, 3, 15), 14);
    UsageEditor u = usageEditor();
    ASSERT_TRUE(use(u, id, QDate(2023, 7, 3), 10));
    ASSERT_TRUE(use(u, id, QDate(2023, 10, 2), 4));
    const auto entitlements = store->entitlements(QStringLiteral("P1"));
    ASSERT_TRUE(u.load(usages()[0], entitlements));
    // While a usage is being edited its own days do not count as used: 14 used less its own 10
    // gives 4, which leaves 10 of the 14 earned.
    EXPECT_EQ(u.boxes.used, QStringLiteral("4"));
    EXPECT_EQ(u.boxes.left, QStringLiteral("10"));
    u.boxes.daysToUse = QStringLiteral("12");
    u.findEnd();
    EXPECT_FALSE(u.save(QStringLiteral("P1"), true)) << "10 + 4 becomes 16";
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgMoreThanEarned));
    u.boxes.daysToUse = QStringLiteral("8");
    u.findEnd();
    ASSERT_TRUE(u.save(QStringLiteral("P1"), true));
    // Saving a loaded usage changes its row and adds none.
    EXPECT_EQ(usages().size(), 2u);
    EXPECT_EQ(ent(id).used(), 12);
    // The old text entry is taken out and the new one appended, so the July leave now follows the
    // October one.
    EXPECT_EQ(ent(id).usageText(), QStringLiteral("02.10.2023-05.10.2023/4Gün + 03.07.2023-12.07.2023/8Gün"));
}

// With all four split boxes empty, save fills them from the calendar: Monday 1 to Sunday 7 July
// 2024 gives 6 workdays and 1 rest day. Once some are filled in, they are checked and not
// replaced.
TEST_F(Usages, EmptyBoxesSplitFirstAndAWrongSplitIsRefused)
{
    const qint64 id = entitlement(1, QDate(2023, 3, 15), 14);
    UsageEditor u = usageEditor();
    u.startNew(ent(id));
    u.boxes.first = QDate(2024, 7, 1);
    u.boxes.last = QDate(2024, 7, 7);
    for (QString* b : {&u.boxes.workdays, &u.boxes.rest, &u.boxes.official, &u.boxes.religious})
        b->clear();
    u.boxes.year = QStringLiteral("2023");
    ASSERT_TRUE(u.save(QStringLiteral("P1"), true));
    EXPECT_EQ(u.boxes.workdays, QStringLiteral("6"));
    EXPECT_EQ(u.boxes.total, QStringLiteral("7"));

    u.startNew(ent(id));
    u.boxes.first = QDate(2024, 7, 1);
    u.boxes.last = QDate(2024, 7, 7);
    u.boxes.workdays = QStringLiteral("5");
    // 5 + 1 with two empty boxes makes 6, but the range has 7 days. The entitlement still has 8
    // days left, so the refusal comes from the split and not from the limit.
    u.boxes.rest = QStringLiteral("1");
    u.boxes.official.clear();
    u.boxes.religious.clear();
    EXPECT_FALSE(u.save(QStringLiteral("P1"), true));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgSplitDiffers));
}

TEST_F(Usages, RefusedWithoutEntitlementWorkdaysOrPerson)
{
    UsageEditor u = usageEditor();
    u.boxes.first = QDate(2024, 7, 1);
    u.boxes.last = QDate(2024, 7, 7);
    EXPECT_FALSE(u.save(QStringLiteral("P1"), true));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgUsageIncomplete));
    // The boxes are still incomplete here, yet the message is about the person, so that check
    // comes first.
    EXPECT_FALSE(u.save(QStringLiteral("P1"), false));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgPersonNotListed));
    EXPECT_EQ(store->usageStore().count(), 0);
}

TEST_F(Usages, DeletingRebuildsUsedDaysAndText)
{
    const qint64 id = entitlement(1, QDate(2023, 3, 15), 14);
    UsageEditor u = usageEditor();
    ASSERT_TRUE(use(u, id, QDate(2023, 7, 3), 2));
    ASSERT_TRUE(use(u, id, QDate(2023, 8, 7), 3));
    ASSERT_TRUE(use(u, id, QDate(2023, 9, 4), 4));
    // remove asks for confirmation, so an answer has to be queued before each call.
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(u.remove(usages()[0]));
    EXPECT_TRUE(prompts->records().back().text.contains(QStringLiteral("03.07.2023-04.07.2023 tarihleri arası")));
    // 2 + 3 + 4 days less the deleted 2 leave 7.
    EXPECT_EQ(ent(id).used(), 7);
    EXPECT_EQ(ent(id).usageText(), QStringLiteral("07.08.2023-09.08.2023/3Gün + 04.09.2023-07.09.2023/4Gün"));
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(u.remove(usages()[0]));
    prompts->queueAnswer(Answer::Yes);
    ASSERT_TRUE(u.remove(usages()[0]));
    const AnnualRow e = ent(id);
    EXPECT_EQ(e.used(), 0);
    // The text is spread over four columns, and none may keep an old entry once the last usage is
    // gone.
    EXPECT_TRUE(e.yenibostext1.isEmpty() && e.yenibostext2.isEmpty() && e.yenibostext3.isEmpty() &&
                e.yenibostext4.isEmpty());
}

// findEnd needs no entitlement. From Monday 1 July, five workdays reach Friday, the weekend adds
// two rest days, and the sixth workday is Monday the 8th.
TEST_F(Usages, BulFindsTheEndAndReturn)
{
    UsageEditor u = usageEditor();
    u.rest.twoRestDays = true;
    u.boxes.first = QDate(2024, 7, 1);
    u.boxes.daysToUse = QStringLiteral("6");
    u.findEnd();
    EXPECT_EQ(u.boxes.last, QDate(2024, 7, 8));
    EXPECT_EQ(u.boxes.returnDay, QDate(2024, 7, 9));
    EXPECT_EQ(QStringList({u.boxes.workdays, u.boxes.rest, u.boxes.official, u.boxes.religious}).join(u'/'),
              QStringLiteral("6/2/0/0"));
    EXPECT_EQ(u.boxes.total, QStringLiteral("8"));
}

struct AutoCase : ::velmora::test::NamedCase {
    bool twoRestDays;
    QDate last, returnDay;
    int rest;
};
class AutomaticUsage : public test::AnnualFixture, public ::testing::WithParamInterface<AutoCase> {};
TEST_P(AutomaticUsage, FromTheEntitlementDateForTheDaysLeft)
{
    const auto& c = GetParam();
    // 14 earned and 8 already used leave 6 days for the automatic usage, which starts on the
    // entitlement date itself.
    const qint64 id = entitlement(1, QDate(2024, 7, 1), 14, 8);
    entitlement(1, QDate(2025, 7, 1), 14); // the current year's: never used automatically
    UsageEditor u = usageEditor();
    u.rest.twoRestDays = c.twoRestDays;
    EXPECT_EQ(u.automatic(QStringLiteral("P1"), 2025), 1) << c.name;
    const auto rows = store->usages(QStringLiteral("P1"), 2024);
    ASSERT_EQ(rows.size(), 1u);
    const AnnualRow& r = rows[0];
    EXPECT_EQ(r.izin_cikis_tarihi, QDate(2024, 7, 1));
    EXPECT_EQ(r.izin_bitis_tarihi, c.last) << c.name;
    EXPECT_EQ(r.izin_ise_baslama_tarihi, c.returnDay) << c.name;
    // The entry is dated the day before the leave starts.
    EXPECT_EQ(r.islemtarihi, QDate(2024, 6, 30));
    EXPECT_EQ(r.used(), 6);
    // Without rest days the stored field may be null or 0; both pass.
    EXPECT_EQ(r.izin_hafta_tatili.value_or(0), c.rest) << c.name;
    EXPECT_EQ(r.aciklama, kAutomaticUsageText);
    const AnnualRow e = *store->entitlement(id);
    EXPECT_EQ(e.used(), 14);
    EXPECT_EQ(e.usageText(), usageEntry(QDate(2024, 7, 1), c.last, 6));
    EXPECT_TRUE(store->usages(QStringLiteral("P1"), 2025).empty());
}
INSTANTIATE_TEST_SUITE_P(
    Rest, AutomaticUsage,
    ::testing::Values(AutoCase{"sunday_rest", false, QDate(2024, 7, 6), QDate(2024, 7, 7), 0},
                      AutoCase{"saturday_and_sunday_rest", true, QDate(2024, 7, 8), QDate(2024, 7, 9), 2}),
    [](const auto& i) { return std::string(i.param.name); });

// The automatic entry goes last although its start in March is earlier than the July leave: the
// text follows the order of entry, not of dates.
TEST_F(Usages, AutomaticUsageAppendsToTheStoredText)
{
    const qint64 id = entitlement(1, QDate(2023, 3, 15), 14);
    UsageEditor u = usageEditor();
    ASSERT_TRUE(use(u, id, QDate(2023, 7, 3), 10));
    EXPECT_EQ(u.automatic(QStringLiteral("P1"), 2024), 1);
    EXPECT_EQ(ent(id).used(), 14);
    EXPECT_TRUE(ent(id).usageText().startsWith(QStringLiteral("03.07.2023-14.07.2023/10Gün + 15.03.2023-")));
}

} // namespace

namespace {

// A usage and its entitlement change together: when the entitlement cannot be written, the
// usage is not written either.
TEST_F(Usages, AFailedEntitlementWriteLeavesNoUsage)
{
    const qint64 id = entitlement(1, QDate(2023, 3, 15), 14);
    // Blocks updates of the entitlement table, so a new usage cannot be added to the used days.
    exec(leaveDb, QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON yillik_izin_takip "
                                 "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    UsageEditor u = usageEditor();
    EXPECT_THROW(use(u, id, QDate(2023, 7, 3), 10), DbError);
    EXPECT_EQ(store->usageStore().count(), 0);
    // The automatic path must obey the same rule as a manual save.
    EXPECT_THROW(u.automatic(QStringLiteral("P1"), 2024), DbError);
    EXPECT_EQ(store->usageStore().count(), 0);
    EXPECT_EQ(ent(id).used(), 0);
}

} // namespace
