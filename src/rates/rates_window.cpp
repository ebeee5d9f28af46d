#include "rates/rates_window.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/shipped_data.h"
#include "rates/Tgenelbilf.h"
#include "rates/month_params.h"
#include "rates/rates_store.h"
#include "rates/shipped_rates.h"
#include "rates/vergi_schema.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QFileInfo>

namespace velmora::rates {

namespace {

// A rates table gets its first periods, the new shipped ones and the support-premium mend; a
// database failure here must not stop the program, the user can still type the periods.
void fillIfNew(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return;
    try {
        refreshRatesTable(db, connections().db(Conn::Vergi));
    } catch (const DbError&) {
    } catch (const shipped::DataFileError& e) {
        prompter().warning(e.message());
    }
}

Tgenelbilf* madeWindow() { return shell::WindowRegistry::getExisting<Tgenelbilf>(QStringLiteral("genelbilf")); }

// The company's own rates table while it keeps one, else the shared one; a window not made yet
// takes its source when it is made.
void chooseSource(Tgenelbilf* w)
{
    const RatesSource source = ratesSource();
    fillIfNew(source.db);
    if (w)
        w->setRatesSource(source.db, source.own ? session().companyCode() : QString());
}

} // namespace

void prepareSharedRatesFile()
{
    registerRatesTables();
    const QString path = sharedDbPath(DbKind::Vergi);
    const bool firstStart = !QFileInfo::exists(path);
    try {
        prepareRatesFile(path);
    } catch (const shipped::DataFileError& e) {
        // The first start has no rates without the shipped files and stops (nothing was
        // written); later starts go on with the stored periods.
        if (firstStart)
            throw;
        prompter().warning(e.message());
    }
}

void registerRatesWindow()
{
    registerRatesTables();
    shell::WindowRegistry::add(5, QStringLiteral("genelbilf"), [] {
        fillIfNew(connections().db(Conn::Vergi));
        auto* w = new Tgenelbilf(connections().db(Conn::Vergi));
        w->setHelpAction([] { showHelpFile(QStringLiteral("yvergi")); });
        w->setDownloadAction([] { shell::Hooks::run(shell::hook::UpdateRates); });
        QObject::connect(&session(), &Session::periodChanged, w, [w] { w->FormHide(); });
        if (!session().companyCode().isEmpty())
            chooseSource(w);
        return w;
    });
    shell::Hooks::add(shell::hook::RatesSource, [] { chooseSource(madeWindow()); });
    // A downloaded rates file or options file replaced the old one: shown at once.
    shell::Hooks::add(shell::hook::RatesReplaced, [] { chooseSource(madeWindow()); });
    shell::Hooks::add(shell::hook::OptionsReplaced, [] {
        if (Tgenelbilf* w = madeWindow())
            w->DVlerAl();
    });
    // Opened on the last period, whoever opens it (the task bar, the payroll window).
    shell::WindowRegistry::prepareWith(QStringLiteral("genelbilf"), [](QWidget* made) {
        if (auto* w = qobject_cast<Tgenelbilf*>(made))
            w->showLastRow();
    });
    // The shell asks for the master password first and runs this once it was given.
    shell::Hooks::add(shell::hook::RatesWindow, [] {
        if (auto* w = shell::WindowRegistry::getPrepared<Tgenelbilf>(QStringLiteral("genelbilf"))) {
            shell::bringToFront(w, shell::Shown::Maximised);
        }
    });
}

} // namespace velmora::rates
