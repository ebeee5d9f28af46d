/*
 * Exercises wage runs end to end: persons are stored, a run raises their wages under a label and
 * keeps the former wages in `ucret`, and an undo puts them back from there. The fixture's helpers
 * build a new saver and WageRuns for each call, so a later undo or forget relies on what the file
 * holds. Amounts are compared in whole kuruş, which keeps floating point noise out of the checks.
 * Parameterised suites cover the rounding step and each kind of card, and the remaining tests
 * cover refusals, outcome texts, the report and the Excel sheet. The last test runs against a
 * second process writing to the same file.
 */
#include "personnel/wage_runs.h"

#include "common/row_store.h"
#include "common/rounding.h"
#include "held_write.h"
#include "personnel_fixture.h"
#include "test_support.h"

#include <array>

using namespace velmora;

namespace {

struct WageRunFixture : velmora::test::PersonnelFixture {
    void SetUp() override
    {
        // Registered before the base SetUp opens the file, so that `ucret` is part of its schema.
        registerWageRunTable();
        PersonnelFixture::SetUp();
    }
    // Defaults to a 10 % raise in whole liras with no fixed amount. Completion to the minimum wage
    // is off, so a run from this input works without month rates.
    WageRunInput input(const QString& label = QStringLiteral("Ocak 2024"), double rate = 10, int yuvarla = 2)
    {
        WageRunInput in;
        in.label = label;
        in.rate = rate;
        in.yuvarla = yuvarla;
        in.start = QDate(2024, 1, 1);
        in.end = QDate(2024, 12, 31);
        in.completeToMinimum = false;
        return in;
    }
    // The source supplies the month's rates and may stay empty as long as completeToMinimum is
    // false.
    WageRunResult run(const WageRunInput& in, WageRuns::MonthParamsSource source = {})
    {
        PersonnelSaver s = saver();
        return WageRuns(db, s).run(in, source);
    }
    WageRunResult undo(const QString& label)
    {
        PersonnelSaver s = saver();
        return WageRuns(db, s).undo(label);
    }
    int forget(const QString& label)
    {
        PersonnelSaver s = saver();
        return WageRuns(db, s).forget(label);
    }
    // An empty string means the label may be used; otherwise it is the message for the clerk.
    QString refusal(const QString& label)
    {
        PersonnelSaver s = saver();
        return WageRuns(db, s).labelRefusal(label);
    }
    // A net above zero also turns the card into a net-paid one ("H"). With net 0 the card keeps
    // the kind person() gave it, and without a valid exit date it has no leaving date set here.
    int withGross(double gross, double net = 0, const QDate& exit = {})
    {
        PersonRow p = person(QStringLiteral("Ali"), QStringLiteral("Veli"), 0);
        p.set(pers::brut, gross);
        if (net > 0) {
            p.set(pers::net, net);
            p.set(pers::bruttenmi, QStringLiteral("H"));
        }
        if (exit.isValid())
            p.set(QStringLiteral("cikis_tarihi"), exit);
        return stored(p);
    }
    // Reads the stored card again, so it shows what the run wrote and not what the test holds. The
    // pid must exist, as the loaded row is dereferenced unchecked.
    qint64 gross(int pid) { return toKurus(RowStore(db, pers::table).load(pid)->number(pers::brut)); }
    qint64 net(int pid) { return toKurus(RowStore(db, pers::table).load(pid)->number(pers::net)); }
    // Counts the rows of all labels together: one for each person a run raised, which an undo
    // leaves in place.
    int keptRows() { return count(QStringLiteral("SELECT count(*) FROM ucret")); }
};

// ------------------------------------------------------------ the rounding step

struct RaiseCase : ::velmora::test::NamedCase {
    double amount;
    double rate;
    double fixed;
    // 0 rounds to the kuruş, 2 to whole liras and 3 to tens; the step cases further down add 4 for
    // hundreds and 5 for thousands.
    int yuvarla;
    qint64 kurus;
};

class Raise : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(Raise, RoundedToTheStepHalvesToEven)
{
    const RaiseCase& c = GetParam();
    EXPECT_EQ(toKurus(WageRuns::raised(c.amount, c.rate, c.fixed, c.yuvarla)), c.kurus) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Steps, Raise, ::testing::Values(
    RaiseCase{"rate_10_whole_liras", 17002.50, 10, 0, 2, 1870300},
    RaiseCase{"rate_12_5_kurus", 26005.50, 12.5, 0, 0, 2925619},
    RaiseCase{"rate_12_5_whole_liras", 26005.50, 12.5, 0, 2, 2925600},
    RaiseCase{"rate_12_5_tens", 26005.50, 12.5, 0, 3, 2926000},
    RaiseCase{"fixed_added_before_rounding", 20000, 5, 250.40, 2, 2125000},
    RaiseCase{"half_lira_to_even_down", 1000.50, 0, 0, 2, 100000},
    RaiseCase{"half_lira_to_even_up", 1001.50, 0, 0, 2, 100200}),
    velmora::test::CaseName{});

// ------------------------------------------------------------ runs

TEST_F(WageRunFixture, RaisesGrossAndKeepsTheWagesFromBefore)
{
    const int pid = withGross(17002.50);
    const WageRunResult r = run(input());
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(gross(pid), 1870300);
    const auto kept = RowStore(db, wagerun::table).first(Where(QStringLiteral("ppid"), pid));
    ASSERT_TRUE(kept);
    // The kept row holds the gross from before the raise, which is what the undo needs; the new
    // gross is on the card alone.
    EXPECT_EQ(toKurus(kept->number(pers::brut)), 1700250);
    EXPECT_EQ(kept->text(QStringLiteral("aciklama")), QStringLiteral("Ocak 2024"));
    // "H" because the run did not complete to the minimum; a run that does stores "E".
    EXPECT_EQ(kept->text(QStringLiteral("asgariucret")), QStringLiteral("H"));
    EXPECT_EQ(kept->date(QStringLiteral("bas_tarihi")), QDate(2024, 1, 1));
}

// A net of 0 stays 0, while 15000 becomes 16500. The gross rises on both cards, from 20000 to
// 22000.
TEST_F(WageRunFixture, NetPaidPersonGetsBothRaisedNetZeroOnlyTheGross)
{
    const int netPaid = withGross(20000, 15000);
    const int grossPaid = withGross(20000);
    ASSERT_TRUE(run(input(QStringLiteral("a"), 10, 2)).ok);
    EXPECT_EQ(gross(netPaid), 2200000);
    EXPECT_EQ(net(netPaid), 1650000);
    EXPECT_EQ(gross(grossPaid), 2200000);
    EXPECT_EQ(net(grossPaid), 0);
}

// The boundary is the run's start date, 1 January: an exit on that day is skipped, an exit on 2
// January is still raised. The skipped person gets no `ucret` row either, hence one kept row for
// two persons.
TEST_F(WageRunFixture, LeaverOnTheStartDateIsSkippedOneLeavingLaterIsRaised)
{
    const int leftOnStart = withGross(20000, 0, QDate(2024, 1, 1));
    const int leavesLater = withGross(20000, 0, QDate(2024, 1, 2));
    ASSERT_TRUE(run(input()).ok);
    EXPECT_EQ(gross(leftOnStart), 2000000);
    EXPECT_EQ(gross(leavesLater), 2200000);
    EXPECT_EQ(keptRows(), 1);
}

TEST_F(WageRunFixture, UsedLabelRefusedEvenAfterUndoForgottenRunFreesIt)
{
    withGross(20000);
    EXPECT_EQ(refusal(QString()), QString::fromUtf8(wagerun::LabelEmpty));
    ASSERT_TRUE(run(input()).ok);
    ASSERT_TRUE(undo(QStringLiteral("Ocak 2024")).ok);
    // The undo restored the wage but left the kept row under its label, so the label still counts
    // as used. Only forget() removes the row and frees the label.
    const WageRunResult again = run(input());
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, QString::fromUtf8(wagerun::LabelUsed));
    EXPECT_EQ(forget(QStringLiteral("Ocak 2024")), 1);
    EXPECT_TRUE(refusal(QStringLiteral("Ocak 2024")).isEmpty());
    EXPECT_TRUE(run(input()).ok);
}

TEST_F(WageRunFixture, UndoAfterASecondRunRestoresTheWagesFromBeforeTheRunUndone)
{
    const int pid = withGross(20000);
    ASSERT_TRUE(run(input(QStringLiteral("birinci"), 10)).ok); // 22.000
    ASSERT_TRUE(run(input(QStringLiteral("ikinci"), 10)).ok);  // 24.200
    EXPECT_EQ(gross(pid), 2420000);
    // Runs are undone latest first. The row kept by "ikinci" holds 22000 and the one kept by
    // "birinci" 20000, so each undo goes back exactly one run.
    ASSERT_TRUE(undo(QStringLiteral("ikinci")).ok);
    EXPECT_EQ(gross(pid), 2200000);
    ASSERT_TRUE(undo(QStringLiteral("birinci")).ok);
    EXPECT_EQ(gross(pid), 2000000);
    EXPECT_EQ(keptRows(), 2); // undo keeps the run's rows
}

TEST_F(WageRunFixture, PersonFailingABeforePostRuleLeavesEveryWageAndUcretAsItWas)
{
    const int first = withGross(20000);
    const int second = withGross(20000);
    // An entry year the card refuses, written past the saver as an older file could hold it.
    RowStore(db, pers::table).update(Row{{QStringLiteral("pid"), second}, {QStringLiteral("giris_tarihi"), QDate(1970, 1, 1)}});
    // One refused card fails the whole run: the other person's raise and the rows kept for both
    // must be gone as well. The reason comes through the saver's prompt, so it is read from there.
    const WageRunResult r = run(input());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(persmsg::GirisHatali));
    EXPECT_EQ(gross(first), 2000000);
    EXPECT_EQ(keptRows(), 0);
}

TEST_F(WageRunFixture, RefusedUndoLeavesTheWagesAsTheyWere)
{
    const int first = withGross(20000);
    const int second = withGross(20000);
    // The run has to succeed before the entry date is spoiled, or the run itself would be refused
    // as in the test above.
    ASSERT_TRUE(run(input()).ok);
    RowStore(db, pers::table).update(Row{{QStringLiteral("pid"), second}, {QStringLiteral("giris_tarihi"), QDate(1970, 1, 1)}});
    EXPECT_FALSE(undo(QStringLiteral("Ocak 2024")).ok);
    // Still the raised 22000: an undo that fails on one card takes back the wages of none.
    EXPECT_EQ(gross(first), 2200000);
}

TEST_F(WageRunFixture, CompletingToTheMinimumNeedsTheMonthsRates)
{
    const int pid = withGross(15000);
    WageRunInput in = input();
    in.completeToMinimum = true;
    // The source can answer with a failure in place of rates. Its message becomes the run's
    // message, and neither a wage nor a kept row is written.
    rates::RatesFailure failure;
    failure.month = WorkingPeriod(2024, 1);
    const WageRunResult refused = run(in, [&] { return rates::MonthParams(failure); });
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, failure.message());
    EXPECT_EQ(keptRows(), 0);
    EXPECT_EQ(gross(pid), 1500000);

    // The same input with real rates now passes, since the refused attempt left no row that would
    // mark the label as used. 15000 rises to 16500 and is then lifted to the minimum wage.
    const WageRunResult done = run(in, [&] { return rates::MonthParams(*params); });
    ASSERT_TRUE(done.ok) << done.message.toStdString();
    EXPECT_EQ(gross(pid), toKurus(params->asgariucret)); // 16.500 is below the 2024 minimum
    EXPECT_EQ(RowStore(db, wagerun::table).first({})->text(QStringLiteral("asgariucret")), QStringLiteral("E"));
}

// ------------------------------------------------------------ every kind of card, raised and put back

// A card as the clerk sets it, and the wages it should hold after a run of 10 % (Yuvarla 2)
// with a fixed 300 on gross wages.
struct CardKindCase : ::velmora::test::NamedCase {
    const char* kind;   // `ucret_bruttenmi`
    double gross, net;
    bool byDay;         // `gunluk_ucrettenmi` "E"
    // A value of 0 leaves the column as person() gave it, so a card without a daily or hourly wage
    // is written with 0 here.
    double daily, hourly;
    // Expected wages in kuruş, whereas the inputs above are in liras.
    qint64 grossAfter, netAfter, dailyAfter, hourlyAfter;
};

// Takes the fixture's database and helpers from WageRunFixture and the case from
// WithParamInterface, which lets TEST_P use an existing fixture.
struct CardKinds : WageRunFixture, ::testing::WithParamInterface<CardKindCase> {
    int card(const CardKindCase& c)
    {
        PersonRow p = person(QStringLiteral("Ali"), QStringLiteral("Veli"), 0);
        p.set(pers::bruttenmi, QString::fromUtf8(c.kind));
        p.set(pers::brut, c.gross);
        if (c.net > 0)
            p.set(pers::net, c.net);
        p.set(pers::gunluktenmi, c.byDay ? QStringLiteral("E") : QStringLiteral("H"));
        if (c.daily > 0)
            p.set(pers::gunluk, c.daily);
        if (c.hourly > 0)
            p.set(pers::saatlik, c.hourly);
        return stored(p);
    }
    qint64 field(int pid, const QString& f) { return toKurus(RowStore(db, pers::table).load(pid)->number(f)); }
    // Gross, net, daily, hourly: the expected array in the test must list its figures in the same
    // order.
    std::array<qint64, 4> wages(int pid) { return {field(pid, pers::brut), field(pid, pers::net), field(pid, pers::gunluk), field(pid, pers::saatlik)}; }
};

TEST_P(CardKinds, TheRunRaisesTheWageTheCardIsPaidByAndTheUndoPutsItBack)
{
    const CardKindCase& c = GetParam();
    const int pid = card(c);
    // Read back from the file rather than taken from the case, so the undo is compared with what
    // was really stored, including columns the case left alone.
    const std::array<qint64, 4> before = wages(pid);
    WageRunInput in = input();
    in.fixed = 300;
    // Directs the fixed 300 to gross wages, so a net wage takes the rate alone.
    in.fixedOnGross = true;
    const WageRunResult r = run(in);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(wages(pid), (std::array<qint64, 4>{c.grossAfter, c.netAfter, c.dailyAfter, c.hourlyAfter})) << c.name;
    EXPECT_EQ(r.changed.size(), 1) << c.name;
    EXPECT_EQ(r.rateOnly.size(), c.hourly > 0 ? 1 : 0) << c.name; // named: the fixed amount missed the hourly wage

    const WageRunResult back = undo(QStringLiteral("Ocak 2024"));
    ASSERT_TRUE(back.ok) << back.message.toStdString();
    EXPECT_EQ(wages(pid), before) << c.name;
    EXPECT_EQ(back.changed.size(), 1) << c.name;
}

// Worked through with 10 % and 300: a gross of 45000 becomes 49500 + 300 = 49800. The net card's
// gross goes from 40000 to 44300, its net from 30000 to 33000. The day wage of 1500 becomes 1650 +
// 10 = 1660, as the fixed amount is spread over 30 days. The net-paid day wage goes from 1600 to
// 1760 and the hourly wage from 200 to 220, both by the rate alone.
INSTANTIATE_TEST_SUITE_P(Kinds, CardKinds, ::testing::Values(
    CardKindCase{"gross", "E", 45000, 0, false, 0, 0, 4980000, 0, 0, 0},
    CardKindCase{"net", "H", 40000, 30000, false, 0, 0, 4430000, 3300000, 0, 0},
    // 1.500 x 1,10 + 300 / 30
    CardKindCase{"day_paid_gross", "E", 45000, 0, true, 1500, 0, 4980000, 0, 166000, 0},
    // a net day: the fixed amount is the net's, and only the gross gets it
    CardKindCase{"day_paid_net", "H", 60000, 48000, true, 1600, 0, 6630000, 5280000, 176000, 0},
    // the hourly wage takes the rate; the fixed amount is a month's
    CardKindCase{"hourly", "E", 45000, 0, false, 0, 200, 4980000, 0, 0, 22000}),
    velmora::test::CaseName{});

// A run made before the daily and hourly wages were kept leaves them at the undo, where it
// never raised them.
TEST_F(WageRunFixture, UndoOfARunThatKeptNoDailyWageLeavesTheDailyWage)
{
    PersonRow day = person(QStringLiteral("Gün"), QStringLiteral("Lük"), 0);
    day.set(pers::brut, 45000.0);
    day.set(pers::gunluktenmi, QStringLiteral("E"));
    day.set(pers::gunluk, 1500.0);
    const int pid = stored(day);
    ASSERT_TRUE(run(input()).ok);
    // Emptying both columns makes the kept row look like one from such an earlier run. NULL has to
    // be read as "not kept"; read as zero, it would wipe the daily wage at the undo.
    exec(db, QStringLiteral("UPDATE ucret SET gunluk_ucret = NULL, bostutar1 = NULL"));
    ASSERT_TRUE(undo(QStringLiteral("Ocak 2024")).ok);
    EXPECT_EQ(gross(pid), 4500000);
    // The run raised 1500 to 1650, and the undo has no former figure to put back, so 1650 stays
    // while the gross returns to 45000.
    EXPECT_EQ(toKurus(RowStore(db, pers::table).load(pid)->number(pers::gunluk)), 165000);
}

// A card counts as raised only when a wage it is paid by rose: a rate too small to move the
// daily wage at the kuruş leaves the day-paid card out of the count and names it.
TEST_F(WageRunFixture, OnlyCardsWhosePaidWageRoseAreCounted)
{
    PersonRow day = person(QStringLiteral("Gün"), QStringLiteral("Lük"), 0);
    day.set(pers::brut, 45000.0);
    day.set(pers::gunluktenmi, QStringLiteral("E"));
    day.set(pers::gunluk, 1500.0);
    const int dayPid = stored(day);
    const int monthly = withGross(50000);
    // Needs the kuruş step (0), as whole liras would swallow the 15 kuruş on the monthly card too.
    const WageRunResult r = run(input(QStringLiteral("küçük"), 0.0003, 0)); // 1.500,0045 -> 1.500; 50.000,15
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(gross(monthly), 5000015);
    EXPECT_EQ(toKurus(RowStore(db, pers::table).load(dayPid)->number(pers::gunluk)), 150000);
    // The day-paid card's gross also moves, 45000 being 45000.135 after the rate, but the person
    // is paid by the day and that wage stood still, so only the monthly card counts.
    EXPECT_EQ(r.changed, QStringList{RowStore(db, pers::table).load(monthly)->text(QStringLiteral("pkod"))});
    PersonnelSaver s = saver();
    // The second argument tells the text of a run (false) from that of an undo (true).
    const QString text = WageRuns(db, s).outcomeText(r, false, WorkingPeriod(2024, 1));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Ücret artışı yapıldı: 1 personelin ücreti arttı."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gün Lük (P001): ücreti artmadı."))) << text.toStdString();
}

// ------------------------------------------------------------ the step never lowers a raise

// Gross, net, day-paid and hourly cards raised 10 % at each "Yuvarla": a monthly wage takes the
// step; a daily or hourly rate takes it only where it stays at or above the raise asked for, and
// is left at the kuruş otherwise. No paid figure falls, the undo puts every one back.
struct StepCase : ::velmora::test::NamedCase {
    int yuvarla;
    // One figure from each card: the gross of the first, the net of the second, the daily wage of
    // the third and the hourly wage of the fourth, in kuruş.
    qint64 gross, net, daily, hourly; // after the run, of the four cards
};

class StepOnEveryCard : public WageRunFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepOnEveryCard, NoPaidRateFallsBelowTheRaiseAndTheUndoPutsAllBack)
{
    const StepCase& c = GetParam();
    // The kind serves as surname and also picks the wage type: a first letter of "n" makes the
    // card net-paid, anything else gross-paid. A daily wage above 0 makes it day-paid.
    const auto card = [this](const char* kind, double gross, double net, double daily, double hourly) {
        PersonRow p = person(QStringLiteral("Ali"), QString::fromUtf8(kind), 0);
        p.set(pers::bruttenmi, QString::fromUtf8(kind[0] == 'n' ? "H" : "E"));
        p.set(pers::brut, gross);
        if (net > 0)
            p.set(pers::net, net);
        p.set(pers::gunluktenmi, daily > 0 ? QStringLiteral("E") : QStringLiteral("H"));
        if (daily > 0)
            p.set(pers::gunluk, daily);
        if (hourly > 0)
            p.set(pers::saatlik, hourly);
        return stored(p);
    };
    const int gross = card("gross", 45000, 0, 0, 0), netPaid = card("net", 40000, 30000, 0, 0);
    const int day = card("day", 30000, 0, 1000, 0), hour = card("hour", 27000, 0, 0, 120);
    const auto figure = [this](int pid, const QString& f) { return toKurus(RowStore(db, pers::table).load(pid)->number(f)); };
    const WageRunResult r = run(input(QStringLiteral("Zam"), 10, c.yuvarla));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(figure(gross, pers::brut), c.gross) << c.name;
    EXPECT_EQ(figure(netPaid, pers::net), c.net) << c.name;
    EXPECT_EQ(figure(day, pers::gunluk), c.daily) << c.name;
    EXPECT_EQ(figure(hour, pers::saatlik), c.hourly) << c.name;
    // All four cards count as raised at every step, including those whose daily or hourly wage was
    // kept at the kuruş because the step would have cut it.
    EXPECT_EQ(r.raisedCodes.size(), 4) << c.name << ": " << r.leftOut.join(u' ').toStdString();
    EXPECT_TRUE(r.leftOut.isEmpty()) << c.name << ": " << r.leftOut.join(u' ').toStdString();

    ASSERT_TRUE(undo(QStringLiteral("Zam")).ok);
    // Every card returns to its figure from before the run, whether or not the step had been
    // applied to it.
    EXPECT_EQ(figure(gross, pers::brut), 4500000) << c.name;
    EXPECT_EQ(figure(netPaid, pers::net), 3000000) << c.name;
    EXPECT_EQ(figure(day, pers::gunluk), 100000) << c.name;
    EXPECT_EQ(figure(hour, pers::saatlik), 12000) << c.name;
}

// The raise gives 49500, 33000, 1100 and 132. Steps up to hundreds leave the first three
// unchanged. At thousands the gross of 49500 is an exact half and goes to the even side, 50000,
// while 33000 already fits; only the hourly 132 and the daily 1100 would fall and so skip the
// step.
INSTANTIATE_TEST_SUITE_P(Yuvarla, StepOnEveryCard, ::testing::Values(
    StepCase{"kurus", 0, 4950000, 3300000, 110000, 13200},
    StepCase{"whole_liras", 2, 4950000, 3300000, 110000, 13200},
    // 132 at tens would be 130: the hourly rate stays 132,00
    StepCase{"tens", 3, 4950000, 3300000, 110000, 13200},
    // 132 at hundreds would be 100
    StepCase{"hundreds", 4, 4950000, 3300000, 110000, 13200},
    // 132 at thousands would be 0, 1.100 would be 1.000
    StepCase{"thousands", 5, 5000000, 3300000, 110000, 13200}),
    velmora::test::CaseName{});

// A monthly wage whose step is larger than its raise falls (1.320 to thousands is 1.000): the card
// is named with its figures and not counted as raised. A saved hourly sheet that still holds the
// raised hourly wage after the undo is named with the month, the person and both wages.
TEST_F(WageRunFixture, ACardTheRunDidNotRaiseAndAnHourlySheetTheUndoLeavesAreNamed)
{
    // The step of thousands is what makes this card fall: 1200 rises to 1320 and is rounded to
    // 1000.
    withGross(1200);
    PersonRow h = person(QStringLiteral("Saat"), QStringLiteral("Li"), 0);
    h.set(pers::brut, 45000.0);
    // 200 rises to 220, and the thousands step, which would give 0, is not applied. This is the
    // one person counted as raised in the text below.
    h.set(pers::saatlik, 200.0);
    stored(h);
    const WageRunResult r = run(input(QStringLiteral("Zam"), 10, 5));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    PersonnelSaver s = saver();
    const QString text = WageRuns(db, s).outcomeText(r, false, WorkingPeriod(2024, 2));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Ücret artışı yapıldı: 1 personelin ücreti arttı."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ali Veli (P001): yuvarlama ücreti düşürdü (brüt ücreti 1.200,00 iken 1.000,00 oldu)."))) << text.toStdString();

    // February's hourly sheet saved at the raised 220 an hour, then the run undone.
    exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS saatpuantaj (pid INTEGER PRIMARY KEY, bordro_ay TEXT, personel_kodu TEXT, sucret REAL)"));
    // The sheet is matched to the card by code P002, the second person stored, and its month
    // "202402" is the period passed to outcomeText().
    exec(db, QStringLiteral("INSERT INTO saatpuantaj (bordro_ay, personel_kodu, sucret) VALUES ('202402', 'P002', 220)"));
    const WageRunResult back = undo(QStringLiteral("Zam"));
    ASSERT_TRUE(back.ok) << back.message.toStdString();
    // The undo puts the card back to 200 but does not touch the saved sheet, so the text names the
    // sheet's 220 beside the card's 200.
    const QString undone = WageRuns(db, s).outcomeText(back, true, WorkingPeriod(2024, 2));
    EXPECT_TRUE(undone.contains(QStringLiteral("Şubat 2024: Saat Li (P002) saat ücreti 220,00, kartında 200,00"))) << undone.toStdString();
}

// ------------------------------------------------------------ report rows and Excel

TEST_F(WageRunFixture, ReportRowsCarryDifferenceAndPercentEmptyForAZeroKeptGross)
{
    const int paid = withGross(20000);
    const int unpaid = withGross(20000);
    // Written past the saver after the card was stored, to get a kept gross of zero. A percentage
    // of it cannot be worked out, so the report must leave it empty.
    RowStore(db, pers::table).update(Row{{QStringLiteral("pid"), unpaid}, {pers::brut, 0.0}});
    WageRunInput in = input();
    in.fixed = 500;
    in.fixedOnGross = true;
    ASSERT_TRUE(run(in).ok);
    PersonnelSaver s = saver();
    const auto rows = WageRuns(db, s).reportRows(QStringLiteral("Ocak 2024"));
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->value(0, QStringLiteral("pid")).toInt(), paid);
    // 20000 x 1.10 + 500 is 22500, a difference of 2500, which is 12.50 % of the old gross.
    EXPECT_EQ(toKurus(rows->value(0, QStringLiteral("Fark")).toDouble()), 250000);
    // toKurus only serves to compare two decimals exactly here; the value is a percentage and not
    // money.
    EXPECT_EQ(toKurus(rows->value(0, QStringLiteral("Artis")).toDouble()), 1250); // 12,50 %
    EXPECT_TRUE(rows->value(1, QStringLiteral("Artis")).isNull());
    const WageRunTotals t = WageRuns::totals(*rows);
    EXPECT_EQ(t.kept, 2000000);
    // The unpaid person's gross goes from 0 to the fixed 500, so that card adds 500 to the current
    // total and to the difference but nothing to the kept one.
    EXPECT_EQ(t.current, 2250000 + 50000);
    EXPECT_EQ(t.difference, 300000);

    const XlsxWriter w = WageRuns::excel(*rows, QStringLiteral("Örnek A.Ş."), 2024, QStringLiteral("Ocak"), QStringLiteral("Ocak 2024"));
    EXPECT_EQ(w.textAt(2, 2), QStringLiteral("ESKİ BRÜT ÜCRETİ"));
    EXPECT_EQ(w.textAt(1, 0), QStringLiteral("2024 Yılı Ocak Ayı Ocak 2024 açıklama ile kayıtlı ücret artışları"));
    // Rows and columns count from 0: captions are in row 2, the two persons in rows 3 and 4, and
    // column 5 holds the percentage, empty for the zero gross.
    EXPECT_TRUE(w.textAt(4, 5).isEmpty());
    // Cell references count from 1, so E1:E5 ends at the second person's row. The range also takes
    // in the caption rows, whose text SUM ignores.
    EXPECT_EQ(w.textAt(6, 4), QStringLiteral("=SUM(E1:E5)"));
}

TEST_F(WageRunFixture, ReportPrintsTheSumsTheHeadingAndAnEmptyPercent)
{
    withGross(20000);
    const int unpaid = withGross(20000);
    RowStore(db, pers::table).update(Row{{QStringLiteral("pid"), unpaid}, {pers::brut, 0.0}});
    WageRunInput in = input();
    in.fixed = 500;
    in.fixedOnGross = true;
    ASSERT_TRUE(run(in).ok);
    PersonnelSaver s = saver();
    auto report = wageRunReport(WageRuns(db, s).reportRows(QStringLiteral("Ocak 2024")),
                                ReportHeading{QStringLiteral("F1"), QStringLiteral("Örnek A.Ş."), 2024, QStringLiteral("ADMIN")},
                                QStringLiteral("Ocak"));
    ASSERT_TRUE(report);
    const reporting::RenderedDocument doc = report->prepare();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(u' ').toStdString();
    // Texts are gathered under the item's name. An item of a data line appears once for each
    // person, one in a heading or sum band once on this single page, so the length of each list is
    // checked too.
    QHash<QString, QStringList> memos;
    for (const auto& band : doc.pages[0].bands)
        for (const auto& item : band.items)
            memos[item.name] << item.text;
    EXPECT_EQ(memos.value(QStringLiteral("Memo50")), QStringList{QStringLiteral("20.000,00")});
    EXPECT_EQ(memos.value(QStringLiteral("Memo17")), QStringList{QStringLiteral("23.000,00")});
    EXPECT_EQ(memos.value(QStringLiteral("Memo24")), QStringList{QStringLiteral("3.000,00")});
    EXPECT_EQ(memos.value(QStringLiteral("FirmaMemo")), QStringList{QStringLiteral("F1 - Örnek A.Ş. - 2024")});
    EXPECT_EQ(memos.value(QStringLiteral("AyMemo")), QStringList{QStringLiteral("Ocak")});
    // The second entry is the zero gross: the cell is printed, but empty.
    EXPECT_EQ(memos.value(QStringLiteral("ArtisData")), (QStringList{QStringLiteral("12,50"), QString()}));
    // Writes a PDF for viewing only when the variable names a folder; an ordinary run leaves no
    // file behind.
    if (!qEnvironmentVariableIsEmpty("VELMORA_GRAB_DIR"))
        report->exportPdf(qEnvironmentVariable("VELMORA_GRAB_DIR") + QStringLiteral("/frReport4_heading.pdf"));
}

} // namespace

// Defines the test that the second process runs. HeldWrite starts it by the full name
// "WageRunOtherCopy.HeldWriteChild", so this suite name and that string must stay the same.
VELMORA_HELD_WRITE_CHILD(WageRunOtherCopy)

// Two clerks press "Artışı Yap ve Sakla" with the same label: the other copy's run lands
// inside this one (the other process holds the file until this one waits for it). This run is
// refused as the label is used, and every wage is raised once, not twice.
TEST_F(WageRunFixture, ARunUnderALabelAnotherCopyUsedMeanwhileIsRefusedAndRaisesNothingTwice)
{
    const int pid = withGross(20000);
    // The two statements leave the file as the other copy's finished run would: a kept row with
    // the old 20000 under the same label, and the card at 22000.
    test::HeldWrite other("WageRunOtherCopy.HeldWriteChild", dir.filePath(QStringLiteral("F1.db")),
                          {QStringLiteral("INSERT INTO ucret (ppid, pkod, aciklama, aldigi_ucret_brut) VALUES (%1, 'P001', "
                                          "'Ocak 2024', 20000)")
                               .arg(pid),
                           QStringLiteral("UPDATE pers SET aldigi_ucret_brut = 22000 WHERE pid = %1").arg(pid)});
    // The other process must hold its write before the run starts; otherwise the run could finish
    // first and nothing would collide.
    ASSERT_TRUE(other.holding()) << other.output().toStdString();
    const WageRunResult r = run(input());
    EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    // Shows that the two writes really overlapped. Without a wait the refusal could come from a
    // row already stored before the run began, which is the simpler case tested earlier.
    EXPECT_GT(other.waits(), 0) << "the run met the other copy's write";
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QString::fromUtf8(wagerun::LabelUsed));
    // 22000 is the other copy's raise alone; a second raise on top would give 24200. The single
    // kept row is the other copy's as well.
    EXPECT_EQ(gross(pid), 2200000);
    EXPECT_EQ(keptRows(), 1);
}
