#pragma once
#include <QObject>
#include <QString>

class QApplication;
class QWidget;

namespace velmora {

// The property a cell editor or a box may carry to be named in messages by a caption of its own
// (a grid whose column titles are its first rows).
inline constexpr char kBoxCaptionProperty[] = "velmoraBoxCaption";

// The caption a message names a box or a cell editor by: its own mark (an amount, a date or a
// caption of its own), the title of its grid's column, its label in a form or the label just
// before it in its row; for a box without a label of its own, the caption of the button it is
// typed for ("Ara") or of the group it stands in, else the window's title. Never its object name,
// which the clerk never sees.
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

// A widget whose keys type into a text it holds itself, with no line of its own (a grid whose
// keys go straight into its current cell). The rule of pasted text puts a paste into it as the
// same keys would put it, or refuses it by name as it refuses a paste into a box.
class KeyTypedText {
public:
    virtual ~KeyTypedText() = default;
    // Whether keys type into a text now (a cell no key goes into takes no paste either).
    virtual bool takesTypedText() const = 0;
    // What the keys would keep of `typed` (the characters they drop left out); nothing changes.
    virtual QString keptOfTyped(const QString& typed) const = 0;
    // `typed` put in as its keys put it, one after the other.
    virtual void putTyped(const QString& typed) = 0;
    // The caption its messages name the text by.
    virtual QString typedTextCaption() const = 0;
};

} // namespace velmora

Q_DECLARE_INTERFACE(velmora::KeyTypedText, "velmora.KeyTypedText")
