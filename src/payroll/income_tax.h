#pragma once

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// Income tax on `base` added to a cumulative yearly base of `before`, over the brackets of the
// month, not rounded. The brackets are contiguous (each starts where the previous ends, so no
// kuruş of base escapes) and the top bracket with a rate has no end. Both the tax of the month's
// base and the minimum-wage exemption tax go through here, so a minimum-wage earner's two
// figures are always equal.
double tariff(const PayrollParams& p, double before, double base);

// The same rounded to the kuruş.
double tariffTax(const PayrollParams& p, double before, double base);

// The rate (percent) of the bracket that holds a cumulative base just above `cumulative`.
double marginalRate(const PayrollParams& p, double cumulative);

} // namespace velmora::payroll
