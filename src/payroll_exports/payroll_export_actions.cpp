/*
 * Connects the payroll window's Excel commands to the workbook builders. Each export takes a
 * PayrollMonth from the window, stops with an empty result if the month has no computed row within
 * its restrictions, and otherwise passes the built workbook to openWorkbook and returns its
 * answer. The PayrollMonth is taken anew for each call, so an export follows the month and
 * restrictions the window has at that moment.
 */
#include "payroll_exports/payroll_export_actions.h"

#include "common/export_open.h"
#include "common/prompter.h"
#include "common/session.h"
#include "payroll_exports/bank_lists.h"
#include "payroll_exports/incentive_sheet.h"
#include "payroll_exports/payroll_sheets.h"

#include <QWidget>

namespace velmora::payroll_exports {

PayrollMonth payrollMonthOf(payroll::BordroWindowAccess& w)
{
    PayrollMonth m;
    m.db = w.db();
    m.month = w.month();
    // Looked up through the file and month just stored in `m`, so those two must be set first.
    m.monthName = PayrollMonth::storedMonthName(m.db, m.month);
    m.companyName = session().companyName();
    m.restriction = w.restriction();
    return m;
}

namespace {
// True when the month holds a computed payroll row that passes the restrictions; otherwise the
// user is told, and nothing is written.
bool holdsComputedRows(const PayrollMonth& m)
{
    bool any = false;
    // One column is enough, since only the presence of a row matters; the callback never looks at
    // its content.
    readMonthRows(m, {QStringLiteral("personel_kodu")}, [&any](const SheetRow&) { any = true; });
    if (!any)
        prompter().info(QString::fromUtf8(kMsgNothingComputed));
    return any;
}
} // namespace

QString excelPayrollReport(payroll::BordroWindowAccess& w)
{
    const PayrollMonth m = payrollMonthOf(w);
    if (!holdsComputedRows(m))
        return {};
    return openWorkbook(payrollSheet(m), QStringLiteral("Bordro"), w.window(), false);
}

QString excelDetailReport(payroll::BordroWindowAccess& w)
{
    const PayrollMonth m = payrollMonthOf(w);
    if (!holdsComputedRows(m))
        return {};
    return openWorkbook(payrollDetailSheet(m), QStringLiteral("Bordro Detay"), w.window(), false);
}

QString excelGridTransfer(payroll::BordroWindowAccess& w)
{
    // The boxes must be cleared before payrollMonthOf, which copies the window's restriction into
    // the month; in the other order the sheet would still be limited. They stay cleared after the
    // export, even when it ends for want of rows.
    payroll::BordroRestriction r = w.restriction();
    if (r.workplaceChecked || r.departmentChecked || r.retiredChecked) {
        r.workplaceChecked = r.departmentChecked = r.retiredChecked = false;
        w.setRestriction(r);
    }
    const PayrollMonth m = payrollMonthOf(w);
    if (!holdsComputedRows(m))
        return {};
    return openWorkbook(payrollGridSheet(m, w.gridColumns()), QStringLiteral("Bordro Tablosu"), w.window(), false);
}

QString excelBankDetail(payroll::BordroWindowAccess& w)
{
    const PayrollMonth m = payrollMonthOf(w);
    if (!holdsComputedRows(m))
        return {};
    return openWorkbook(bankDetailList(m, detailedListCaption(m)), QStringLiteral("Banka Detay"), w.window(), false);
}

QString excelBankList(payroll::BordroWindowAccess& w, int item, const QString& typed)
{
    const PayrollMonth m = payrollMonthOf(w);
    if (!holdsComputedRows(m))
        return {};
    const QString description = paymentDescription(m, typed);
    // `item` is the id of the chosen radio button; any value other than 0, 1 or 2 writes nothing
    // and returns an empty string.
    switch (item) {
    case 0:
        return openWorkbook(bankUploadList(m, UploadAmount::Total, description), QStringLiteral("Banka Listesi"), w.window(), false);
    case 1:
        return openWorkbook(bankUploadList(m, UploadAmount::Wage, description), QStringLiteral("Banka Listesi"), w.window(), false);
    case 2: return openWorkbook(ibanList(m, description), QStringLiteral("IBAN Listesi"), w.window(), false);
    }
    return {};
}

QString excelIncentiveSheet(payroll::BordroWindowAccess& w)
{
    const PayrollMonth m = payrollMonthOf(w);
    // The check asks for computed payroll rows, not for rows under an incentive law, so a month
    // with the first but none of the second still gets a workbook.
    if (!holdsComputedRows(m))
        return {};
    return openWorkbook(incentiveSheet(m), QStringLiteral("Teşvik Raporu"), w.window(), false);
}

} // namespace velmora::payroll_exports
