/*
 * Registers the reporting window and the payroll history window with the shell and ties four hooks
 * to them. The registry builds each window through its factory on the company database; the hook
 * handlers fetch it by name, hand it the helper window it works with and open it. Two of the hooks
 * lead to the same reporting window.
 */
#include "management_reports/management_reports_shell.h"

#include "common/connections.h"
#include "management_reports/TRapor.h"
#include "management_reports/TbordroraporF.h"
#include "personnel/TozlukraporF.h"
#include "shell/TRaporMemoF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora::management {

namespace {

template <class T> T* window(const char* instance)
{
    return shell::WindowRegistry::get<T>(QString::fromLatin1(instance));
}

QSqlDatabase companyDb() { return connections().db(Conn::Company); }

// The person list is passed again on each call. Without the list window the history window still
// comes back; null means the history window itself could not be obtained, so callers test for it.
TbordroraporF* history()
{
    auto* w = window<TbordroraporF>("bordroraporF");
    if (w)
        if (auto* list = window<TozlukraporF>("ozlukraporF"))
            w->setPersonList(&list->list());
    return w;
}

void openRapor()
{
    if (auto* w = shell::WindowRegistry::getPrepared<TRapor>(QStringLiteral("Rapor"))) {
        w->setMemoWindow(window<TRaporMemoF>("RaporMemoF"));
        shell::showWindow(w);
    }
}

} // namespace

void registerManagementReportWindows()
{
    shell::WindowRegistry::add(61, QStringLiteral("Rapor"), [] { return new TRapor(companyDb()); });
    shell::WindowRegistry::prepareWith(QStringLiteral("Rapor"), [](QWidget* made) {
        if (auto* w = qobject_cast<TRapor*>(made)) {
            // Set before prepareOpening(), so that the memo window is already known during it.
            w->setMemoWindow(window<TRaporMemoF>("RaporMemoF"));
            w->prepareOpening();
        }
    });
    shell::WindowRegistry::add(62, QStringLiteral("bordroraporF"), [] { return new TbordroraporF(companyDb()); });
    using shell::Hooks;
    Hooks::add(shell::hook::ManagementReports, std::function<void()>(openRapor));
    Hooks::add(shell::hook::ManagementReportsSettings, std::function<void()>(openRapor));
    Hooks::add(shell::hook::PersonnelPayrollReport, std::function<void()>([] {
        if (auto* w = history())
            w->openForEveryone();
    }));
    Hooks::add(shell::hook::CardPayrollHistory, Hooks::Handler([](const QString& pkod) {
        if (auto* w = history())
            w->openForPerson(pkod);
    }));
}

} // namespace velmora::management
