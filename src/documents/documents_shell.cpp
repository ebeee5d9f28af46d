#include "documents/documents_shell.h"

#include "common/connections.h"
#include "common/session.h"
#include "documents/RaporS.h"
#include "documents/TekbilgiF.h"
#include "documents/blank_forms.h"
#include "documents/document_printing.h"
#include "leave/TyillikizinF.h"
#include "personnel/Tozluk.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora::documents {

namespace {

Tozluk* card() { return shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk")); }
TekbilgiF* extraInfo() { return shell::WindowRegistry::get<TekbilgiF>(QStringLiteral("ekbilgiF")); }
RaporS* reportsTab()
{
    auto* c = card();
    return c ? c->findChild<RaporS*>() : nullptr;
}

// The card's buttons hand over the person the card shows (argument: that person's code).
void cardHandover(HandoverEntry entry, const QString& pkod)
{
    auto* c = card();
    auto* tab = reportsTab();
    if (!c || !tab || c->row().pkod() != pkod)
        return;
    tab->handOver(entry);
}

// "Evraklar": the blank form previewed over the main window, with the logged-in company as
// its employer.
void showBlankForm(const QString& key)
{
    const QVariantMap company =
        session().isLoggedIn() ? DocumentSource(connections().db(Conn::Company)).company() : QVariantMap();
    if (const auto report = openBlankForm(key, company))
        report->showPreview(shell::WindowRegistry::find(QStringLiteral("frmMain")));
}

} // namespace

void registerDocumentWindows()
{
    // After the card and the annual-leave windows, which it works with.
    shell::WindowRegistry::add(87, QStringLiteral("ekbilgiF"), [] { return new TekbilgiF; });
    // The card's documents page, made with the card.
    shell::WindowRegistry::whenMade(QStringLiteral("ozluk"), [](QWidget* made) {
        if (auto* c = qobject_cast<Tozluk*>(made); c && c->reportsPage()) {
            auto* tab = new RaporS(c, connections().db(Conn::Company), c->reportsPage());
            tab->extraInfoWindow = [] { return extraInfo(); };
            tab->annualLeaveWindow = [] {
                return shell::WindowRegistry::get<leave::TyillikizinF>(QStringLiteral("yillikizinF"));
            };
        }
    });
    shell::Hooks::add(shell::hook::CardSgkEntryExit,
                      [](const QString& pkod) { cardHandover(HandoverEntry::EntryExitButton, pkod); });
    shell::Hooks::add(shell::hook::CardWorkplaceSgkEntryExit,
                      [](const QString& pkod) { cardHandover(HandoverEntry::WorkplaceEntryExitButton, pkod); });
    shell::Hooks::add(shell::hook::BlankForm, showBlankForm);
}

} // namespace velmora::documents
