// A declaration of 10,000 insured-employee rows: its e-declaration XML, its zip package, and
// saving and reloading its work files.
#include "common/prompter.h"
#include "declarations/declaration_xml.h"
#include "declarations/work_files.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::declarations;

namespace {
// Times three operations on one large Declaration: building its XML, writing its zip package, and
// saving then reloading it through WorkFiles. The three benchmarks share a single const
// declaration, kept in a function static, so each measures the same rows. main points VELMORA_HOME
// at a temporary folder and installs a ScriptedPrompter before it starts the benchmarks.
constexpr int kRows = 10000;

Declaration bigDeclaration()
{
    Declaration d;
    d.taxOfficeName = QStringLiteral("Kadıköy");
    d.taxOfficeCode = QStringLiteral("034252");
    d.month = QStringLiteral("Mart");
    d.year = QStringLiteral("2024");
    d.vs.tc = QStringLiteral("10000000146");
    d.vs.soyadi = QStringLiteral("Yılmaz Tekstil A.Ş.");
    // Rows 0 and 1 stay unfilled and the employees start at row 2, so 10,000 of them need 10,002
    // rows.
    d.sgk.setRowCount(kRows + 2);
    for (int r = 2; r < kRows + 2; ++r) {
        // The first cell is a running number from 1: row 2 gives 1 and the last row, 10001, gives
        // 10000.
        const QStringList cells{QString::number(r - 1), QStringLiteral("Asıl"), QStringLiteral("01"), QStringLiteral("05510"),
                                QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("1234567"), QStringLiteral("034"),
                                QStringLiteral("000"), QStringLiteral("12345678901"), QStringLiteral("10000000146"),
                                QStringLiteral("Ayşe"), QStringLiteral("Şahinoğlu"), QStringLiteral("30"), QString(),
                                QStringLiteral("20.002,50"), QStringLiteral(",00")};
        for (int c = 0; c < cells.size(); ++c)
            d.sgk.setCell(r, c, cells[c]);
        // The list above fills columns 0 to 16. These further amounts go to 30 to 36, and 17 to 29
        // are left unset.
        for (int c = 30; c <= 36; ++c)
            d.sgk.setCell(r, c, QStringLiteral("1.234,56"));
    }
    return d;
}

const Declaration& declaration()
{
    static const Declaration d = bigDeclaration();
    return d;
}

void Xml(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(declarationXml(declaration()));
}
BENCHMARK(Xml)->Unit(benchmark::kMillisecond);

void Package(benchmark::State& state)
{
    QTemporaryDir out;
    const OutputContext ctx{QStringLiteral("F1"), QStringLiteral("Deneme"), QStringLiteral("202403")};
    for (auto _ : state) {
        // Removes the zip of the previous iteration, so each package is written to a path with no
        // file there.
        QFile::remove(out.filePath(QStringLiteral("p.zip")));
        writePackage(declaration(), ctx, [&](const QString&) { return out.filePath(QStringLiteral("p.zip")); },
                     beyannameInfFolder());
    }
}
BENCHMARK(Package)->Unit(benchmark::kMillisecond);

void SaveAndReload(benchmark::State& state)
{
    const WorkFiles files(QStringLiteral("F1"), QStringLiteral("202403"));
    for (auto _ : state) {
        files.save(declaration());
        // A new Declaration per iteration, so reload does not start from rows left by the last
        // one.
        Declaration back;
        files.reload(back, [] { return QList<QVariantMap>{}; });
        benchmark::DoNotOptimize(back.sgk.rowCount());
    }
}
BENCHMARK(SaveAndReload)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    setPrompter(std::make_unique<ScriptedPrompter>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
