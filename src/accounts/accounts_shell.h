#pragma once

namespace velmora::accounts {

// Start-up: declares `perscari`, adds the accounts, bulk, movement and kinds windows at their
// places, the task-bar items "Personel Cari Hesapları" (`PersonelCariRapor`) and
// "Tahakkuk/Ödeme Türü" (`TahakkukOdemeTuru`), and the kind lists' refill (`TurAyarla`).
void registerAccountWindows();

// TurAyarla for the account windows: the kinds of Turler.pbr into their kind lists.
void refillAccountKinds();

} // namespace velmora::accounts
