#pragma once
#include <cstdint>

namespace velmora::payroll {

// Whether a payroll row's daily wage is the minimum daily wage, more or less. The withholding
// reports, the declarations and the period summaries split rows this way; the comparison is in
// whole kuruş, so a daily wage kept to three decimals or a float product never misses by a hair.
enum class MinimumWageClass { Below, Minimum, Above };

// The minimum daily wage in kuruş: R2(monthly minimum wage / 30) (20,002.50 → 66675).
std::int64_t minimumDailyWageKey(double asgariucret);

// The row's `yevmiye` rounded to the kuruş against the key.
MinimumWageClass minimumWageClass(double yevmiye, std::int64_t key);

} // namespace velmora::payroll
