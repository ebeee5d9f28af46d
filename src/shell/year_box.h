#pragma once
#include <QChar>
#include <QString>

namespace velmora::shell {

// Keys of the working-year box.
inline constexpr QChar kBackspace = QChar(8);
inline constexpr QChar kEnter = QChar(13);

// Whether the year box takes a key, given its text before the key: while empty only '1', '2'
// and Backspace; while "1" only '9' and Backspace; otherwise digits up to the fourth, Backspace
// and Enter.
bool yearKeyAccepted(const QString& current, QChar key);

// Whether a typed key is refused with a word: a printable key the box does not take (a letter,
// a first 3, a fifth digit). Backspace and Enter are never told.
bool yearKeyTold(const QString& current, QChar key);
// The word said for such a key, naming the box by `caption`.
QString yearKeyRefusal(const QString& caption, QChar key, const QString& current);
// The word said when leaving the box put `kept` in place of `typed`, which is no working year.
QString yearLeaveMessage(const QString& caption, const QString& typed, int kept);

// The year kept when the box is left: years before 1950 or from 2060 on, and a box that
// holds no number, become the current year.
int yearOnLeave(const QString& text, int currentYear);

// A short year (fewer than four characters) is replaced by the current year at login.
QString yearForLogin(const QString& text, int currentYear);

} // namespace velmora::shell
