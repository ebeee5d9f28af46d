#pragma once
#include <QString>
#include <optional>

class QLineEdit;

namespace velmora {

// A clock time as a clerk types it into a time box, one rule for every such box of the program:
// "745" and "7:45" are 07:45, "0745" is 07:45, "9" is 09:00; a point or a comma may stand for the
// colon ("7.45"). An hour above 23, minutes above 59, one minute digit ("1.5"), a fifth digit or
// any other text is no time: such a text is refused, never tidied into another time.

// "HH:MM" of a typed text, "" for a text holding no time (blank, ":"), nullopt when it is no
// clock time. "00:00" stays "00:00" (it is the no-time value of the time-keeping windows).
std::optional<QString> readClockTime(const QString& typed);

// A box's clock time for a rule that reads it: the tidied "HH:MM" (or "") when it is a time;
// else the text as it stands, which the rules refuse naming the box.
QString clockTimeOf(const QString& typed);

// The refusal of a time box left holding `typed`, naming the box and the time that came back.
QString clockTimeRefusal(const QString& caption, const QString& typed, const QString& kept);
// The refusal of a key a time box cannot take (a letter, a sixth character).
QString clockKeyRefusal(const QString& caption, const QString& key, const QString& boxText);
// The refusal of a whole-number box left holding `typed`, or of a key it cannot take.
QString wholeNumberRefusal(const QString& caption, const QString& typed, int maximum, const QString& kept);

// Makes `box` the program's time box: it shows what is typed; the whole time is selected by a
// click anywhere in it (so four typed digits replace the time it held); four digits are shown
// as "HH:MM" at once; leaving it tidies a typed time ("745" -> "07:45", "9:30" -> "09:30") or
// refuses a text that is no time, naming the box (its label, else `caption`), and puts back the
// time it held before. Characters that are no part of a time are refused with a word.
void makeTimeBox(QLineEdit* box, const QString& caption = {});

// Runs the leaving of a time box or a whole-number box now (a save started while the box is
// still being typed in): its text tidied, or refused with a word and the earlier one back.
// False when it refused; true for a box that is neither.
bool settleTimeBox(QLineEdit* box);

// Makes `box` a box of a whole number of at most `digits` digits, 0 to `maximum`: a click
// selects its number, a key that is no digit or one digit too many is refused with a word, and
// a number above `maximum` is refused when the box is left, the earlier number coming back.
// An emptied box reads "0".
void makeWholeNumberBox(QLineEdit* box, int digits, int maximum, const QString& caption = {});

} // namespace velmora
