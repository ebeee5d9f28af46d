/*
 * Checks child counting, incentive months and wage derivation against worked values. The plain
 * functions are driven by parameter tables whose rows carry a name through NamedCase. The
 * PersonnelFixture tests on children store people, write children with ChildrenStore and read the
 * counts back from pers by SQL, because that is where a recount leaves its result. Money is
 * compared in whole kuruş through toKurus, and one test feeds each derived gross into the
 * payroll's computeRow to get the net back.
 */
#include "personnel_fixture.h"
#include "test_support.h"

#include "common/rounding.h"
#include "personnel/children.h"
#include "personnel/incentive_dates.h"
#include "personnel/wage_derivation.h"
#include "payroll/gross_to_net.h"

using namespace velmora;
using velmora::test::PersonnelFixture;

// ---- children ----

struct AgeCase : velmora::test::NamedCase { QDate birth; std::optional<int> age; };
class ChildAge : public ::testing::TestWithParam<AgeCase> {};
TEST_P(ChildAge, FullYearsAtTheWorkingMonth)
{
    EXPECT_EQ(childAge(GetParam().birth, WorkingPeriod(2024, 3)), GetParam().age);
}
INSTANTIATE_TEST_SUITE_P(March2024, ChildAge, ::testing::Values(
    AgeCase{"born_this_month", QDate(2024, 3, 31), 0},
    AgeCase{"born_next_month", QDate(2024, 4, 1), std::nullopt},
    AgeCase{"birthday_this_month", QDate(2006, 3, 30), 18},
    AgeCase{"birthday_next_month", QDate(2006, 4, 1), 17}), ::velmora::test::CaseName{});

struct CountCase : velmora::test::NamedCase { QDate birth; bool school; bool works; int startDay; ChildCounts counts; };
// In the expected counts the first number is 1 when the child counts at all. The second is 1 for
// the newborn and 0 at six, the third starts at seven, and the flag goes with a counted student of
// 18 or more. At 18 a child out of school drops out, as does a student who works or is 25. With
// start day 15, a birth on 20 March belongs to the April period, so March does not count it.
class Counts : public ::testing::TestWithParam<CountCase> {};
TEST_P(Counts, OneRuleForCardAndPayroll)
{
    const auto& c = GetParam();
    ChildCounts want = c.counts;
    // The list holds one child, so each number of the result tells whether that child was taken
    // into that count.
    EXPECT_EQ(countChildren({{c.birth, c.school, c.works}}, WorkingPeriod(2024, 3), c.startDay), want);
}
INSTANTIATE_TEST_SUITE_P(March2024, Counts, ::testing::Values(
    CountCase{"newborn", QDate(2024, 3, 1), false, false, 0, {1, 1, 0, false}},
    CountCase{"next_month", QDate(2024, 4, 1), false, false, 0, {0, 0, 0, false}},
    CountCase{"six", QDate(2018, 1, 1), true, false, 0, {1, 0, 0, false}},
    CountCase{"seven", QDate(2017, 1, 1), true, false, 0, {1, 0, 1, false}},
    CountCase{"turns_18_in_school", QDate(2006, 3, 1), true, false, 0, {1, 0, 1, true}},
    CountCase{"turns_18_not_in_school", QDate(2006, 3, 1), false, false, 0, {0, 0, 0, false}},
    CountCase{"son_of_20_in_school", QDate(2004, 1, 1), true, false, 0, {1, 0, 1, true}},
    CountCase{"student_who_works", QDate(2004, 1, 1), true, true, 0, {0, 0, 0, false}},
    CountCase{"twenty_five", QDate(1999, 1, 1), true, false, 0, {0, 0, 0, false}},
    CountCase{"day_15_moves_20_march_to_april", QDate(2024, 3, 20), false, false, 15, {0, 0, 0, false}}),
    ::velmora::test::CaseName{});

// A child born on 01.01.2020 is 4 in March 2024: cocuksayisi and cocuk3_adi become 1, while
// bosint1 has nothing to count and must be NULL, not 0.
TEST_F(PersonnelFixture, RecountStoresCountsAndEmptiesZeros)
{
    stored(person());
    ChildrenStore store(db);
    ChildRow a;
    a.perkod = QStringLiteral("P001");
    a.cocuk_adi = QStringLiteral("Can");
    a.dogumtarihi = QDate(2020, 1, 1);
    EXPECT_GT(store.saveChild(a), 0);
    // saveChild fills in the key of the row it was given. The second save and the deletion below
    // both depend on that key.
    const int first = a.aileid;
    EXPECT_EQ(store.saveChild(a), first); // a second save updates the same child

    ChildRow nameless;
    nameless.perkod = QStringLiteral("P001");
    nameless.cocuk_adi = QStringLiteral("C");
    EXPECT_EQ(store.saveChild(nameless), 0);
    // The whole list is compared, so this also shows that the two saves of the valid child asked
    // or told nothing.
    EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(kMsgCocukAdi)});

    store.recountPerson(QStringLiteral("P001"), WorkingPeriod(2024, 3));
    EXPECT_EQ(count(QStringLiteral("SELECT cocuksayisi FROM pers")), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT cocuk3_adi FROM pers")).toString(), QStringLiteral("1"));
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT bosint1 FROM pers")).isNull());

    // With the only child gone, the next recount must overwrite the old counts with NULL and not
    // merely skip a person without children.
    store.deleteChild(first);
    store.recountPerson(QStringLiteral("P001"), WorkingPeriod(2024, 3));
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT cocuksayisi FROM pers")).isNull());
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT cocuk3_adi FROM pers")).isNull());
}

// The child is 20 in March 2024 and still counts as a student, although the test leaves the school
// and work fields of ChildRow at their defaults. The returned text puts ", " after each name, the
// last one included. The leaver of 31.01.2024 gets neither a name in it nor a count.
TEST_F(PersonnelFixture, RecountOfEveryoneNamesParentsOfAdultStudentsAndSkipsLeavers)
{
    stored(person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"), 1));
    PersonRow leaver = person(QStringLiteral("Eski"), QStringLiteral("Çalışan"), 2);
    leaver.set(QStringLiteral("cikis_tarihi"), QDate(2024, 1, 31));
    stored(leaver);
    ChildrenStore store(db);
    for (const char* code : {"P001", "P002"}) {
        ChildRow c;
        c.perkod = QString::fromLatin1(code);
        c.cocuk_adi = QStringLiteral("Deniz");
        c.dogumtarihi = QDate(2004, 1, 1);
        store.saveChild(c);
    }
    EXPECT_EQ(store.recountAll(WorkingPeriod(2024, 3)), QStringLiteral("Ayşe Kaya, "));
    EXPECT_EQ(count(QStringLiteral("SELECT cocuksayisi FROM pers WHERE pkod = 'P001'")), 1);
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT cocuksayisi FROM pers WHERE pkod = 'P002'")).isNull());
}

TEST_F(PersonnelFixture, RecountOfEveryoneTakesThoseLeavingAfterTheMonthsFirstDayInCodeOrder)
{
    // Stored out of code order; each has a student over 18.
    const std::pair<int, const char*> people[] = {{5, nullptr}, {2, "2024-03-02"}, {4, ""}, {1, "2024-03-01"}, {3, "2024-02-29"}};
    // For March, number 1 (leaving 01.03) and number 3 (29.02) drop out, while number 2 (02.03)
    // stays. Number 5 has no exit date and number 4 an empty text, and both count as still
    // employed. Stored as 5, 2, 4, 1, 3, the names must come back as 2, 4, 5.
    for (const auto& [number, exit] : people) {
        stored(person(QStringLiteral("Ad%1").arg(number), QStringLiteral("Soyad"), number));
        if (exit) // as the file holds it (an empty text too)
            exec(db, QStringLiteral("UPDATE pers SET cikis_tarihi = ? WHERE perno = ?"), {QString::fromLatin1(exit), number});
        ChildRow c;
        // The child must carry the code the saver gives this number, or the recount would not join
        // it to its parent.
        c.perkod = PersonnelSaver::codeForNumber(number);
        c.cocuk_adi = QStringLiteral("Deniz");
        c.dogumtarihi = QDate(2004, 1, 1);
        ChildrenStore(db).saveChild(c);
    }
    // Leaving on the first day of March or before: not counted for March.
    EXPECT_EQ(ChildrenStore(db).recountAll(WorkingPeriod(2024, 3)), QStringLiteral("Ad2 Soyad, Ad4 Soyad, Ad5 Soyad, "));
    // All five people have a child, so a total of 3 shows that the two leavers were not given a
    // count either.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM pers WHERE cocuksayisi = 1")), 3);
}

// ---- incentive dates ----

struct EndCase : velmora::test::NamedCase { const char* start; double months; const char* end; };
// The start month is itself the first month, so the end lies months - 1 later: 202001 with 24
// gives 202112, and 202006 with 7 gives 202012. No months, or a start that is not six digits long,
// gives an empty text.
class IncentiveEnd : public ::testing::TestWithParam<EndCase> {};
TEST_P(IncentiveEnd, LastMonth)
{
    EXPECT_EQ(incentiveEndMonth(QString::fromLatin1(GetParam().start), GetParam().months), QString::fromLatin1(GetParam().end));
}
INSTANTIATE_TEST_SUITE_P(Months, IncentiveEnd, ::testing::Values(
    EndCase{"jan_24", "202001", 24, "202112"}, EndCase{"jan_12", "202001", 12, "202012"},
    EndCase{"jan_1", "202001", 1, "202001"}, EndCase{"jan_13", "202001", 13, "202101"},
    EndCase{"jun_7", "202006", 7, "202012"}, EndCase{"jun_19", "202006", 19, "202112"},
    EndCase{"no_months", "202006", 0, ""}, EndCase{"short_start", "20206", 5, ""}), ::velmora::test::CaseName{});

struct StartCase : velmora::test::NamedCase { const char* start; const char* message; };
// A null message in a case means the start is accepted, which holds for an empty start too.
// Length, month and year are refused with different messages, so each bad case breaks just one
// rule: 200912 has a good length and month and fails on its year.
class IncentiveStart : public ::testing::TestWithParam<StartCase> {};
TEST_P(IncentiveStart, Refusals)
{
    const auto got = checkIncentiveStart(QString::fromLatin1(GetParam().start));
    if (GetParam().message)
        EXPECT_EQ(got.value_or(QString()), QString::fromUtf8(GetParam().message));
    else
        EXPECT_FALSE(got.has_value());
}
INSTANTIATE_TEST_SUITE_P(Starts, IncentiveStart, ::testing::Values(
    StartCase{"ok", "202001", nullptr}, StartCase{"empty", "", nullptr},
    StartCase{"month_13", "202013", kMsgTesvikAy}, StartCase{"month_00", "202000", kMsgTesvikAy},
    StartCase{"year_2009", "200912", kMsgTesvikYil}, StartCase{"five_digits", "20201", kMsgTesvikUzunluk}),
    ::velmora::test::CaseName{});

// The limit includes its first day: 01.01.2018 is allowed and the day before is not. An invalid
// date is refused like an early one, while "Yok" passes even before the limit.
TEST(IncentiveLaw, NotBefore2018)
{
    EXPECT_FALSE(incentiveLawAllowed(QStringLiteral("04447"), QDate(2017, 12, 31)));
    EXPECT_FALSE(incentiveLawAllowed(QStringLiteral("04447"), QDate()));
    EXPECT_TRUE(incentiveLawAllowed(QStringLiteral("04447"), QDate(2018, 1, 1)));
    EXPECT_TRUE(incentiveLawAllowed(QStringLiteral("Yok"), QDate(2017, 12, 31)));
}

// ---- wages ----

struct NetCase : velmora::test::NamedCase { double net; const char* bosnot3; double gross; };
class GrossFromNet : public PersonnelFixture, public ::testing::WithParamInterface<NetCase> {};
TEST_P(GrossFromNet, AgreesWithThePayroll)
{
    PersonRow row = person();
    row.set(QStringLiteral("bosnot3"), QString::fromLatin1(GetParam().bosnot3));
    EXPECT_EQ(toKurus(grossFromNet(*params, GetParam().net, row)), toKurus(GetParam().gross));
}
INSTANTIATE_TEST_SUITE_P(January2024, GrossFromNet, ::testing::Values(
    NetCase{"net_minimum_wage", 17002.12, "H", 20002.50}), ::velmora::test::CaseName{});

// The gross found for a net gives that net back in the payroll's own computation.
TEST_F(PersonnelFixture, GrossFromNetRoundTripsThroughThePayroll)
{
    // Several nets are tried because an inverse that is right only at the minimum wage would pass
    // the table above. For a full month of 30 days the earned gross and the wage are the same
    // amount, so both fields take it.
    PersonRow row = person();
    for (double net : {17002.12, 17500.00, 25000.00, 40000.00, 150000.00}) {
        const double gross = grossFromNet(*params, net, row);
        payroll::BordroInput in;
        in.calis_gun = 30;
        in.brut_hakedis = gross;
        in.brut_ucreti = gross;
        in.bos_integ3 = 2;
        EXPECT_EQ(toKurus(payroll::computeRow(in, *params).w.net), toKurus(net)) << net;
    }
}

// The fixture's person already has a gross, so the first call gives nothing. Once that is emptied,
// the net of 17,002.12 gives 20,002.50, which is 2000250 kuruş. With ucret_bruttenmi set to "E"
// the wage is a gross one and nothing is derived.
TEST_F(PersonnelFixture, NetExitActsOnlyOnAnEmptyGrossOfANetWage)
{
    PersonRow row = person();
    row.set(QStringLiteral("ucret_bruttenmi"), QStringLiteral("H"));
    row.set(QStringLiteral("aldigi_ucret_net"), 17002.12);
    EXPECT_FALSE(netExitGross(row, *params)); // the gross already holds 1 or more
    row.set(QStringLiteral("aldigi_ucret_brut"), 0.0);
    EXPECT_EQ(toKurus(netExitGross(row, *params).value_or(0)), 2000250);
    row.set(QStringLiteral("ucret_bruttenmi"), QStringLiteral("E"));
    EXPECT_FALSE(netExitGross(row, *params));
}

// GunlukBul writes the gross into the row and returns whether it did so: 1,000 a day times 30 is
// 30,000.00, or 3000000 kuruş. A daily wage of zero returns false and leaves the person's gross of
// 20,002.50 alone.
TEST_F(PersonnelFixture, DailyWageGivesTheMonth)
{
    PersonRow gross = person();
    gross.set(QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("E"));
    gross.set(QStringLiteral("gunluk_ucret"), 1000.0);
    EXPECT_TRUE(GunlukBul(gross, *params));
    EXPECT_EQ(toKurus(gross.number(QStringLiteral("aldigi_ucret_brut"))), 3000000);

    PersonRow zero = person();
    zero.set(QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("E"));
    zero.set(QStringLiteral("gunluk_ucret"), 0.0);
    EXPECT_FALSE(GunlukBul(zero, *params));
    EXPECT_EQ(toKurus(zero.number(QStringLiteral("aldigi_ucret_brut"))), 2000250);
}

// Reaching the limit exactly is enough, and one kuruş less already falls below both limits.
TEST_F(PersonnelFixture, WageLevelAgainstFloorAndMinimum)
{
    EXPECT_EQ(wageLevel(20002.50, *params), WageLevel::Ok);
    EXPECT_EQ(wageLevel(20002.49, *params), WageLevel::BelowBoth);
}
