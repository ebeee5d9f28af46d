#include "payroll/net_rounding.h"

#include "common/rounding.h"
#include "payroll/gross_to_net.h"
#include "payroll/net_to_gross.h"

namespace velmora::payroll {

std::optional<BordroResult> roundNetToLira(const BordroInput& row, const PayrollParams& p, const RowContext& ctx)
{
    if (row.ucret_bruttenmi != QLatin1String("H"))
        return std::nullopt;
    const BordroResult computed = grossToNet(row, p, ctx);
    const auto kurus = toKurus(computed.net_hakedis);
    const auto cents = ((kurus % 100) + 100) % 100;
    const int move = cents == 99 ? 1 : cents == 1 ? -1 : 0;
    if (move == 0)
        return std::nullopt;

    const double target = static_cast<double>(toKurus(computed.w.net) + move) / 100;
    const double gross = settleGross(row, p, ctx, &BordroInput::brut_hakedis, target,
                                     computed.brut_hakedis + move * 0.01);
    if (toKurus(gross) == toKurus(computed.brut_hakedis))
        return std::nullopt;
    BordroInput moved = row;
    moved.brut_ucreti = R2(row.brut_ucreti + (gross - row.brut_hakedis));
    moved.brut_hakedis = gross;
    BordroResult rounded = computeRow(moved, p, ctx);
    if (toKurus(rounded.net_hakedis) % 100 != 0)
        return std::nullopt;
    return rounded;
}

} // namespace velmora::payroll
