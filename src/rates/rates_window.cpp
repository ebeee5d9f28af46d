#include "rates/rates_window.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/session.h"
#include "rates/Tgenelbilf.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QFileInfo>

namespace velmora::rates {

namespace {

// A rates table that never held a row gets its first periods; a database failure here must
// not stop the program, the user can still type the periods.
void fillIfNew(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return;
    try {
        fillNewRatesTable(db, connections().db(Conn::Vergi));
    } catch (const DbError&) {
    }
}

void chooseSource()
{
    Tgenelbilf* w = genelbilf();
    const bool own = session().company().ownRates && connections().isOpen(Conn::Company);
    const QSqlDatabase db = connections().db(own ? Conn::Company : Conn::Vergi);
    fillIfNew(db);
    if (w)
        w->setRatesSource(db, own ? session().companyCode() : QString());
}

} // namespace

void prepareSharedRatesFile()
{
    registerRatesTables();
    const QString path = sharedDbPath(DbKind::Vergi);
    if (QFileInfo::exists(path))
        return;
    ScopedDatabase file(path, DbKind::Vergi, OpenMode::CreateIfMissing);
    fillNewRatesTable(file.db());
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
        return w;
    });
    shell::Hooks::add(shell::hook::RatesSource, [] { chooseSource(); });
    // The shell asks for the master password first and runs this once it was given.
    shell::Hooks::add(shell::hook::RatesWindow, [] {
        if (Tgenelbilf* w = genelbilf()) {
            w->showLastRow();
            w->showMaximized();
            w->raise();
            w->activateWindow();
        }
    });
}

} // namespace velmora::rates
