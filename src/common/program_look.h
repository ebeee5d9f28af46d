#pragma once
#include <QFont>
#include <QMargins>
#include <QRect>

class QApplication;
class QFontMetrics;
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

// The date boxes' application-wide parts (see installDateBoxes in date_box.h).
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

// The application as every start makes it, before any window: captions without a suffix, Qt's
// own dialogs in Turkish, the look above, and the visible wait for another program's write.
// The program's main and the tests' main both call it, so the tests run the program as it runs.
void prepareApplication(QApplication& app);

} // namespace velmora
