// The declarations of a 10,000-row payroll month: the SGK monthly premium XML (rows, checks
// and the file's bytes) and the editor's prefill (SGK rows, tallies, taxable rows).
#include "bare_sqlite.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "declarations/payroll_declaration_rows.h"
#include "declarations/payroll_prefill.h"
#include "declarations/sgk_premium_xml.h"
#include "payroll/bordro_schema.h"
#include "personnel/definitions_schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;

namespace {
// Times the building of SGK premium XML, the reading of its rows and the declaration prefill, over
// one database of 10,000 payroll rows. The database sits in a function static that main fills
// before the benchmarks start, so the inserts fall outside their times. The row reading is also
// run as bare SQLite statements on the same connection, once in Turkish order and once in byte
// order, to give it a floor.
constexpr int kRows = 10000;
const WorkingPeriod kMonth(2024, 3);

// Members are destroyed in reverse order, so file goes before dir: the database object is gone
// when the temporary folder is removed. Keep dir declared first.
struct DeclarationMonth {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;

    // The tables are registered before the file is opened with CreateIfMissing; keep that order
    // when adding a table.
    DeclarationMonth()
    {
        setPrompter(std::make_unique<ScriptedPrompter>());
        registerPersonnelDefinitionTables();
        payroll::registerBordroTable();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
        // One transaction around all the inserts. Without it SQLite would commit each of the
        // 10,000 rows separately, which makes the setup far slower.
        Transaction t(file->db());
        RowStore store(file->db(), QStringLiteral("bordro"));
        // The remainders vary the rows. Row 0 gets document "02", law "00000", tehlike_derecesi 99
        // and an ikramiye of 1000; row 1 gets "01", "05510", 1 and 0. The value 99 falls on every
        // 500th row, 20 in all, and ssk_matrahi climbs from 20002.50 to 30001.50.
        for (int i = 0; i < kRows; ++i)
            store.insert(Row{{QStringLiteral("bordro_ay"), kMonth.text()},
                             {QStringLiteral("personel_kodu"), QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'))},
                             {QStringLiteral("personel_adi"), QStringLiteral("Ad%1").arg(i)},
                             {QStringLiteral("personel_soyadi"), QStringLiteral("Soyadı")},
                             {QStringLiteral("tc_kimlik_no"), QStringLiteral("10000000146")},
                             {QStringLiteral("ssk_sicil_no"), QStringLiteral("1234567890")},
                             {QStringLiteral("SSKbelgeturu"), i % 7 ? QStringLiteral("01") : QStringLiteral("02")},
                             {QStringLiteral("SSKkanunno"), i % 3 ? QStringLiteral("05510") : QStringLiteral("00000")},
                             {QStringLiteral("tehlike_derecesi"), i % 500 ? 1 : 99},
                             {QStringLiteral("ssk_gun"), 30},
                             {QStringLiteral("yillik_izinli_gun"), 0},
                             {QStringLiteral("ucretsizizin"), 0},
                             {QStringLiteral("ssk_matrahi"), 20002.50 + i},
                             {QStringLiteral("toplam_brut_ucret"), 20002.50 + i},
                             {QStringLiteral("ikramiye"), i % 10 ? 0.0 : 1000.0},
                             {QStringLiteral("yevmiye"), i % 2 ? 666.75 : 700.0},
                             {QStringLiteral("gv_matrahi"), 17000.0},
                             {QStringLiteral("gelir_vergisi"), 100.0},
                             {QStringLiteral("damga_vergisi"), 20.0},
                             {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                             {QStringLiteral("isyeri"), QStringLiteral("Merkez")}});
        t.commit();
    }
};

DeclarationMonth& month()
{
    // Built on the first call and kept until the program ends, so the benchmarks read the same
    // rows however often the library calls them.
    static DeclarationMonth m;
    return m;
}

void SgkPremiumXmlOfTheMonth(benchmark::State& state)
{
    declarations::SgkEmployer e;
    e.sskno = QStringLiteral("212340101234567034010");
    e.kontrol = QStringLiteral("12");
    e.araci = QStringLiteral("000");
    e.unvan = QStringLiteral("Deneme Ltd.");
    e.adres = QStringLiteral("Cadde 1");
    e.vergino = QStringLiteral("1234567890");
    for (auto _ : state) {
        // The reading is timed here together with the XML. RowsOfTheMonth makes the same call
        // alone, so the difference between the two is about the cost of buildSgkXml.
        const auto rows = declarations::declarationRows(month().file->db(), {kMonth}, {}, false, declarations::RowOrder::ByDocumentAndLaw);
        const auto res = declarations::buildSgkXml(e, rows, kMonth, QStringLiteral("A"), 150018.90);
        benchmark::DoNotOptimize(res.bytes.size());
    }
}
// The count is fixed at three iterations instead of being left to the library, which would
// otherwise repeat the run until it has enough time.
BENCHMARK(SgkPremiumXmlOfTheMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

void RowsOfTheMonth(benchmark::State& state)
{
    for (auto _ : state) {
        const auto rows = declarations::declarationRows(month().file->db(), {kMonth}, {}, false, declarations::RowOrder::ByDocumentAndLaw);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(RowsOfTheMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the reading: the declaration's columns of the month with bare SQLite calls, in
// the same Turkish order through the collation the connection has, and in plain byte order for
// comparison.
void floorRows(benchmark::State& state, bool turkish)
{
    QStringList names;
    // Takes the column list from declarationColumns(), so the floor follows when that list
    // changes.
    for (const QString& c : declarations::declarationColumns())
        names << quoteIdent(c);
    // COLLATE applies to a single ORDER BY term, so the suffix is repeated after each of the
    // three. The Turkish form ends in "personel_kodu COLLATE TR", the other in plain
    // "personel_kodu".
    const QString by = turkish ? QStringLiteral(" COLLATE TR") : QString();
    const QByteArray sql = (QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM bordro WHERE bordro_ay = ? ORDER BY SSKbelgeturu")
                            + by + QStringLiteral(", SSKkanunno") + by + QStringLiteral(", personel_kodu") + by).toUtf8();
    // The handle must come from this open database, because a collation belongs to the connection
    // it was registered on. On another connection, COLLATE TR could not be resolved.
    sqlite3* h = bench::handleOf(month().file->db());
    // The month is spelled out here and not taken from kMonth, so the two must be changed
    // together, or the floor reads a different month from the one it is compared with.
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareRead(h, sql.constData(), "202403"));
}
void FloorRowsOfTheMonth(benchmark::State& state)
{
    floorRows(state, true);
}
BENCHMARK(FloorRowsOfTheMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
void FloorRowsOfTheMonthInByteOrder(benchmark::State& state)
{
    floorRows(state, false);
}
BENCHMARK(FloorRowsOfTheMonthInByteOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrefillOfTheMonth(benchmark::State& state)
{
    declarations::PayrollDeclarationSetup s;
    s.db = month().file->db();
    s.month = kMonth;
    // The same figure is passed to buildSgkXml above.
    s.ceiling = 150018.90;
    s.asgariucret = 20002.50;
    s.dv = 7.59;
    for (auto _ : state) {
        // Each iteration prefills an empty Declaration, so no rows carry over from the one before.
        declarations::Declaration d;
        declarations::prefillDeclaration(d, s, 1, {});
        benchmark::DoNotOptimize(d.sgk.rowCount());
    }
}
BENCHMARK(PrefillOfTheMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Set before month() and the benchmarks run. home lives until main returns, so the folder
    // exists throughout the runs.
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Fills the database now; otherwise the first benchmark to call month() would do it, in some
    // of them inside the timed loop.
    month();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
