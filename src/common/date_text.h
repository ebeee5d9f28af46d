#pragma once
#include <QDate>
#include <QString>
#include <initializer_list>
#include <optional>

class QLineEdit;

namespace velmora {

// The years a date typed into the program may have: from a hundred years before the working year
// (before any login, this year; whichever of the two is earlier) through ten years after it
// (whichever is later). A date outside them ("31.12.9999", "01.01.1800") is no date a personnel
// office keeps: a leave ending in 9999 would count millions of days.
struct DateYears {
    int first = 0;
    int last = 0;
};
DateYears dateYears();
bool withinDateYears(const QDate& date);

// One reading of every date a user types or pastes: day, month and four-digit year in that order,
// either separated ("01.02.2025", "1.2.2025", "1/2/2025", "1-2-2025", "1 2 2025") or as eight
// digits ("01022025"); blanks around. An empty text passes (the box is empty). Anything else,
// a two-digit year, a day the month has not ("31.02.2025") or a year outside dateYears()
// included, does not pass.
bool isDateText(const QString& text);
// The date of a text that passes: a null date for an empty text, nullopt for any other text.
std::optional<QDate> dateOf(const QString& text);
// How the program shows a date in a box ("01.02.2025").
QString dateShown(const QDate& date);
// The one message of a date text that does not pass, naming the box by its caption: a text that
// is no date, a date outside the years of dateYears() (the years are named), or no date at all
// (an emptied box, where a date is required).
QString dateTextMessage(const QString& caption, const QString& text);

// The property that marks a line edit as a date entry; its value is the entry's caption.
inline constexpr char kDateEntryProperty[] = "velmoraDateCaption";
// Marks an edit as a date entry named `caption`: finishing it shows a readable date as the
// program shows dates ("1.2.2025" becomes "01.02.2025"), and a text that does not pass gets the
// message once and stays as typed.
void markDateEntry(QLineEdit* edit, const QString& caption);
// Before anything is written from date entries: true when each holds a text that passes, else
// the message for the first that does not (its text stays) and false.
bool dateEntriesReadable(std::initializer_list<const QLineEdit*> edits);

} // namespace velmora
