#pragma once
#include "common/schema.h"

#include <QString>

namespace velmora::leave {

// The national holiday calendar in AnaData/Genel.db, shared by every company.
inline const QString kHolidayTable = QStringLiteral("tatil_takvimi");
// The daily and hourly leave register in the company's leave file PTakip<code>.db.
inline const QString kRegisterTable = QStringLiteral("gunluk_izin_takip");

// `tatil_turu` values and the `yarim_gun` flag ("E": only the afternoon is free).
inline const QString kOfficial = QStringLiteral("Resmi");
inline const QString kReligious = QStringLiteral("Bayram");

TableDef holidayTableDef();
TableDef registerTableDef();

// Declares both tables for their kinds of file; safe to call more than once.
void registerLeaveTables();

} // namespace velmora::leave
