/*
 * Turns a law code into a group and the group into an amount: a share of the SGK base, a fixed sum
 * per day, or the premiums up to a daily cap. Rows without a group, of retired persons or without
 * days leave first, so the later division by days has a divisor above zero.
 */
#include "payroll/incentives.h"

#include "common/rounding.h"
#include "rates/payroll_params.h"

namespace velmora::payroll {

int incentiveGroup(const QString& code)
{
    struct Code { const char* code; int group; };
    static const Code codes[] = {
        {"07252", 1}, {"17103", 2}, {"27103", 3}, {"14857", 4},
        {"06111", 5}, {"25510", 5}, {"16322", 5}, {"26322", 5},
        {"17256", 6}, {"27256", 6},
    };
    for (const Code& c : codes)
        if (code == QLatin1String(c.code))
            return c.group;
    return 0;
}

std::optional<double> sgkIncentive(const IncentiveRow& row, const PayrollParams& p)
{
    const int group = incentiveGroup(row.SSKkanunno);
    if (group == 0 || row.emekli == QLatin1String("E") || row.ssk_gun <= 0)
        return std::nullopt;
    // Groups 5 and 6 depend on the base or the days alone; groups 1 to 4 go on to the cap.
    switch (group) {
    case 5: return R2(row.ssk_matrahi * 0.155);
    case 6: return R2(row.ssk_gun * 44.15);
    default: break;
    }
    // The support covers the premiums up to a daily cap taken from the minimum wage.
    const double dailyCap = group == 3 ? p.asgariucret * 0.375 / 30
                          : group == 4 ? p.asgariucret * 0.155 / 30
                                       : p.asgariucret / 30;
    const double premiums = row.ssk_isci + row.ssk_isveren + row.issiz_isci + row.issiz_isveren;
    if (premiums <= 0)
        return std::nullopt;
    // At a minimum wage of 30,000 group 1 has a cap of 1,000 a day: over 10 days, premiums of
    // 12,000 give 10,000, while 8,000 come back unrounded.
    if (premiums / row.ssk_gun >= dailyCap)
        return R2(dailyCap * row.ssk_gun);
    return premiums;
}

} // namespace velmora::payroll
