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

// Pasted text follows the rule of typed text in every box and cell editor: Ctrl+V (or
// Shift+Insert) puts the clipboard's text in as it stands, for the box's own rule to take or
// refuse by name. Where the box would keep another text (cut to its length, the characters its
// keys drop left out, another figure made of it), the paste is taken back, the box shows what it
// held, and the refusal names the box. Date boxes read a pasted date by their own rule.
void installPasteRule(QApplication& app);

} // namespace velmora
