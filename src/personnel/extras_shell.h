#pragma once
#include <QString>

namespace velmora {

// The task-bar items of the import and the wage-increase runs (their click names).
namespace extrahook {
// "Excelden Kayıt Aktar".
inline const QString ImportClick = QStringLiteral("dxWinXPBar2Items5Click");
// "Otomatik Ücret Artışı".
inline const QString WageRunsClick = QStringLiteral("OtomatikUcretArtisi");
} // namespace extrahook

// Start-up: declares `ucret`, adds `ucretF` and `aktarF` at their places in the window order
// and the handlers of their task-bar items.
void registerPersonnelExtraWindows();

// Shows the import window (the card's "Excelden Al" and the task-bar item), maximised when
// it was minimised.
void showImportWindow();

} // namespace velmora
