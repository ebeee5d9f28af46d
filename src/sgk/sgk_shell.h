#pragma once

#include <QString>

namespace velmora::sgk {

inline constexpr const char* kMsgBrowserAsRoot =
    "SGK sayfaları, program yönetici (root) kullanıcısıyla çalışırken güvenlik nedeniyle açılamaz: "
    "tarayıcının koruma alanı (sandbox) yönetici hesabında çalışmaz. Programı kendi kullanıcınızla "
    "başlatıp tekrar deneyiniz.";

// Why the SGK pages cannot be shown in this process; empty when they can. The browser's sandbox
// refuses a process run as root and would end the whole program, unsaved work with it. The
// sandbox is kept: as root the pages are refused, unless whoever started the program turned it
// off himself (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS).
QString browserRefusal(bool runningAsRoot);

// Adds the SGK web window to the start-up windows and the handlers of every hook that opens
// one of its pages; supplies the return flag to the personnel card's documents.
void registerSgkWindow();

} // namespace velmora::sgk
