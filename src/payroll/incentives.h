#pragma once
#include <QString>
#include <optional>

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// The `bordro` fields an SGK incentive is worked out from.
struct IncentiveRow {
    QString SSKkanunno;  // incentive law code, five digits
    QString emekli;
    int ssk_gun = 0;
    double ssk_isci = 0, ssk_isveren = 0, issiz_isci = 0, issiz_isveren = 0;
    double ssk_matrahi = 0;
};

// The group of a law code, 1..6 in the order the month's rows are processed; 0 for a code
// that earns no premium support here.
int incentiveGroup(const QString& SSKkanunno);

// The SGK premium support (`tesvik_SGK`) a row earns; none when the field is left empty
// (retired person, no SGK days, no premiums, or a code outside the groups).
std::optional<double> sgkIncentive(const IncentiveRow& row, const PayrollParams& p);

} // namespace velmora::payroll
