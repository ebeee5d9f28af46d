#include "payroll/income_tax.h"

#include "common/rounding.h"
#include "rates/payroll_params.h"

#include <algorithm>
#include <limits>

namespace velmora::payroll {

namespace {

// Index of the last bracket with a rate; -1 when none has one.
int topBracket(const PayrollParams& p)
{
    int top = -1;
    for (int k = 0; k < 6 && p.oran[k] > 0; ++k)
        top = k;
    return top;
}

} // namespace

double tariff(const PayrollParams& p, double before, double base)
{
    if (base <= 0)
        return 0;
    const int top = topBracket(p);
    const double end = before + base;
    double lower = 0;
    double tax = 0;
    for (int k = 0; k <= top; ++k) {
        const double upper = k == top ? std::numeric_limits<double>::infinity() : std::max(lower, p.oranbit[k]);
        const double part = std::min(end, upper) - std::max(before, lower);
        if (part > 0)
            tax += part * p.oran[k] / 100;
        lower = upper;
        if (lower >= end)
            break;
    }
    return tax;
}

double tariffTax(const PayrollParams& p, double before, double base)
{
    return R2(tariff(p, before, base));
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
