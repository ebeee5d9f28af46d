#include "personnel/personnel_shell.h"

#include "common/connections.h"
#include "personnel/Tozluk.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora {

void registerPersonnelWindows()
{
    registerPersonnelTables();
    shell::WindowRegistry::add(3, QStringLiteral("ozluk"), [] {
        // The named company connection stays defined across logins, so the card keeps its handle.
        return new Tozluk(connections().db(Conn::Company));
    });
    shell::Hooks::add(QStringLiteral("YeniPersonel"), std::function<void()>([] {
        auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
        if (!card)
            return;
        if (card->isMinimized()) {
            card->showMaximized();
            return;
        }
        card->prepare();
        shell::maximiseAndCentre(card);
    }));
}

} // namespace velmora
