#pragma once
#include <QString>

namespace velmora::leave::hook {

// Task-bar item "Personel Günlük İzin Takip": prepares and shows the daily leave register.
inline const QString DailyLeave = QStringLiteral("GunlukizinTakip");
// "Tatil Takvimi" of the leave windows: shows the holiday calendar.
inline const QString HolidayCalendarWindow = QStringLiteral("TatilTakvimi");

} // namespace velmora::leave::hook
