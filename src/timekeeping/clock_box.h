#pragma once
#include <QString>

class QLineEdit;
class QWidget;

namespace velmora::timekeeping {

// A clock-time box of the time-keeping windows: "HH:MM" with blanks allowed in each place,
// tidied when it is left.
QLineEdit* makeClockBox(const char* name, QWidget* parent, const QString& initial = {});
// The box's text with its blanks kept in place ("9 :5 "), as the rules read it.
QString clockText(const QLineEdit* box);
void setClockText(QLineEdit* box, const QString& text);
// The refusal of a typed character a clock box cannot take, naming the box, the key and what
// the box holds.
QString clockKeyRefusal(const QString& caption, const QString& key, const QString& boxText);

} // namespace velmora::timekeeping
