// The all-personnel time-clock report of 250 days over 500 persons (125,000 register rows).
#include "common/database.h"
#include "common/prompter.h"
#include "timekeeping/clock_reports.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/timeclock_schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;
using namespace velmora::timekeeping;

namespace {
constexpr int kPersons = 500;
constexpr int kDays = 250;
// The 250 days run from 1 January to 6 September 2024, weekends included.
const QDate kFirst(2024, 1, 1);

// The database is declared after its folder, so it is closed before the folder is removed.
struct ClockFile {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;

    ClockFile()
    {
        setPrompter(std::make_unique<ScriptedPrompter>());
        registerTimekeepingTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("GTakipF12024.db")), DbKind::TimeClock,
                                                OpenMode::CreateIfMissing);
        RowStore reg(file->db(), registerTableDef());
        // All 125,000 inserts share one transaction, as separate commits would make the setup very
        // slow.
        Transaction tx(file->db());
        // The hours vary by day in a fixed pattern: worked hours cycle through 7.5, 7.75 and 8,
        // the fazla_mesai hours through 0 to 2 in steps of 0.5. Day 4 gets 7.75 and 2.
        for (int p = 1; p <= kPersons; ++p)
            for (int d = 0; d < kDays; ++d)
                reg.insert(Row{{QStringLiteral("perno"), p},
                               {QStringLiteral("pkod"), QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0'))},
                               {QStringLiteral("adi"), QStringLiteral("Ad%1").arg(p)},
                               {QStringLiteral("soyadi"), QStringLiteral("Soyad%1").arg(p)},
                               {QStringLiteral("ise_gelis_tarihi"), kFirst.addDays(d)},
                               {QStringLiteral("gunluk_calis_saat_number"), 7.5 + (d % 3) * 0.25},
                               {QStringLiteral("fazla_mesai_saat_number"), (d % 5) * 0.5}});
        tx.commit();
    }
};

// The library may call the benchmark several times while it settles on an iteration count; the
// static keeps the register from being filled again.
ClockFile& clockFile()
{
    static ClockFile f;
    return f;
}

void AllPersonnelReport250Days(benchmark::State& state)
{
    ClockFile& f = clockFile();
    for (auto _ : state) {
        // The last day is kDays - 1 after the first, the date of the last row stored for each
        // person, so the range spans the whole register.
        const DayReport r = buildDayReport(f.file->db(), kFirst, kFirst.addDays(kDays - 1), ReportMode::WorkedHours, {}, 225);
        benchmark::DoNotOptimize(r.lines.size());
    }
}
BENCHMARK(AllPersonnelReport250Days)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Set before the application object exists, so that everything after it sees the temporary
    // home, which lasts until main returns.
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
