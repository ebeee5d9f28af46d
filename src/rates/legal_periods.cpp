#include "rates/legal_periods.h"

namespace velmora {

namespace {
constexpr int kExemptionYear = 2022;
} // namespace

bool minimumWageExempt(const WorkingPeriod& month) { return month.isValid() && month.year() >= kExemptionYear; }

bool agiPaid(const WorkingPeriod& month) { return month.isValid() && month.year() < kExemptionYear; }

AgiCompletion agiCompletion(const WorkingPeriod& month)
{
    if (!agiPaid(month))
        return {};
    const int year = month.year();
    // October to December 2016: the net minimum wage of 2016 with the single person's AGİ.
    if (year == 2016)
        return month.month() >= 10 ? AgiCompletion{AgiCompletion::Target::Fixed, 1300.99, false} : AgiCompletion{};
    // November and December 2017: the same net of 2017, plus what the person fell short earlier.
    if (year == 2017)
        return month.month() >= 11 ? AgiCompletion{AgiCompletion::Target::Fixed, 1404.06, true} : AgiCompletion{};
    if (year > 2017)
        return {AgiCompletion::Target::NetMinimumWage, 0, false};
    return {};
}

} // namespace velmora
