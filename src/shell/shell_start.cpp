#include "shell/shell_start.h"

#include "common/connections.h"
#include "common/prompter.h"
#include "shell/TRaporMemoF.h"
#include "shell/TfrmMain.h"
#include "shell/ThakkindaF.h"
#include "shell/TsifreF.h"
#include "shell/TyardimF.h"
#include "shell/captions.h"
#include "shell/first_run.h"
#include "shell/hooks.h"
#include "shell/status_bar.h"
#include "shell/users.h"
#include "shell/windows.h"
#include "shell/working_year.h"

namespace velmora::shell {

void registerShellTables()
{
    WorkingYear::registerTables();
    UserStore::registerTables();
}

void registerShellWindows()
{
    // The maker and version lines of every window as it is made.
    WindowRegistry::afterEachMade(addStatusBar);
    WindowRegistry::afterEachMade(applyCompanyCaption);
    WindowRegistry::add(1, QStringLiteral("frmMain"), [] { return new TfrmMain; }, WindowKind::Program);
    // The users of the shared general file.
    WindowRegistry::add(11, QStringLiteral("sifreF"), [] { return new TsifreF; }, WindowKind::Program);
    // A company window: the management reports show a person's details in it.
    WindowRegistry::add(15, QStringLiteral("RaporMemoF"), [] { return new TRaporMemoF; });
    WindowRegistry::add(17, QStringLiteral("hakkindaF"), [] {
        auto* w = new ThakkindaF;
        // The maker's lines reach the about window at the first login of the run.
        Hooks::add(hook::StatusTexts, [w] { w->BilgiAyarla(); });
        return w;
    }, WindowKind::Program);
    WindowRegistry::add(20, QStringLiteral("yardimF"), [] {
        auto* w = new TyardimF;
        Hooks::add(hook::StatusTexts, [w] { w->statusBar()->showProgramLines(); });
        return w;
    }, WindowKind::Program);
}

bool firstStartSetup()
{
    UserStore users(connections().db(Conn::Genel));
    if (!users.needsFirstRunSetup())
        return true;
    if (runFirstRunSetup(users))
        return true;
    prompter().warning(kMsgFirstRunCancelled);
    return false;
}

bool warnWhenNoDefaultPrinter(const QString& defaultPrinter)
{
    if (!defaultPrinter.trimmed().isEmpty())
        return false;
    prompter().warning(QString::fromUtf8(kMsgNoDefaultPrinter), QStringLiteral("Velmora"));
    return true;
}

} // namespace velmora::shell
