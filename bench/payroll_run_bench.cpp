// The month's payroll run over 10,000 persons with a saved sheet (load, build, compute and store
// in one transaction), against the core's computation of the same rows with a bare prepared
// insert; and a December run with eleven earlier months stored.
#include "bare_sqlite.h"
#include "floor_summary.h"

#include "accounts/payment_tables.h"
#include "accounts/perscari_table.h"
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_store.h"
#include "common/database.h"
#include "common/prompter.h"
#include "payroll/bordro_schema.h"
#include "payroll/gross_to_net.h"
#include "payroll/payroll_run.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "shell/working_year.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

using namespace velmora;
using namespace velmora::payroll;
using velmora::bench::bareRead;
using velmora::bench::handleOf;

namespace {
constexpr int kPersons = 10000;

struct RunCompany {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    ScriptedPrompter* prompts = nullptr;

    RunCompany()
    {
        auto p = std::make_unique<ScriptedPrompter>();
        prompts = p.get();
        setPrompter(std::move(p));
        registerPersonnelTables();
        registerPersonnelDefinitionTables();
        shell::WorkingYear::registerTables();
        attendance::registerAttendanceTables();
        registerBordroTable();
        accounts::registerPaymentTables();
        accounts::registerAccountTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
        QSqlDatabase db = file->db();
        shell::WorkingYear(db).addMissingMonths(2025);
        RowStore pers(db, pers::table);
        Transaction tx(db);
        for (int i = 1; i <= kPersons; ++i) {
            const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
            const bool net = i % 10 == 0; // one in ten on an agreed net
            pers.insert(Row{{QStringLiteral("pkod"), code}, {QStringLiteral("perno"), i},
                            {QStringLiteral("adi"), QStringLiteral("Ad")}, {QStringLiteral("soyadi"), code},
                            {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)}, {QStringLiteral("emekli"), QStringLiteral("H")},
                            {QStringLiteral("ucret_bruttenmi"), net ? QStringLiteral("H") : QStringLiteral("E")},
                            {QStringLiteral("aldigi_ucret_brut"), 30000.0 + i}, {QStringLiteral("aldigi_ucret_net"), 25000.0 + i}});
        }
        tx.commit();
    }
    QSqlDatabase db() const { return file->db(); }

    void saveSheet(int month)
    {
        std::vector<attendance::SheetRow> rows;
        for (int i = 1; i <= kPersons; ++i) {
            attendance::SheetRow s;
            s.bordro_ay = WorkingPeriod(2025, month).text();
            s.personel_kodu = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
            s.aciklama = s.personel_kodu;
            s.toplam_gun = s.normal_gun = 30;
            const bool net = i % 10 == 0;
            s.normal_ucret = s.toplam_ucret = net ? 25000.0 + i : 30000.0 + i;
            s.gucret = s.normal_ucret / 30;
            // Built from the card, as the month's build writes it.
            s.ucret_bruttenmi = s.kart_ucret_turu = net ? QStringLiteral("H") : QStringLiteral("E");
            s.kart_ucreti = s.normal_ucret;
            s.ucret_kaynagi = attendance::kWageFromCard;
            if (i % 7 == 0)
                s.tmucret = 1500;
            rows.push_back(s);
        }
        attendance::SheetStore(db()).write(rows);
    }

    RunOutcome run(int month)
    {
        prompts->clear();
        prompts->queueAnswer(Answer::Yes);
        RunSetup s;
        s.db = db();
        s.month = WorkingPeriod(2025, month);
        s.params = [](const WorkingPeriod& m) -> rates::MonthParams { return *PayrollParams::statutory(m); };
        return PayrollRun(s).yukle();
    }
};

// The company with January's sheet saved. The month is run once and its rows removed again, so
// that the runs timed, like their floors (which all run after a run), meet a process that has
// run the month before: the first iteration still stores new rows.
RunCompany& january()
{
    static RunCompany c = [] {
        RunCompany x;
        x.saveSheet(1);
        x.run(1);
        exec(x.db(), QStringLiteral("DELETE FROM bordro WHERE bordro_ay = ?"), {QStringLiteral("202501")});
        shell::WorkingYear(x.db()).setClosed(WorkingPeriod(2025, 1), false);
        return x;
    }();
    return c;
}

void JanuaryRun(benchmark::State& state)
{
    RunCompany& c = january();
    for (auto _ : state)
        if (c.run(1).status != RunOutcome::Status::Done)
            state.SkipWithError("run failed");
    state.SetItemsProcessed(state.iterations() * kPersons);
}
// The first iteration stores new rows, the later ones run the month again.
BENCHMARK(JanuaryRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every iteration a month with no stored rows yet: the run inserts all 10,000.
void JanuaryRunNewRows(benchmark::State& state)
{
    RunCompany& c = january();
    for (auto _ : state) {
        state.PauseTiming();
        exec(c.db(), QStringLiteral("DELETE FROM bordro WHERE bordro_ay = ?"), {QStringLiteral("202501")});
        state.ResumeTiming();
        if (c.run(1).status != RunOutcome::Status::Done)
            state.SkipWithError("run failed");
    }
    state.SetItemsProcessed(state.iterations() * kPersons);
}
BENCHMARK(JanuaryRunNewRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows computed by the core and stored by one prepared insert, in one transaction.
void CoreAndBareInsert(benchmark::State& state)
{
    RunCompany& c = january();
    c.run(1);
    QSqlDatabase db = c.db();
    const PayrollParams p = *PayrollParams::statutory(WorkingPeriod(2025, 1));
    const std::vector<Row> rows = RowStore(db, QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), QStringLiteral("202501")));
    std::vector<BordroInput> inputs;
    for (const Row& r : rows)
        inputs.push_back(bordroInput(r));
    // Every column of the row, as the run stores it, but through one bare prepared statement.
    QStringList columns;
    for (const auto& c : bordroColumns())
        if (!c.column.primaryKey)
            columns << c.column.name;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO bordro (\"%1\") VALUES (%2)").arg(columns.join(QStringLiteral("\",\"")), marks.join(QLatin1Char(',')));
    for (auto _ : state) {
        Transaction tx(db);
        QSqlQuery q(db);
        q.prepare(sql);
        for (size_t i = 0; i < inputs.size(); ++i) {
            Row out = rows[i];
            storeResult(grossToNet(inputs[i], p), out);
            out.set(QStringLiteral("bordro_ay"), QStringLiteral("209901"));
            for (int k = 0; k < columns.size(); ++k)
                q.bindValue(k, out.value(columns[k]));
            q.exec();
        }
        tx.commit();
        state.PauseTiming();
        exec(db, QStringLiteral("DELETE FROM bordro WHERE bordro_ay = ?"), {QStringLiteral("209901")});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(inputs.size()));
}
BENCHMARK(CoreAndBareInsert)->Unit(benchmark::kMillisecond)->Iterations(3);


// Lower bounds on this machine: the core alone, and a prepared insert of the same number of
// values per row with nothing to convert.
void CoreOnly(benchmark::State& state)
{
    RunCompany& c = january();
    c.run(1);
    const PayrollParams p = *PayrollParams::statutory(WorkingPeriod(2025, 1));
    std::vector<BordroInput> inputs;
    for (const Row& r : RowStore(c.db(), QStringLiteral("bordro")).list(Where(QStringLiteral("bordro_ay"), QStringLiteral("202501"))))
        inputs.push_back(bordroInput(r));
    for (auto _ : state)
        for (const auto& in : inputs)
            benchmark::DoNotOptimize(grossToNet(in, p));
}
BENCHMARK(CoreOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainInsertOnly(benchmark::State& state)
{
    RunCompany& c = january();
    QSqlDatabase db = c.db();
    QStringList columns;
    for (const auto& col : bordroColumns())
        if (!col.column.primaryKey)
            columns << col.column.name;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO bordro (\"%1\") VALUES (%2)").arg(columns.join(QStringLiteral("\",\"")), marks.join(QLatin1Char(',')));
    for (auto _ : state) {
        Transaction tx(db);
        QSqlQuery q(db);
        q.prepare(sql);
        for (int i = 0; i < kPersons; ++i) {
            for (int k = 0; k < columns.size(); ++k)
                q.bindValue(k, k == 0 ? QVariant(QStringLiteral("209901")) : QVariant(double(i + k)));
            q.exec();
        }
        tx.commit();
        state.PauseTiming();
        exec(db, QStringLiteral("DELETE FROM bordro WHERE bordro_ay = ?"), {QStringLiteral("209901")});
        state.ResumeTiming();
    }
}
BENCHMARK(PlainInsertOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the floor of the run: bare SQLite C calls on the same connection, no Qt SQL, no maps ----

// The run's inputs read bare: the cards, the saved sheet and the month's stored rows.
void FloorReadInputs(benchmark::State& state)
{
    RunCompany& c = january();
    c.run(1);
    sqlite3* h = handleOf(c.db());
    for (auto _ : state) {
        Transaction tx(c.db());
        qint64 cells = bareRead(h, "SELECT * FROM pers ORDER BY pkod", nullptr);
        cells += bareRead(h, "SELECT * FROM aypuantaj WHERE bordro_ay = ?", "202501");
        cells += bareRead(h, "SELECT * FROM bordro WHERE bordro_ay = ? ORDER BY personel_kodu", "202501");
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(FloorReadInputs)->Unit(benchmark::kMillisecond)->Iterations(3);

// The month's rows inserted bare: one prepared statement, every column the run stores, the
// values bound by type straight from the computed results.
void FloorInsertRows(benchmark::State& state)
{
    RunCompany& c = january();
    c.run(1);
    QSqlDatabase db = c.db();
    QStringList columns;
    for (const auto& col : bordroColumns())
        if (!col.column.primaryKey)
            columns << col.column.name;
    RowStore store(db, QStringLiteral("bordro"));
    const bench::BareRows rows =
        bench::bareRows(store.table(), store.list(Where(QStringLiteral("bordro_ay"), QStringLiteral("202501"))), columns);
    const int monthAt = rows.placeOf(QStringLiteral("bordro_ay"));
    for (auto _ : state) {
        Transaction tx(db);
        bench::bareInsert(handleOf(db), rows, monthAt, "209901");
        tx.commit();
        state.PauseTiming();
        exec(db, QStringLiteral("DELETE FROM bordro WHERE bordro_ay = ?"), {QStringLiteral("209901")});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rows.lines.size()));
}
BENCHMARK(FloorInsertRows)->Unit(benchmark::kMillisecond)->Iterations(3);


void DecemberAfterElevenMonths(benchmark::State& state)
{
    static RunCompany c;
    static const bool ready = [] {
        for (int m = 1; m <= 12; ++m)
            c.saveSheet(m);
        for (int m = 1; m <= 11; ++m)
            c.run(m);
        return true;
    }();
    (void)ready;
    for (auto _ : state)
        if (c.run(12).status != RunOutcome::Status::Done)
            state.SkipWithError("run failed");
    state.SetItemsProcessed(state.iterations() * kPersons);
}
BENCHMARK(DecemberAfterElevenMonths)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each path against its floor, in the same run: "FLOOR <path>: time …, floor …, ratio …".
    velmora::bench::runWithFloors({{"JanuaryRun", {"CoreOnly", "FloorReadInputs", "FloorInsertRows"}},
                                {"JanuaryRunNewRows", {"CoreOnly", "FloorReadInputs", "FloorInsertRows"}}});
    benchmark::Shutdown();
    return 0;
}
