#pragma once

namespace velmora {

// Start-up: declares the personnel tables, adds the card `ozluk` as the third window, the
// handler of the task-bar item "Personel Kayıt İşlemleri" (`YeniPersonel`) and, at login,
// joins the card to the shared personnel list and the profession window.
void registerPersonnelWindows();

} // namespace velmora
