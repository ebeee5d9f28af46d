// Posting one item of a 2,000-person sheet to the current accounts (a first run and a repeat
// that updates every movement), and the workbook export of 2,000 rows.
#include "accounts/perscari_table.h"
#include "attendance/sheet_excel.h"
#include "attendance/sheet_postings.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;
using namespace velmora::attendance;

namespace {
constexpr int kPersons = 2000;

struct Company {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> company;
    SheetGrid grid;

    Company()
    {
        setPrompter(std::make_unique<ScriptedPrompter>());
        registerPersonnelTables();
        accounts::registerAccountTables();
        company = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company,
                                                   OpenMode::CreateIfMissing);
        RowStore pers(company->db(), QStringLiteral("pers"));
        Transaction tx(company->db());
        grid.reset(kPersons);
        for (int i = 0; i < kPersons; ++i) {
            const QString code = QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            pers.insert(Row{{QStringLiteral("pkod"), code}, {QStringLiteral("perno"), i + 1},
                            {QStringLiteral("isyeri"), QStringLiteral("Merkez")}});
            grid.setText(i, attendance::col::Kod, code);
            grid.setText(i, attendance::col::Ad, QStringLiteral("Ad ") + code);
            for (int c = attendance::col::Gucret; c < attendance::col::AylikGun; ++c)
                grid.setText(i, c, QStringLiteral("1.234,56"));
            grid.setText(i, attendance::col::AylikGun, QStringLiteral("31N"));
        }
        tx.commit();
    }
};

Company& company()
{
    static Company c;
    return c;
}

void BM_PostOneItem(benchmark::State& state)
{
    Company& c = company();
    PostingPanel panel;
    panel.date = QDate(2024, 6, 30);
    panel.kind = QStringLiteral("Net Ücreti");
    panel.monthName = QStringLiteral("Haziran");
    for (auto _ : state) {
        const auto r = postSheet(c.company->db(), c.grid, WorkingPeriod(2024, 6), 0, PostingSide::Accrual, panel, false);
        benchmark::DoNotOptimize(r.written);
    }
}
BENCHMARK(BM_PostOneItem)->Unit(benchmark::kMillisecond);

void BM_Workbook(benchmark::State& state)
{
    Company& c = company();
    for (auto _ : state) {
        const XlsxWriter book = sheetWorkbook(c.grid, WorkingPeriod(2024, 6), QStringLiteral("Firma"));
        benchmark::DoNotOptimize(book.lastRow());
    }
}
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond);

void BM_WorkbookWritten(benchmark::State& state)
{
    Company& c = company();
    const QString path = c.dir.filePath(QStringLiteral("puantaj.xlsx"));
    for (auto _ : state) {
        const XlsxWriter book = sheetWorkbook(c.grid, WorkingPeriod(2024, 6), QStringLiteral("Firma"));
        benchmark::DoNotOptimize(book.save(path));
    }
}
BENCHMARK(BM_WorkbookWritten)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
