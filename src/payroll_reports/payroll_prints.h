#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"
#include "payroll_reports/premium_summary.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace velmora::reporting {
class Report;
}

namespace velmora::payroll_reports {

inline const QString kReportWindow = QStringLiteral("TBordroFor");

// Every template opened from then on prints the allowance and item names the working settings
// give (the relabelling service's rule for template captions).
void followRelabelledCaptions();
inline const QString kMsgComputeFirst = QStringLiteral("Bu rapor için puantaj işlemi yapmalı ve bordroyu hesaplamalısınız!");
inline const QString kDefaultDeductionCaption = QStringLiteral("İCRA-NAFAKA-DİĞER KES.");

// Everything a payroll print reads besides the rows: the month, the restrictions, the report
// tab's options, the month's rates and the settings.
struct PrintSettings {
    QSqlDatabase db;
    QString companyCode;
    WorkingPeriod month;
    payroll::BordroRestriction restriction;
    QDate reportDate;
    bool showPreparer = false;     // `CheckBox3`
    bool payslipMinusOne = false;  // `pusula1eksiltCheck`
    bool byName = false;           // `adagoreCheck`
    double minimumWage = 0;        // `asgariucret` of the month
    IncentivePoints points;        // five-point incentive points of the month
    double muhtasarDV = 0, sgkDV = 0; // declaration stamp duties of the rates window
    QString deductionCaption = kDefaultDeductionCaption;
};

// The caption of the garnishment-and-other-deductions line: the settings' text when its box is
// on, else the default words.
QString deductionCaption(bool applies, const QString& text);

// The items of the report tab this subsystem prints.
bool payrollItemAvailable(int item);
// The template of an item; empty for items printed elsewhere.
QString payrollItemTemplate(int item);
// The heading words of an item ("AYLIK BORDRO RAPORU ").
QString payrollItemHeadingWords(int item);

// A prepared print: the report ready for preview, or the message that stopped it.
struct PreparedPrint {
    std::unique_ptr<reporting::Report> report;
    QString message;
    PremiumSummary premium; // the figures written into the premium block, for the items with one
};

// Binds the rows and writes every memo of an item (0, 2, 4, 6, 7–14, 16, 17). Throws DbError.
PreparedPrint preparePayrollItem(int item, const PrintSettings& settings);
// The single payslip of a payroll row (`frReport28`); no restriction applies. Nothing when the
// row has no person.
PreparedPrint prepareSinglePayslip(const Row& row, const PrintSettings& settings);

// "[IIF(...)] Gün": the unpaid-leave memo of the payslips over `dataset`."field", one day less
// when asked, never below 0.
QString unpaidLeaveExpression(const QString& dataset, const QString& field, bool minusOne);

// An amount as the block's written memos print it ("#,###.00": 0 prints ",00").
QString blockAmount(double amount);

} // namespace velmora::payroll_reports
