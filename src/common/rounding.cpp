#include "common/rounding.h"

#include <cfenv>
#include <cmath>

namespace velmora {

double roundTo(double value, int decimals)
{
    // The step is 10^-k as a double (0.01 for kuruş); dividing by it, not multiplying by
    // 10^k, is the rule the stored figures were made with.
    static const double steps[] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
    const double step = (decimals >= 0 && decimals <= 6) ? steps[decimals] : std::pow(10.0, -decimals);
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double whole = std::nearbyint(value / step);
    std::fesetround(saved);
    return whole * step;
}

std::int64_t toKurus(double value)
{
    return static_cast<std::int64_t>(std::llround(value * 100.0));
}

} // namespace velmora
