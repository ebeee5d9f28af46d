#pragma once
#include "payroll_reports/payroll_prints.h"

#include <optional>

namespace velmora::payroll_reports {

// The report-tab items printed from the grouped, detailed, bank and SGK lists and the total cost
// report: 15, 18–22, 24–28, 30–32.
bool groupItemAvailable(int item);
// Items that cover the whole company: they switch the workplace, department and retired boxes off
// first (18–26).
bool itemClearsRestrictions(int item);
// The restriction with the workplace, department and retired boxes off.
payroll::BordroRestriction clearedRestriction(payroll::BordroRestriction r);

// Binds the datasets and writes the memos of an item. Throws DbError.
PreparedPrint prepareGroupItem(int item, const PrintSettings& settings);

// The one-person payroll (`frReport33`) of a payroll row; without a row the header and an empty
// line.
PreparedPrint prepareOnePersonPayroll(const std::optional<Row>& row, const PrintSettings& settings);

// What the special reports tab reads besides the print settings.
struct SpecialInputs {
    double monthlyHours = 0;        // `aylik_calisma_saati` of the month's rates row
    double employerSgkRate = 0;     // `sskisverentoplam`
    double employerUnemploymentRate = 0; // `issizisverenpr`
    double employeeSgkRate = 0;     // `sskisci`
};

// The captions of the special tab's thirteen items, in order.
const QStringList& specialItemCaptions();
// The special items printed here (0–3, 7–11).
bool specialItemAvailable(int item);
// Items that cover the whole company (0, 1, 2, 10, 11).
bool specialItemClearsRestrictions(int item);
// The template of a special item; empty for the items printed elsewhere.
QString specialItemTemplate(int item);
PreparedPrint prepareSpecialItem(int item, const PrintSettings& settings, const SpecialInputs& inputs);

// The special premium summaries' payable-withholding expression: income tax less the allowance,
// plus stamp tax, plus the declaration stamp duty in kuruş.
QString specialMuhtasarExpression(double muhtasarStampDuty);

// A band height given in report units (96 to the inch) in millimetres.
double reportUnits(double units);

} // namespace velmora::payroll_reports
