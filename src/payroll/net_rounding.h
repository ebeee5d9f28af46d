#pragma once
#include "payroll/bordro_row.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// The union due of a row for a gross earned, when the union takes a share of the gross; the
// run passes the member's rule. Empty: the row's `sendika_aidati` as it stands.
using DueOfGross = std::function<double(double grossEarned)>;

// The outcome of the kuruş rounding of one row.
struct NetRounding {
    enum class Outcome {
        NotNeeded,   // not net registered ("H"), or its net needs no rounding
        Rounded,     // the net is a whole lira
        NoWholeLira, // no kuruş gross near the row's gives a whole lira: the exact row is kept
    };
    Outcome outcome = Outcome::NotNeeded;
    BordroResult row;       // what is stored: the rounded row, else the row as computed
    double unionDue = 0;    // the row's union due for its stored gross (`sendika_aidati`)
};

// Kuruş rounding of a net-registered row ("H"): a net (`net_hakedis`) ending in 99 or 01 kuruş
// moves to the whole lira through the gross that gives it, the gross nearest the row's, and
// the row is computed again from that gross, so gross, deductions and net still add up. A
// union due taken as a share of the gross is computed again for every gross tried.
NetRounding roundNetToLira(const BordroInput& row, const PayrollParams& p, const RowContext& ctx = {},
                           const DueOfGross& due = {});

// The run's list of the persons whose net no kuruş gross rounds (names as "Adı Soyadı").
QString notRoundedListText(const QStringList& names);

} // namespace velmora::payroll
