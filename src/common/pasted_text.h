#pragma once
#include <QString>

class QApplication;
class QWidget;

namespace velmora {

// The property a cell editor or a box may carry to be named in messages by a caption of its own
// (a grid whose column titles are its first rows).
inline constexpr char kBoxCaptionProperty[] = "velmoraBoxCaption";

// The caption a message names a box or a cell editor by: its own mark (an amount, a date or a
// caption of its own), the title of its grid's column, its label in a form or the label just
// before it in its row, or its name.
QString boxCaption(QWidget* box);

// The message of a pasted text that the box would have kept as another text.
QString pastedTextMessage(const QString& caption, const QString& pasted, const QString& kept);

// Characters no box of one line holds: controls (NUL, a tab, a line end, \x01), the invisible
// marks that turn the direction of writing (a right-to-left override) or join letters. Stored
// in a name, they travel unseen into lists, exports and declarations.
bool isControlCharacter(QChar c);
bool holdsControlCharacter(const QString& text);
// The refusal of a text holding them, naming the box and the characters; `pasted` when the text
// came in pasted (or dropped), else typed.
QString controlCharacterMessage(const QString& caption, const QString& text, bool pasted);

// What a paste puts in of a text: the text without the one line break ("\n" or "\r\n") at its
// end that a spreadsheet's copied cell carries; every other character as it stands.
QString pastedPart(const QString& text);

// Pasted text follows the rule of typed text in every box and cell editor: Ctrl+V (or
// Shift+Insert) puts the clipboard's text in as it stands, for the box's own rule to take or
// refuse by name; the line break ending a copied spreadsheet cell is left out (pastedPart). A box
// of one line refuses a text holding a control character, pasted or typed
// by a key (or an input method) that writes it, and keeps what it held. Where the box would keep another text (cut to its length, the characters its
// keys drop left out, another figure made of it), the paste is taken back, the box shows what it
// held, and the refusal names the box. Date boxes read a pasted date by their own rule.
void installPasteRule(QApplication& app);

} // namespace velmora
