#pragma once
#include "payroll/bordro_window_parts.h"
#include "payroll_exports/payroll_postings.h"

namespace velmora::payroll_exports {

// Start-up: the postings tab, the bank-list controls of the special reports tab and the
// computation tab's "Cari Hesaba Aktarma" and "Teşvik Excel Rapor" as parts of the payroll
// window, and the company list's answer when it picked the posting target.
void registerPayrollExportParts();
// The company list's pick in the posting-target mode fills `digerfirmaEdit`.
void registerOtherCompanyPick();

// The parts, each put on its tab page of a payroll window.
// Tab 3 "Cari Hesaba Aktarma İşlemleri".
void addPostingTab(payroll::BordroWindowAccess& window);
// Tab 4: `JvRadioGroup1`, `Edit1` and "Raporu Excel'e Gönder".
void addBankListControls(payroll::BordroWindowAccess& window);
// Tab 0: `carisekmeButton` (switches to the postings tab) and `TesvikExcelButton`.
void addComputationButtons(payroll::BordroWindowAccess& window);

} // namespace velmora::payroll_exports
