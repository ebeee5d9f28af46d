#include "payroll/net_to_gross.h"

#include "payroll_fixtures.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::payroll;
using velmora::test::expectAddsUp;
using velmora::test::grossRow;
using velmora::test::params;

namespace {

double netOf(BordroInput row, double gross, const PayrollParams& p, const RowContext& ctx = {})
{
    row.brut_hakedis = gross;
    return computeRow(row, p, ctx).w.net;
}

} // namespace

TEST(NetToGross, MinimumWageNetGivesTheMinimumWage)
{
    struct Year { int year; double net; double gross; };
    for (const Year& y : {Year{2024, 17002.12, 20002.50}, Year{2025, 22104.67, 26005.50}}) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(y.year * 100 + month);
            // A minimum-wage earner's earlier months of the year.
            auto row = grossRow(0);
            row.onceki_aylarGVmatrahi = (month - 1) * y.net;
            row.onceki_aylarNETtoplami = (month - 1) * y.net;
            // A kuruş less nets the same (its premiums fall on the floor), but no wage below
            // the minimum wage is paid for a net the minimum wage gives.
            EXPECT_EQ(toKurus(netToGross(row, params(y.year, month), {}, y.net)), toKurus(y.gross));
        }
    }
}

TEST(NetToGross, NothingForNothing)
{
    EXPECT_EQ(netToGross(grossRow(0), params(2024, 1), {}, 0), 0);
    EXPECT_EQ(netToGross(grossRow(0), params(2024, 1), {}, -5), 0);
}

struct RowKind { const char* name; void (*set)(BordroInput&, RowContext&); };

const RowKind kRowKinds[] = {
    {"normal", [](BordroInput&, RowContext&) {}},
    {"retired", [](BordroInput& r, RowContext&) { r.emekli = QStringLiteral("E"); }},
    {"no SGK", [](BordroInput& r, RowContext&) { r.tehlike_derecesi = 99; }},
    {"income tax exempt", [](BordroInput& r, RowContext&) { r.bos_integ3 = 1; }},
    {"income and stamp tax exempt", [](BordroInput& r, RowContext&) { r.bos_integ3 = 3; }},
    {"no minimum-wage exemption", [](BordroInput& r, RowContext&) { r.bos_integ3 = 4; }},
    {"document 04", [](BordroInput& r, RowContext&) { r.SSKbelgeturu = QStringLiteral("04"); }},
    {"disability degree 2", [](BordroInput& r, RowContext&) { r.sakat = 2; }},
    {"earlier employer used 6,000", [](BordroInput& r, RowContext&) { r.ozel_indirim = 6000; }},
    {"20 days", [](BordroInput& r, RowContext&) { r.calis_gun = 20; }},
    {"overtime, meal and union dues",
     [](BordroInput& r, RowContext& c) {
         r.mesai_tutari = 3000;
         r.bos_tutar3 = 1500;
         r.sendika_aidati = 250;
         r.sendika_yap = QStringLiteral("0");
         c.privateInsurance = 800;
     }},
};

struct GridCase : velmora::test::NamedCase { int year; int month; double cumulative; };
class NetToGrossGrid : public ::testing::TestWithParam<GridCase> {};

// forward(netToGross(n)) = n: over nets from the minimum net up past the SGK ceiling, months
// and cumulative bases in every bracket, and the kinds of row above.
TEST_P(NetToGrossGrid, ForwardGivesTheNetBack)
{
    const auto& c = GetParam();
    const auto p = params(c.year, c.month);
    const double nets[] = {p.asgarimatrah, p.asgarimatrah + 0.01, 19999.99, 25000.55, 40000,
                           77777.77, 99999.99, 150000, 300000.01};
    for (const RowKind& kind : kRowKinds) {
        for (double net : nets) {
            BordroInput row = grossRow(0);
            row.onceki_aylarGVmatrahi = c.cumulative;
            row.onceki_aylarNETtoplami = std::min(c.cumulative, (c.month - 1) * p.asgarimatrah);
            RowContext ctx;
            kind.set(row, ctx);
            const double gross = netToGross(row, p, ctx, net);
            SCOPED_TRACE(std::string(kind.name) + " net " + std::to_string(net) + " gross " + std::to_string(gross));
            const auto netAt = [&](std::int64_t kurus) { return toKurus(netOf(row, double(kurus) / 100, p, ctx)); };
            const std::int64_t g = toKurus(gross), n = toKurus(net);
            if (netAt(g) != n) {
                // The income tax and its exemption tax, each rounded to the kuruş, can make the
                // net step over a kuruş: then no gross nearby gives it, and the gross found is
                // the smallest that reaches it.
                // That needs the exemption to grow with the wage: it is the whole tax base.
                row.brut_hakedis = gross;
                const auto at = computeRow(row, p, ctx);
                EXPECT_EQ(toKurus(at.ozel_indirim), toKurus(at.w.taxBase));
                EXPECT_EQ(netAt(g), n + 1);
                EXPECT_LT(netAt(g - 1), n);
                for (std::int64_t k = g - 10; k <= g + 10; ++k)
                    EXPECT_NE(netAt(k), n) << k;
            }
            // The smallest such gross, unless the minimum wage of the days gives the net itself.
            const int days = sgkDays(p, row);
            const double minimumWage = days >= 30 ? p.asgariucret : R2(p.asgariucret * days / 30);
            if (g != toKurus(minimumWage)) {
                for (std::int64_t k = g - 10; k < g; ++k)
                    EXPECT_NE(netAt(k), n) << k;
            }
            row.brut_hakedis = gross;
            expectAddsUp(grossToNet(row, p, ctx));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NetToGrossGrid, ::testing::Values(
    GridCase{"2024 January", 2024, 1, 0},
    GridCase{"2024 April, first bracket", 2024, 4, 90000},
    GridCase{"2024 July, second bracket", 2024, 7, 180000},
    GridCase{"2024 October, third bracket", 2024, 10, 600000},
    GridCase{"2024 December, fourth bracket", 2024, 12, 2950000},
    GridCase{"2024 December, top bracket", 2024, 12, 3100000},
    GridCase{"2025 March", 2025, 3, 52000},
    GridCase{"2025 September, across the first limit", 2025, 9, 150000},
    GridCase{"2025 November, third bracket", 2025, 11, 1100000},
    GridCase{"2026 January", 2026, 1, 0},
    GridCase{"2026 June, across the first limit", 2026, 6, 175000}), ::velmora::test::CaseName());

TEST(NetToGross, ClosedFormIsAFirstGuessOnly)
{
    // The closed form lands within a few kuruş; the settled gross is exact.
    const auto p = params(2024, 1);
    const auto row = grossRow(0);
    const double guess = closedFormGross(row, p, {}, 38447.64);
    EXPECT_NEAR(guess, 50000, 5.0);
    EXPECT_EQ(toKurus(netToGross(row, p, {}, 38447.64)), toKurus(50000.00));
}

TEST(NetToGross, AboveTheCeiling)
{
    // 200,000 nets 148,681.87 in January 2024 (premiums fixed at the ceiling).
    EXPECT_EQ(toKurus(netToGross(grossRow(0), params(2024, 1), {}, 148681.87)), toKurus(200000.00));
}

TEST(NetToGross, EarlierEmployerLowersTheRelief)
{
    // With 7,002.12 of the month's exemption used elsewhere, 30,000 nets less than without.
    auto row = grossRow(30000);
    row.ozel_indirim = 7002.12;
    const auto p = params(2024, 1);
    const double net = grossToNet(row, p).w.net;
    EXPECT_LT(toKurus(net), toKurus(24149.44));
    row.brut_hakedis = 0;
    EXPECT_EQ(toKurus(netToGross(row, p, {}, net)), toKurus(30000.00));
}

TEST(GrossUpExtra, ExtraWageOutsideTheSgkBase)
{
    // An extra net of 1,000 on the minimum wage, outside the SGK base but taxed: the wage's
    // exemption is used up, so the extra bears 15 % income tax and 7.59 ‰ stamp tax:
    // 1,000 / (1 − 0.15 − 0.00759) = 1,187.07.
    auto p = params(2024, 1);
    p.ilaveucretsgk = false;
    p.ilaveucretvergi = true;
    auto row = grossRow(20002.50);
    const double gross = grossUpExtra(row, p, {}, &BordroInput::ilave_ucret, 18002.12);
    EXPECT_EQ(toKurus(gross), toKurus(1187.07));
    row.ilave_ucret = gross;
    const auto r = grossToNet(row, p);
    EXPECT_EQ(toKurus(r.w.net), toKurus(18002.12));
    EXPECT_EQ(toKurus(r.ssk_matrahi), toKurus(20002.50));
    EXPECT_EQ(grossUpExtra(grossRow(20002.50), p, {}, &BordroInput::ilave_ucret, 17000), 0);
}
