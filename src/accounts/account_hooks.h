#pragma once
#include <QString>

namespace velmora::accounts::hook {

// "Excel'den Veri Al" of the accounts window: the movement import shows itself and reads
// its saved column map.
inline const QString ImportMovements = QStringLiteral("CariExcelVeriAl");
// Task-bar items of the accounts: the accounts window and the kinds window.
inline const QString AccountsItem = QStringLiteral("PersonelCariRapor");
inline const QString KindsItem = QStringLiteral("TahakkukOdemeTuru");
// Task-bar items of the payment windows.
inline const QString AdvancesItem = QStringLiteral("AvanslarGit");
inline const QString LeavePayItem = QStringLiteral("IzinUcretOdemeleri");
inline const QString InsuranceItem = QStringLiteral("BireyselEmeklilikOdeme");

} // namespace velmora::accounts::hook
