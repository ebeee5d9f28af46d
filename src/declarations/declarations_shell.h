#pragma once

namespace velmora::declarations {

// Adds the declaration editor and its code lists window to the program's start-up windows.
void registerDeclarationWindows();

} // namespace velmora::declarations
