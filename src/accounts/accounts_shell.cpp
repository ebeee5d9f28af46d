#include "accounts/accounts_shell.h"

#include "accounts/TcarihareketF.h"
#include "accounts/TcaritumuF.h"
#include "accounts/TperscariF.h"
#include "accounts/TturuF.h"
#include "accounts/account_hooks.h"
#include "accounts/kinds.h"
#include "accounts/perscari_table.h"
#include "common/connections.h"
#include "personnel/TozlukraporF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora::accounts {

namespace {

template <class T> T* window(const char* instance)
{
    return shell::WindowRegistry::get<T>(QString::fromLatin1(instance));
}

QSqlDatabase companyDb() { return connections().db(Conn::Company); }

// The accounts window takes up the windows made after it once they are all there.
void attachWindows()
{
    if (auto* w = window<TperscariF>("perscariF"))
        w->attach(window<TcarihareketF>("carihareketF"), window<TcaritumuF>("caritumuF"), window<TturuF>("turuF"));
    if (auto* m = window<TcarihareketF>("carihareketF"))
        m->setPersonList(window<TozlukraporF>("ozlukraporF"));
}

} // namespace

void refillAccountKinds()
{
    const QStringList kinds = KindList::load();
    if (auto* w = window<TperscariF>("perscariF"))
        w->setKinds(kinds);
    if (auto* w = window<TcaritumuF>("caritumuF"))
        w->setKinds(kinds);
    if (auto* w = window<TturuF>("turuF"))
        w->reload();
}

void registerAccountWindows()
{
    registerAccountTables();
    shell::WindowRegistry::add(25, QStringLiteral("perscariF"), [] { return new TperscariF(companyDb()); });
    shell::WindowRegistry::add(26, QStringLiteral("caritumuF"), [] { return new TcaritumuF(companyDb()); });
    shell::WindowRegistry::add(45, QStringLiteral("carihareketF"), [] { return new TcarihareketF(companyDb()); });
    shell::WindowRegistry::add(47, QStringLiteral("turuF"), [] {
        auto* w = new TturuF;
        attachWindows();
        refillAccountKinds();
        return w;
    });
    using shell::Hooks;
    Hooks::add(shell::hook::OpenCompanyDatasets, std::function<void()>(attachWindows));
    Hooks::add(shell::hook::RefillKinds, std::function<void()>(refillAccountKinds));
    Hooks::add(hook::AccountsItem, std::function<void()>([] {
        auto* w = window<TperscariF>("perscariF");
        if (!w)
            return;
        attachWindows();
        w->refresh();
        shell::showWindow(w);
        w->showMaximized();
    }));
    Hooks::add(hook::KindsItem, std::function<void()>([] {
        if (auto* w = window<TturuF>("turuF")) {
            if (w->isMinimized())
                w->showNormal();
            w->show();
            w->raise();
        }
    }));
}

} // namespace velmora::accounts
