#pragma once

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// Income tax on `base` added to a cumulative yearly base of `before`, over the brackets of the
// month. The brackets are contiguous (each starts where the previous ends, so no kuruş of base
// escapes), the top bracket with a rate has no end, and the tax is rounded once to the kuruş.
// Both the bracket tax and the minimum-wage exemption tax go through here, so a minimum-wage
// earner's two figures are always equal.
double tariffTax(const PayrollParams& p, double before, double base);

// The rate (percent) of the bracket that holds a cumulative base just above `cumulative`.
double marginalRate(const PayrollParams& p, double cumulative);

} // namespace velmora::payroll
