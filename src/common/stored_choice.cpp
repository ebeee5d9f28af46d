/*
 * Both entry points first remove the items an earlier record left behind, then look the value up
 * and add it as a marked item when the list lacks it. The mark kept in the item's data is what
 * lets the next call find and remove it.
 */
#include "common/stored_choice.h"

#include <QComboBox>

namespace velmora {

namespace {
// Marks an item offered only for the record shown.
constexpr int kOfferedForRecordRole = Qt::UserRole + 71;

void dropOfferedForRecord(QComboBox* box)
{
    // Runs from the end because removeItem moves the later items down one place.
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kOfferedForRecordRole).toBool())
            box->removeItem(i);
}

void select(QComboBox* box, int index, const QVariant& data, const QString& text)
{
    // With an empty text nothing is added, so a missing item leaves index at -1 and the box
    // without a selection.
    if (index < 0 && !text.isEmpty()) {
        box->addItem(text, data);
        index = box->count() - 1;
        box->setItemData(index, true, kOfferedForRecordRole);
    }
    box->setCurrentIndex(index);
    if (index < 0 && box->isEditable())
        box->setEditText(QString());
}
} // namespace

void showStoredChoice(QComboBox* box, const QVariant& data, const QString& text)
{
    if (!box)
        return;
    dropOfferedForRecord(box);
    const bool empty = !data.isValid() || data.toString().isEmpty();
    if (empty) {
        // The item standing for "none" (empty data, as "Firma Gibi"), else an empty one.
        int none = box->findData(QString());
        if (none < 0)
            none = box->findText(QString());
        select(box, none, data, QString());
        return;
    }
    select(box, box->findData(data), data, text);
}

void showStoredText(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    dropOfferedForRecord(box);
    select(box, box->findText(text), text, text);
}

} // namespace velmora
