#include "payroll/income_tax.h"

#include "rates/payroll_params.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::payroll {

namespace {

using Units = std::int64_t;

// Amounts are kept to the ten-thousandth (currency fields hold whole ten-thousandths), rates
// to the hundredth of a percent or per mille.
Units tenThousandths(double amount) { return std::llround(amount * 10000); }
Units hundredths(double rate) { return std::llround(rate * 100); }

// n / d to the nearest whole number, an exact half away from zero (d > 0).
std::int64_t halfUp(__int128 n, std::int64_t d)
{
    const __int128 q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return static_cast<std::int64_t>(q);
}

// Index of the last bracket with a rate; -1 when none has one.
int topBracket(const PayrollParams& p)
{
    int top = -1;
    for (int k = 0; k < 6 && p.oran[k] > 0; ++k)
        top = k;
    return top;
}

// Calls f(part, rate) for the part of the base (ten-thousandths) in each bracket and the
// bracket's rate (hundredths of a percent).
template <class F> void forEachPart(const PayrollParams& p, double before, double base, F f)
{
    const Units from = tenThousandths(before);
    const Units to = from + tenThousandths(base);
    if (to <= from)
        return;
    const int top = topBracket(p);
    Units lower = 0;
    for (int k = 0; k <= top; ++k) {
        const Units upper = k == top ? std::numeric_limits<Units>::max() : std::max(lower, tenThousandths(p.oranbit[k]));
        const Units part = std::min(to, upper) - std::max(from, lower);
        if (part > 0)
            f(part, hundredths(p.oran[k]));
        lower = upper;
        if (lower >= to)
            break;
    }
}

// A part in ten-thousandths of a lira times a rate in hundredths of a percent is in
// millionths of a kuruş.
constexpr std::int64_t kPartTimesRate = 1'000'000;

} // namespace

std::int64_t bracketTaxKurus(const PayrollParams& p, double before, double base)
{
    std::int64_t tax = 0;
    forEachPart(p, before, base, [&tax](Units part, Units rate) { tax += halfUp(__int128(part) * rate, kPartTimesRate); });
    return tax;
}

std::int64_t exemptionTaxKurus(const PayrollParams& p, double before, double base)
{
    __int128 sum = 0;
    forEachPart(p, before, base, [&sum](Units part, Units rate) { sum += __int128(part) * rate; });
    return halfUp(sum, kPartTimesRate);
}

std::int64_t stampTaxKurus(double base, double perMille)
{
    const Units amount = tenThousandths(base);
    if (amount <= 0)
        return 0;
    // ten-thousandths of a lira times hundredths of a per mille: ten-millionths of a kuruş
    return halfUp(__int128(amount) * hundredths(perMille), 10'000'000);
}

double tariff(const PayrollParams& p, double before, double base)
{
    double tax = 0;
    forEachPart(p, before, base, [&tax](Units part, Units rate) { tax += double(part) / 10000 * double(rate) / 10000; });
    return tax;
}

double tariffTax(const PayrollParams& p, double before, double base)
{
    return static_cast<double>(bracketTaxKurus(p, before, base)) / 100;
}

double marginalRate(const PayrollParams& p, double cumulative)
{
    const int top = topBracket(p);
    for (int k = 0; k < top; ++k)
        if (cumulative < p.oranbit[k])
            return p.oran[k];
    return top >= 0 ? p.oran[top] : 0.0;
}

} // namespace velmora::payroll
