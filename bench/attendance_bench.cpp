// Building (with the leave feed and the merge) and saving a month of 2,000 persons, and the
// whole-sheet recalculation of 2,000 rows. The floor of the build and save, in the same run:
// its inputs read with bare SQLite calls (`FloorReadInputs`), the computation alone on inputs
// read before (`CoreOnly`) and the month's rows written bare (`FloorWriteRows`).
#include "bare_sqlite.h"
#include "floor_summary.h"

#include "attendance/month_sheet.h"
#include "attendance/sheet_feed.h"
#include "attendance/sheet_recalc.h"
#include "common/database.h"
#include "common/prompter.h"
#include "leave/holiday_file.h"
#include "leave/leave_register.h"
#include "leave/leave_schema.h"
#include "personnel/pers_schema.h"
#include "shell/working_year.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;
using namespace velmora::attendance;

namespace {
constexpr int kPersons = 2000;

struct Company {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> company, leaveFile;
    leave::HolidayCalendar calendar{leave::readHolidayFile(leave::shippedHolidayFile()).rows};

    Company()
    {
        setPrompter(std::make_unique<ScriptedPrompter>());
        registerPersonnelTables();
        shell::WorkingYear::registerTables();
        registerAttendanceTables();
        leave::registerLeaveTables();
        company = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company,
                                                   OpenMode::CreateIfMissing);
        leaveFile = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("PTakipF1.db")), DbKind::Leave,
                                                     OpenMode::CreateIfMissing);
        shell::WorkingYear(company->db()).addMissingMonths(2024);
        RowStore pers(company->db(), QStringLiteral("pers"));
        RowStore reg(leaveFile->db(), QStringLiteral("gunluk_izin_takip"));
        Transaction tx(company->db());
        Transaction ltx(leaveFile->db());
        for (int i = 1; i <= kPersons; ++i) {
            const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
            pers.insert(Row{{QStringLiteral("pkod"), code}, {QStringLiteral("perno"), i},
                            {QStringLiteral("adi"), QStringLiteral("Ad")}, {QStringLiteral("soyadi"), code},
                            {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                            {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                            {QStringLiteral("aldigi_ucret_brut"), 30000.0 + i},
                            {QStringLiteral("mesai_katsay_plan"), 1.5}, {QStringLiteral("mesai_katsay_pazar"), 2.0},
                            {QStringLiteral("yemek_yardimi"), QStringLiteral("E")}});
            if (i % 10 == 0)
                reg.insert(Row{{QStringLiteral("pkod"), code}, {QStringLiteral("izin_cikis_tarihi"), QDate(2024, 6, 3)},
                               {QStringLiteral("ucretten_dusulecek"), true},
                               {QStringLiteral("bordro_ay"), QStringLiteral("Haziran")},
                               {QStringLiteral("izin_gun"), 2}, {QStringLiteral("izin_isgunu"), 2},
                               {QStringLiteral("sgk_eksik_gun"), QStringLiteral("01 İstirahat")}});
        }
        ltx.commit();
        tx.commit();
    }
};

Company& company()
{
    static Company c;
    return c;
}

SheetRates rates()
{
    SheetRates r;
    r.cumartesi_cal_saati = 7.5;
    r.gunluk_calisma_saati = 7.5;
    r.yemek_yardimi = 10;
    r.yemekgun = 22;
    r.aydakigunuygula = QStringLiteral("E");
    return r;
}

SheetPeriod june()
{
    SheetPeriod p;
    p.month = WorkingPeriod(2024, 6);
    p.first = p.month.firstDay();
    p.last = p.month.lastDay();
    p.length = 30;
    return p;
}

void BuildAndSaveMonth(benchmark::State& state)
{
    Company& c = company();
    MonthSheet sheet(c.company->db(), c.leaveFile->db(), c.calendar);
    for (auto _ : state) {
        SheetGrid g;
        MonthSheet::applyRates(g, june(), rates());
        sheet.build(g, june(), {}, RatesOutcome{rates(), {}});
        if (sheet.save(g, june().month) != SaveOutcome::Saved)
            state.SkipWithError("not saved");
        benchmark::DoNotOptimize(g.text(g.totalRow(), attendance::col::HakedisToplami));
    }
}
BENCHMARK(BuildAndSaveMonth)->Unit(benchmark::kMillisecond);

// The month built and saved once, so the floors read and write what the path does.
Company& savedCompany()
{
    static Company& c = [] () -> Company& {
        Company& company = ::company();
        MonthSheet sheet(company.company->db(), company.leaveFile->db(), company.calendar);
        SheetGrid g;
        MonthSheet::applyRates(g, june(), rates());
        sheet.build(g, june(), {}, RatesOutcome{rates(), {}});
        sheet.save(g, june().month);
        return company;
    }();
    return c;
}

// What the build reads: the columns of the employed persons it builds a row from (in the
// sheet's order), the leave register's deducted leaves up to the month's end, and the month's
// saved rows (every column, by code).
void FloorReadInputs(benchmark::State& state)
{
    Company& c = savedCompany();
    sqlite3* company = bench::handleOf(c.company->db());
    sqlite3* leaveFile = bench::handleOf(c.leaveFile->db());
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::bareRead(
            company,
            "SELECT pid, pkod, adi, soyadi, isyeri, giris_tarihi, cikis_tarihi, mesai_katsay_plan, mesai_katsay_pazar, "
            "bosint3, izinlioldugugunyarim, ilavenetucret, ilevenetgunlukmu, is_riski, yemek_yardimi, yemek_yardimi_tutar, "
            "aile_yardimi, aile_yardimi_tutar, yol_parasi, yol_parasi_tutar, yakacak_parasi, yakacak_parasi_tutar, "
            "ucret_bruttenmi, aldigi_ucret_brut, gunluk_ucrettenmi, aldigi_ucret_net, gunluk_ucret "
            "FROM pers WHERE giris_tarihi <= ? ORDER BY pkod COLLATE TR",
            "2024-06-30"));
        benchmark::DoNotOptimize(bench::bareRead(
            leaveFile, "SELECT * FROM gunluk_izin_takip WHERE ucretten_dusulecek = 'E' AND izin_cikis_tarihi < ? ORDER BY izid",
            "2024-07-01"));
        benchmark::DoNotOptimize(
            bench::bareRead(company, "SELECT * FROM aypuantaj WHERE bordro_ay = ? ORDER BY personel_kodu COLLATE TR", "202406"));
    }
}
BENCHMARK(FloorReadInputs)->Unit(benchmark::kMillisecond);

// The build's and the save's computation alone, on inputs read before: the rows from the
// persons, the leave feed, the days the sources give each row, the merge of the saved values, the recalculation of the save and
// the rows it writes.
void CoreOnly(benchmark::State& state)
{
    Company& c = savedCompany();
    const std::vector<Row> people = employedPersons(c.company->db(), june().first, june().last, {});
    const leave::SheetLeave leave = leave::LeaveRegister(c.leaveFile->db()).sheetLeave(june().month, c.calendar);
    const std::vector<SheetRow> saved = SheetStore(c.company->db()).month(june().month);
    const SheetBuilder builder(c.company->db(), c.calendar);
    for (auto _ : state) {
        SheetGrid g;
        MonthSheet::applyRates(g, june(), rates());
        builder.fill(g, people, june(), {}, rates());
        leaveFeed(g, leave);
        for (int r = 0; r < g.dataRows(); ++r)
            g.build(r).sourceDays = sourceDaysText(g, r); // the days each row is saved beside
        mergeSaved(g, saved);
        recalcSheet(g);
        const std::optional<std::vector<SheetRow>> rows = savedRows(g, june().month);
        if (!rows || rows->size() != size_t(kPersons))
            state.SkipWithError("every person should have a row");
        benchmark::DoNotOptimize(rows->data());
    }
}
BENCHMARK(CoreOnly)->Unit(benchmark::kMillisecond);

// The save's writing: the month's 2,000 rows (every column the save writes) written over their
// saved rows with one bare prepared UPDATE in one transaction.
void FloorWriteRows(benchmark::State& state)
{
    Company& c = savedCompany();
    QSqlDatabase db = c.company->db();
    RowStore store(db, aypuantajTable());
    QStringList columns;
    for (const Field<SheetRow>& f : savedFields())
        columns << f.column;
    std::vector<Row> rows;
    for (const SheetRow& s : SheetStore(db).month(june().month)) {
        Row r = toRow(s, savedFields(), store);
        r.set(QStringLiteral("pid"), s.pid);
        rows.push_back(std::move(r));
    }
    bench::BareRows bare = bench::bareRows(store.table(), rows, QStringList(columns) << QStringLiteral("pid"));
    QStringList sets;
    for (const QString& name : columns)
        sets << quoteIdent(name) + QStringLiteral(" = ?");
    bare.sql = QStringLiteral("UPDATE aypuantaj SET %1 WHERE pid = ?").arg(sets.join(QStringLiteral(", "))).toUtf8();
    for (auto _ : state) {
        Transaction tx(db);
        bench::bareInsert(bench::handleOf(db), bare);
        tx.commit();
    }
}
BENCHMARK(FloorWriteRows)->Unit(benchmark::kMillisecond);

void RecalculateSheet(benchmark::State& state)
{
    Company& c = company();
    MonthSheet sheet(c.company->db(), c.leaveFile->db(), c.calendar);
    SheetGrid built;
    MonthSheet::applyRates(built, june(), rates());
    sheet.build(built, june(), {}, RatesOutcome{rates(), {}});
    for (auto _ : state) {
        SheetGrid g = built;
        g.setCurrent(3, attendance::col::NormalMesai);
        recalcSheet(g);
        benchmark::DoNotOptimize(g.text(g.totalRow(), attendance::col::HakedisToplami));
    }
}
BENCHMARK(RecalculateSheet)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Each path against its floor, in the same run: "FLOOR <path>: time …, floor …, ratio …".
    velmora::bench::runWithFloors({{"BuildAndSaveMonth", {"FloorReadInputs", "CoreOnly", "FloorWriteRows"}}});
    benchmark::Shutdown();
    return 0;
}
