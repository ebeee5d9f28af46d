#pragma once
#include "common/schema.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora::rates {

// The dated legal rates table: one row per period in which one set of brackets, premium
// rates, floor and ceiling, stamp-tax rates and allowance rules applies.
inline const QString kVergiTable = QStringLiteral("vergi");

// What a field of `vergi` holds, so the editor and the loader treat it alike.
enum class FieldKind {
    Key,     // `void`
    Date,    // period bounds
    Amount,  // Turkish lira, shown "#,##0.00"
    Rate,    // percent (or per mille for the stamp taxes)
    Count,   // small whole number
    Flag,    // "E" / "H"
    Text,
};

struct VergiField {
    QString name;
    FieldKind kind;
};

// Every field of `vergi` in table order.
const std::vector<VergiField>& vergiFields();
const VergiField* vergiField(const QString& name);
TableDef vergiTableDef();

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
