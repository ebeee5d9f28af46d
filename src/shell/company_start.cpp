/*
 * Tells the window registry how to build two program windows and ties them to the rest of the
 * program through named hooks. Each factory creates its window first and then adds the hook
 * handlers, so a handler listed here is in place only after its factory has run.
 */
#include "shell/company_start.h"

#include "common/connections.h"
#include "shell/TgirisF.h"
#include "shell/TgirisRF.h"
#include "shell/backup_panel.h"
#include "shell/company_list.h"
#include "shell/company_registry.h"
#include "shell/hooks.h"
#include "shell/status_bar.h"
#include "shell/windows.h"

namespace velmora::shell {

// The company registry and the company list of the shared general file: program windows.
void registerCompanyWindows()
{
    WindowRegistry::add(2, QStringLiteral("girisF"), [] {
        auto* w = new TgirisF;
        // The handlers hold the bare pointer and stay in the hook table until they are removed
        // there, so the window must outlive them.
        Hooks::add(hook::NewCompany, [w](const QString& code) { w->showNew(code); });
        Hooks::add(hook::CompanyFilesMissing, [w](const QString& code) {
            // Its row is shown as changed, so that "Sakla" makes the missing files.
            if (const auto row = CompanyTable(connections().db(Conn::Genel)).byCode(code))
                w->showCompany(row->fid, true);
        });
        Hooks::add(hook::CompanyRegistration, [w] { restoreAndCentre(w); });
        Hooks::add(hook::StatusTexts, [w] { w->statusBar()->showProgramLines(); });
        return w;
    }, WindowKind::Program);
    WindowRegistry::add(10, QStringLiteral("girisRF"), [] {
        auto* w = new TgirisRF;
        Hooks::add(hook::ShowCompanyList, [] { TgirisRF::openPicker(CompanyPickerMode::Login); });
        Hooks::add(hook::RefreshCompanyList, [w] { w->Raporla(); });
        Hooks::add(hook::StatusTexts, [w] { w->statusBar()->showProgramLines(); });
        return w;
    }, WindowKind::Program);
    // The name must match the one registered above with the TgirisRF factory, because the
    // static_cast has no check at run time.
    WindowRegistry::askBeforeClosing(QStringLiteral("girisRF"),
                                     [](QWidget* w) { return static_cast<TgirisRF*>(w)->backupPanel()->mayClose(); });
}

} // namespace velmora::shell
