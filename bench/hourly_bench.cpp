// The hourly sheet's recalculation of 1,000 persons in a 31-day month, and the import transfer
// of 6,500 worksheet rows into a monthly attendance sheet of 1,000 persons.
#include "attendance/sheet_grid.h"
#include "common/xlsx_writer.h"
#include "timekeeping/attendance_import.h"
#include "timekeeping/hourly_sheet.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;

namespace {
// Times a full recalculation of an hourly sheet and the transfer of worksheet rows into an
// attendance grid. The recalculation runs again and again on one sheet filled beforehand, while
// the transfer gets a newly filled grid each time. In the transfer, code() makes the person codes
// of both the worksheet and the grid, so the two sides carry the same texts.
constexpr int kPersons = 1000;

// Pads the number with zeros to five digits: code(7) is "P00007".
QString code(int i) { return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')); }

void HourlyRecalculation(benchmark::State& state)
{
    std::vector<timekeeping::HourlyPerson> persons(kPersons);
    for (int i = 0; i < kPersons; ++i) {
        persons[size_t(i)].pkod = code(i);
        persons[size_t(i)].name = code(i);
        persons[size_t(i)].wage = 100;
        persons[size_t(i)].restDay = QStringLiteral("Pazar");
        persons[size_t(i)].overtimeOther = 1.5;
    }
    timekeeping::HourlySheet sheet(WorkingPeriod(2025, 1));
    sheet.build(persons);
    // Fills the rows from 2 up to the first total row: even rows get "7,30" and odd rows "1,30" on
    // each of the 31 days.
    for (int r = 2; r < sheet.firstTotalRow(); ++r)
        for (int d = 1; d <= 31; ++d)
            sheet.setText(r, sheet.dayColumn(d), r % 2 ? QStringLiteral("1,30") : QStringLiteral("7,30"));
    for (auto _ : state)
        sheet.recalcAll();
}
BENCHMARK(HourlyRecalculation)->Unit(benchmark::kMillisecond);

void ImportTransfer(benchmark::State& state)
{
    QTemporaryDir dir;
    XlsxWriter book;
    // 6,500 rows over 1,000 codes repeat them: persons 0 to 499 occur seven times, 500 to 999 six
    // times.
    for (int r = 0; r < 6500; ++r) {
        book.setText(r, 0, code(r % kPersons));
        for (int c = 2; c < 9; ++c)
            book.setNumber(r, c, c);
    }
    book.save(dir.filePath(QStringLiteral("b.xlsx")));
    QString error;
    const timekeeping::ImportSheet ws = timekeeping::readImportSheet(dir.filePath(QStringLiteral("b.xlsx")), &error);
    timekeeping::ImportSettings s = timekeeping::ImportSettings::defaults();
    // Has to agree with the number of rows written above.
    s.edits[QStringLiteral("bitsatirE")] = QStringLiteral("6500");
    for (auto _ : state) {
        // Building the grid is kept out of the measured time.
        state.PauseTiming();
        attendance::SheetGrid g;
        g.reset(kPersons);
        for (int i = 0; i < kPersons; ++i) {
            g.setText(i, attendance::col::Kod, code(i));
            g.setText(i, attendance::col::AylikGun, QStringLiteral("31N"));
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(timekeeping::transferToSheet(ws, s, g));
    }
}
BENCHMARK(ImportTransfer)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
