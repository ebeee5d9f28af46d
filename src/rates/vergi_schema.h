#pragma once
#include "common/amount_text.h"
#include "common/schema.h"

#include <QString>
#include <QStringList>

namespace velmora::rates {

// The dated legal rates table: one row per period in which one set of brackets, premium
// rates, floor and ceiling, stamp-tax rates and allowance rules applies.
inline const QString kVergiTable = QStringLiteral("vergi");

// Every field of `vergi` in table order. The column type tells the editor what a field holds:
// money an amount in lira ("#,##0.00"), real a percentage (per mille for the stamp taxes),
// integer a small count, flag "E"/"H", date a period bound.
const TableDef& vergiTable();
// A field of `vergi` by name (case-insensitive); nullptr when there is none.
const ColumnDef* vergiColumn(const QString& name);
// What a figure of a field may be: never below 0; a percentage at most 100, a per-mille stamp
// tax at most 1000, a month's days at most 31, a day's hours at most 24 and a month's at most
// 744, a count of children or of years of service at most 99, a year's leave days at most 365;
// an integer field takes no decimals. A text outside it is refused by the box's caption.
AmountRule vergiFieldDomain(const QString& name);

// Declares `vergi` for the shared rates file and for the company file (a company may keep
// its own rates). Safe to call more than once.
void registerRatesTables();

// Bracket field names: bracketRate(2) == "2oran", bracketStart(2) == "2oranbas", bracketEnd(2) == "2oranbit".
QString bracketRate(int k);
QString bracketStart(int k);
QString bracketEnd(int k);
inline constexpr int kBrackets = 6;

// The four premium parts whose employee and employer shares make the totals.
const QStringList& employeeShareFields();  // sskiskazaisci, sskhastaisci, sskanaisci, sskyasliisci
const QStringList& employerShareFields();  // sskiskazaisv, sskhastaisv, sskanaisv, sskyasliisv
inline const QString kEmployeeTotal = QStringLiteral("sskisci");
inline const QString kEmployerTotal = QStringLiteral("sskisverentoplam");
inline const QString kStart = QStringLiteral("bastarihi");
inline const QString kEnd = QStringLiteral("bittarih");
inline const QString kKey = QStringLiteral("void");

} // namespace velmora::rates
