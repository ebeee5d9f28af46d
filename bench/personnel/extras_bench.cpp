// Speed of reading a 5,000 x 20 workbook, importing 5,000 rows and a wage run over 2,000 persons.
#include "common/database.h"
#include "common/prompter.h"
#include "common/spreadsheet_reader.h"
#include "common/xlsx_writer.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_import.h"
#include "personnel/wage_runs.h"
#include "rates/payroll_params.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;

namespace {

// One folder serves all the benchmarks here. It is made at the first call and removed at process
// exit, so file names inside it must differ between benchmarks.
QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The lambda runs once, at the first call, and later calls only return the stored path. Two texts,
// two numbers, a date and fifteen more texts make up the 20 columns.
QString bigWorkbook()
{
    static const QString path = [] {
        XlsxWriter w;
        for (int r = 0; r < 5000; ++r) {
            w.setText(r, 0, QStringLiteral("Ad%1").arg(r));
            w.setText(r, 1, QStringLiteral("Soyad%1").arg(r));
            // An eleven-digit number is still exact in a double, which holds whole numbers up to
            // 2^53.
            w.setNumber(r, 2, 10000000000.0 + r);
            w.setNumber(r, 3, 20002.5 + r);
            // The dates repeat every 300 rows, from 1 February to 26 November 2024.
            w.setDate(r, 4, QDate(2024, 2, 1).addDays(r % 300));
            for (int c = 5; c < 20; ++c)
                w.setText(r, c, QStringLiteral("metin %1-%2").arg(r).arg(c));
        }
        const QString p = tempDir().filePath(QStringLiteral("bench.xlsx"));
        w.save(p);
        return p;
    }();
    return path;
}

// The loader takes no month: every call gives the statutory values of January 2024, whatever dates
// the rows carry.
PersonnelSaver::ParamsLoader loader()
{
    return []() -> rates::MonthParams { return *PayrollParams::statutory(WorkingPeriod(2024, 1)); };
}

void BM_ReadWorkbook5000x20(benchmark::State& state)
{
    // Fetched before the loop, so that writing the workbook is not part of the reading time.
    const QString path = bigWorkbook();
    for (auto _ : state) {
        const SheetReadResult r = readFirstWorksheet(path);
        benchmark::DoNotOptimize(r.grid.rowCount());
        if (!r.ok() || r.grid.rowCount() != 5000)
            state.SkipWithError("workbook not read");
    }
}
BENCHMARK(BM_ReadWorkbook5000x20)->Unit(benchmark::kMillisecond);

void BM_Import5000Rows(benchmark::State& state)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < 5000; ++r)
        rows.push_back({QStringLiteral("Ad%1").arg(r), QStringLiteral("Soyad%1").arg(r), QString::number(10000000000LL + r),
                        QStringLiteral("20002,5"), QStringLiteral("1.2.2024")});
    int n = 0;
    for (auto _ : state) {
        // Opening the new database and setting the options are kept out of the measurement; the
        // import itself is timed.
        state.PauseTiming();
        // Each iteration gets its own file, imp0.db, imp1.db and so on, so the import never meets
        // the persons of an earlier one.
        auto file = std::make_unique<ScopedDatabase>(tempDir().filePath(QStringLiteral("imp%1.db").arg(n++)), DbKind::Company,
                                                     OpenMode::CreateIfMissing);
        PersonnelSaver saver(file->db(), loader());
        PersonnelImport import(file->db(), saver);
        ImportOptions o = ImportOptions::defaults();
        o.firstRow = 1;
        o.lastRow = 5000;
        state.ResumeTiming();
        // Rows and columns are asked for from 1, while the vectors start at 0. Column 5 reads
        // index 4, the date; column 6 lies past the five cells and gives an empty text.
        const ImportOutcome out = import.run(
            [&rows](int r, int c) { return c <= rows[size_t(r - 1)].size() ? rows[size_t(r - 1)].at(c - 1) : QString(); }, o);
        if (out.taken != 5000)
            state.SkipWithError("rows not imported");
    }
}
BENCHMARK(BM_Import5000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WageRun2000Persons(benchmark::State& state)
{
    auto file = std::make_unique<ScopedDatabase>(tempDir().filePath(QStringLiteral("run.db")), DbKind::Company,
                                                 OpenMode::CreateIfMissing);
    {
        // The persons are imported once, before the loop. The third cell, a number in the import
        // benchmark above, is left empty here.
        std::vector<QStringList> rows;
        for (int r = 0; r < 2000; ++r)
            rows.push_back({QStringLiteral("Ad%1").arg(r), QStringLiteral("Soyad%1").arg(r), QString(), QStringLiteral("25000"),
                            QStringLiteral("1.2.2024")});
        PersonnelSaver saver(file->db(), loader());
        ImportOptions o = ImportOptions::defaults();
        o.firstRow = 1;
        o.lastRow = 2000;
        // QStringList::value gives an empty text for a column past the end, so no size check is
        // needed as with at.
        PersonnelImport(file->db(), saver).run([&rows](int r, int c) { return rows[size_t(r - 1)].value(c - 1); }, o);
    }
    int n = 0;
    for (auto _ : state) {
        PersonnelSaver saver(file->db(), loader());
        WageRunInput in;
        // The iterations share one database, so each run gets a label of its own: artis 0, artis
        // 1, artis 2.
        in.label = QStringLiteral("artis %1").arg(n++);
        in.rate = 1;
        in.start = QDate(2024, 1, 1);
        in.end = QDate(2024, 12, 31);
        in.completeToMinimum = false;
        const WageRunResult r = WageRuns(file->db(), saver).run(in, {});
        // A run that succeeds but raises fewer than all 2,000 persons also counts as failed, since
        // its time would not be comparable.
        if (!r.ok || r.raised != 2000)
            state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_WageRun2000Persons)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The tables are registered before any benchmark opens a database.
    registerPersonnelTables();
    registerWageRunTable();
    ScopedScriptedPrompter prompts;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
