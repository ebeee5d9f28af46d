#include "payroll/payroll_shell.h"

#include "attendance/TaylikpunajF.h"
#include "attendance/TpuantajmanF.h"
#include "common/connections.h"
#include "common/session.h"
#include "payroll/TBordroFor.h"
#include "payroll/bordro_schema.h"
#include "payroll/payroll_month.h"
#include "personnel/TozlukraporF.h"
#include "personnel/picker.h"
#include "shell/hooks.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include <QSqlRecord>

namespace velmora::payroll {

namespace {

TBordroFor* payrollWindow() { return shell::WindowRegistry::get<TBordroFor>(QStringLiteral("BordroFor")); }
// The sheet only when it is open: a correction goes back into the sheet that shows its month.
attendance::TaylikpunajF* sheetWindow()
{
    return shell::WindowRegistry::getExisting<attendance::TaylikpunajF>(QStringLiteral("aylikpunajF"));
}

// The payroll window asks the shared personnel list for the one person of a single-person run.
void askSinglePerson(TBordroFor* w)
{
    auto* list = shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF"));
    if (!list)
        return;
    list->askForPerson(pickmode::SinglePayroll, [w, list](const QSqlRecord& p) {
        w->takeSinglePerson(p.value(QStringLiteral("pkod")).toString(), p.value(QStringLiteral("perno")).toInt(),
                            p.value(QStringLiteral("adsoyad")).toString());
        shell::showWindow(w);
        list->hide();
    });
}

} // namespace

void registerPayrollWindow()
{
    registerBordroTable();
    registerPayrollDeleteFollowers();
    shell::WindowRegistry::add(27, QStringLiteral("BordroFor"), [] {
        auto* w = new TBordroFor(connections().db(Conn::Company));
        QObject::connect(w, &TBordroFor::pickPersonRequested, w, [w] { askSinglePerson(w); });
        QObject::connect(w, &TBordroFor::sheetRequested, w, [] { shell::Hooks::run(shell::hook::AttendanceSheet); });
        QObject::connect(w, &TBordroFor::ratesWindowRequested, w, [] {
            if (QWidget* rates = shell::WindowRegistry::find(QStringLiteral("genelbilf")))
                shell::showWindow(rates);
        });
        QObject::connect(w, &TBordroFor::windowHidden, w, [] { shell::Hooks::run(shell::hook::PayrollWindowHidden); });
        // The grid's titles follow the allowance and item names of the working settings.
        shell::RelabelService::instance().subscribe(w, [w](const shell::RelabelService::Texts& texts) { w->relabel(texts); });
        // The correction of a saved row goes back into the sheet when the sheet shows that month.
        w->setSheetGrid([](const WorkingPeriod& month) -> attendance::SheetGrid* {
            attendance::TaylikpunajF* sheet = sheetWindow();
            return sheet && sheet->month() == month ? &sheet->grid() : nullptr;
        });
        w->setCorrectionMayOpen([](const WorkingPeriod& month, const QString& pkod) {
            attendance::TaylikpunajF* sheet = sheetWindow();
            return !sheet || sheet->month() != month || sheet->correctionMayOpen(pkod);
        });
        // What the correction wrote is what the sheet of that month compares against at its next save.
        QObject::connect(w->correctionWindow(), &attendance::TpuantajmanF::rowWritten, w,
                         [](const attendance::SheetRow& before, const attendance::SheetRow& after) {
                             if (attendance::TaylikpunajF* sheet = sheetWindow())
                                 sheet->rowCorrected(before, after);
                         });
        QObject::connect(w->correctionWindow(), &attendance::TpuantajmanF::aboutToWrite, w, [](const attendance::SheetRow& row) {
            if (attendance::TaylikpunajF* sheet = sheetWindow())
                sheet->rowCorrecting(row);
        });
        QObject::connect(w->correctionWindow(), &attendance::TpuantajmanF::rowDeleted, w, [](const attendance::SheetRow& row) {
            if (attendance::TaylikpunajF* sheet = sheetWindow())
                sheet->rowCorrected(row, std::nullopt);
        });
        w->setSheetDailyHours([](const WorkingPeriod& month) {
            const attendance::RatesOutcome rates = attendance::loadSheetRates(month);
            return rates.rates ? attendance::dailyHoursFromRates(*rates.rates) : 0.0;
        });
        return w;
    });
    shell::Hooks::add(shell::hook::PayrollLook, std::function<void()>([] {
        if (auto* w = payrollWindow()) {
            w->reopenRows();
            w->ComboDoldurIsy();
            w->ComboDoldurBlm();
            shell::showWindow(w);
        }
    }));
    // Whoever opens the payroll window finds the working month's rows and its lists in it.
    shell::WindowRegistry::prepareWith(QStringLiteral("BordroFor"), [](QWidget* made) {
        if (auto* w = qobject_cast<TBordroFor*>(made))
            w->openFromTaskBar();
    });
    shell::Hooks::add(shell::hook::PayrollRun, std::function<void()>([] {
        if (auto* w = shell::WindowRegistry::getPrepared<TBordroFor>(QStringLiteral("BordroFor"))) {
            shell::bringToFront(w, shell::Shown::Maximised);
        }
    }));
}

} // namespace velmora::payroll
