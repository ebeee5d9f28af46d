#include "payroll/net_to_gross.h"

#include "common/rounding.h"
#include "payroll/gross_to_net.h"
#include "payroll/income_tax.h"
#include "rates/legal_periods.h"
#include "rates/payroll_params.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmora::payroll {

std::array<double, 5> bracketGrossLimits(const PayrollParams& p)
{
    std::array<double, 5> limits{};
    const double share = 1 - (p.sskisci + p.issiziscipr) / 100;
    for (int k = 0; k < 5; ++k)
        limits[k] = share > 0 ? p.oranbit[k] / share : 0.0;
    return limits;
}

namespace {

// Employee premium rate in percent of the row.
double employeeRate(const BordroInput& row, const PayrollParams& p)
{
    if (row.tehlike_derecesi == 99)
        return 0;
    return row.isRetired() ? p.sgdpisci : p.sskisci + p.issiziscipr;
}

} // namespace

double closedFormGross(const BordroInput& row, const PayrollParams& p, const RowContext& ctx, double targetNet)
{
    if (targetNet <= 0)
        return 0;
    const double e = employeeRate(row, p);
    const double s = p.dv / 1000;
    const int days = sgkDays(p, row);
    const double ceiling = p.ssktavan / 30 * days;
    const int status = row.bos_integ3;
    double n = targetNet;

    // The exemption gives back the tax and the stamp tax of the minimum wage of the days; an
    // earlier employer's use of it this month lowers what is left.
    if (minimumWageExempt(p.period) && status != 1 && status != 3 && status != 4) {
        const double share = e / 100;
        const double g0 = n / (1 - share);
        const bool partMonth = days < 30;
        const double grossOfDays = partMonth ? R2(p.asgariucret * days / 30) : p.asgariucret;
        double available = partMonth ? p.taxBaseOfWage(grossOfDays) : p.asgarimatrah;
        if (row.ozel_indirim > 0 && ctx.previousEmployerApplies)
            available = std::min(available, p.asgarimatrah - row.ozel_indirim);
        const double stampRelief = s * std::min(g0, grossOfDays);
        const double taxRelief = tariffTax(p, row.onceki_aylarNETtoplami, std::min(g0 * (1 - share), available));
        n -= std::max(stampRelief, 0.0) + std::max(taxRelief, 0.0);
    }

    double g = 0;
    if (status == 3) {
        g = n / (1 - e / 100);
        if (g > ceiling)
            g = n + e * ceiling / 100;
    } else if (status == 1 || (row.SSKbelgeturu == QLatin1String("04") && status == 0)) {
        g = n / (1 - e / 100 - s);
        if (g > ceiling)
            g = n / (1 - s) + e * ceiling / 100 * (s / (1 - s) + 1);
    } else {
        const double r = marginalRate(p, row.onceki_aylarGVmatrahi) / 100;
        const double disability = row.sakat == 1 ? p.sakat1 : row.sakat == 2 ? p.sakat2 : row.sakat == 3 ? p.sakat3 : 0.0;
        const double t = n - disability * r;
        g = t / (1 - (1 - r) * e / 100 - s - r);
        if (g > ceiling) {
            const double v = 1 - s - r;
            g = t / v + e * ceiling / 100 * (s / v + 1);
        }
    }
    return std::max(R4(g), 0.0);
}

namespace {

using Kurus = std::int64_t;

class NetOfField {
public:
    NetOfField(const BordroInput& row, const PayrollParams& p, const RowContext& ctx, double BordroInput::*field)
        : m_row(row), m_p(p), m_ctx(ctx), m_field(field)
    {
    }
    Kurus operator()(Kurus amount)
    {
        m_row.*m_field = static_cast<double>(amount) / 100;
        return toKurus(computeRow(m_row, m_p, m_ctx).w.net);
    }

private:
    BordroInput m_row;
    const PayrollParams& m_p;
    const RowContext& m_ctx;
    double BordroInput::*m_field;
};

constexpr Kurus kMaxAmount = Kurus(1) << 50;
// How far the separately rounded premiums and taxes can move the net against the gross.
constexpr Kurus kLookAround = 10;

// The net grows by at most one kuruş for each kuruş of gross, but the separately rounded
// premiums and taxes make it stand still or step back now and then: search in three steps.
Kurus settle(NetOfField& netAt, Kurus guess, Kurus target)
{
    if (netAt(0) >= target)
        return 0;
    // 1. Secant steps bring the guess within a few kuruş.
    Kurus g = std::clamp<Kurus>(guess, 0, kMaxAmount);
    Kurus n = netAt(g);
    Kurus prev = -1, nPrev = 0;
    for (int i = 0; i < 8 && n != target; ++i) {
        double slope = 0.7;
        if (prev >= 0 && prev != g && n != nPrev)
            slope = std::clamp(double(n - nPrev) / double(g - prev), 0.2, 1.0);
        const Kurus next = std::clamp<Kurus>(g + Kurus(double(target - n) / slope), 0, kMaxAmount);
        if (next == g)
            break;
        prev = g;
        nPrev = n;
        g = next;
        n = netAt(g);
    }
    // 2. A pair around the target: lo short of it, hi reaching it.
    Kurus lo, hi;
    if (n >= target) {
        hi = g;
        Kurus step = 1;
        lo = std::max<Kurus>(hi - step, 0);
        while (lo > 0 && netAt(lo) >= target) {
            hi = lo;
            step *= 2;
            lo = std::max<Kurus>(hi - step, 0);
        }
    } else {
        lo = g;
        Kurus step = 1;
        hi = lo + step;
        while (netAt(hi) < target && hi < kMaxAmount) {
            lo = hi;
            step *= 2;
            hi = std::min(lo + step, kMaxAmount);
        }
    }
    // 3. Halve down to one kuruş, then look a few kuruş lower for a smaller gross that the
    // rounding lets reach the target too.
    while (hi - lo > 1) {
        const Kurus mid = lo + (hi - lo) / 2;
        (netAt(mid) >= target ? hi : lo) = mid;
    }
    const Kurus found = hi;
    for (Kurus below = found - 2; below >= 0 && below >= found - kLookAround; --below)
        if (netAt(below) >= target)
            hi = below;
    // 4. The income tax and its exemption tax are each rounded to the kuruş, so the net may
    // step over the target; a gross a few kuruş on that gives the target itself is taken.
    if (netAt(hi) != target)
        for (Kurus above = hi + 1; above <= hi + kLookAround; ++above)
            if (netAt(above) == target)
                return above;
    return hi;
}

} // namespace

double settleGross(const BordroInput& row, const PayrollParams& p, const RowContext& ctx,
                   double BordroInput::*field, double targetNet, double guess)
{
    NetOfField netAt(row, p, ctx, field);
    return static_cast<double>(settle(netAt, toKurus(guess), toKurus(targetNet))) / 100;
}

double netToGross(const BordroInput& row, const PayrollParams& p, const RowContext& ctx, double targetNet)
{
    if (toKurus(targetNet) <= 0)
        return 0;
    NetOfField netAt(row, p, ctx, &BordroInput::brut_hakedis);
    const Kurus target = toKurus(targetNet);
    Kurus gross = settle(netAt, toKurus(closedFormGross(row, p, ctx, targetNet)), target);
    // Below the floor the premiums are due on the floor anyway: a net that the minimum wage of
    // the days itself gives is grossed up to that wage, never to a wage below the legal minimum.
    const int days = sgkDays(p, row);
    const Kurus minimumWage = toKurus(days >= 30 ? p.asgariucret : R2(p.asgariucret * days / 30));
    if (gross < minimumWage && netAt(minimumWage) == target)
        gross = minimumWage;
    return static_cast<double>(gross) / 100;
}

double grossUpExtra(const BordroInput& row, const PayrollParams& p, const RowContext& ctx,
                    double BordroInput::*field, double targetNet)
{
    BordroInput without = row;
    without.*field = 0;
    const double missing = targetNet - computeRow(without, p, ctx).w.net;
    if (toKurus(missing) <= 0)
        return 0;
    return settleGross(without, p, ctx, field, targetNet, missing / 0.7);
}

} // namespace velmora::payroll
