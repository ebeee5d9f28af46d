#pragma once
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace velmora {

// The message of a code typed into a pick cell or box that its list does not hold.
QString codeNotInListMessage(const QString& caption, const QString& text, const QStringList& items);

// The item of `items` that `text` names (the same text, in any letter case); empty when none.
QString listedCode(const QStringList& items, const QString& text);

// The delegate of a grid's code and pick cells: the cell's editor is its list, where a code is
// picked or typed whole (the first key typed replaces the cell's text; nothing is completed
// for the clerk). A text its list does not hold is refused naming the column, the cursor stays
// on the cell and the cell keeps what it held; a cell left as it was is not written.
class CodeCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `emptyTaken`: the cell may be emptied (a kind not given yet).
    CodeCellDelegate(QStringList items, QObject* parent, bool emptyTaken = false);
    // A list that changes while the grid lives (the kinds of movements), read when a cell is edited.
    CodeCellDelegate(std::function<QStringList()> items, QObject* parent, bool emptyTaken = false);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<QStringList()> m_items;
    bool m_emptyTaken;
};

} // namespace velmora
