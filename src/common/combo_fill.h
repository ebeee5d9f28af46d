#pragma once

class QComboBox;
class QSqlDatabase;

namespace velmora {

// The workplace, department and duty lists of the windows' combos (ComboDoldurIsy and
// ComboDoldurBlm): clears the combo, puts "Hepsi" first when `withAll` (a filter combo),
// then every `anaisyeri` of table `isyeri` (resp. `anabolum` of `bolum`, `gorev` of `gorev`)
// in table order.
// A filter combo has "Hepsi" selected; a names-only combo has nothing selected.
// False when the table could not be read (the combo then holds only "Hepsi", or nothing).
bool fillWorkplaceCombo(QComboBox* combo, const QSqlDatabase& db, bool withAll);
bool fillDepartmentCombo(QComboBox* combo, const QSqlDatabase& db, bool withAll);
bool fillDutyCombo(QComboBox* combo, const QSqlDatabase& db, bool withAll);

// The text of the first item of a filter combo.
inline constexpr const char* kAllItemsText = "Hepsi";

} // namespace velmora
