#pragma once

namespace velmora::timekeeping {

// Start-up: declares the time-clock tables, adds the time clock `GelisGidisF`, the shift window
// `vardiyaF` and the two report windows at their places, and the handlers of the task-bar items
// "Günlük Geliş Gidiş Takip" and "Çalışma Saatleri (Vardiya)"; the personnel card's opener
// fills the shift lists when they are not loaded yet.
void registerTimekeepingWindows();

} // namespace velmora::timekeeping
