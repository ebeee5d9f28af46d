// Building (with the leave feed and the merge) and saving a month of 2,000 persons, and the
// whole-sheet recalculation of 2,000 rows.
#include "attendance/month_sheet.h"
#include "attendance/sheet_recalc.h"
#include "common/database.h"
#include "common/prompter.h"
#include "leave/holiday_file.h"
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
