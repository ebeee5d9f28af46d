#pragma once
#include "accounts/account_queries.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <memory>

namespace velmora::accounts {

// The company block of the account prints: name, address, district and city of the company
// file's own registry row.
struct PrintHeading {
    QString name, address, city, district;
    static PrintHeading fromCompanyFile(const QSqlDatabase& db);
};

// The balance print (`TperscariF/frReport4`, dataset `frDBDataSet7`): `title` is the one the
// last "Genel" refresh set; the totals are the list's. Nullptr when the template cannot be
// read (already reported).
std::unique_ptr<reporting::Report> balanceReport(const std::vector<BalanceRow>& rows, const QString& title,
                                                 const Totals& totals, const PrintHeading& heading);
// The movement print (`TperscariF/frReport1`, dataset `frDBDataSet1`): each row carries its
// `Borc`, `Alacak` and the running balance `Bakiye`, started again at the first row.
std::unique_ptr<reporting::Report> movementReport(const std::vector<Movement>& movements, const QString& personTitle,
                                                  const Totals& totals, const PrintHeading& heading);
// The bulk print (`TcaritumuF/frReport1`, dataset `caritumu`); the totals go into Memo14,
// Memo19 and Memo10.
std::unique_ptr<reporting::Report> bulkReport(const std::vector<Row>& rows, const Totals& totals, const PrintHeading& heading);

// The title of the print: "(workplace, department, duty)" of the first movement after the name.
QString movementPrintTitle(const std::vector<Movement>& movements);

} // namespace velmora::accounts
