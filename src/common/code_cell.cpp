/*
 * Edits a grid cell through a combo box whose entries come from the m_items function. Opening a
 * cell runs createEditor, which fills the box, then setEditorData, which shows the held value. On
 * commit, setModelData looks the typed text up with listedCode and writes the list's own spelling,
 * or refuses it and leaves the model untouched.
 */
#include "common/code_cell.h"

#include "common/amount_text.h"
#include "common/turkish_text.h"

#include <QComboBox>
#include <QLineEdit>

namespace velmora {

QString codeNotInListMessage(const QString& caption, const QString& text, const QStringList& items)
{
    QStringList shown;
    for (const QString& i : items)
        if (!i.trimmed().isEmpty() && shown.size() < 12)
            shown << i;
    if (items.size() > shown.size() + 1)
        shown << QStringLiteral("...");
    // The three texts go in through one arg call, so a "%1" typed by the clerk is shown as it
    // stands and not filled in.
    return QStringLiteral("\"%1\" alanına girilen \"%2\" listede yoktur: bu alana listedekilerden biri seçilir ya da "
                          "tam olarak yazılır (%3).\n\rKayıt yapılmadı.")
        .arg(caption.simplified(), text.trimmed(), shown.join(QStringLiteral(", ")));
}

QString listedCode(const QStringList& items, const QString& text)
{
    // An exact match is sought through the whole list first, so of two items differing only in
    // letter case the one typed wins.
    const QString t = text.trimmed();
    for (const QString& i : items)
        if (i == t)
            return i;
    const QString upper = TrUpperCase(t);
    for (const QString& i : items)
        if (TrUpperCase(i) == upper)
            return i;
    return {};
}

CodeCellDelegate::CodeCellDelegate(QStringList items, QObject* parent, bool emptyTaken)
    : CodeCellDelegate([list = std::move(items)] { return list; }, parent, emptyTaken)
{
}

// The fixed-list constructor delegates here with a lambda returning its copy, so the other methods
// know only m_items.
CodeCellDelegate::CodeCellDelegate(std::function<QStringList()> items, QObject* parent, bool emptyTaken)
    : QStyledItemDelegate(parent), m_items(std::move(items)), m_emptyTaken(emptyTaken)
{
}

QWidget* CodeCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without NoInsert, pressing Enter would add the typed text to the box's own entries.
    box->setInsertPolicy(QComboBox::NoInsert);
    // A code is typed whole: "0" completed to "01" would be another code than the one typed.
    box->setCompleter(nullptr);
    box->addItems(m_items());
    return box;
}

void CodeCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    const QString held = index.data(Qt::EditRole).toString();
    const int at = box->findText(held);
    if (at >= 0)
        box->setCurrentIndex(at);
    // Adding the items had already selected the first one; this shows the held text even when the
    // list lacks it.
    box->setEditText(held);
    // The first key typed replaces the code, as in a cell typed into.
    box->lineEdit()->selectAll();
}

void CodeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QString typed = static_cast<QComboBox*>(editor)->currentText().trimmed();
    const QString held = index.data(Qt::EditRole).toString();
    if (typed == held.trimmed())
        return; // left as it was: nothing is written
    if (typed.isEmpty() && m_emptyTaken) {
        model->setData(index, QString(), Qt::EditRole);
        return;
    }
    const QStringList items = m_items();
    const QString code = listedCode(items, typed);
    // An empty result means either no match or a match with a listed empty item, so an empty text
    // is refused only when the list has no such item.
    if (code.isEmpty() && !(typed.isEmpty() && items.contains(QString()))) {
        keepCursorOnRefusedCell(parent(), index);
        tellAfterCellEdit(codeNotInListMessage(model->headerData(index.column(), Qt::Horizontal).toString(), typed, items));
        return;
    }
    model->setData(index, code, Qt::EditRole);
}

} // namespace velmora
