#pragma once
#include <QChar>
#include <QString>

namespace velmora::shell {

// Keys of the working-year box.
inline constexpr QChar kBackspace = QChar(8);
inline constexpr QChar kEnter = QChar(13);

// Whether the year box takes a key, given its text before the key: while empty only '1', '2'
// and Backspace; while "1" only '9' and Backspace; otherwise digits, Backspace and Enter.
bool yearKeyAccepted(const QString& current, QChar key);

// The year kept when the box is left: years before 1950 or from 2060 on, and a box that
// holds no number, become the current year.
int yearOnLeave(const QString& text, int currentYear);

// A short year (fewer than four characters) is replaced by the current year at login.
QString yearForLogin(const QString& text, int currentYear);

} // namespace velmora::shell
