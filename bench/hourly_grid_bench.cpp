// The hourly sheet's grid of 2,000 persons, its columns fitted to their texts: one typed cell,
// and a bulk fill of 800 cells (four days of 200 persons, as an import or a fill sets them), each
// with the fitting the window does and against its floor in the same run: the same edits on the
// same grid with no fitting (`Floor…`). `TypedCellMeasuringEveryRow` shows what a typed cell
// cost while every cell change measured every column over all rows.
#include "common/column_fit.h"
#include "common/frozen_columns.h"
#include "timekeeping/TsaatPuantajF.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;
using namespace velmora::timekeeping;

namespace {
constexpr int kPersons = 2000;

// The window's grid: the model over the sheet, its cell editor, its fixed columns and, when
// asked, its column fitting.
// The grid's own measure of a column (over its rows), as the fitting measured before.
struct View : QTableView {
    int columnHint(int c) const { return sizeHintForColumn(c); }
};

struct Grid {
    HourlyModel model;
    View view;
    ColumnFit* fit = nullptr;

    explicit Grid(bool fitted)
    {
        std::vector<HourlyPerson> persons(kPersons);
        for (int i = 0; i < kPersons; ++i) {
            HourlyPerson& p = persons[size_t(i)];
            p.pkod = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
            p.name = QStringLiteral("Ad Soyad %1").arg(i);
            p.duty = QStringLiteral("Operatör");
            p.wage = 100 + i % 50;
            p.restDay = QStringLiteral("Pazar");
            p.overtimeOther = 1.5;
            p.overtimeRest = 2;
        }
        model.sheet() = HourlySheet(WorkingPeriod(2025, 1));
        model.sheet().build(persons);
        model.sheet().recalcAll();
        view.setModel(&model);
        view.setItemDelegate(new HourlyCellDelegate(&view));
        view.verticalHeader()->setDefaultSectionSize(20);
        view.horizontalHeader()->setDefaultSectionSize(44);
        (new FrozenColumns(&view))->setCount(6);
        view.resize(1200, 700);
        view.show();
        if (fitted)
            fit = new ColumnFit(&view);
        model.reload();
        if (fit)
            fit->fitNow();
        QApplication::processEvents();
    }
    // Types `text` into a person's day cell as the cell editor hands it over.
    void type(int person, int day, const QString& text)
    {
        model.setData(model.index(2 * person, model.sheet().dayColumn(day)), text, Qt::EditRole);
    }
};

const QString kTexts[] = {QStringLiteral("7,30"), QStringLiteral("8"), QStringLiteral("10,45")};

void typedCell(benchmark::State& state, bool fitted)
{
    Grid g(fitted);
    int i = 0;
    for (auto _ : state) {
        g.type(1000 + i % 7, 1 + i % 31, kTexts[i % 3]);
        QApplication::processEvents(); // the fitting waits for the event loop
        ++i;
    }
}

void TypedCell(benchmark::State& state) { typedCell(state, true); }
void FloorTypedCell(benchmark::State& state) { typedCell(state, false); }

void bulkFill(benchmark::State& state, bool fitted)
{
    Grid g(fitted);
    int round = 0;
    for (auto _ : state) {
        for (int p = 0; p < 200; ++p)
            for (int d = 1; d <= 4; ++d)
                g.type(p * 10, d + 4 * (round % 7), kTexts[(p + d + round) % 3]);
        QApplication::processEvents();
        ++round;
    }
}

void BulkFill(benchmark::State& state) { bulkFill(state, true); }
void FloorBulkFill(benchmark::State& state) { bulkFill(state, false); }

// Before: every cell change measured every column over all rows.
void TypedCellMeasuringEveryRow(benchmark::State& state)
{
    Grid g(false);
    int i = 0;
    for (auto _ : state) {
        g.type(1000 + i % 7, 1 + i % 31, kTexts[i % 3]);
        for (int c = 0; c < g.model.columnCount(); ++c)
            benchmark::DoNotOptimize(std::max(g.view.columnHint(c), g.view.horizontalHeader()->sectionSizeHint(c)));
        QApplication::processEvents();
        ++i;
    }
}

// Loading the sheet into the grid: every row measured once (`Load`), against the load with no
// fitting (`FloorLoad`) and the grid's own measure of each column (`LoadMeasuredByTheGrid`, which
// looks at the rows shown and at most a thousand more).
void load(benchmark::State& state, int how)
{
    Grid g(how == 1);
    for (auto _ : state) {
        g.model.reload();
        if (how == 1)
            g.fit->fitNow();
        if (how == 2)
            for (int c = 0; c < g.model.columnCount(); ++c)
                benchmark::DoNotOptimize(std::max(g.view.columnHint(c), g.view.horizontalHeader()->sectionSizeHint(c)));
        QApplication::processEvents();
    }
}
void FloorLoad(benchmark::State& state) { load(state, 0); }
void Load(benchmark::State& state) { load(state, 1); }
void LoadMeasuredByTheGrid(benchmark::State& state) { load(state, 2); }

BENCHMARK(TypedCell)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorTypedCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BulkFill)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorBulkFill)->Unit(benchmark::kMillisecond);
BENCHMARK(TypedCellMeasuringEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Unit(benchmark::kMillisecond);
BENCHMARK(FloorLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadMeasuredByTheGrid)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
