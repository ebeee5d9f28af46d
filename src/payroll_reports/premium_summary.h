#pragma once
#include "payroll_reports/month_totals.h"

#include <QString>

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll_reports {

// The premium and withholding summary under a payroll list: what the employer pays to SGK and to
// the tax office for the month. The list prints, the special-reports tab and the cost report all
// take their figures from here.
struct PremiumSummary {
    // Employer's pension-share reduction (Law 5510 art. 81/ı): R2(base × points / 100) for each
    // law group and sector class, summed.
    double fivePoint = 0;
    QString fivePointCaption;          // "5510/6111 İNDİRİM %4", "%4/%5" when both sectors occur
    double incentive6486 = 0;          // R2(days × daily minimum wage × 6 / 100)
    double netPremium = 0;             // premiums less both reductions
    double payablePremium = 0;         // unemployment + net premium + SGK declaration stamp duty
    double sgkStampDuty = 0;           // 0 when the month has no premium
    double muhtasarStampDuty = 0;      // 0 when the month has neither income nor stamp tax
    // What the block prints in the written cells.
    double netPremiumShown = 0;        // "NET PRİM TUTARI": net premium − `Tesvik_SGK_TO`
    double payablePremiumShown = 0;    // "ÖDENECEK NET PRİM": payable premium − `Tesvik_SGK_TO`
    double otherIncentives = 0;        // "X6486/X7103/6111 İND.": `Tesvik_SGK_TO` + 6486 amount
    double payableMuhtasar = 0;        // "ÖDEN. MUHTASAR" as its expression computes it
    double payableMuhtasarSeverance = 0; // the same with severance and notice taxes
};

// The points of each sector class in the month's rates.
struct IncentivePoints {
    double outside = 5;       // outside manufacturing
    double manufacturing = 5; // in manufacturing
};
IncentivePoints incentivePoints(const PayrollParams& params);

// `muhtasarDV` and `sgkDV` are the declaration stamp duties typed in the rates window;
// `minimumWage` the month's gross minimum wage.
PremiumSummary premiumSummary(const MonthTotals& totals, const IncentiveBases& bases, const IncentivePoints& points,
                              double minimumWage, double muhtasarDV, double sgkDV);

// The payable-withholding memo as a report expression over `rapor2Query` with the stamp duty in
// it (the program's own text; no user value reaches it). `severance` adds the severance and notice
// taxes as the severance payroll prints them.
QString payableMuhtasarExpression(double muhtasarStampDuty, bool severance);

} // namespace velmora::payroll_reports
