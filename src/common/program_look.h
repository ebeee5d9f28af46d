#pragma once
#include <QFont>
#include <QMargins>
#include <QRect>

class QApplication;
class QFontMetrics;
class QDateTimeEdit;
class QWidget;

namespace velmora {

// The program's font on every window and combo row: DejaVu Sans covers every Turkish letter,
// the dots of the capitals (İ, Ü, Ö, Ç, Ş, Ğ) included.
QFont programFont();

// The least height of a row of a list, a drop-down list or a grid (text centred in it) that shows
// the marks above and below the Turkish capitals whole: the dots of İ, Ö, Ü and the breve of Ğ
// rise above the font's ascent, the cedillas of Ş and Ç reach below the baseline.
int listRowHeight(const QFontMetrics& metrics);

// Turkish dates, month names and numbers whatever the system's locale is.
void useTurkishLocale();

// Date boxes typed as a clerk types them: a click selects the section under the mouse, a box
// entered with Tab selects its day, and a separator typed right after a section was filled
// (the box has already moved on by itself) is not taken as a second move. A whole date typed
// ("01.02.2025", "1.2.2025", "01022025"), wherever the cursor stood or after Ctrl+A, is the
// box's date; a text put into the box is read by the program's one date reading when the box is
// left or Enter is pressed, and one that is no date is refused with the message (the box shows
// its date from before again). A year outside the years the program keeps (dateYears(), typed
// whole, over the year alone or stepped to) and a box emptied are refused the same way, naming
// the box's caption; a read-only box and one showing its text in place of a date say nothing.
void installDateTyping(QApplication& app);

// The mouse wheel changes a combo or a number or date box only while that box has the focus;
// over any other box it scrolls the form around it, so a card scrolled with the wheel keeps its
// values. Boxes are no longer focused by the wheel.
void installWheelGuard(QApplication& app);

// A window or dialog larger than the screen's free area (less the desktop's task bar) is made
// to fit it and moved inside it when shown, so no window opens with its bottom or its right
// side off the screen.
QRect fittedToScreen(const QRect& window, const QMargins& frame, const QRect& available);
// The frame the window manager draws around `w`: its own once it has one, before that the one it
// drew around the other windows (a window being shown is framed only after it is mapped).
QMargins windowFrame(const QWidget& w);
void installWindowFitting(QApplication& app);

// The platform's style with rows of lists and drop-down lists at least listRowHeight tall.
void installProgramStyle(QApplication& app);

// All of the above, and the rule of pasted text (installPasteRule), at start-up.
void applyProgramLook(QApplication& app);

} // namespace velmora
