#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "declarations/declaration.h"
#include "declarations/payroll_declaration_rows.h"
#include "payroll/bordro_restriction.h"
#include "payroll/severance_notice_totals.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace velmora::declarations {

// What the payroll's declaration buttons hand to the rules: the month, the tab's choices,
// the report restrictions, the company row and the month's legal figures.
struct PayrollDeclarationSetup {
    QSqlDatabase db;
    WorkingPeriod month;
    bool quarterly = false;
    DeclarationFilter filter;                 // the declaration tab's restrictions
    QString natureText = QStringLiteral("Asıl");
    payroll::BordroRestriction reportRestriction; // the report tab's, for the taxable rows
    Row company;                              // `firmalar` of the company file
    double ceiling = 0;                       // `ssktavan`
    double asgariucret = 0;
    double dv = 0;                            // stamp tax per mille
};

// The tallies of one wage group for the tax-notification rows, in kuruş.
struct WageGroupTally {
    int rows = 0, taxExempt = 0, hazard99 = 0;
    std::int64_t taxBase = 0, taxExemption = 0, incomeTax = 0, stampExemption = 0, stampTax = 0;
};
struct PrefillTallies {
    WageGroupTally minimum, other;
    int minimumWageCount = 0, otherWageCount = 0;
};

// The 36 fields of an insured person's line (index 0 is field 1), as the SGK grid and the
// MUHSGK list carry them. `registration` holds the five SGK number parts.
enum class SgkLineForm { Grid, List };
QStringList sgkLineFields(const DeclarationRow& row, const QStringList& registration, const PayrollDeclarationSetup& setup, SgkLineForm form);
// `sskUNITEY`, `sskUNITEE`, `sskISYERISIRA`, `sskILKODU`, `sskARACI` of a company or workplace row.
QStringList registrationParts(const Row& companyOrWorkplace);

// The SGK rows and tallies: scope 1 the company (a person of a workplace registered apart
// carries that workplace's registration), scope 2 workplace by workplace (rows of no known
// workplace are neither written nor tallied). The tax-notification rows are written.
PrefillTallies fillSgkRows(Declaration& d, const PayrollDeclarationSetup& setup, int scope);
// The tax-notification rows 2 and 3 from tallies.
void writeTaxNotice(Declaration& d, const PrefillTallies& t);
// The refill of the editor's button: the tallies of the whole company, the SGK grid untouched.
PrefillTallies refillTaxNotice(Declaration& d, const PayrollDeclarationSetup& setup,
                               const payroll::SeveranceNoticeTotals& severance);
// The SGK-exempt counts: hazard-99 rows plus the working month's severance and notice rows of
// each group (at the minimum daily wage or off it), written when above 0.
void writeExemptCounts(Declaration& d, const PrefillTallies& t, const payroll::SeveranceNoticeTotals& severance);

// The taxable-operation rows (codes 011-015 and 302), the two stamp edits and the period type.
struct TaxableSums {
    std::int64_t tbrutto = 0, dvto = 0;
    std::int64_t aGross = 0, aTax = 0, aStamp = 0;
    std::int64_t bGross = 0, bTax = 0, bStamp = 0;
    std::int64_t exemptGross = 0, exemptTax = 0, exemptAboveGross = 0, exemptAboveTax = 0;
};
TaxableSums taxableSums(const PayrollDeclarationSetup& setup);
void fillTaxableRows(Declaration& d, const PayrollDeclarationSetup& setup, const payroll::SeveranceNoticeTotals& severance);

// The general data from the company row, the month and year, the period type.
void fillGeneral(Declaration& d, const PayrollDeclarationSetup& setup);

// The rule part of the prefill: general data, SGK rows, tallies, taxable rows, exempt counts.
PrefillTallies prefillDeclaration(Declaration& d, const PayrollDeclarationSetup& setup, int scope,
                                  const payroll::SeveranceNoticeTotals& severance);

// MUHSGK straight from the payroll: the month's rows (hazard 99 out) with the company's
// registration (a workplace registered apart keeps its own), or workplace by workplace with
// each workplace's.
QStringList payrollSgkListLines(const PayrollDeclarationSetup& setup, bool everyWorkplace);

} // namespace velmora::declarations
