#pragma once
#include "declarations/declaration.h"

#include <QSqlDatabase>
#include <QVariantMap>
#include <QList>

namespace velmora::declarations {

// The workplaces of the company (`isyeri`) in the table's own order, fields as texts.
QList<QVariantMap> readWorkplaces(const QSqlDatabase& db);

// `DoldurIsyeri`: the workplace grid refilled from the workplaces registered with SGK (new
// and old unit, sequence number and province all set), columns 0 to 12; the grid gets the
// number of workplaces plus three rows.
void fillWorkplaceRows(Declaration& d, const QList<QVariantMap>& workplaces);

// `IsyerineBilgiVer`: columns 13 to 16 of every workplace row from the SGK rows of its
// sequence number: income-tax base, tax and stamp duty summed, employees with a base counted.
void sumWorkplaceRows(Declaration& d);

} // namespace velmora::declarations
