#include "payroll/net_rounding.h"

#include "common/rounding.h"
#include "payroll/gross_to_net.h"

#include <cstdlib>

namespace velmora::payroll {

namespace {

// How far from the row's gross a whole-lira net is looked for, in kuruş: the net moves by
// about 0.7 kuruş a kuruş of gross, less the due's share.
constexpr std::int64_t kReach = 20;

BordroInput withGross(const BordroInput& row, std::int64_t gross, const DueOfGross& due)
{
    BordroInput moved = row;
    const double g = static_cast<double>(gross) / 100;
    moved.brut_ucreti = R2(row.brut_ucreti + (g - row.brut_hakedis));
    moved.brut_hakedis = g;
    if (due)
        moved.sendika_aidati = due(g);
    return moved;
}

} // namespace

NetRounding roundNetToLira(const BordroInput& row, const PayrollParams& p, const RowContext& ctx, const DueOfGross& due)
{
    NetRounding out;
    const BordroInput start = withGross(row, toKurus(row.brut_hakedis), due);
    out.row = grossToNet(start, p, ctx);
    out.unionDue = start.sendika_aidati;
    if (row.ucret_bruttenmi != QLatin1String("H"))
        return out;
    const auto net = toKurus(out.row.net_hakedis);
    const auto cents = ((net % 100) + 100) % 100;
    const int move = cents == 99 ? 1 : cents == 1 ? -1 : 0;
    if (move == 0)
        return out;

    // Every gross near the row's is computed with its own due; the one nearest the row's gross
    // whose net is the whole lira wins.
    const std::int64_t target = net + move;
    const std::int64_t from = toKurus(out.row.brut_hakedis);
    for (std::int64_t step = 1; step <= kReach; ++step) {
        for (const std::int64_t gross : {from + move * step, from - move * step}) {
            if (gross < 0)
                continue;
            const BordroInput moved = withGross(row, gross, due);
            const BordroResult r = computeRow(moved, p, ctx);
            if (toKurus(r.net_hakedis) == target) {
                out.outcome = NetRounding::Outcome::Rounded;
                out.row = r;
                out.unionDue = moved.sendika_aidati;
                return out;
            }
        }
    }
    out.outcome = NetRounding::Outcome::NoWholeLira;
    return out;
}

QString notRoundedListText(const QStringList& names)
{
    return QStringLiteral("Net ücreti hiçbir kuruş brütle tam liraya yuvarlanamadığı için hesaplandığı gibi "
                          "bırakılan personel:\n\r") +
           names.join(QStringLiteral(", "));
}

} // namespace velmora::payroll
