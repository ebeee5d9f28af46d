#pragma once

namespace velmora::management {

// Start-up: adds the reporting window `Rapor` and the payroll history window `bordroraporF`,
// the task-bar items "Yönetim Raporları" (both bars) and "Personel Bordro Raporu", and the
// card's "Hesaplanmış Bordrolarına Bak".
void registerManagementReportWindows();

} // namespace velmora::management
