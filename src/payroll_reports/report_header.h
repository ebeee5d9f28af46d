#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora::reporting {
class Report;
}

namespace velmora::payroll_reports {

// Dataset names the payroll templates read: the company row, the workplace row of a restriction,
// the working month's row, the payroll rows, the payslip query and the month totals.
inline const QString kCompanyDataset = QStringLiteral("girisF.ffTable1");
inline const QString kWorkplaceDataset = QStringLiteral("isyeriF.isyeriTable");
inline const QString kMonthDataset = QStringLiteral("frmMain.bordroayTable");
inline const QString kBordroDataset = QStringLiteral("bordroTable");
inline const QString kPayslipDataset = QStringLiteral("pusulaQuery");
inline const QString kTotalsDataset = QStringLiteral("rapor2Query");

// The memos of one report's standard header; an empty name is a memo the report lacks.
struct HeaderMemos {
    QStringList logoLabels; // "İşveren Ünvanı", "İşveren Adresi" and their ":" memos
    QString address;
    QString sgk;
    QStringList preparer; // the two memos printing `veriyolu` and `web`
    QString date;
    QString title = QStringLiteral("Memo1");
    bool payslip = false;          // "SGK:" instead of "SGK NO: "; the logo only shows or hides
    bool workplaceAddressOnly = false; // item 4: the overtime payroll's own address lines
};

// The header memos of a report by their names.
HeaderMemos headerMemos(QStringList logoLabels, const char* address, const char* sgk, QStringList preparer, const char* date);

// What the header is built from: the open company's file, the month, the restrictions.
struct HeaderInput {
    QSqlDatabase db;
    QString companyCode;
    WorkingPeriod month;
    payroll::BordroRestriction restriction;
    QDate reportDate;
    bool showPreparer = false; // `CheckBox3`
};

// "AYLIK BORDRO RAPORU Ocak/2025" with " - Merkez İşyeri", " - Satış Bölümü" and " - Emekli" for the
// restrictions that are on.
QString reportHeading(const QString& words, const WorkingPeriod& month, const payroll::BordroRestriction& restriction);

// The company's SGK number as the headers print it: the nine parts joined with "-".
QString companySgkNumber(const Row& company);

// The open company's row (`firmalar` of the company file); empty when the file has none.
Row companyRow(const QSqlDatabase& db);
// The workplace row of the workplace restriction, when it is on and the name is found.
std::optional<Row> restrictedWorkplace(const QSqlDatabase& db, const payroll::BordroRestriction& restriction);

// Binds the company, workplace and month rows and writes the standard header: logo or employer
// labels, address and SGK memos (company or workplace), preparer lines, title and date. Names and
// addresses from the database reach the report only as dataset values or literal memo text.
// True when the logo was found and shown.
bool applyHeader(reporting::Report& report, const HeaderMemos& memos, const HeaderInput& input, const QString& heading);

// The working month's row for templates that print the month: `byili`, `bayi`, `byiliayi`.
void bindMonth(reporting::Report& report, const WorkingPeriod& month);

} // namespace velmora::payroll_reports
