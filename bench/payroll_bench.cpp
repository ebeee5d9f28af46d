// Speed of the payroll computation: one row, and a month of 10,000 rows.
#include "generated_month.h"
#include "common/rounding.h"
#include "payroll/gross_to_net.h"
#include "payroll/net_to_gross.h"
#include "rates/payroll_params.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace velmora;
using namespace velmora::payroll;

namespace {

// Times grossToNet on one row and on a generated month, and netToGross on one row. The inputs come
// from test::generatedRow by index, and all the calls share one set of July 2024 parameters, built
// on first use. After its timed loop the month benchmark computes its rows once more to count tax
// disagreements, which it reports as a counter.
BordroInput row(int i) { return test::generatedRow(i); }

const PayrollParams& july2024()
{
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
    std::vector<BordroInput> rows;
    // Rows are generated before the loop, so only the computation is timed.
    for (int i = 0; i < test::kGeneratedRows; ++i)
        rows.push_back(row(i));
    for (auto _ : state)
        for (const auto& r : rows)
            benchmark::DoNotOptimize(grossToNet(r, july2024()));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
    // Rows whose stored income tax is not the bracket tax less the exemption tax (always 0).
    int disagree = 0;
    for (const auto& r : rows) {
        const BordroResult out = grossToNet(r, july2024());
        // The comparison yields 0 or 1, so the sum counts rows. With a bracket tax of 100.00 and
        // an exemption of 30.00, a stored tax of 70.00 adds 0 and 70.01 adds 1.
        disagree += toKurus(out.gelir_vergisi) != toKurus(out.w.bracketTax) - toKurus(out.asgari_gecim_onceki_ay);
    }
    state.counters["taxes_disagree"] = disagree;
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
