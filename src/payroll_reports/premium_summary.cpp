/*
 * Computes the employer's premium and withholding figures for a month from its totals, incentive
 * bases and rates. premiumSummary works in steps: reductions first, then net premium, stamp duties
 * and payable amounts, and last the variants printed in the list's cells.
 * payableMuhtasarExpression writes the withholding sum as report text, so its terms must stay in
 * step with the two payableMuhtasar figures.
 */
#include "payroll_reports/premium_summary.h"

#include "common/rounding.h"
#include "rates/payroll_params.h"

#include <QLocale>
#include <cmath>

namespace velmora::payroll_reports {

namespace {

// Format 'g' drops trailing zeros and the locale writes a decimal comma: 5 gives "5" and 4.5 gives
// "4,5".
QString pointsText(double points)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(points, 'g', 6);
}

} // namespace

IncentivePoints incentivePoints(const PayrollParams& params)
{
    return IncentivePoints{params.tesvikpuan, params.tesvikpuanimalat};
}

PremiumSummary premiumSummary(const MonthTotals& t, const IncentiveBases& b, const IncentivePoints& points,
                              double minimumWage, double muhtasarDV, double sgkDV)
{
    PremiumSummary s;
    // The totals include the manufacturing part, so it is taken off to keep one base from earning
    // points twice. With 100000 in all, 40000 of it manufacturing, and points 4 and 5, the
    // reduction is 2400 + 2000 = 4400.
    const double outside5510 = b.ssk5510matto - b.ssk5510mattoImalat;
    const double outside6111 = b.ssk6111matto - b.ssk6111mattoImalat;
    const auto part = [](double base, double pts) { return R2(base * pts / 100); };
    s.fivePoint = part(outside5510, points.outside) + part(b.ssk5510mattoImalat, points.manufacturing)
                  + part(outside6111, points.outside) + part(b.ssk6111mattoImalat, points.manufacturing);
    // Compared in whole kuruş, so a tiny remainder from the subtraction does not count as a base.
    const bool outsideOccurs = toKurus(outside5510) != 0 || toKurus(outside6111) != 0;
    const bool insideOccurs = toKurus(b.ssk5510mattoImalat) != 0 || toKurus(b.ssk6111mattoImalat) != 0;
    QString shown;
    // Equal points fall through to a single figure. With no base in either sector, the company's
    // own class picks the points shown.
    if (outsideOccurs && insideOccurs && points.outside != points.manufacturing)
        shown = pointsText(points.outside) + QStringLiteral("/%") + pointsText(points.manufacturing);
    else if (insideOccurs || (!outsideOccurs && b.companyManufacturing))
        shown = pointsText(points.manufacturing);
    else
        shown = pointsText(points.outside);
    s.fivePointCaption = QStringLiteral("5510/6111 İNDİRİM %") + shown;

    // A 30-day month gives the daily wage: 30 days at a minimum wage of 30000 make 30 × 1000 × 6 /
    // 100 = 1800.
    s.incentive6486 = R2(b.ssk66486sskguntop * (minimumWage / 30) * 6 / 100);
    s.netPremium = R2(t.sskiscto + t.sskisvto + t.sosguviscto + t.sosguvisvto - s.fivePoint - s.incentive6486);
    const double premiums = t.issiziscto + t.issizisvto + t.sskiscto + t.sskisvto + t.sosguviscto + t.sosguvisvto;
    s.sgkStampDuty = toKurus(premiums) > 0 ? sgkDV : 0;
    s.muhtasarStampDuty = toKurus(t.gvto + t.dvto) > 0 ? muhtasarDV : 0;
    // Unemployment premiums join here because the net premium leaves them out.
    s.payablePremium = R2(t.issiziscto + t.issizisvto + s.netPremium + s.sgkStampDuty);
    s.netPremiumShown = s.netPremium - t.Tesvik_SGK_TO;
    s.payablePremiumShown = s.payablePremium - t.Tesvik_SGK_TO;
    // The 6486 amount is already off the net premium, so the shown cells above deduct
    // `Tesvik_SGK_TO` alone.
    s.otherIncentives = t.Tesvik_SGK_TO + s.incentive6486;
    s.payableMuhtasar = (t.gvto - (t.agigelirvergisito + t.Tesvik_Vergi_TO)) + (t.dvto - t.Tesvik_DV_TO) + s.muhtasarStampDuty;
    s.payableMuhtasarSeverance = (t.gvto + t.Kidem_Tazminati_DV + t.Ihbar_Tazminati_DV + t.Ihbar_Tazminati_GV
                                  - (t.agigelirvergisito + t.Tesvik_Vergi_TO))
                                 + (t.dvto - t.Tesvik_DV_TO) + s.muhtasarStampDuty;
    return s;
}

// The duty is added as given, with no check for a month without tax, so the caller decides whether
// it is due. A duty of 12.34 is written as (1234/100).
QString payableMuhtasarExpression(double muhtasarStampDuty, bool severance)
{
    const QString first = severance
                              ? QStringLiteral("[(rapor2Query.\"gvto\"+rapor2Query.\"Kidem_Tazminati_DV\"+rapor2Query.\"Ihbar_Tazminati_DV\""
                                               "+rapor2Query.\"Ihbar_Tazminati_GV\"-(rapor2Query.\"agigelirvergisito\"+rapor2Query.\"Tesvik_Vergi_TO\"))")
                              : QStringLiteral("[(rapor2Query.\"gvto\"-(rapor2Query.\"agigelirvergisito\"+rapor2Query.\"Tesvik_Vergi_TO\"))");
    // The duty in whole kuruş, so the expression holds no decimal separator.
    return first + QStringLiteral("+(rapor2Query.\"dvto\"-rapor2Query.\"Tesvik_DV_TO\")+(")
           + QString::number(toKurus(muhtasarStampDuty)) + QStringLiteral("/100)]");
}

} // namespace velmora::payroll_reports
