#include "common/rounding.h"

#include <cmath>

namespace velmora {

double roundTo(double value, int decimals)
{
    // The step is 10^-k as a double (0.01 for kuruş); dividing by it, not multiplying by
    // 10^k, is the rule the stored figures were made with.
    static const double steps[] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
    const double step = (decimals >= 0 && decimals <= 6) ? steps[decimals] : std::pow(10.0, -decimals);
    // nearbyint rounds in the current mode, which is round-to-nearest-even; the program
    // never changes it.
    const double whole = std::nearbyint(value / step);
    // The result is the double nearest to the decimal figure (222.2222, not the 222.22220000000002
    // that whole x 0.0001 gives): 10^k is exact, so dividing by it rounds once, to that double.
    static const double scales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    if (decimals >= 0 && decimals <= 6)
        return whole / scales[decimals];
    return decimals > 0 ? whole / std::pow(10.0, decimals) : whole * step;
}

std::int64_t toKurus(double value)
{
    return static_cast<std::int64_t>(std::llround(value * 100.0));
}

} // namespace velmora
