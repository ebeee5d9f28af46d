#pragma once
#include <QString>

namespace velmora::leave::hook {

// Task-bar item "Personel Günlük İzin Takip": prepares and shows the daily leave register.
inline const QString DailyLeave = QStringLiteral("GunlukizinTakip");
// Task-bar item "Yıllık Ücretli İzin Takip": prepares and shows the annual leave entitlements.
inline const QString AnnualLeave = QStringLiteral("YillikIzinTakip");
// "Tatil Takvimi" of the leave windows: shows the holiday calendar.
inline const QString HolidayCalendarWindow = QStringLiteral("TatilTakvimi");

} // namespace velmora::leave::hook
