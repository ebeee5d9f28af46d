/*
 * Computes severance pay in two steps. severanceService sets the start and decides whether the
 * service reaches one year; computeSeverance calls it first and returns that bare result unless
 * the status is Computed. Otherwise it builds a monthly basis from wage and extras, caps it,
 * applies it to the years and days served and takes off the stamp tax.
 */
#include "documents/severance.h"

#include "common/rounding.h"

#include <algorithm>

namespace velmora::documents {

SeveranceResult severanceService(const SeveranceInput& in)
{
    SeveranceResult r;
    r.missingDays = int(roundTo(in.settings.missingDays, 0));
    if (!in.entry.isValid())
        return r;
    r.start = in.entry.addDays(r.missingDays);
    r.service = servicePeriod(r.start, in.end);
    r.status = r.service.valid && r.service.years >= 1 ? SeveranceStatus::Computed : SeveranceStatus::UnderOneYear;
    return r;
}

SeveranceResult computeSeverance(const SeveranceInput& in, double ceiling, double stampPerMille)
{
    SeveranceResult r = severanceService(in);
    if (r.status != SeveranceStatus::Computed)
        return r;
    const SeveranceSettings& s = in.settings;
    r.bonusAmount = s.bonusAmount;
    r.bonusCount = s.bonusCount;
    // A bonus count on the card means that many bonuses of one gross wage a year.
    if (r.bonusAmount < 0.1 && in.cardBonusCount > 0) {
        r.bonusAmount = in.gross;
        r.bonusCount = in.cardBonusCount;
    }
    r.mealDays = int(roundTo(s.mealDays, 0));
    r.otherDays = int(roundTo(s.otherDays, 0));
    // A gross of 30000 with 4 bonuses a year gives a monthly share of 4 * 30000 / 12 = 10000.
    r.bonusShare = r.bonusCount > 0 ? r.bonusCount * r.bonusAmount / 12 : r.bonusAmount;
    r.meal = r.mealDays > 1 ? s.mealAmount * r.mealDays : s.mealAmount;
    r.other = r.otherDays > 0 ? s.otherAmount * r.otherDays : s.otherAmount;
    r.earnings = in.gross + r.bonusShare + r.meal + r.other;
    r.basis = std::min(r.earnings, ceiling);
    // A basis of 36500 with 2 years and 73 days gives 7300 for the days plus 73000 for the years,
    // 80300 together.
    r.amount = R2(r.basis / 365 * r.service.daysAfterYears + r.basis * r.service.years);
    r.stampTax = in.exemption == QLatin1String("D") ? 0.0 : R2(r.amount * stampPerMille / 1000);
    r.net = R2(r.amount - r.stampTax);
    return r;
}

} // namespace velmora::documents
