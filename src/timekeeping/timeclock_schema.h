#pragma once
#include "common/schema.h"

#include <QDate>
#include <QString>

namespace velmora::timekeeping {

// The two tables of a company's and year's time-clock file GTakip<code><yyyy>.db.
inline const QString kShiftTable = QStringLiteral("vardiya");
inline const QString kRegisterTable = QStringLiteral("gelis_gidis_takip");

// A time of day alone is stored on the day the Access-era files used for it.
inline const QDate kTimeBase(1899, 12, 30);

TableDef shiftTableDef();
TableDef registerTableDef();

// Declares both tables for the time-clock kind of file; safe to call more than once.
void registerTimekeepingTables();

} // namespace velmora::timekeeping
