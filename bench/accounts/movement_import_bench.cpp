// Speed of the movement import: 5,000 sheet rows of 1,000 persons posted in one run, with and
// without the duplicate check (must stay under a second).
#include "accounts/movement_import.h"
#include "accounts/perscari_table.h"
#include "common/database.h"
#include "personnel/pers_schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;
using namespace velmora::accounts;

namespace {

constexpr int kPersons = 1000;
constexpr int kRows = 5000;

QString code(int i) { return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')); }

struct Company {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    std::vector<QStringList> sheet; // code, debit, credit, description, date, month, kind

    Company()
    {
        registerPersonnelTables();
        registerAccountTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("B.db")), DbKind::Company, OpenMode::CreateIfMissing);
        QSqlDatabase db = file->db();
        Transaction tx(db);
        RowStore persons(db, pers::table);
        for (int i = 0; i < kPersons; ++i)
            persons.insert(Row{{QStringLiteral("pkod"), code(i)}, {QStringLiteral("adi"), QStringLiteral("Ad%1").arg(i)},
                               {QStringLiteral("soyadi"), QStringLiteral("Soyad%1").arg(i)}});
        tx.commit();
        const QStringList kinds{QStringLiteral("Yol Parası"), QStringLiteral("Yemek Ücreti"), QStringLiteral("Prim İkramiye"),
                                QStringLiteral("Mesai Tutarı"), QStringLiteral("Aile Yardımı")};
        for (int r = 0; r < kRows; ++r)
            sheet.push_back({code(r % kPersons), QStringLiteral("%1,25").arg(100 + r % 900), r % 4 ? QString() : QStringLiteral("12,5"),
                             QStringLiteral("Satır %1").arg(r), QStringLiteral("15.03.2025"), QStringLiteral("2025-03"),
                             kinds[r / kPersons]});
    }
    QSqlDatabase db() const { return file->db(); }
    MovementImport::CellText cell() const
    {
        return [this](int r, int c) {
            return r >= 1 && r <= int(sheet.size()) && c >= 1 && c <= 7 ? sheet[size_t(r - 1)].at(c - 1) : QString();
        };
    }
};

Company& company()
{
    static Company c;
    return c;
}

ImportSettings map(bool duplicateCheck)
{
    ImportSettings s{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                     QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("1"), QString::number(kRows), duplicateCheck};
    return s;
}

void run(benchmark::State& state, bool duplicateCheck)
{
    Company& c = company();
    const ImportChoices choices{QStringLiteral("Yol Parası"), QStringLiteral("TL"), QDate(2025, 3, 31), QStringLiteral("202503")};
    for (auto _ : state) {
        const MovementImportOutcome out = MovementImport(c.db()).run(c.cell(), kRows, map(duplicateCheck), choices);
        if (!out.completed || out.posted != kRows)
            state.SkipWithError("every row should be posted");
    }
}

void BM_ImportAppend(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ImportAppend)->Unit(benchmark::kMillisecond);

// With the duplicate check the second and later runs overwrite the first run's movements.
void BM_ImportDuplicateCheck(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ImportDuplicateCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    company();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
