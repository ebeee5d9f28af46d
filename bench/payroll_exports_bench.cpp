// Speed of the payroll sheet: 10,000 payroll rows read, laid out and written as .xlsx.
#include "bare_sqlite.h"

#include "common/database.h"
#include "common/row_store.h"
#include "payroll/bordro_schema.h"
#include "payroll_exports/payroll_sheets.h"
#include "payroll_exports/sheet_columns.h"
#include "personnel/pers_schema.h"
#include "shell/working_year.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

// Times the payroll sheet as a whole and in parts over one generated month: reading the rows,
// laying out the workbook, and both plus the save. The data lives in a BigMonth built on the first
// call of bigMonth() and used by all the benchmarks. Bare SQLite reads of the same columns give
// the floor for the reading, in Turkish and in byte order.
constexpr int kRows = 10000;

// month works on the database that file holds open, so both have to live together. dir is declared
// first and so destroyed last, after the database object that uses its folder.
struct BigMonth {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    payroll_exports::PayrollMonth month;

    // Registers the tables, opens the file, inserts the rows in one transaction, and fills in
    // month only after the commit.
    BigMonth()
    {
        registerPersonnelTables();
        shell::WorkingYear::registerTables();
        payroll::registerBordroTable();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("B.db")), DbKind::Company, OpenMode::CreateIfMissing);
        RowStore store(file->db(), QStringLiteral("bordro"));
        // Without a surrounding transaction SQLite would commit every insert by itself, and the
        // setup would take far longer.
        Transaction tx(file->db());
        for (int i = 0; i < kRows; ++i) {
            // The gross repeats after 400 rows, from 26005.50 for row 0 to 64848.15 for row 399;
            // row 400 starts again at 26005.50.
            const double gross = 26005.50 + (i % 400) * 97.35;
            // The amounts are plain fractions of the gross and are not rounded: row 0 has an
            // ssk_isci_toplami of 3900.825. Some columns that the sheet reads, such as kes1 and
            // bes_tutar, are not set here.
            store.insert(Row{{QStringLiteral("bordroyil"), 2025},
                             {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                             {QStringLiteral("personel_kodu"), QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'))},
                             {QStringLiteral("personel_adi"), QStringLiteral("Ad%1").arg(i)},
                             {QStringLiteral("personel_soyadi"), QStringLiteral("Soyadı")},
                             {QStringLiteral("tc_kimlik_no"), QStringLiteral("%1").arg(10000000000LL + i * 97LL)},
                             {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
                             {QStringLiteral("brut_ucreti"), gross},
                             {QStringLiteral("calis_gun"), 30.0},
                             {QStringLiteral("toplam_brut_ucret"), gross},
                             {QStringLiteral("ssk_isci_toplami"), gross * 0.15},
                             {QStringLiteral("gv_matrahi"), gross * 0.85},
                             {QStringLiteral("gelir_vergisi"), gross * 0.1},
                             {QStringLiteral("damga_vergisi"), gross * 0.00759},
                             {QStringLiteral("net_ucret"), gross * 0.74},
                             {QStringLiteral("odenecek"), gross * 0.74},
                             {QStringLiteral("ssk_isveren"), gross * 0.1675},
                             {QStringLiteral("issiz_isveren"), gross * 0.02},
                             {QStringLiteral("isyeri"), QStringLiteral("Merkez")},
                             {QStringLiteral("calis_bolum"), QStringLiteral("Üretim")}});
        }
        tx.commit();
        month.db = file->db();
        month.month = WorkingPeriod(2025, 1);
        month.monthName = QStringLiteral("Ocak");
        month.companyName = QStringLiteral("Deneme");
    }
};

BigMonth& bigMonth()
{
    // The library may call a benchmark function several times while it looks for an iteration
    // count. The static makes the fill happen once, and as the benchmarks call bigMonth() ahead of
    // their loops, it is not timed.
    static BigMonth m;
    return m;
}

void PayrollSheetOf10000Rows(benchmark::State& state)
{
    BigMonth& m = bigMonth();
    // Each iteration saves to this same path, so the folder does not fill with workbooks.
    const QString path = m.dir.filePath(QStringLiteral("bordro.xlsx"));
    for (auto _ : state) {
        const XlsxWriter book = payroll_exports::payrollSheet(m.month);
        // A failed save marks the run as an error, so the time of a workbook that was never
        // written does not pass for a result.
        if (!book.save(path))
            state.SkipWithError("workbook not written");
    }
    // Gives the report a rate in payroll rows per second: three iterations count as 30,000 items.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(PayrollSheetOf10000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The columns the payroll sheet reads of each row: its texts and its amounts and days.
const QStringList kSheetTexts{QStringLiteral("personel_kodu"), QStringLiteral("SSKkanunno"), QStringLiteral("personel_adi"),
                              QStringLiteral("personel_soyadi"), QStringLiteral("tc_kimlik_no"), QStringLiteral("isyeri"),
                              QStringLiteral("calis_bolum")};
// Both the sheet-style reading and the floor take their columns from these two lists, so a column
// added here reaches both and the comparison stays fair. The reading calls text() for the first
// list and number() for this one, so a column must stand in the list that suits its type.
const QStringList kSheetNumbers{
    QStringLiteral("brut_ucreti"), QStringLiteral("calis_gun"), QStringLiteral("toplam_brut_ucret"), QStringLiteral("ssk_isci_toplami"),
    QStringLiteral("ozel_indirim"), QStringLiteral("gv_matrahi"), QStringLiteral("onceki_aylarGVmatrahi"), QStringLiteral("onceki_aylarNETtoplami"),
    QStringLiteral("asgari_gecim_onceki_ay"), QStringLiteral("gelir_vergisi"), QStringLiteral("damga_vergisi"), QStringLiteral("kesinti_toplami"),
    QStringLiteral("net_ucret"), QStringLiteral("avans_kesintisi"), QStringLiteral("kes1"), QStringLiteral("kes2"), QStringLiteral("bes_tutar"),
    QStringLiteral("odenecek"), QStringLiteral("agi_gelir_vergisi"), QStringLiteral("ssk_isveren"), QStringLiteral("issiz_isveren"),
    QStringLiteral("sos_guv_dest_isveren")};

// The parts of it: reading the rows as the sheet reads them (each of its columns once per
// row), and the sheet without writing the file.
void ReadingTheRows(benchmark::State& state)
{
    BigMonth& m = bigMonth();
    for (auto _ : state) {
        double sum = 0;
        qint64 characters = 0;
        // The callback runs once per row and fetches every listed column. Adding the values up,
        // and handing the totals to DoNotOptimize, keeps the compiler from dropping the fetches as
        // unused.
        payroll_exports::readMonthRows(m.month, kSheetTexts + kSheetNumbers, [&](const payroll_exports::SheetRow& r) {
            for (const QString& f : kSheetTexts)
                characters += r.text(f).size();
            for (const QString& f : kSheetNumbers)
                sum += r.number(f);
        });
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(ReadingTheRows)->Unit(benchmark::kMillisecond);

// The floor of the reading: the same statement with bare SQLite calls (the same columns, and
// the rows in the same Turkish order through the collation the connection has), and the same
// columns in plain byte order for comparison.
void floorReading(benchmark::State& state, const char* order)
{
    BigMonth& m = bigMonth();
    sqlite3* h = bench::handleOf(m.file->db());
    // Held in a named variable because the loop passes its constData() pointer; a temporary would
    // be gone by then. The same goes for sql below.
    const QByteArray month = m.month.month.text().toUtf8();
    // The month is bound to the "?", but the order has to be part of the text, since SQLite cannot
    // take a column name or a collation as a bound value. The callers pass fixed strings for it.
    const QByteArray sql = (QStringLiteral("SELECT ") + (kSheetTexts + kSheetNumbers).join(u',')
                            + QStringLiteral(" FROM bordro WHERE bordro_ay = ? ORDER BY ") + QLatin1String(order)).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareRead(h, sql.constData(), month.constData()));
}
void FloorReadingTheRows(benchmark::State& state)
{
    floorReading(state, "personel_kodu COLLATE TR");
}
BENCHMARK(FloorReadingTheRows)->Unit(benchmark::kMillisecond);
// Differs from FloorReadingTheRows only in the missing COLLATE TR, so the gap between the two
// times is what the Turkish collation costs.
void FloorReadingTheRowsInByteOrder(benchmark::State& state)
{
    floorReading(state, "personel_kodu");
}
BENCHMARK(FloorReadingTheRowsInByteOrder)->Unit(benchmark::kMillisecond);

// The month's rows as whole rows of the table (the postings read them so).
void MonthRowsAsRows(benchmark::State& state)
{
    BigMonth& m = bigMonth();
    // The result is a temporary, so each iteration also pays for freeing the rows it read.
    for (auto _ : state)
        benchmark::DoNotOptimize(payroll_exports::monthRows(m.month));
}
BENCHMARK(MonthRowsAsRows)->Unit(benchmark::kMillisecond);

void LayingOutTheSheet(benchmark::State& state)
{
    BigMonth& m = bigMonth();
    // The same call as in PayrollSheetOf10000Rows without the save, so the difference between the
    // two times is about the cost of writing the file. The reading of the rows is still included.
    for (auto _ : state)
        benchmark::DoNotOptimize(payroll_exports::payrollSheet(m.month));
}
BENCHMARK(LayingOutTheSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Nothing is filled here: the first benchmark that runs builds the month, so a run filtered to
    // no benchmark creates no database.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
