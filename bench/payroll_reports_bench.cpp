// The monthly payroll list (report tab item 0) of a 1,000-person month to PDF: totals, premium
// summary, header, layout and the PDF file, as "Yazdır" and the preview's export do it.
#include "accounts/payment_tables.h"
#include "accounts/perscari_table.h"
#include "attendance/aypuantaj_schema.h"
#include "common/database.h"
#include "common/prompter.h"
#include "payroll/bordro_schema.h"
#include "payroll/payroll_run.h"
#include "payroll_reports/payroll_prints.h"
#include "personnel/definitions_schema.h"
#include "personnel/pers_schema.h"
#include "rates/payroll_params.h"
#include "reporting/report.h"
#include "shell/company_registry.h"
#include "shell/working_year.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmora;

namespace {
constexpr int kPersons = 1000;

// The folder is declared before the database so that it is destroyed after it: the file is closed
// first, and only then is its directory removed.
struct ReportCompany {
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;

    ReportCompany()
    {
        // The scripted prompter has to be the installed one until the run below, which casts the
        // global prompter back to this type to queue an answer.
        setPrompter(std::make_unique<ScriptedPrompter>());
        registerPersonnelTables();
        registerPersonnelDefinitionTables();
        shell::WorkingYear::registerTables();
        shell::registerCompanyTables();
        attendance::registerAttendanceTables();
        payroll::registerBordroTable();
        accounts::registerPaymentTables();
        accounts::registerAccountTables();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
        QSqlDatabase db = file->db();
        shell::WorkingYear(db).addMissingMonths(2025);
        RowStore(db, QStringLiteral("firmalar"))
            .insert(Row{{QStringLiteral("kodu"), QStringLiteral("F1")}, {QStringLiteral("firmaadi"), QStringLiteral("Örnek A.Ş.")}});
        RowStore pers(db, pers::table);
        // One transaction holds all the cards; without it SQLite would commit each of the 1,000
        // inserts separately and the setup would be far slower.
        Transaction tx(db);
        for (int i = 1; i <= kPersons; ++i) {
            // The number is padded with zeros to five digits, so 7 gives P00007 and 1000 gives
            // P01000, and sorting by text matches sorting by number.
            const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
            // Odd numbers go to Merkez and even ones to Şube, 500 persons each, and the gross
            // wages run from 30001 to 31000, so no two are equal.
            pers.insert(Row{{QStringLiteral("pkod"), code}, {QStringLiteral("perno"), i},
                            {QStringLiteral("adi"), QStringLiteral("Ad")}, {QStringLiteral("soyadi"), code},
                            {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)}, {QStringLiteral("emekli"), QStringLiteral("H")},
                            {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                            {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
                            {QStringLiteral("isyeri"), i % 2 ? QStringLiteral("Merkez") : QStringLiteral("Şube")},
                            {QStringLiteral("aldigi_ucret_brut"), 30000.0 + i}});
        }
        tx.commit();
        // Nobody is there to answer, so the Yes must be queued before yukle is called.
        static_cast<ScriptedPrompter&>(prompter()).queueAnswer(Answer::Yes);
        payroll::RunSetup s;
        s.db = db;
        s.month = WorkingPeriod(2025, 1);
        s.params = [](const WorkingPeriod& m) -> rates::MonthParams { return *PayrollParams::statutory(m); };
        payroll::PayrollRun(s).yukle();
    }
};

void PayrollListToPdf(benchmark::State& state)
{
    // Being static, the company is built on the first call only, before the loop, so neither the
    // inserts nor the payroll run is timed.
    static ReportCompany company;
    const PayrollParams p = *PayrollParams::statutory(WorkingPeriod(2025, 1));
    payroll_reports::PrintSettings s;
    s.db = company.file->db();
    s.companyCode = QStringLiteral("F1");
    s.month = WorkingPeriod(2025, 1);
    s.reportDate = QDate(2025, 2, 3);
    s.minimumWage = p.asgariucret;
    s.points = payroll_reports::incentivePoints(p);
    const QString pdf = company.dir.filePath(QStringLiteral("frReport2.pdf"));
    for (auto _ : state) {
        const payroll_reports::PreparedPrint print = payroll_reports::preparePayrollItem(0, s);
        // The report is tested first, so exportPdf is never called on a null one. Each iteration
        // prepares the print anew and writes to the same path.
        if (!print.report || !print.report->exportPdf(pdf)) {
            state.SkipWithError("print failed");
            // Leaving here also passes over the page count below, which needs a report.
            return;
        }
    }
    // The pages are counted on one more preparation after the loop, outside the measured time.
    state.counters["pages"] = double(payroll_reports::preparePayrollItem(0, s).report->prepare().pages.size());
    // Three iterations of 1,000 persons give 3,000 items, so the rate reads as persons per second.
    state.SetItemsProcessed(state.iterations() * kPersons);
}
BENCHMARK(PayrollListToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    // Qt reads the platform name while QApplication is constructed, so this must be set before it;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
