#pragma once
#include <QString>

namespace velmora::accounts::hook {

// "Excel'den Veri Al" of the accounts window: the movement import shows itself and reads
// its saved column map.
inline const QString ImportMovements = QStringLiteral("CariExcelVeriAl");
// Task-bar items of the accounts: the accounts window and the kinds window.
inline const QString AccountsItem = QStringLiteral("PersonelCariRapor");
inline const QString KindsItem = QStringLiteral("TahakkukOdemeTuru");

} // namespace velmora::accounts::hook
