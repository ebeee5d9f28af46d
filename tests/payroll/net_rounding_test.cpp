#include "payroll/net_rounding.h"

#include "payroll/net_to_gross.h"
#include "payroll_fixtures.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::payroll;
using velmora::test::expectAddsUp;
using velmora::test::grossRow;
using velmora::test::params;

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
    const auto rounded = roundNetToLira(row, p);
    ASSERT_EQ(rounded.has_value(), c.roundedNet.has_value()) << c.name;
    if (!rounded)
        return;
    EXPECT_EQ(toKurus(rounded->net_hakedis), toKurus(*c.roundedNet)) << c.name;
    EXPECT_EQ(toKurus(rounded->net_ucret), toKurus(*c.roundedNet)) << c.name;
    EXPECT_EQ(toKurus(rounded->odenecek), toKurus(*c.roundedNet)) << c.name;
    EXPECT_NE(toKurus(rounded->brut_hakedis), toKurus(row.brut_hakedis)) << c.name;
    expectAddsUp(*rounded); // premiums and taxes follow the moved gross

    // Run again on the stored row: the same figures.
    BordroInput stored = row;
    stored.brut_hakedis = rounded->brut_hakedis;
    stored.brut_ucreti = rounded->brut_ucreti;
    const auto again = roundNetToLira(stored, p);
    const double net = again ? again->net_hakedis : computeRow(stored, p).net_hakedis;
    EXPECT_EQ(toKurus(net), toKurus(*c.roundedNet)) << c.name;
    if (again) {
        EXPECT_EQ(toKurus(again->brut_hakedis), toKurus(rounded->brut_hakedis)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KurusRounding, ::testing::Values(
    RoundCase{"99 kuruş up", 24999.99, 25000.00},
    RoundCase{"01 kuruş down", 45000.01, 45000.00},
    RoundCase{"whole lira", 31099.00, std::nullopt},
    RoundCase{"90 kuruş", 24999.90, std::nullopt},
    RoundCase{"11 kuruş", 24999.11, std::nullopt}), test::CaseName());

TEST(KurusRounding, GrossRegisteredRowsAreNeverRounded)
{
    const auto p = params(2024, 3);
    BordroInput row = netRow(24999.99, p);
    row.ucret_bruttenmi = QStringLiteral("E");
    EXPECT_FALSE(roundNetToLira(row, p).has_value());
    row.ucret_bruttenmi = QStringLiteral("A"); // only rows agreed on a plain net
    EXPECT_FALSE(roundNetToLira(row, p).has_value());
}
