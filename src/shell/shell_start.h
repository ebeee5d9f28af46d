#pragma once
#include <QString>

namespace velmora::shell {

// Declares the shell's tables (`bordroay` in company files; `sifreli` and `mast` in the
// general database).
void registerShellTables();

// Adds the shell's windows to the start-up order: the main window first, then the users,
// report text, about and help windows at their places.
void registerShellWindows();

// The program's start-up after the windows exist: on the first start, the first user and
// the master password are asked. False when the user cancelled them (the program ends).
bool firstStartSetup();

} // namespace velmora::shell
