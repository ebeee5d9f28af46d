#pragma once
#include <cstdint>

namespace velmora {

// Rounding of amounts. R_k divides by 10^-k, rounds to the nearest whole number with
// exact halves going to the even number and gives the double nearest to that figure of k
// decimals (no binary noise a file or a text would show): this is the one rounding
// every computation uses, so payslips and declarations agree to the kuruş.
double roundTo(double value, int decimals);
inline double R2(double v) { return roundTo(v, 2); }
inline double R3(double v) { return roundTo(v, 3); }
inline double R4(double v) { return roundTo(v, 4); }
// Premiums and stamp tax: a half kuruş rounds up (R2 of the amount plus 0.0001).
inline double R2plus(double v) { return R2(v + 0.0001); }

// Whole kuruş of an amount, for exact comparisons and sums of money.
std::int64_t toKurus(double value);

} // namespace velmora
