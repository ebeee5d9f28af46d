#pragma once
// A bench's paths against their floors, printed after the runs: each path's CPU time, the sum of
// its floor benchmarks' CPU times measured in the same run, and the ratio of the two. With
// --benchmark_repetitions the lowest time of each benchmark is taken.
#include "common/heap_reuse.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velmora::bench {

struct FloorOf {
    std::string path;                // the benchmark measured
    std::vector<std::string> floors; // the benchmarks whose times add up to its floor
    double target = 1.5;             // the ratio it should stay within
};

class FloorReporter : public benchmark::ConsoleReporter {
public:
    FloorReporter() : ConsoleReporter(OO_None) {} // plain lines, as the default console gives into a file

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0)
                continue;
            const double ms = r.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const auto [it, added] = m_cpuMs.emplace(r.run_name.function_name, ms);
            if (!added)
                it->second = std::min(it->second, ms);
        }
    }

    // One line per path whose path and floors were all run: "time / floor = ratio".
    void printSummary(const std::vector<FloorOf>& paths) const
    {
        for (const FloorOf& p : paths) {
            const auto time = m_cpuMs.find(p.path);
            if (time == m_cpuMs.end())
                continue;
            double floor = 0;
            std::string parts;
            bool complete = true;
            for (const std::string& f : p.floors) {
                const auto it = m_cpuMs.find(f);
                if (it == m_cpuMs.end()) {
                    complete = false;
                    break;
                }
                floor += it->second;
                char part[96];
                std::snprintf(part, sizeof part, "%s%s %.1f", parts.empty() ? "" : " + ", f.c_str(), it->second);
                parts += part;
            }
            if (!complete || floor <= 0)
                continue;
            const double ratio = time->second / floor;
            std::printf("FLOOR %s: time %.1f ms CPU, floor %.1f ms (%s), ratio %.2f (%s %.1f x)\n", p.path.c_str(),
                        time->second, floor, parts.c_str(), ratio, ratio <= p.target ? "within" : "ABOVE", p.target);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_cpuMs; // lowest CPU time per benchmark, ms
};

// Runs the specified benchmarks with the floor reporter, then prints the summary.
inline void runWithFloors(const std::vector<FloorOf>& paths)
{
    // The heap as the program keeps it (paths and floors alike).
    keepFreedHeapForReuse();
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary(paths);
}

} // namespace velmora::bench
