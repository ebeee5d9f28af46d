#pragma once
#include <QString>

namespace velmora {

// Every subsystem declares its tables, adds its windows at their places in the start-up order,
// its hooks and its parts of shared windows; start-up and the program test run it before any
// file is opened.
void registerProgram();

// The program registered and its shared files opened, then a company save a killed run left
// between its two records put together again: what that says (empty when nothing was left).
// Start-up and the tests' assembled program run it alike.
QString openProgramFiles();

// The first step of start-up, before any file is opened: the data folders are made and what a
// killed run left in them is put right (a restore undone, leftover copies removed), each thing
// done logged. False when the data folders cannot be made (the program then does not start).
bool prepareDataRoot();
// What the start says of a data root nothing can be written to (a read-only disk, no write
// permission), naming it; empty when it can be written.
QString readOnlyDataRootText();

} // namespace velmora
