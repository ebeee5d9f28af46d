#pragma once
#include <QString>
#include <QList>
#include <QStringList>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QWidget;

namespace velmora {

// Two kinds of boxes that take a text of a fixed form, typed as it stands: every key the clerk
// types is kept (no key is dropped, nothing is cut at a length), and a text the box does not take
// is refused by name when the box is left, the text staying for mending; the window's save asks
// the boxes first (checkedEntriesReadable) and writes nothing while one does not pass, saying
// again which box it did not write and that nothing was saved. A text the program put in the box (a stored value of
// another form) is not refused: only what the clerk typed is.

// ---- Digits boxes: identity, tax, telephone and account numbers, a branch, a year-and-month.
// The property that marks a line edit as a digits box; its value is the box's caption.
inline constexpr char kDigitsEntryProperty[] = "velmoraDigitsCaption";
// Whether `text` is empty or digits only, at most `maxDigits` of them (0: any number), with the
// characters of `alsoTaken` between them (a telephone written "(0212) 555 12 34").
bool isDigitsText(const QString& text, int maxDigits, const QString& alsoTaken = {});
QString digitsTextMessage(const QString& caption, const QString& text, int maxDigits, const QString& alsoTaken = {});
// Marks `edit` as a digits box named `caption`; its validator and its length limit go.
void markDigitsEntry(QLineEdit* edit, const QString& caption, int maxDigits, const QString& alsoTaken = {});
// A telephone as the clerk writes it ("0532 123 45 67", "(0212) 555 12 34"): a leading 0 and
// ten digits, blanks and brackets between them; a text longer than its field's `fieldWidth` is
// refused by name too, never cut.
inline constexpr int kTelephoneDigits = 11;
void markTelephoneEntry(QLineEdit* edit, const QString& caption, int fieldWidth);

// ---- Text boxes of a field's width: a name or a label kept in a field of so many characters,
// some of letters, digits and blanks only. A longer text, or a character the field does not
// take, is refused by name, never cut or dropped.
inline constexpr char kTextEntryProperty[] = "velmoraTextCaption";
// The characters of a label: letters of the Turkish alphabet (no dotless i), digits and blank.
QString labelCharacters();
// Whether `text` has at most `maxChars` characters, each of `onlyChars` when that is not empty,
// and at least `minChars` (a name the file reads back only when longer than one character).
bool isFieldText(const QString& text, int maxChars, const QString& onlyChars = {}, int minChars = 0);
QString fieldTextMessage(const QString& caption, const QString& text, int maxChars, const QString& onlyChars = {},
                         int minChars = 0);
void markTextEntry(QLineEdit* edit, const QString& caption, int maxChars, const QString& onlyChars = {}, int minChars = 0);

// ---- Boxes of one written form (an IBAN): the text, blanks left aside and in any letter case,
// must be of the form; `form` says it in the message ("TR ve 24 rakam"). With `maxChars` a
// longer text is refused by name too.
inline constexpr char kPatternEntryProperty[] = "velmoraPatternCaption";
void markPatternEntry(QLineEdit* edit, const QString& caption, const QString& pattern, const QString& form, int maxChars = 0);
// The box takes any text again (its form switched off).
void unmarkPatternEntry(QLineEdit* edit);

// ---- Code boxes: an editable list whose text must be one of its entries (a reason code, a
// month's name). An entry is named by its whole text or by its first word (its code), in any
// letter case; nothing is completed for the clerk while typing ("0" is no "01").
inline constexpr char kCodeBoxProperty[] = "velmoraCodeCaption";
// The entry of `items` that `text` names; empty when none.
QString listedEntry(const QStringList& items, const QString& text);
// Marks `box` as a code box named `caption`; with `emptyTaken` an empty text passes.
void markCodeBox(QComboBox* box, const QString& caption, bool emptyTaken = false);
// The entry a code box names, as it is stored; the text as typed when it names none.
QString codeBoxEntry(const QComboBox* box);

// A box that rewrites what the clerk types (a capital at a word's start, a Latin letter in a
// code) puts the new text in through this: it stays a typed text, refused as one when it does
// not pass, never taken for a text the program put there.
void rewriteTyped(QLineEdit* edit, const QString& text);

// ---- The ending of a refusal, "Kayıt yapılmadı.", says that a save wrote nothing: it is said
// only of a box whose window saves what its boxes hold. A window saves where it offers a button
// or a command captioned to save ("Sakla", "Kaydet"), one marked as writing its boxes (the
// "Ekle" of a list), or the save of a stored record it corrects. A box of an import's columns or
// of a report's years refuses without it.
inline constexpr char kNothingSavedEnding[] = "\n\rKayıt yapılmadı.";
// Marks a button or a command whose press writes what the window's boxes hold.
void markSaveAction(QObject* buttonOrAction);
// Marks a box read by a command of its window (a bulk entry for every row), never by its save.
void markCommandEntry(QWidget* box);
bool windowSaves(const QWidget* box);
// `message` as told of `box`: without kNothingSavedEnding where its window saves nothing.
QString refusalOfBox(const QWidget* box, const QString& message);
// A refusal said as a box is left (Tab, a click elsewhere): no save was being made, so it does
// not end with kNothingSavedEnding. The window's save says the refusal again, with it.
QString leftBoxRefusal(const QString& message);
// Presses the save of `window` (its button or command captioned or marked to save); false when
// it has none.
bool pressWindowSave(QWidget* window);
// The box was left for its window's save (a click on "Sakla"): the save says the refusal.
bool leftForItsSave(const QWidget* box);

// Either kind: whether the box's text passes (a box of neither kind passes), and its message.
bool checkedEntryPasses(const QWidget* box);
QString checkedEntryMessage(const QWidget* box);
// Before anything is written from such boxes: true when each passes, else the message for the
// first that does not (its text stays) and false.
bool checkedEntriesReadable(std::initializer_list<const QWidget*> boxes);
// The same for boxes made in a loop (a column number per field).
bool checkedEntriesReadable(const QList<const QWidget*>& boxes);

} // namespace velmora
