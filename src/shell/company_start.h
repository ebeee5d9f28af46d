#pragma once

namespace velmora::shell {

// Start-up wiring of the company registry: the company window `girisF` (2nd) and the company
// list `girisRF` (10th) in the creation order, the login's calls for an unknown code and for
// a company without files, the "Ayarlar" items that show them, and the list's refresh.
// registerCompanyTables() (company_registry.h) runs before the shared files are opened.
void registerCompanyWindows();

} // namespace velmora::shell
