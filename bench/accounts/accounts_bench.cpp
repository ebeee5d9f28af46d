// Speed of the accounts: the balance list and the per-kind pivot over 100,000 movements of
// 1,000 persons, and a posting run of 10,000 movements.
#include "../bare_sqlite.h"

#include "accounts/account_queries.h"
#include "accounts/account_store.h"
#include "accounts/perscari_table.h"
#include "accounts/posting.h"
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
constexpr int kMovements = 100000;

const QStringList& kinds()
{
    static const QStringList k{QStringLiteral("Net Ücreti"), QStringLiteral("Avans"), QStringLiteral("Banka Ödemesi"),
                               QStringLiteral("Mesai Tutarı"), QStringLiteral("Yemek Ücreti"), QStringLiteral("Prim İkramiye"),
                               QStringLiteral("Yol Parası"), QStringLiteral("Aile Yardımı")};
    return k;
}

QString code(int i) { return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')); }

// One company file with the persons and the movements, made once for the whole run.
struct Company {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;

    Company()
    {
        registerPersonnelTables();
        registerAccountTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("B.db")), DbKind::Company, OpenMode::CreateIfMissing);
        QSqlDatabase db = file->db();
        Transaction tx(db);
        RowStore persons(db, pers::table);
        for (int i = 0; i < kPersons; ++i)
            persons.insert(Row{{QStringLiteral("pkod"), code(i)}, {QStringLiteral("adi"), QStringLiteral("Ad%1").arg(i % 97)},
                               {QStringLiteral("soyadi"), QStringLiteral("Soyad%1").arg(i)},
                               {QStringLiteral("isyeri"), QStringLiteral("İşyeri %1").arg(i % 5)},
                               {QStringLiteral("calistigi_bolum"), QStringLiteral("Bölüm %1").arg(i % 7)}});
        AccountStore store(db);
        for (int m = 0; m < kMovements; ++m) {
            const int month = 1 + m % 12;
            Row r{{cari::code, code(m % kPersons)},
                  {cari::month, QStringLiteral("2024%1").arg(month, 2, 10, QLatin1Char('0'))},
                  {cari::date, QDateTime(QDate(2024, month, 1 + m % 28), QTime(0, 0))},
                  {cari::kind, kinds()[m % kinds().size()]}};
            r.set(m % 3 == 0 ? cari::credit : cari::debit, 100.0 + (m % 1000) * 1.25);
            store.insert(r);
        }
        tx.commit();
    }
    QSqlDatabase db() const { return file->db(); }
};

Company& company()
{
    static Company c;
    return c;
}

void BM_BalanceList(benchmark::State& state)
{
    const QSqlDatabase db = company().db();
    for (auto _ : state) {
        auto rows = balanceList(db, AccountFilter{});
        benchmark::DoNotOptimize(rows.data());
        if (rows.size() != size_t(kPersons))
            state.SkipWithError("every person should be listed");
    }
}
BENCHMARK(BM_BalanceList)->Unit(benchmark::kMillisecond);

void BM_KindPivot(benchmark::State& state)
{
    const QSqlDatabase db = company().db();
    for (auto _ : state) {
        const auto k = kindTotals(db, AccountFilter{});
        auto pivot = kindPivot(db, AccountFilter{}, k);
        benchmark::DoNotOptimize(pivot.rows.data());
    }
}
BENCHMARK(BM_KindPivot)->Unit(benchmark::kMillisecond);

std::vector<Row> advanceRows(const QString& month, int shift)
{
    std::vector<Row> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back(Row{{cari::code, code(i % kPersons)}, {cari::month, month},
                           {cari::date, QDateTime(QDate(2025, 3, 31), QTime(0, 0))}, {cari::kind, QStringLiteral("Avans")},
                           {cari::debit, 50.0 + (i + shift) % 100}, {cari::advanceId, i + 1}});
    return rows;
}

// A month's posting of 10,000 movements (ten per person, by advance) into a month not posted
// before: every movement is appended. The month is deleted again outside the timing, so every
// run meets the same file (as the floor's insert does).
void BM_PostingRunNewMonth(benchmark::State& state)
{
    const QSqlDatabase db = company().db();
    const PostingSource& source = *postingSource(QStringLiteral("avans"));
    const QString month = QStringLiteral("203001");
    const std::vector<Row> rows = advanceRows(month, 0);
    for (auto _ : state) {
        const PostingReport r = AccountPoster(db).post(source, month, rows);
        benchmark::DoNotOptimize(r.bids.data());
        state.PauseTiming();
        if (r.appended != 10000)
            state.SkipWithError("every movement should be appended");
        exec(db, QStringLiteral("DELETE FROM perscari WHERE bordro_ay = ?"), {month});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostingRunNewMonth)->Unit(benchmark::kMillisecond);

// The same month posted again with every amount changed: every movement is found and overwritten.
void BM_PostingRunAgain(benchmark::State& state)
{
    const QSqlDatabase db = company().db();
    const PostingSource& source = *postingSource(QStringLiteral("avans"));
    // Each run's amounts differ from the run before, also across the calls of the benchmark.
    static int run = 0;
    if (run == 0)
        AccountPoster(db).post(source, QStringLiteral("202503"), advanceRows(QStringLiteral("202503"), 0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<Row> rows = advanceRows(QStringLiteral("202503"), ++run);
        state.ResumeTiming();
        const PostingReport r = AccountPoster(db).post(source, QStringLiteral("202503"), rows);
        benchmark::DoNotOptimize(r.bids.data());
        if (r.updated != 10000)
            state.SkipWithError("every movement should be overwritten");
    }
}
BENCHMARK(BM_PostingRunAgain)->Unit(benchmark::kMillisecond);

// The same month posted again unchanged: every movement is found and nothing is written.
void BM_PostingRunUnchanged(benchmark::State& state)
{
    const QSqlDatabase db = company().db();
    const PostingSource& source = *postingSource(QStringLiteral("avans"));
    const std::vector<Row> rows = advanceRows(QStringLiteral("202504"), 0);
    AccountPoster(db).post(source, QStringLiteral("202504"), rows);
    for (auto _ : state) {
        const PostingReport r = AccountPoster(db).post(source, QStringLiteral("202504"), rows);
        benchmark::DoNotOptimize(r.bids.data());
    }
}
BENCHMARK(BM_PostingRunUnchanged)->Unit(benchmark::kMillisecond);

// The floor of a posting: the same 10,000 movements (every column a posting writes) inserted
// with bare SQLite calls in one transaction, and read back bare.
void BM_FloorPostingInsert(benchmark::State& state)
{
    const QSqlDatabase db = company().db();
    AccountPoster(db).post(*postingSource(QStringLiteral("avans")), QStringLiteral("202505"), advanceRows(QStringLiteral("202505"), 0));
    RowStore store(db, cari::table);
    // In the order the posting wrote them: the order decides how the indexes grow.
    const std::vector<Row> posted = store.list(Where(cari::month, QStringLiteral("202505")), {Order{cari::bid}});
    QStringList columns;
    for (const ColumnDef& c : store.table().columns)
        if (!c.primaryKey && !posted.empty() && posted.front().has(c.name))
            columns << c.name;
    const bench::BareRows rows = bench::bareRows(store.table(), posted, columns);
    const int monthAt = rows.placeOf(cari::month);
    for (auto _ : state) {
        Transaction tx(db);
        bench::bareInsert(bench::handleOf(db), rows, monthAt, "209901");
        tx.commit();
        state.PauseTiming();
        exec(db, QStringLiteral("DELETE FROM perscari WHERE bordro_ay = ?"), {QStringLiteral("209901")});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorPostingInsert)->Unit(benchmark::kMillisecond);

void BM_FloorPostingRead(benchmark::State& state)
{
    const QSqlDatabase db = company().db();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareRead(bench::handleOf(db), "SELECT * FROM perscari WHERE bordro_ay = ?", "202505"));
}
BENCHMARK(BM_FloorPostingRead)->Unit(benchmark::kMillisecond);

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
