#include "personnel/personnel_shell.h"

#include "common/connections.h"
#include "personnel/TmeslekanaF.h"
#include "personnel/Tozluk.h"
#include "personnel/TozlukraporF.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora {

namespace {

Tozluk* card()
{
    return shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
}

// The card works with the list window and the profession window: taken up when the card is
// made (they are made with it), and again at each task-bar showing.
void attachCard(Tozluk* c)
{
    if (c)
        c->attach(shell::WindowRegistry::get<TozlukraporF>(QStringLiteral("ozlukraporF")),
                  shell::WindowRegistry::get<TmeslekanaF>(QStringLiteral("meslekanaF")));
}

} // namespace

void registerPersonnelWindows()
{
    registerPersonnelTables();
    shell::WindowRegistry::add(3, QStringLiteral("ozluk"), [] {
        // The named company connection stays defined across logins, so the card keeps its handle.
        return new Tozluk(connections().db(Conn::Company));
    });
    shell::WindowRegistry::whenMade(QStringLiteral("ozluk"), [](QWidget* w) { attachCard(qobject_cast<Tozluk*>(w)); });
    shell::Hooks::add(shell::hook::PersonnelCard, std::function<void()>([] {
        auto* c = card();
        if (!c)
            return;
        if (c->isMinimized()) {
            c->showMaximized();
            return;
        }
        attachCard(c);
        c->prepare();
        shell::maximiseAndCentre(c);
    }));
}

} // namespace velmora
