#pragma once
#include <QString>
#include <QVariant>

class QComboBox;

namespace velmora {

// Shows a stored value in a pick list. A value the list does not offer (a workplace renamed
// since, a code of an older list) is shown as it is stored, offered for this record only, so that
// it is seen and a save of the record keeps it; such a value shown for an earlier record leaves
// the list. An empty value selects the list's empty item, or nothing.
// `data` is the value kept in the item's data (a code); shown by `text` when the list lacks it.
void showStoredChoice(QComboBox* box, const QVariant& data, const QString& text);
// The same for a list whose items are the stored texts themselves.
void showStoredText(QComboBox* box, const QString& text);

} // namespace velmora
