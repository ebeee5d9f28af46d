#pragma once
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"
#include "payroll_forms/ek_lists.h"
#include "payroll_forms/premium_document.h"
#include "payroll_forms/withholding_split.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

namespace velmora::reporting {
class Report;
}

namespace velmora::payroll_forms {

// Everything a form reads besides the payroll rows: the month, the restrictions, the report
// tab's date and preparer box, the month's minimum wage and premium rates, the hazard class.
struct FormSettings {
    QSqlDatabase db;
    QString companyCode;
    WorkingPeriod month;
    payroll::BordroRestriction restriction;
    QDate reportDate;
    bool showPreparer = false;
    double minimumWage = 0; // `asgariucret` of the month
    std::optional<PremiumRates> rates;
    QString hazardText = QStringLiteral("1"); // the hazard-class combo
};

// A prepared form: the report ready for preview, or the message that stopped it.
struct PreparedForm {
    std::unique_ptr<reporting::Report> report;
    QString message;
    bool error = false; // the message is an error, not a notice
    QString templateName;
};

// "AYLIK MUHTASAR RAPORU Ocak/2025 - Merkez - Satış" for the restrictions that are on; empty
// without any (the template's own heading then prints the month).
QString monthlyWithholdingHeading(const WorkingPeriod& month, const payroll::BordroRestriction& restriction);
// The rows the monthly withholding report and its transfer file are made of, as the save
// question names them: "İşyeri: Merkez - Bölüm: Satış - Emekli"; empty without a restriction
// (the whole company).
QString restrictedRowsText(const payroll::BordroRestriction& restriction);

// The monthly withholding report (`frReport5`) with its split and the severance and notice
// rows; `split` receives the figures for the transfer file.
PreparedForm prepareMonthlyWithholding(const FormSettings& s, MonthlySplit* split = nullptr,
                                       payroll::SeveranceNoticeMonth* severance = nullptr);
// The three-month withholding report (`frReport12`).
PreparedForm prepareThreeMonthWithholding(const FormSettings& s);
// Ek-1 (`frReport15`) or Ek-2 (`frReport16`): every card, whatever the restrictions.
PreparedForm prepareEkList(const FormSettings& s, EkListKind kind);
// Ek-3 (`frReport7`) or Ek-9 (`ReportEk9`) for the hazard class of the settings.
PreparedForm preparePremiumDocument(const FormSettings& s, bool ek9);
// Ek-10: the one-page form (`frReport19`) up to fifteen persons, else the list (`frReport8`).
PreparedForm prepareMissingDays(const FormSettings& s);

} // namespace velmora::payroll_forms
