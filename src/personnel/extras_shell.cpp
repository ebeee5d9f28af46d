#include "personnel/extras_shell.h"

#include "common/connections.h"
#include "personnel/TaktarF.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/TucretF.h"
#include "personnel/pers_schema.h"
#include "personnel/wage_runs.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora {

namespace {

// After a bulk change of `pers`: the card's list rebuilt once, in the card's order.
void refreshCard()
{
    if (auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk")))
        card->rebuildList();
}

} // namespace

void showImportWindow()
{
    shell::showWindow(shell::WindowRegistry::find(QStringLiteral("aktarF")));
}

void registerPersonnelExtraWindows()
{
    registerPersonnelTables();
    registerWageRunTable();
    shell::WindowRegistry::add(13, QStringLiteral("ucretF"), [] {
        auto* w = new TucretF(connections().db(Conn::Company));
        // A run raises leavers' wages too unless told not to: the card shows them first.
        w->beforeRun = [] {
            if (auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk")))
                card->setHideLeavers(false);
        };
        w->afterChange = refreshCard;
        return w;
    });
    shell::WindowRegistry::add(23, QStringLiteral("aktarF"), [] {
        auto* w = new TaktarF(connections().db(Conn::Company));
        w->afterTransfer = refreshCard;
        w->whenHidden = [] {
            if (auto* list = shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF")); list && list->list().isOpen())
                list->list().showOrdered(QStringLiteral("adi"));
        };
        return w;
    });
    shell::Hooks::add(extrahook::ImportClick, std::function<void()>(showImportWindow));
    shell::Hooks::add(extrahook::WageRunsClick, std::function<void()>([] {
        auto* w = shell::WindowRegistry::get<TucretF>(QStringLiteral("ucretF"));
        if (!w)
            return;
        w->prepare();
        shell::restoreAndCentre(w);
    }));
}

} // namespace velmora
