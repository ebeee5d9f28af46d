/*
 * Edits a plain name list through two text boxes above a grid of its rows. refresh loads the rows,
 * a click makes Duzelt copy one into the boxes, and Sakla writes the boxes back through
 * EditedRecord and NameListStore, then clears them and reloads. The hidden key box m_key carries
 * the state between these steps: filled, the next save corrects that row; empty, it adds a new
 * one. The constructor only sets up the widgets, so refresh has to be called before the first rows
 * appear.
 */
#include "personnel/definitions_window.h"

#include "common/checked_entry.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/row_store.h"
#include "common/prompter.h"
#include "personnel/personnel_list_grid.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// db goes into both the store and m_db, and the two handles share one connection. The widgets end
// up as children of the window, so Qt deletes them with it.
NameListWindow::NameListWindow(QSqlDatabase db, const NameListKind& kind, const QString& nameLabel,
                               const QString& gridName, QWidget* parent)
    : QWidget(parent), m_store(db, kind), m_db(db)
{
    auto* outer = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("baslikLabel"));
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_heading->setFont(big);
    m_heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_heading);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("FirmaAdiEdit"));
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("aciklamaEdit"));
    // Both fields hold 20 characters: a longer text is refused by the caption, never cut.
    markTextEntry(m_name, nameLabel, 20);
    markTextEntry(m_description, QStringLiteral("Açıklama"), 20);
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("kayitnoEdit"));
    m_key->setReadOnly(true);
    m_key->hide();
    form->addRow(nameLabel, m_name);
    form->addRow(QStringLiteral("Açıklama"), m_description);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    const auto add = [&](const QString& text, const QString& name, void (NameListWindow::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    add(QStringLiteral("Sakla"), QStringLiteral("saklaBtn"), &NameListWindow::Sakla);
    add(QStringLiteral("Yeni Ekle"), QStringLiteral("yeniBtn"), &NameListWindow::YeniEkle);
    add(QStringLiteral("Satır Sil"), QStringLiteral("silBtn"), &NameListWindow::SatirSil);
    auto* closeBtn = new QPushButton(QStringLiteral("Kapat"), this);
    closeBtn->setObjectName(QStringLiteral("kapatBtn"));
    buttons->addWidget(closeBtn);
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);
    outer->addLayout(buttons);

    m_grid = new QTableView(this);
    m_grid->setObjectName(gridName);
    m_model = new QSqlQueryModel(this);
    m_grid->setModel(m_model);
    setupListGrid(m_grid);
    const RowActions actions = addRowActions(m_grid);
    connect(actions.remove, &QAction::triggered, this, &NameListWindow::SatirSil);
    connect(actions.fix, &QAction::triggered, this, &NameListWindow::Duzelt);
    // A row clicked (or double-clicked) is the row to correct, as "Düzelt" takes it.
    const auto loadRow = [this](const QModelIndex& at) {
        // Duzelt reads the grid's current index, so it has to be set first.
        m_grid->setCurrentIndex(at);
        Duzelt();
    };
    connect(m_grid, &QTableView::clicked, this, loadRow);
    connect(m_grid, &QTableView::doubleClicked, this, loadRow);
    outer->addWidget(m_grid, 1);
    // The callbacks read m_key when they are called, not now, so the record follows whichever row
    // is in the boxes.
    m_record = new EditedRecord(this, m_db,
                              {kind.table, QStringLiteral("saklaBtn"), [this] { return QVariant(m_key->text()); },
                               [this](const QVariant& key) { openRow(key.toInt()); },
                               [this] {
                                   YeniEkle();
                                   refresh();
                               }});
    // Any field but the name field gets the caption of the description box, which holds as long as
    // Sakla writes just these two fields.
    m_record->setCaptions([this](const QString& field) {
        return EditedRecord::captionOf(field == m_store.kind().nameField ? m_name : m_description);
    });
    resize(420, 420);
}

// The list is reloaded first, so the key is compared with current rows. Keys are unique, so at
// most one row matches; with no match the boxes stay as they are.
void NameListWindow::openRow(int key)
{
    refresh();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->index(r, 0).data().toInt() == key) {
            m_grid->setCurrentIndex(m_model->index(r, 1));
            Duzelt();
        }
}

void NameListWindow::setHeading(const QString& text)
{
    m_heading->setText(text);
}

QString NameListWindow::heading() const
{
    return m_heading->text();
}

void NameListWindow::refresh()
{
    if (!m_db.isOpen()) {
        m_model->clear();
        return;
    }
    const NameListKind& k = m_store.kind();
    // The column order matters: Duzelt reads key, name and description from columns 0, 1 and 2,
    // and openRow and SatirSil take the key from 0. For departments these are bid, anabolum and
    // aciklama, sorted by bid.
    m_model->setQuery(exec(m_db, QStringLiteral("SELECT %1, %2, aciklama FROM %3 ORDER BY %1")
                                     .arg(quoteIdent(k.keyField), quoteIdent(k.nameField), quoteIdent(k.table))));
    // Headers are set after the query because setHeaderData refuses a section the model does not
    // have.
    m_model->setHeaderData(1, Qt::Horizontal, k.table == QLatin1String("bolum") ? QStringLiteral("Ana Bölüm")
                                                                                 : QStringLiteral("Görev"));
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Açıklama"));
    m_grid->setColumnHidden(0, true);
}

void NameListWindow::Duzelt()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return;
    m_key->setText(m_model->index(row, 0).data().toString());
    m_name->setText(m_model->index(row, 1).data().toString());
    m_description->setText(m_model->index(row, 2).data().toString());
    // Comes last, as the record's key callback reads the m_key text set above.
    m_record->begin();
}

void NameListWindow::YeniEkle()
{
    m_key->clear();
    m_name->clear();
    m_description->clear();
}

void NameListWindow::Sakla()
{
    if (!checkedEntriesReadable({m_name, m_description}) || !m_record->mayWrite())
        return;
    // Only what was changed here: another instance's change of the other field stays.
    const QString nameField = m_store.kind().nameField;
    const QString descriptionField = QStringLiteral("aciklama");
    Row row{{nameField, m_name->text()}, {descriptionField, m_description->text()}};
    // The store is given the values in checked, not the box texts, since the record may have
    // adjusted them to keep another instance's change. Any refusal by the store counts as not
    // saved.
    const bool saved = m_record->writeKeepingOthersChanges(row, [&](Row& checked) {
        return m_store.save(m_key->text(), checked.text(nameField), checked.text(descriptionField)) == NameSave::Saved;
    });
    // A refused save leaves the key and the texts in place, so the user can correct them and try
    // again.
    if (!saved)
        return;
    YeniEkle();
    refresh();
}

void NameListWindow::SatirSil()
{
    // Works on the grid's current row, whatever the boxes show.
    const int row = m_grid->currentIndex().row();
    if (row < 0)
        return;
    if (prompter().yesNo(QString::fromUtf8(kMsgDeleteRow)) != Answer::Yes)
        return;
    m_store.remove(m_model->index(row, 0).data().toInt());
    refresh();
}

} // namespace velmora
