#pragma once
#include "declarations/declaration.h"

#include <QString>

namespace velmora::declarations {

inline const QString kMsgNoFindings = QStringLiteral("Herhangi bir hata bulunamamıştır!");

// The check-digit rule of the identity number, through the personnel records' check.
bool TCBak(const QString& text);

// The consistency report: every finding's message followed by "\n\r", in check order;
// empty for a clean declaration. Advice only: it changes nothing.
QString checkReport(const Declaration& d);

// The findings of the report that the e-declaration rejects (a missing tax office, year or
// telephone, a missing or malformed identity or tax number, a name missing or too long) or
// that would leave an insured person out of it: the XML is not written while there are any.
// The comparisons of counts and amounts stay advice.
QString rejectedFindings(const Declaration& d);
// The insured persons of the SGK grid whom the XML would leave out (no nature, no law number)
// or write without their document type, each named by row and name.
QString sgkRowFindings(const Grid& sgk);
inline const QString kMsgXmlRefused = QStringLiteral(
    "XML dosyası yazılmadı! e-Beyanname aşağıdaki hataları kabul etmez, düzeltip tekrar deneyin:\n\r");

// Who asks for the report: the report buttons announce a clean result, the save does not.
enum class CheckMode { Report = 1, Save = 2 };
// Runs the report and shows it: findings in one error dialog; a clean result only in mode
// Report. Returns the report text.
QString KontrolEt(const Declaration& d, CheckMode mode);

// The tax totals of the taxable operations and their summary edits (the stamp-duty row
// 302, gross and tax totals, net tax and the declaration's total), all in whole kuruş.
// `declarationStampDuty` is the rates window's stamp duty of the declaration, copied as it is.
void computeTaxTotals(Declaration& d, const QString& declarationStampDuty);

// The payments of one code in whole kuruş: gross and tax.
struct PaymentSums {
    std::int64_t gross = 0, tax = 0;
};
PaymentSums paymentSums(const Grid& payments, const QString& code);

} // namespace velmora::declarations
