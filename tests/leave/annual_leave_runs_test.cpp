/*
 * Runs the bulk leave functions against the fixture's store and reads the written rows back, so
 * the return counts and the stored data are both checked. A list row goes with the brackets and a
 * fixed "now" into the entitlement run, which makes the results independent of the day the tests
 * are run. Rows already stored decide where a run continues, so several tests seed an entitlement
 * first. The remaining cases cover automatic usage, the copying of personnel data and what
 * survives a failure in the middle of a list.
 */
#include "annual_fixture.h"
#include "leave/annual_leave_runs.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::leave;

namespace {

struct Runs : test::AnnualFixture {
    // Reads the store anew on each call, under the code "P" plus the number, so it shows what was
    // written and not what a run held in memory.
    std::vector<AnnualRow> rows(int perno) { return store->entitlements(QStringLiteral("P%1").arg(perno)); }
};

TEST_F(Runs, EveryMissingYearUpToTheCurrentOne)
{
    // The run goes by the year, not the day: on 1 March 2024 the entitlement of 10 October 2024 is
    // still ahead, yet it is written as the fourth row.
    const QDateTime in2024(QDate(2024, 3, 1), QTime(9, 0));
    EXPECT_EQ(automaticEntitlements(*store, listed(1, QDate(2020, 10, 10), QDate(1990, 1, 1)), brackets, in2024, true), 4);
    const auto r = rows(1);
    ASSERT_EQ(r.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r[k].izin_kazandigi_tarih, QDate(2021 + k, 10, 10));
        EXPECT_EQ(r[k].isyeri_kidemi, k + 1);
        EXPECT_EQ(r[k].izin_suresi, 14);
        EXPECT_EQ(r[k].aciklama, QStringLiteral("%1 Yılı Yıllık İzin Hakedişi").arg(2021 + k));
        EXPECT_EQ(r[k].islemtarihi, r[k].izin_kazandigi_tarih);
        EXPECT_FALSE(r[k].eksik_alinmayan_gun_top);
    }
    // The rows form a chain: the first points back to the hire date with 0 earlier days, each
    // later one to the entitlement before it.
    EXPECT_EQ(r[0].bir_onceki_izin_kazan_tarih, QDate(2020, 10, 10));
    EXPECT_EQ(r[0].onceki_yillik_izin, 0);
    EXPECT_EQ(r[3].bir_onceki_izin_kazan_tarih, QDate(2023, 10, 10));
    EXPECT_EQ(r[3].onceki_yillik_izin, 14);
    EXPECT_EQ(automaticEntitlements(*store, listed(1, QDate(2020, 10, 10)), brackets, in2024, false), 0)
        << "up to date: nothing more";
}

struct ExitCase : ::velmora::test::NamedCase {
    QDate left;
    int written;
};
class ExitDate : public test::AnnualFixture, public ::testing::WithParamInterface<ExitCase> {};
TEST_P(ExitDate, AnEntitlementAfterTheExitIsNotWritten)
{
    const auto& c = GetParam();
    // With 2022 already stored, the next due date is 10 October 2023. An exit on 1 May comes
    // before it and gives 0 rows; an exit on that very day still earns it, while 2024 falls after
    // the exit, hence 1.
    entitlement(1, QDate(2022, 10, 10), 14);
    EXPECT_EQ(automaticEntitlements(*store, listed(1, QDate(2021, 10, 10), QDate(1990, 1, 1), c.left), brackets,
                                    QDateTime(QDate(2024, 3, 1), QTime()), true),
              c.written)
        << c.name;
}
INSTANTIATE_TEST_SUITE_P(Left, ExitDate,
                         ::testing::Values(ExitCase{"left_in_may", QDate(2023, 5, 1), 0},
                                           ExitCase{"left_on_the_day", QDate(2023, 10, 10), 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Runs, AgeFloorWithoutMessages)
{
    // By this day the second person is fifty too, so his 14 days show that age is taken on the
    // entitlement date and not on the day of the run.
    const QDateTime in2025(QDate(2025, 6, 1), QTime(9, 0));
    automaticEntitlements(*store, listed(1, QDate(2024, 3, 1), QDate(1975, 3, 1)), brackets, in2025, true);
    automaticEntitlements(*store, listed(2, QDate(2024, 2, 28), QDate(1975, 3, 1)), brackets, in2025, true);
    automaticEntitlements(*store, listed(3, QDate(2024, 5, 1), QDate(2007, 5, 1)), brackets, in2025, true);
    ASSERT_EQ(rows(1).size(), 1u);
    ASSERT_EQ(rows(2).size(), 1u);
    ASSERT_EQ(rows(3).size(), 1u);
    EXPECT_EQ(rows(1)[0].izin_suresi, 20) << "fifty on 01.03.2025";
    EXPECT_EQ(rows(2)[0].izin_suresi, 14) << "forty-nine on 28.02.2025";
    EXPECT_EQ(rows(3)[0].izin_suresi, 20) << "eighteen on 01.05.2025";
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(Runs, BeyondTheLastBracketKeepsItsDays)
{
    // Only two slots are filled: one year of service gives 14 days, two give 20. Years three and
    // four must keep the 20 and not fall to the zeros behind it.
    brackets = LeaveBrackets{{1, 1, 0, 0}, {14, 20, 0, 0}};
    automaticEntitlements(*store, listed(1, QDate(2020, 10, 10)), brackets, QDateTime(QDate(2024, 12, 1), QTime()), true);
    const auto r = rows(1);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].izin_suresi, 14);
    EXPECT_EQ(r[1].izin_suresi, 20);
    EXPECT_EQ(r[3].izin_suresi, 20);
}

TEST_F(Runs, AutomaticUsageTakesThePersonsRestDays)
{
    // 1 July 2024 is a Monday: five days run to Friday, Saturday is skipped, and the sixth lands
    // on Sunday the 7th. With Sunday as the rest day it would end on the 6th.
    entitlement(1, QDate(2024, 7, 1), 6);
    Row p = listed(1, QDate(2023, 7, 1));
    p.set(QStringLiteral("izinlioldugugun"), QStringLiteral("Cumartesi"));
    UsageEditor u = usageEditor();
    u.rest.fromPerson = true;
    EXPECT_EQ(automaticUsageOf(u, p, 2025), 1);
    const auto used = store->usages(QStringLiteral("P1"), 2024);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].izin_bitis_tarihi, QDate(2024, 7, 7)) << "Saturday rest, Sunday a workday";
}

TEST_F(Runs, PersonnelDataCopiedIntoEveryEntitlementRow)
{
    PersonRow p = person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"), 7);
    p.set(QStringLiteral("gorevi"), QStringLiteral("Şef"));
    p.set(QStringLiteral("cikis_tarihi"), QDate(2024, 5, 31));
    stored(p);
    entitlement(7, QDate(2023, 10, 10), 14);
    entitlement(7, QDate(2024, 10, 10), 14);
    const qint64 stranger = entitlement(99, QDate(2024, 10, 10), 14);
    AnnualRow u;
    u.pkod = PersonnelSaver::codeForNumber(7);
    u.adi = QStringLiteral("Eski");
    store->insertUsage(u);
    // The stored rows carry the code the personnel saver gives number 7.
    for (AnnualRow r : store->entitlements(QStringLiteral("P7"))) {
        r.pkod = PersonnelSaver::codeForNumber(7);
        store->updateEntitlement(r);
    }
    // The 2 counts this person's entitlements alone; the stranger's row and the usage under the
    // same code keep their old names.
    EXPECT_EQ(updatePersonnelData(*store, db), 2);
    for (const AnnualRow& r : store->entitlements(PersonnelSaver::codeForNumber(7))) {
        EXPECT_EQ(r.adi, QStringLiteral("Ayşe"));
        EXPECT_EQ(r.soyadi, QStringLiteral("Kaya"));
        EXPECT_EQ(r.gorevi, QStringLiteral("Şef"));
        EXPECT_EQ(r.cikis_tarihi, QDate(2024, 5, 31));
    }
    EXPECT_EQ(store->entitlement(stranger)->adi, QStringLiteral("Ali"));
    EXPECT_EQ(fromRow<AnnualRow>(store->usageStore().list()[0], usageFields()).adi, QStringLiteral("Eski"));
}

} // namespace

namespace {

// Each person of a run is written whole or not at all; the persons before a failure stay.
TEST_F(Runs, APersonsRowsAreWrittenTogether)
{
    // In SQLite, ABORT undoes just the failing insert and leaves an open transaction as it was, so
    // the second person's earlier rows disappear only if the run itself rolls back.
    exec(leaveDb, QStringLiteral("CREATE TRIGGER no_third BEFORE INSERT ON yillik_izin_takip "
                                 "WHEN NEW.pkod = 'P2' AND NEW.izin_yili = 2023 BEGIN SELECT RAISE(ABORT, 'full'); END"));
    const std::vector<Row> persons{listed(1, QDate(2020, 10, 10)), listed(2, QDate(2020, 10, 10)),
                                   listed(3, QDate(2020, 10, 10))};
    EXPECT_THROW(automaticEntitlementsForList(*store, persons, brackets, QDateTime(QDate(2024, 12, 1), QTime()), true),
                 DbError);
    EXPECT_EQ(rows(1).size(), 4u);
    EXPECT_TRUE(rows(2).empty()) << "its 2021 and 2022 rows went with the failed 2023";
    EXPECT_TRUE(rows(3).empty()) << "the run stopped at the failure";
}

} // namespace
