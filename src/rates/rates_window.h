#pragma once

namespace velmora::rates {

// Start-up wiring of the rates window: its place in the creation order (5th, instance
// `genelbilf`), its task-bar item `VergiSSK` (run by the shell once the master password was
// given), the login's choice of the rates source, and the filling of a new rates table.
void registerRatesWindow();

// The shared rates file, made and filled with the shipped periods when it is missing.
// Start-up calls it before the shared connections are opened.
void prepareSharedRatesFile();

} // namespace velmora::rates
