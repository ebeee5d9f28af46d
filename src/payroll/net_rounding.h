#pragma once
#include "payroll/bordro_row.h"

#include <optional>

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// Kuruş rounding of a net-registered row ("H"): a net (`net_hakedis`) ending in 99 or 01 kuruş
// moves to the whole lira through the gross that gives it, and the row is computed again from
// that gross, so gross, deductions and net still add up. The result replaces the stored
// grossToNet() of the same row; none when the row is not net registered, its net needs no
// rounding, or no gross gives the rounded net.
std::optional<BordroResult> roundNetToLira(const BordroInput& row, const PayrollParams& p, const RowContext& ctx = {});

} // namespace velmora::payroll
