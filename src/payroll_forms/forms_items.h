#pragma once
#include "payroll/bordro_window_parts.h"
#include "payroll_forms/form_prints.h"
#include "payroll_forms/transfer_file.h"
#include "rates/month_params.h"

#include <functional>
#include <optional>

namespace velmora::reporting {
class Report;
}

namespace velmora::payroll_forms {

// The forms of the payroll window's report lists: report tab items 5 (monthly withholding
// report and transfer file), 33 (Ek-9), 34 (Ek-10); special reports items 4 (Ek-3), 5 (Ek-1),
// 6 (Ek-2), 12 (three-month withholding report).
enum class FormItem { MonthlyWithholding, Ek9, Ek10, Ek3, Ek1, Ek2, ThreeMonthWithholding };

// What the items take from outside the payroll window; the program's own by default, tests
// replace them.
struct FormsEnvironment {
    std::function<void(const reporting::Report&, QWidget* parent)> preview;
    TransferPathChooser choosePath;
    std::function<QString()> companyCode;
    std::function<rates::MonthParams(const WorkingPeriod&)> params;
    std::function<std::optional<PremiumRates>(const WorkingPeriod&)> rates;
};
FormsEnvironment& formsEnvironment();
// Back to the program's own.
void resetFormsEnvironment();

// The settings of a print from the window's controls as they stand (report date, preparer box,
// hazard-class and document-type combos); none after a message when the month has no rates.
std::optional<FormSettings> formSettings(payroll::BordroWindowAccess& window);

// Prepares, asks what the item asks and previews, or shows the item's message.
void runFormItem(FormItem item, payroll::BordroWindowAccess& window);

// Registers the items with the report tab and the special reports tab, and the hazard-class
// and document-type combos on the declarations tab when that tab has none. Called once at start-up.
void registerPayrollFormItems();

} // namespace velmora::payroll_forms
