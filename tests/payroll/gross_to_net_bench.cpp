// Speed of the payroll computation: one row, and a month of 10,000 rows.
#include "payroll/gross_to_net.h"
#include "payroll/net_to_gross.h"
#include "rates/payroll_params.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace velmora;
using namespace velmora::payroll;

namespace {

// Uses the same formulas as generatedRow in generated_month.h; change both together, or the speed
// is measured on other rows than the test checks. Row 5 has 30 days, a wage of 20,002.50 + 5 ×
// 311.17 = 21,558.35 and an earlier tax base of 125,000.
BordroInput row(int i)
{
    BordroInput r;
    r.calis_gun = i % 7 == 0 ? 20 : 30;
    r.brut_ucreti = 20002.50 + (i % 500) * 311.17;
    r.brut_hakedis = r.brut_ucreti / 30 * r.calis_gun;
    r.mesai_tutari = (i % 3) * 1250.40;
    r.bos_tutar3 = i % 4 == 0 ? 2200 : 0;
    r.emekli = i % 11 == 0 ? QStringLiteral("E") : QString();
    r.bos_integ3 = i % 13 == 0 ? 1 : 0;
    r.onceki_aylarGVmatrahi = (i % 9) * 25000.0;
    r.onceki_aylarNETtoplami = (i % 9) * 17002.12;
    r.ucret_bruttenmi = QStringLiteral("E");
    return r;
}

const PayrollParams& july2024()
{
    // Looked up on the first call only, so later iterations time the computation without the rates
    // lookup; value() throws if the month has none.
    static const PayrollParams p = PayrollParams::statutory(WorkingPeriod(2024, 7)).value();
    return p;
}

void OneRow(benchmark::State& state)
{
    const BordroInput r = row(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(grossToNet(r, july2024()));
}
BENCHMARK(OneRow);

void MonthOf10000Rows(benchmark::State& state)
{
    // The rows are built before the timed loop, which keeps their cost out of the result.
    std::vector<BordroInput> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back(row(i));
    for (auto _ : state)
        for (const auto& r : rows)
            benchmark::DoNotOptimize(grossToNet(r, july2024()));
    // Each iteration counts as 10,000 items, so the report shows rows per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(MonthOf10000Rows)->Unit(benchmark::kMillisecond);

void NetToGrossOfOneRow(benchmark::State& state)
{
    const BordroInput r = row(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(netToGross(r, july2024(), {}, 31234.56));
}
BENCHMARK(NetToGrossOfOneRow);

} // namespace

BENCHMARK_MAIN();
