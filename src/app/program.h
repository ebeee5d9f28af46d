#pragma once

namespace velmora {

// Every subsystem declares its tables, adds its windows at their places in the start-up order,
// its hooks and its parts of shared windows; start-up and the program test run it before any
// file is opened.
void registerProgram();

} // namespace velmora
