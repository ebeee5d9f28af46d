#include "shell/settings_start.h"

#include "shell/TayarlarF.h"
#include "shell/hooks.h"
#include "shell/relabel.h"
#include "shell/windows.h"

namespace velmora::shell {

void registerSettingsWindow()
{
    // These windows show the allowance and item names the settings keep, from when they are made.
    for (const QString& instance : relabelledWindows())
        WindowRegistry::whenMade(instance, [](QWidget* w) { RelabelService::instance().subscribeByName(w); });
    WindowRegistry::add(28, QStringLiteral("ayarlarF"), [] {
        auto* w = new TayarlarF;
        Hooks::add(hook::WorkSettings, [w] { restoreAndCentre(w); });
        return w;
    }, WindowKind::Program);
    WindowRegistry::askBeforeClosing(QStringLiteral("ayarlarF"),
                                     [](QWidget* w) { return static_cast<TayarlarF*>(w)->mayClose(); });
}

} // namespace velmora::shell
