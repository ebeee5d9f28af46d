/*
 * Lists a grid's columns with check boxes and writes the ticks back to the grid. The constructor
 * adds one item per model column, in order, so a list row number is also the column number that
 * apply uses. The grid must be non-null and stay alive as long as apply can run.
 */
#include "common/column_chooser.h"

#include "common/prompter.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

ColumnChooser::ColumnChooser(QTableView* grid, QWidget* parent) : QDialog(parent), m_grid(grid), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("ColumnChooser"));
    setWindowTitle(QStringLiteral("Gösterilecek Kolonları Seç"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* ok = new QPushButton(QStringLiteral("&Tamam"), this);
    ok->setObjectName(QStringLiteral("TamamButton"));
    layout->addWidget(ok);
    const QAbstractItemModel* model = grid->model();
    // A grid without a model gives an empty list, which apply then refuses.
    for (int c = 0; model && c < model->columnCount(); ++c) {
        auto* item = new QListWidgetItem(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(grid->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
    }
    connect(ok, &QPushButton::clicked, this, &ColumnChooser::apply);
    resize(280, 420);
}

bool ColumnChooser::apply()
{
    bool any = false;
    for (int c = 0; c < m_list->count(); ++c)
        any = any || m_list->item(c)->checkState() == Qt::Checked;
    // Tested before the grid is touched, so a refusal leaves every column as it was.
    if (!any) {
        prompter().warning(QStringLiteral("En az bir kolon seçilmelidir"));
        return false;
    }
    for (int c = 0; c < m_list->count(); ++c)
        m_grid->setColumnHidden(c, m_list->item(c)->checkState() != Qt::Checked);
    accept();
    return true;
}

} // namespace velmora
