#include "rates/payroll_params.h"

#include "common/rounding.h"

namespace velmora {

void PayrollParams::derive()
{
    const int year = period.year();
    const double ssk = asgariucret * sskisci / 100;
    const double unemployment = asgariucret * issiziscipr / 100;

    // From 2022 the minimum wage less the employee premiums is exempt from income tax; the
    // premiums are rounded as every premium is, so the base matches a minimum-wage payslip.
    asgarimatrah = (year > 2021 && asgariucret > 0) ? asgariucret - (R2plus(ssk) + R2plus(unemployment)) : 0;

    if (asgariucret <= 0) {
        asgariucretnet = 0;
    } else if (year > 2021) {
        // Income tax and stamp tax of the minimum wage are exempt: what is left is the tax base.
        asgariucretnet = R2(asgarimatrah);
    } else {
        // Before 2022: the minimum wage less premiums, stamp tax and first-bracket tax, plus the
        // single person's AGİ, the figure the net completion of those years aims at.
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

namespace {

struct YearFigures {
    double asgariucret, ssktavan;
    std::array<double, 4> limits;
    double sskisverentoplam, sgdpisveren;
    double shortTerm; // employer short-term insurance share, the same for every hazard class
    double sakat1, sakat2, sakat3;
    double kidemtavan[2]; // severance ceiling of the first and the second half-year
};

PayrollParams build(const WorkingPeriod& period, const YearFigures& y)
{
    PayrollParams p;
    p.period = period;
    p.asgariucret = y.asgariucret;
    p.ssktaban = y.asgariucret;
    p.ssktavan = y.ssktavan;
    const double rates[] = {15, 20, 27, 35, 40};
    for (int k = 0; k < 5; ++k) {
        p.oran[k] = rates[k];
        // The rates editor starts each bracket one kuruş after the previous end; the
        // computation treats the brackets as contiguous, so these starts are only kept.
        p.oranbas[k] = k == 0 ? 0.0 : y.limits[k - 1] + 0.01;
        p.oranbit[k] = k < 4 ? y.limits[k] : 0.0; // the top bracket has no end
    }
    p.sskisci = 14;
    p.sskisverentoplam = y.sskisverentoplam;
    p.sskiskazaisv = y.shortTerm;
    p.ssktehlike.fill(y.shortTerm);
    p.issiziscipr = 1;
    p.issizisverenpr = 2;
    p.sgdpisci = 7.5;
    p.sgdpisveren = y.sgdpisveren;
    p.dv = 7.59;
    p.sakat1 = y.sakat1;
    p.sakat2 = y.sakat2;
    p.sakat3 = y.sakat3;
    p.kidemtavan = y.kidemtavan[period.month() <= 6 ? 0 : 1];
    p.ktdv = 7.59;
    p.asgarigecimind = false;
    p.derive();
    return p;
}

} // namespace

std::optional<PayrollParams> PayrollParams::statutory(const WorkingPeriod& period)
{
    if (!period.isValid())
        return std::nullopt;
    switch (period.year()) {
    case 2024:
        // The minimum wage of January 2024 stayed in force for the whole year.
        return build(period, {20002.50, 150018.90, {110000, 230000, 870000, 3000000}, 20.5, 22.5, 2,
                              6900, 4000, 1700, {35058.58, 41828.42}});
    case 2025:
        return build(period, {26005.50, 195041.40, {158000, 330000, 1200000, 4300000}, 20.75, 22.75, 2.25,
                              9900, 5700, 2400, {46655.43, 53919.68}});
    default:
        return std::nullopt;
    }
}

} // namespace velmora
