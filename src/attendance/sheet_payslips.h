#pragma once
#include "attendance/aypuantaj_schema.h"
#include "common/working_period.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <memory>
#include <vector>

namespace velmora::attendance {

inline constexpr const char* kMsgPayslipSaveFirst = "Bu işlem öncesi puantaj kayıt edilmelidir!";

// One payslip: a saved sheet row, the person's workplace and department from `pers`, and the
// four sums over all the person's account movements of the month (0 when none).
struct PayslipRow {
    SheetRow sheet;
    QString isyeri, bolumu;
    double bankaOdeme = 0; // debits of the bank payment posting
    double agiOdeme = 0;   // debits of the living-allowance payment
    double agi = 0;        // credits of the living-allowance accrual
    double avansOdeme = 0; // debits of the advances
    double extras() const;     // meal, travel, fuel, bonus and family allowance
    double totalToPay() const; // "TOPLAM ÖDENECEK TUTAR"
    double net() const;        // "ÖDENECEK NET TUTAR"
};

// One payslip for every saved sheet row of the month, in the sheet's order.
std::vector<PayslipRow> payslipRows(const QSqlDatabase& db, const WorkingPeriod& month);

// The payslips (`pusula2surekliReport`, or `pusula2surekliReport2` for "Pusula 2 Olarak"),
// one master band each, with the logo of `logoFile` when given. Nullptr after the message
// when the month has no saved row.
std::unique_ptr<reporting::Report> payslipReport(const std::vector<PayslipRow>& rows, bool second, const WorkingPeriod& month,
                                                 const QString& logoFile);

} // namespace velmora::attendance
