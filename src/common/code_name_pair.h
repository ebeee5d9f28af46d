#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// An entry of a list that a code and a name name together (a tax office, a profession), with
// the further texts that go with it (a tax office's province).
struct CodeNameEntry {
    QString code;
    QString name;
    QStringList others = {};
};

// How the messages call the edits, the list and one of its entries.
struct CodeNameWords {
    QString codeCaption;            // "Vergi D. Kodu"
    QString nameCaption;            // "Vergi Dairesi"
    QStringList otherCaptions = {}; // "İli", one per further text
    QStringList otherPlaces = {};   // where an entry's further text puts it: "%1 ilindedir"
    QString listed;                 // "vergi daireleri listesinde"
    QString entry;                  // "vergi dairesi"
    QString entryOf;                // "vergi dairesinin"
    QString pickTogether;           // the line that points at the picker
};

// The edit left: the code's, the name's, or the further text's of index `other`.
struct CodeNameEdit {
    enum Kind { Code, Name, Other } kind;
    int other = 0;
};

struct CodeNameLeave {
    std::optional<CodeNameEntry> entry; // the edits take it
    QString message;                    // refused: the edit left goes back to its earlier text
};

// The edits of a code, its name (and further texts) name one entry. When one of them is left
// after typing: an entry found by the typed code, or by the typed name (the code or the further
// texts telling apart entries of the same name), fills them all; a text that names another entry
// than the other edits do (a code missing from the list beside a listed name, a name missing
// from the list beside a listed code, a further text that is not the entry's, a name several
// entries carry) is refused with a message naming the edit. An entry missing from the list,
// typed in every edit, is taken as typed; so is everything when the list is empty, and an
// emptied code or name.
CodeNameLeave leaveCodeName(const QList<CodeNameEntry>& entries, const CodeNameWords& words, CodeNameEdit left,
                            const CodeNameEntry& typed);

} // namespace velmora
