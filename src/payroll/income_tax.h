#pragma once
#include <cstdint>

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// The wage taxes in whole kuruş, computed on the exact decimal amounts (amounts to the
// ten-thousandth, rates to the hundredth), so that an amount exactly half-way between two
// kuruş rounds up, as the official tables do, whatever a binary double would make of it.
//
// The brackets apply to `base` added to a cumulative yearly base of `before`. They are
// contiguous (each starts where the previous ends, so no kuruş of base escapes) and the top
// bracket with a rate has no end.

// The month's income tax over the brackets: each bracket's part rounded to the kuruş, then added.
std::int64_t bracketTaxKurus(const PayrollParams& p, double before, double base);

// The income tax on the minimum-wage exemption base: the same tariff, rounded once over the sum.
std::int64_t exemptionTaxKurus(const PayrollParams& p, double before, double base);

// Stamp tax of `base` at `perMille`; 0 for a base of 0 or less.
std::int64_t stampTaxKurus(double base, double perMille);

// The tariff's tax, not rounded (first guesses of the net-to-gross search).
double tariff(const PayrollParams& p, double before, double base);

// The month's bracket tax in lira (bracketTaxKurus / 100).
double tariffTax(const PayrollParams& p, double before, double base);

// The rate (percent) of the bracket that holds a cumulative base just above `cumulative`.
double marginalRate(const PayrollParams& p, double cumulative);

} // namespace velmora::payroll
