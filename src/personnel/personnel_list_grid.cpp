/*
 * Gives table views the common list look and connects them to the shared personnel list.
 * setupListGrid does the general part and puts the column chooser behind the corner button;
 * setupPersonnelListGrid adds date and money delegates by column number, and bindFullNameGrid
 * narrows a grid to the joined name. The chooser collects one tick per column and hands them to
 * applyColumnChoice, which checks them before it hides or shows anything.
 */
#include "personnel/personnel_list_grid.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_list.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Changes only the text on screen; the model keeps the stored value, so sorting and searching are
// not affected. A value that does not read as a date is shown as it is.
class DateCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QDate d = dateFrom(value);
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStyledItemDelegate::displayText(value, locale);
    }
};

// Amounts as the program shows them: "#,##0.00" with the Turkish separators (22.104,70).
class MoneyCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Tested before the conversion, since a NULL number converts to 0 and would appear as 0,00
        // instead of an empty cell.
        if (value.isNull() || value.toString().isEmpty())
            return QStyledItemDelegate::displayText(value, locale);
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? formatNumber(v, QStringLiteral("#,##0.00")) : QStyledItemDelegate::displayText(value, locale);
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills in the alignment from the model, so the right alignment has to be
        // set after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// Takes the type from the declared schema, so a column declared as money is formatted without
// being marked in the grid's list. An unknown table or field counts as not money.
bool isMoneyField(const QString& field)
{
    const TableDef* pers = SchemaRegistry::instance().find(DbKind::Company, pers::table);
    const ColumnDef* c = pers ? pers->column(field) : nullptr;
    return c && c->type == ColumnType::Money;
}

} // namespace

void setupListGrid(QTableView* grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setStyleSheet(QStringLiteral("QTableView { background: white; alternate-background-color: rgb(255,255,192); }"));
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->setCornerButtonEnabled(true);
    // The corner opens the column chooser instead of selecting everything.
    if (auto* corner = grid->findChild<QAbstractButton*>()) {
        // Removes the button's built-in select-all. It must come before the connect below, which
        // it would otherwise undo as well.
        corner->disconnect();
        corner->setToolTip(QString::fromUtf8(kColumnChooserTitle));
        QObject::connect(corner, &QAbstractButton::clicked, grid, [grid] { chooseColumns(grid); });
    }
}

void setupPersonnelListGrid(QTableView* grid)
{
    setupListGrid(grid);
    // A view does not take ownership of its delegates, so the grid is made their parent and
    // deletes them. One object of each kind serves all its columns.
    auto* dates = new DateCell(grid);
    auto* money = new MoneyCell(grid);
    // k can be used as the model's column because the SELECT lists these fields first and in this
    // order.
    for (int k = 0; k < personnelListColumns().size(); ++k) {
        if (personnelListColumns()[k].isDate)
            grid->setItemDelegateForColumn(k, dates);
        else if (isMoneyField(personnelListColumns()[k].field))
            grid->setItemDelegateForColumn(k, money);
    }
}

RowActions addRowActions(QTableView* grid)
{
    // With this policy the view shows its own actions as the context menu, so addActions below is
    // all the menu needs.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    RowActions a{new QAction(QStringLiteral("Satır Sil"), grid), new QAction(QStringLiteral("Düzelt"), grid)};
    a.remove->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    a.fix->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    grid->addActions({a.remove, a.fix});
    return a;
}

bool applyColumnChoice(QTableView* grid, const QList<bool>& shown)
{
    // An empty list is refused too, as it contains no true.
    if (!shown.contains(true)) {
        prompter().warning(QString::fromUtf8(kMsgOneColumnAtLeast));
        return false;
    }
    // Stops at the shorter of the two, so columns beyond the end of the list keep their present
    // state.
    for (int k = 0; k < shown.size() && k < grid->model()->columnCount(); ++k)
        grid->setColumnHidden(k, !shown[k]);
    return true;
}

void chooseColumns(QTableView* grid)
{
    if (!grid->model())
        return;
    QDialog dialog(grid);
    dialog.setWindowTitle(QString::fromUtf8(kColumnChooserTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("kolonListesi"));
    const int n = grid->model()->columnCount();
    for (int k = 0; k < n; ++k) {
        auto* item = new QListWidgetItem(grid->model()->headerData(k, Qt::Horizontal).toString(), list);
        // Leaving out the selectable and editable flags means a row can be ticked but neither
        // highlighted nor renamed.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(grid->isColumnHidden(k) ? Qt::Unchecked : Qt::Checked);
    }
    layout->addWidget(list);
    auto* ok = new QPushButton(QStringLiteral("&Tamam"), &dialog);
    layout->addWidget(ok);
    // Capturing by reference works because exec() below keeps these locals alive until the dialog
    // closes. A refused choice leaves the dialog open with its ticks.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        QList<bool> shown;
        for (int k = 0; k < n; ++k)
            shown << (list->item(k)->checkState() == Qt::Checked);
        if (applyColumnChoice(grid, shown))
            dialog.accept();
    });
    dialog.exec();
}

void bindFullNameGrid(PersonnelList& list, QTableView* grid)
{
    list.bind(grid);
    setupListGrid(grid);
    const auto onlyFullName = [&list, grid] {
        // Looked up again on each run, since the column's position belongs to the result just
        // loaded. Before the first load there are no columns and the loop does nothing.
        const int keep = list.column(QStringLiteral("adsoyad"));
        for (int k = 0; k < list.model()->columnCount(); ++k)
            grid->setColumnHidden(k, k != keep);
        grid->horizontalHeader()->setStretchLastSection(true);
    };
    // Using the grid as context ends the connection when the grid is destroyed. The direct call
    // below covers a list that was loaded earlier.
    QObject::connect(&list, &PersonnelList::reloaded, grid, onlyFullName);
    onlyFullName();
}

} // namespace velmora
