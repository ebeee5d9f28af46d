#pragma once
#include <QString>

namespace velmora {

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
