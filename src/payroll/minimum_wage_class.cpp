/*
 * Sorts a daily wage against a key computed beforehand, both as whole kuruş so that equality is
 * exact.
 */
#include "payroll/minimum_wage_class.h"

#include "common/rounding.h"

namespace velmora::payroll {

std::int64_t minimumDailyWageKey(double asgariucret)
{
    return toKurus(R2(asgariucret / 30));
}

MinimumWageClass minimumWageClass(double yevmiye, std::int64_t key)
{
    const std::int64_t daily = toKurus(yevmiye);
    // With the key 66675, a wage of 666.754 also becomes 66675 and counts as Minimum.
    if (daily == key)
        return MinimumWageClass::Minimum;
    return daily > key ? MinimumWageClass::Above : MinimumWageClass::Below;
}

} // namespace velmora::payroll
