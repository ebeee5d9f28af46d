#pragma once

namespace velmora::attendance {

// Start-up: declares `aypuantaj`, adds the attendance sheet window, the task-bar item
// "Puantaj İşlemleri" (`aylikPuantaj`), the sheet's relabelling and the dropping of its
// restrictions on a change of company.
void registerAttendanceWindows();

} // namespace velmora::attendance
