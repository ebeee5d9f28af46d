#pragma once
#include "payroll/bordro_row.h"

#include <array>

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// The gross that a bracket's upper limit (brackets 1..5) corresponds to: the wage whose tax base,
// after the employee premiums, equals the limit.
std::array<double, 5> bracketGrossLimits(const PayrollParams& p);

// First guess of the gross of the paid days for a target net, in closed form: the minimum-wage
// exemption's relief taken off the target, then the wage solved in the bracket that holds the
// cumulative base, with the SGK share fixed above the ceiling. It can miss by a few kuruş.
double closedFormGross(const BordroInput& row, const PayrollParams& p, const RowContext& ctx, double targetNet);

// The gross of the paid days (`brut_hakedis`) for a target net (before union dues): the
// smallest gross in kuruş whose computed net is the target (see settleGross), the rest of the
// row as given; but never below the minimum wage of the days when that wage gives the target
// net itself.
// A target of 0 or less gives 0.
double netToGross(const BordroInput& row, const PayrollParams& p, const RowContext& ctx, double targetNet);

// The gross of one extra pay of the row (`ilave_ucret`, `is_riski`, an allowance ...) that brings
// the row's net to the target, the rest of the row as given; its SGK, tax and stamp treatment is
// the computation's own. 0 when the row already reaches the target without it.
double grossUpExtra(const BordroInput& row, const PayrollParams& p, const RowContext& ctx,
                    double BordroInput::*field, double targetNet);

// The smallest amount in kuruş of `field` whose computed net is the target, searched from
// `guess`. When the separately rounded taxes make the net step over the target there, the
// smallest amount whose net reaches it (a kuruş above the target).
double settleGross(const BordroInput& row, const PayrollParams& p, const RowContext& ctx,
                   double BordroInput::*field, double targetNet, double guess);

} // namespace velmora::payroll
