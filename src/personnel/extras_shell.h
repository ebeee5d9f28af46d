#pragma once
#include <QString>

namespace velmora {

// The task-bar items of the import and the wage-increase runs (their click names).
namespace extrahook {
// "Excelden Kayıt Aktar".
inline const QString ImportClick = QStringLiteral("dxWinXPBar2Items5Click");
// "Otomatik Ücret Artışı".
inline const QString WageRunsClick = QStringLiteral("OtomatikUcretArtisi");
// "Başka Firmaya Per.Aktar" of the settings bar.
inline const QString CopyPersonnelClick = QStringLiteral("PersonelAktarClick");
// The workplace window's "Personel'lerini Başka Firmaya Kopyala" (argument: the workplace).
inline const QString CopyWorkplacePersonnel = QStringLiteral("IsyeriPersonelKopyala");
// The company picker picked the target of the copy (argument: its code).
inline const QString CopyToPickedCompany = QStringLiteral("PersonelleriBaskaFirmayaKopyala");
} // namespace extrahook

// The copy of the personnel (all, or the copy workplace's) to the company `code`: the
// question, the one rule for writing into another company, the copy in one transaction and
// its messages.
void copyPersonnelToOtherCompany(const QString& code);

// Start-up: declares `ucret`, adds `ucretF` and `aktarF` at their places in the window order
// and the handlers of their task-bar items, the copy of personnel to another company, and
// the removal of the run's temporary pictures at close.
void registerPersonnelExtraWindows();

// Shows the import window (the card's "Excelden Al" and the task-bar item), maximised when
// it was minimised.
void showImportWindow();

} // namespace velmora
