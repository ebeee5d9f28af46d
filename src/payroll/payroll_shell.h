#pragma once

namespace velmora::payroll {

// Start-up: declares `bordro`, adds the payroll window `BordroFor` and the task-bar item
// "Bordro Hesaplama" (`BordroHesap`), with the window's calls to the personnel list, the
// attendance sheet and the rates window.
void registerPayrollWindow();

} // namespace velmora::payroll
