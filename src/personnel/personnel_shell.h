#pragma once

namespace velmora {

// Start-up: declares the personnel tables, adds the card `ozluk` as the third window and
// the handler of the task-bar item "Personel Kayıt İşlemleri" (`YeniPersonel`).
void registerPersonnelWindows();

} // namespace velmora
