#pragma once
#include "accounts/payments.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <memory>

namespace velmora::accounts {

// The company block of the payment prints, from the company file's own registry row.
struct ReceiptCompany {
    QString code, name, addressLine, sgkNumber, taxNumber, mersis;
    static ReceiptCompany fromCompanyFile(const QSqlDatabase& db);
};

// The month's list (`<window>/frReport5`): the advance list ("AYLIK AVANS RAPORU") or the
// leave-pay list ("İZİN ÜCRET RAPORU"), with the totals in its summary memos.
std::unique_ptr<reporting::Report> advanceListReport(const std::vector<Row>& rows, const PaymentTotals& totals,
                                                     const ReceiptCompany& company, const WorkingPeriod& month,
                                                     const QString& user);
std::unique_ptr<reporting::Report> leavePayListReport(const std::vector<Row>& rows, const PaymentTotals& totals,
                                                      const ReceiptCompany& company, const WorkingPeriod& month,
                                                      const QString& user);
// The receipt of one payment (`<window>/AvansOdemeReport`).
std::unique_ptr<reporting::Report> advanceReceipt(const Row& advance, const ReceiptCompany& company);
std::unique_ptr<reporting::Report> leavePayReceipt(const Row& payment, const ReceiptCompany& company);

// Shows a print's preview, or writes it as PDF when a path is given.
void showOrExport(const reporting::Report& report, QWidget* parent, const QString& pdf);

} // namespace velmora::accounts
