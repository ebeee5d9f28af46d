/*
 * Joins the time-clock windows to the shell. The table definitions are declared first, then the
 * four windows are registered with factories, and the preparation steps and task-bar handlers are
 * added. Windows reach one another through the registry by instance name, so the names here must
 * stay the same wherever they are looked up. The shift window is the source of the shift names:
 * its VardiyaAyarla fills the lists when the clock window or the personnel card is prepared, and
 * again for one that is made after the names were loaded.
 */
#include "timekeeping/timekeeping_shell.h"

#include "common/connections.h"
#include "common/session.h"
#include "rates/month_params.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/status_bar.h"
#include "shell/windows.h"
#include "timekeeping/TGelisGidisF.h"
#include "timekeeping/TGelisGidisRaporF.h"
#include "timekeeping/TGelisGidisRaporTekF.h"
#include "timekeeping/TvardiyaF.h"
#include "timekeeping/clock_reports.h"
#include "timekeeping/timeclock_schema.h"

#include <QPointer>

namespace velmora::timekeeping {

namespace {
// Passed to the windows as functions, so the connection is looked up when a window asks for it and
// not when the window is registered.
QSqlDatabase companyDb() { return connections().db(Conn::Company); }
QSqlDatabase clockDb() { return connections().db(Conn::TimeClock); }

TvardiyaF* shiftWindow() { return shell::WindowRegistry::get<TvardiyaF>(QStringLiteral("vardiyaF")); }
TGelisGidisRaporF* allReportWindow()
{
    return shell::WindowRegistry::get<TGelisGidisRaporF>(QStringLiteral("GelisGidisRaporF"));
}
TGelisGidisRaporTekF* oneReportWindow()
{
    return shell::WindowRegistry::get<TGelisGidisRaporTekF>(QStringLiteral("GelisGidisRaporTekF"));
}

// The window's own status bar shows the maker and version lines at the first login of the run
// (a window made after it shows them when made); the handler goes quiet with the window.
template <class W> void showProgramLinesAtLogin(W* w)
{
    if (shell::Login::statusTextsWritten())
        return;
    QPointer<W> guarded(w);
    shell::Hooks::add(shell::hook::StatusTexts, [guarded] {
        if (guarded)
            guarded->statusBar()->showProgramLines();
    });
}

// The loaded mark lives in the shift window, so the card and the clock window may be prepared in
// either order and as often as needed without a second fill.
void fillShiftListsOnce()
{
    if (auto* v = shiftWindow(); v && !v->shiftsLoaded())
        v->VardiyaAyarla();
}
} // namespace

void registerTimekeepingWindows()
{
    registerTimekeepingTables();
    shell::WindowRegistry::add(36, QStringLiteral("GelisGidisF"), [] {
        auto* w = new TGelisGidisF(companyDb, clockDb);
        // The report windows are looked up at the moment of the launch; the clock window holds no
        // pointer to them, and a lookup that gives null launches nothing.
        w->setReportLaunchers(
            [](bool overtime) {
                if (auto* r = allReportWindow())
                    r->launch(overtime ? ReportMode::Overtime : ReportMode::WorkedHours);
            },
            [](const QString& code, const QString& name) {
                if (auto* r = oneReportWindow())
                    r->launch(code, name);
            });
        showProgramLinesAtLogin(w);
        return w;
    });
    shell::WindowRegistry::add(37, QStringLiteral("vardiyaF"), [] {
        auto* w = new TvardiyaF(clockDb);
        showProgramLinesAtLogin(w);
        return w;
    });
    shell::WindowRegistry::add(38, QStringLiteral("GelisGidisRaporF"), [] {
        // The hours are worked out when the report calls this function, so a working period
        // changed after the window was made is followed.
        return new TGelisGidisRaporF(companyDb, clockDb, [] {
            return monthlyWorkingHours(rates::ratesDatabase(), session().period());
        });
    });
    shell::WindowRegistry::add(41, QStringLiteral("GelisGidisRaporTekF"),
                               [] { return new TGelisGidisRaporTekF(companyDb, clockDb); });

    using shell::WindowRegistry;
    WindowRegistry::prepareWith(QStringLiteral("GelisGidisF"), [](QWidget* made) {
        auto* w = qobject_cast<TGelisGidisF*>(made);
        if (!w)
            return;
        // The combos are refilled at every preparation, the shift lists just when not loaded yet;
        // both come before the personnel data is read.
        w->ComboDoldurIsy();
        w->ComboDoldurBlm();
        fillShiftListsOnce();
        w->PersonelVerisiAl();
    });
    WindowRegistry::prepareWith(QStringLiteral("vardiyaF"), [](QWidget* made) {
        if (auto* w = qobject_cast<TvardiyaF*>(made))
            w->refreshGrid();
    });
    // The personnel card's shift combo holds the shift names once the card is opened.
    WindowRegistry::prepareWith(QStringLiteral("ozluk"), [](QWidget*) { fillShiftListsOnce(); });
    shell::Hooks::add(shell::hook::DailyComingsAndGoings, std::function<void()>([] {
        auto* w = WindowRegistry::getPrepared<TGelisGidisF>(QStringLiteral("GelisGidisF"));
        if (!w)
            return;
        shell::showWindow(w);
    }));
    shell::Hooks::add(shell::hook::WorkingHours, std::function<void()>([] {
        auto* w = WindowRegistry::getPrepared<TvardiyaF>(QStringLiteral("vardiyaF"));
        if (!w)
            return;
        shell::showWindow(w);
    }));
    // A card or clock window made after the shift names were filled gets them too.
    for (const char* instance : {"ozluk", "GelisGidisF"})
        shell::WindowRegistry::whenMade(QString::fromLatin1(instance), [](QWidget*) {
            // Uses getExisting and not get, so that making a card does not also make the shift
            // window. With no loaded names there is nothing to hand over, and fillShiftListsOnce
            // does the work later.
            if (auto* v = shell::WindowRegistry::getExisting<TvardiyaF>(QStringLiteral("vardiyaF")); v && v->shiftsLoaded())
                v->VardiyaAyarla();
        });
}

} // namespace velmora::timekeeping
