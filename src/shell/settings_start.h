#pragma once

namespace velmora::shell {

// Start-up wiring of the working settings window `ayarlarF` (28th, after the windows whose
// captions it relabels) and its task-bar item "Çalışma Ayarları".
void registerSettingsWindow();

} // namespace velmora::shell
