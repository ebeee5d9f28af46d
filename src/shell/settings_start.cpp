#include "shell/settings_start.h"

#include "shell/TayarlarF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

namespace velmora::shell {

void registerSettingsWindow()
{
    WindowRegistry::add(28, QStringLiteral("ayarlarF"), [] {
        auto* w = new TayarlarF;
        Hooks::add(hook::WorkSettings, [w] { restoreAndCentre(w); });
        return w;
    });
}

} // namespace velmora::shell
