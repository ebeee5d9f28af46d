#pragma once
#include "payroll/bordro_row.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {
struct PayrollParams;
}

namespace velmora::payroll {

// A row the rules cannot compute; the message is for the user, in Turkish.
class PayrollError : public std::runtime_error {
public:
    explicit PayrollError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The user's message for a hazard class that has no SGK rates.
QString hazardClassMessage(int hazardClass);

// Gross to net of one `bordro` row under the month's parameters: days and total gross, the
// exempt parts of the allowances, the SGK base and premiums, the income-tax base, the
// minimum-wage exemption, income tax and stamp tax, the net, the AGİ and the deductions.
// A net-registered row whose net misses its agreed net by one kuruş gets the gross that
// reaches it, and is computed again from that gross. Throws PayrollError for a hazard class
// other than 0..12 and 99.
BordroResult grossToNet(const BordroInput& row, const PayrollParams& p, const RowContext& ctx = {});

// The same computation without the one-kuruş settling of net-registered rows: the forward
// step that the net-to-gross search and the kuruş rounding evaluate.
BordroResult computeRow(const BordroInput& row, const PayrollParams& p, const RowContext& ctx = {});

// SGK days of a row by the one count of a row's days (common/month_days.h): 30 for a month
// worked whole (more than 30 days, or every calendar day with no missing day), otherwise the
// paid days.
int sgkDays(const PayrollParams& p, const BordroInput& row);

// The AGİ against the income tax (years before 2022): the AGİ never exceeds the tax, and
// with a completion target the AGİ grows until net + AGİ reaches it, within the tax.
struct AgiSettlement {
    double net_gelir_vergisi = 0;
    double agi_gelir_vergisi = 0;
    double asgari_gecim_indirimi = 0;
};
AgiSettlement settleAgi(double gelirVergisi, double agiIn, double agiBaseIn, double storedTaxBase, double net,
                        std::optional<double> completionTarget);

// The net that the AGİ completes to for this row, when the completion applies: October to
// December 2016, November and December 2017, and the net minimum wage in later years.
std::optional<double> netCompletionTarget(const PayrollParams& p, const BordroInput& row, double totalGross,
                                          const RowContext& ctx);

} // namespace velmora::payroll
