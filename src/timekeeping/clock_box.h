#pragma once
#include <QString>

class QLineEdit;
class QWidget;

namespace velmora::timekeeping {

// A clock-time box of the time-keeping windows: the program's time box (common/time_box.h),
// "HH:MM" once left.
QLineEdit* makeClockBox(const char* name, QWidget* parent, const QString& initial = {});
// The box's time as the rules read it: "HH:MM", empty for none, or the text as typed when it is
// no time (the rules then refuse it naming the box).
QString clockText(const QLineEdit* box);
void setClockText(QLineEdit* box, const QString& text);

} // namespace velmora::timekeeping
