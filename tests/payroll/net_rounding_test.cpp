#include "payroll/net_rounding.h"

#include "payroll/net_to_gross.h"
#include "payroll_fixtures.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::payroll;
using velmora::test::expectAddsUp;
using velmora::test::grossRow;
using velmora::test::params;
using Outcome = NetRounding::Outcome;

namespace {

// A person registered on an agreed net, grossed up to it as the payroll run does.
BordroInput netRow(double agreedNet, const PayrollParams& p)
{
    BordroInput row = grossRow(0);
    row.ucret_bruttenmi = QStringLiteral("H");
    row.sicil_net_ucret = agreedNet;
    row.brut_hakedis = row.brut_ucreti = netToGross(row, p, {}, agreedNet);
    return row;
}

} // namespace

struct RoundCase : velmora::test::NamedCase { double agreedNet; std::optional<double> roundedNet; };
class KurusRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(KurusRounding, NetToTheLiraThroughTheGross)
{
    const auto& c = GetParam();
    const auto p = params(2024, 3);
    const BordroInput row = netRow(c.agreedNet, p);
    ASSERT_EQ(toKurus(grossToNet(row, p).net_hakedis), toKurus(c.agreedNet)) << c.name;
    const NetRounding rounded = roundNetToLira(row, p);
    ASSERT_EQ(rounded.outcome, c.roundedNet ? Outcome::Rounded : Outcome::NotNeeded) << c.name;
    if (!c.roundedNet) {
        EXPECT_EQ(toKurus(rounded.row.net_hakedis), toKurus(c.agreedNet)) << c.name;
        return;
    }
    EXPECT_EQ(toKurus(rounded.row.net_hakedis), toKurus(*c.roundedNet)) << c.name;
    EXPECT_EQ(toKurus(rounded.row.net_ucret), toKurus(*c.roundedNet)) << c.name;
    EXPECT_EQ(toKurus(rounded.row.odenecek), toKurus(*c.roundedNet)) << c.name;
    EXPECT_NE(toKurus(rounded.row.brut_hakedis), toKurus(row.brut_hakedis)) << c.name;
    expectAddsUp(rounded.row); // premiums and taxes follow the moved gross

    // Run again on the stored row: the same figures (the agreed net first takes the row back
    // by its kuruş, the rounding then takes it to the same lira).
    BordroInput stored = row;
    stored.brut_hakedis = rounded.row.brut_hakedis;
    stored.brut_ucreti = rounded.row.brut_ucreti;
    const NetRounding again = roundNetToLira(stored, p);
    EXPECT_NE(again.outcome, Outcome::NoWholeLira) << c.name;
    EXPECT_EQ(toKurus(again.row.net_hakedis), toKurus(*c.roundedNet)) << c.name;
    EXPECT_EQ(toKurus(again.row.brut_hakedis), toKurus(rounded.row.brut_hakedis)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, KurusRounding, ::testing::Values(
    RoundCase{"99 kuruş up", 24999.99, 25000.00},
    RoundCase{"01 kuruş down", 45000.01, 45000.00},
    RoundCase{"whole lira", 31099.00, std::nullopt},
    RoundCase{"90 kuruş", 24999.90, std::nullopt},
    RoundCase{"11 kuruş", 24999.11, std::nullopt}), ::velmora::test::CaseName());

TEST(KurusRounding, GrossRegisteredRowsAreNeverRounded)
{
    const auto p = params(2024, 3);
    BordroInput row = netRow(24999.99, p);
    row.ucret_bruttenmi = QStringLiteral("E");
    EXPECT_EQ(roundNetToLira(row, p).outcome, Outcome::NotNeeded);
    row.ucret_bruttenmi = QStringLiteral("A"); // only rows agreed on a plain net
    EXPECT_EQ(roundNetToLira(row, p).outcome, Outcome::NotNeeded);
}

// ---- a union due taken as a share of the gross moves with it ----

struct DueCase : ::velmora::test::NamedCase { int year; int month; double firstNet; double rate; int cents; };
class KurusRoundingWithADueByRate : public ::testing::TestWithParam<DueCase> {};

TEST_P(KurusRoundingWithADueByRate, TheDueFollowsEveryGrossTried)
{
    const auto& c = GetParam();
    const auto p = params(c.year, c.month);
    const DueOfGross due = [rate = c.rate](double gross) { return R2(gross * rate / 100); };
    // The first agreed net from `firstNet` whose net after the due ends in the cents asked.
    BordroInput row;
    double dueOfRow = 0;
    for (double agreed = c.firstNet;; agreed += 0.01) {
        row = netRow(agreed, p);
        row.sendika_yap = QStringLiteral("1");
        dueOfRow = due(row.brut_hakedis);
        row.sendika_aidati = dueOfRow;
        if ((toKurus(grossToNet(row, p).net_hakedis) % 100 + 100) % 100 == c.cents)
            break;
        ASSERT_LT(agreed, c.firstNet + 5) << c.name;
    }
    const NetRounding r = roundNetToLira(row, p, {}, due);
    ASSERT_EQ(r.outcome, Outcome::Rounded) << c.name;
    EXPECT_EQ(toKurus(r.row.net_hakedis) % 100, 0) << c.name;
    // The due stored with the row is the rate's share of the gross it ends with.
    EXPECT_EQ(toKurus(r.unionDue), toKurus(due(r.row.brut_hakedis))) << c.name;
    EXPECT_EQ(toKurus(r.row.net_hakedis), toKurus(r.row.w.net) - toKurus(r.unionDue)) << c.name;
    expectAddsUp(r.row);
    // Stored and computed again with that due, the row keeps its whole lira.
    BordroInput stored = row;
    stored.brut_hakedis = r.row.brut_hakedis;
    stored.brut_ucreti = r.row.brut_ucreti;
    stored.sendika_aidati = r.unionDue;
    EXPECT_EQ(toKurus(computeRow(stored, p).net_hakedis) % 100, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, KurusRoundingWithADueByRate, ::testing::Values(
    DueCase{"1 % due, 99 kuruş", 2024, 3, 30000.00, 1, 99},
    DueCase{"1 % due, 01 kuruş", 2024, 3, 30000.00, 1, 1},
    DueCase{"2 % due, 99 kuruş", 2024, 3, 30006.88, 2, 99},
    DueCase{"2 % due, 01 kuruş", 2024, 3, 30006.88, 2, 1},
    DueCase{"2.5 % due, 99 kuruş", 2025, 9, 52000.00, 2.5, 99},
    DueCase{"2.5 % due, 01 kuruş", 2025, 9, 52000.00, 2.5, 1}), ::velmora::test::CaseName());

TEST(KurusRounding, NoWholeLiraKeepsTheExactRowAndSaysSo)
{
    // A due that always leaves 99 kuruş: no gross can round the net.
    const auto p = params(2024, 3);
    BordroInput row = netRow(30000.00, p);
    row.sendika_yap = QStringLiteral("1");
    const DueOfGross due = [&](double gross) {
        BordroInput r = row;
        r.brut_hakedis = gross;
        r.sendika_yap.clear();
        const double net = computeRow(r, p).w.net;
        return R2(net - (std::floor(net) - 1 + 0.99));
    };
    const NetRounding r = roundNetToLira(row, p, {}, due);
    EXPECT_EQ(r.outcome, Outcome::NoWholeLira);
    EXPECT_EQ(toKurus(r.row.brut_hakedis), toKurus(row.brut_hakedis)); // the exact row
    EXPECT_EQ((toKurus(r.row.net_hakedis) % 100 + 100) % 100, 99);
    EXPECT_EQ(notRoundedListText({QStringLiteral("Ali Kaya"), QStringLiteral("Ayşe Demir")}),
              QStringLiteral("Net ücreti hiçbir kuruş brütle tam liraya yuvarlanamadığı için hesaplandığı gibi "
                             "bırakılan personel:\n\rAli Kaya, Ayşe Demir"));
}
