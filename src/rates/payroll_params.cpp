#include "rates/payroll_params.h"

#include "common/rounding.h"
#include "rates/legal_periods.h"
#include "rates/month_params.h"
#include "rates/rates_store.h"
#include "rates/vergi_schema.h"

namespace velmora {

double PayrollParams::taxBaseOfWage(double wage) const
{
    return wage - (R2plus(wage * sskisci / 100) + R2plus(wage * issiziscipr / 100));
}

void PayrollParams::derive()
{
    // The minimum wage less the employee premiums is exempt from income tax; the premiums are
    // rounded as every premium is, so the base matches a minimum-wage payslip.
    asgarimatrah = (minimumWageExempt(period) && asgariucret > 0) ? taxBaseOfWage(asgariucret) : 0;

    if (asgariucret <= 0) {
        asgariucretnet = 0;
    } else if (minimumWageExempt(period)) {
        // Income tax and stamp tax of the minimum wage are exempt: what is left is the tax base.
        asgariucretnet = R2(asgarimatrah);
    } else {
        // Before the exemption: the minimum wage less premiums, stamp tax and first-bracket tax,
        // plus the single person's AGİ, the figure the net completion of those years aims at.
        const double shares = asgariucret * (sskisci + issiziscipr) / 100;
        const double stamp = R2(asgariucret * dv / 1000);
        const double tax = R2((asgariucret - shares) * (oran[0] / 100));
        const double allowance = R2(asgariucret * agimukkendisi / 100 * (oran[0] / 100));
        asgariucretnet = R2(asgariucret - (stamp + shares + tax) + allowance);
    }
}

double PayrollParams::hazardRate(int hazardClass) const
{
    return (hazardClass >= 1 && hazardClass <= 12) ? ssktehlike[hazardClass - 1] : 0.0;
}

double PayrollParams::retiredAccidentRate(int hazardClass) const
{
    // Law 5510 art. 30: the short-term premium is due for a retired person besides the support
    // premium; a workplace without a class pays the general short-term rate.
    return (hazardClass >= 1 && hazardClass <= 12) ? hazardRate(hazardClass) : sskiskazaisv;
}

std::optional<PayrollParams> PayrollParams::statutory(const WorkingPeriod& period)
{
    if (!period.isValid())
        return std::nullopt;
    for (const rates::RatesRow& row : rates::shippedRates())
        if (row.value(rates::kStart).toDate() <= period.firstDay() && row.value(rates::kEnd).toDate() >= period.lastDay())
            return rates::paramsFromRow(row, period, rates::PayrollOptions{});
    return std::nullopt;
}

} // namespace velmora
