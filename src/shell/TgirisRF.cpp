/*
 * Shows the registered companies in a grid and turns the chosen row into an action that depends on
 * the picker mode. `openPicker` sets the mode, fills the list through `Raporla` and shows the
 * window; `JvXPButton3Click` then acts on that mode and puts it back to Login. Every fill goes
 * through `runQuery`, which keeps the cursor on the same company by its code, since row numbers
 * change with order and filter. Deleting goes through the company window's editor when that window
 * exists, otherwise through an editor made for the moment.
 */
#include "shell/TgirisRF.h"
#include "common/widget_helpers.h"

#include "common/connections.h"
#include "common/database.h"
#include "common/unsaved_work.h"
#include "common/fetch_rows.h"
#include "common/list_search.h"
#include "common/prompter.h"
#include "common/session.h"
#include "shell/TgirisF.h"
#include "shell/backup_panel.h"
#include "shell/company_editor.h"
#include "shell/hooks.h"
#include "shell/status_bar.h"
#include "shell/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {
struct ListColumn {
    const char* field;
    const char* title;
};
// Entry i describes model column i + 1, because model column 0 is the hidden `fid`: "firmaadi" is
// entry 1 and column 2. The constructor, `runQuery` and `titleClick` rely on this offset, so the
// order here must match the query's columns.
constexpr ListColumn kColumns[] = {{"kodu", "Firma Kodu"}, {"firmaadi", "Firma Adı / Ünvanı"}, {"bostext2", "Aktif/Pasif"}};

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    // Enter moves between the list's controls; no button takes it as a click.
    auto* b = namedButton(caption, QString::fromLatin1(name), parent);
    b->setAutoDefault(false);
    return b;
}

// Odd records (counted from 1) light yellow, even ones white.
class CompanyListModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows count from 0 and records from 1: row 0 is record 1 and yellow, row 1 is record 2
        // and white.
        if (role == Qt::BackgroundRole)
            return index.row() % 2 == 0 ? QColor(255, 255, 192) : QColor(Qt::white);
        return QSqlQueryModel::data(index, role);
    }
};

// Can be null; the callers test the result before using it.
TgirisF* companyWindow() { return shell::WindowRegistry::get<TgirisF>(QStringLiteral("girisF")); }
} // namespace

// Builds the controls only; the grid stays empty until `Raporla` runs.
TgirisRF::TgirisRF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    asksAboutOwnWork(this); // its close asks about its boxes too
    setObjectName(QStringLiteral("girisRF"));
    setWindowTitle(QStringLiteral("Velmora - Kayıtlı Firma Listesi ve Yedekleme Ayarları"));
    // A pick asked for by a window of the earlier company or year (copying its personnel, the
    // payroll's other company) is never made in the next one: the picker is closed and back
    // to picking the company to log into.
    connect(&session(), &Session::recordsInvalidated, this, [this] {
        if (m_pickerMode == shell::CompanyPickerMode::Login)
            return;
        m_pickerMode = shell::CompanyPickerMode::Login;
        hide();
    });
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("BulEdit"));
    m_find->setPlaceholderText(QStringLiteral("Firma adı"));
    auto* find = button(QStringLiteral("Ara"), "JvXPButton12", this);
    m_passive = new QCheckBox(QStringLiteral("Pasif Firmaları Göster"), this);
    m_passive->setObjectName(QStringLiteral("CheckBox3"));
    // Does not start `CheckBox3Click`: that is connected to `clicked`, which `setChecked` does not
    // emit.
    m_passive->setChecked(shell::readShowPassive());
    auto* refreshB = button(QStringLiteral("Listeyi Yenile"), "JvXPButton11", this);
    top->addWidget(m_find, 1);
    top->addWidget(find);
    top->addWidget(m_passive);
    top->addWidget(refreshB);
    layout->addLayout(top);

    m_model = new CompanyListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("FirmalarGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_grid, 1);

    // The columns the user wants to see.
    auto* chooser = new QMenu(QStringLiteral("Gösterilecek Kolonları Seç"), this);
    chooser->setObjectName(QStringLiteral("KolonSec"));
    for (int i = 0; i < 3; ++i) {
        QAction* a = chooser->addAction(QString::fromUtf8(kColumns[i].title));
        a->setCheckable(true);
        a->setChecked(true);
        // The menu counts the visible columns from 0, the grid has `fid` before them, hence i + 1.
        connect(a, &QAction::toggled, this, [this, i](bool on) { m_grid->setColumnHidden(i + 1, !on); });
    }
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* pick = popup->addAction(QStringLiteral("Seç"));
    QAction* del = popup->addAction(QStringLiteral("Firmayı Sil"));
    popup->addMenu(chooser);
    QAction* closeA = popup->addAction(QStringLiteral("Kapat"));
    // The backup settings and buttons under the list.
    m_backup = new shell::BackupPanel([this] { return currentCode(); }, this);
    m_backup->addMenuItems(popup);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& p) { popup->popup(m_grid->viewport()->mapToGlobal(p)); });
    connect(pick, &QAction::triggered, this, &TgirisRF::JvXPButton3Click);
    connect(del, &QAction::triggered, this, &TgirisRF::JvXPButton2Click);
    // `hide()` sends no close event, so this entry and the "KAPAT" button must ask `mayClose`
    // themselves.
    connect(closeA, &QAction::triggered, this, [this] {
        if (m_backup->mayClose())
            hide();
    });

    auto* bottom = new QHBoxLayout;
    auto* pickB = button(QStringLiteral("Firmayı Seç"), "JvXPButton3", this);
    auto* delB = button(QStringLiteral("Seçili Firmayı Sil"), "JvXPButton2", this);
    auto* closeB = button(QStringLiteral("KAPAT"), "JvXPButton4", this);
    bottom->addWidget(pickB);
    bottom->addWidget(delB);
    bottom->addStretch(1);
    bottom->addWidget(closeB);
    layout->addLayout(bottom);
    layout->addWidget(m_backup);
    m_status = new shell::PanelStatusBar(this);
    layout->addWidget(m_status);

    connect(find, &QPushButton::clicked, this, &TgirisRF::JvXPButton12Click);
    connect(m_find, &QLineEdit::returnPressed, this, &TgirisRF::JvXPButton12Click);
    connect(refreshB, &QPushButton::clicked, this, &TgirisRF::Raporla);
    connect(m_passive, &QCheckBox::clicked, this, &TgirisRF::CheckBox3Click);
    connect(pickB, &QPushButton::clicked, this, &TgirisRF::JvXPButton3Click);
    connect(delB, &QPushButton::clicked, this, &TgirisRF::JvXPButton2Click);
    connect(closeB, &QPushButton::clicked, this, [this] {
        if (m_backup->mayClose())
            hide();
    });
    connect(m_grid, &QTableView::doubleClicked, this, &TgirisRF::JvXPButton3Click);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TgirisRF::titleClick);
    resize(760, 640);
}

// Replaces the list with the query's result. A failed query throws before the model is touched, so
// the old list stays on screen.
void TgirisRF::runQuery(const shell::CompanyListQuery& q)
{
    // Read before `setQuery`, which resets the model and with it the grid's current row.
    const QString code = currentCode();
    QSqlQuery query(connections().db(Conn::Genel));
    query.prepare(q.sql());
    if (!query.exec())
        throw DbError(query.lastError().text(), query.lastError().driverText());
    m_model->setQuery(std::move(query));
    // QSqlQueryModel may load a result in blocks, and `rowCount()` counts only loaded rows;
    // `moveTo` and `setCurrentRow` go by that count and would miss the rest.
    fetchAllRows(*m_model);
    m_grid->setColumnHidden(0, true); // fid
    // Titles can only be set once the query is in: the model refuses header data for a column it
    // does not have.
    for (int i = 0; i < 3; ++i)
        m_model->setHeaderData(i + 1, Qt::Horizontal, QString::fromUtf8(kColumns[i].title));
    m_grid->setColumnWidth(1, 110);
    m_grid->setColumnWidth(2, 330);
    // The earlier company may be gone or filtered out, or there was none: then the first row
    // becomes current, and in an empty list no row does.
    if (!moveTo(code))
        setCurrentRow(m_model->rowCount() > 0 ? 0 : -1);
}

// Uses a fresh query rather than `m_query`, so the list returns to its default order while the
// state of the title clicks is kept.
void TgirisRF::Raporla()
{
    shell::CompanyListQuery q;
    q.showPassive = m_passive->isChecked();
    runQuery(q);
}

// Column 2, for example, sorts by entry 1, "firmaadi"; anything outside 1 to 3 is ignored.
// `m_query` lives on between clicks, so one click can build on the last.
void TgirisRF::titleClick(int column)
{
    if (column < 1 || column > 3)
        return;
    m_query.showPassive = m_passive->isChecked();
    if (m_query.clickTitle(QString::fromLatin1(kColumns[column - 1].field)))
        runQuery(m_query);
}

void TgirisRF::CheckBox3Click()
{
    if (!m_listReady)
        return;
    // Comes before the write: when the list cannot be read, the `DbError` leaves here and the
    // setting is not stored.
    Raporla();
    // Stored at once; the backup panel's save then has nothing of it left to write.
    if (shell::writeShowPassive(m_passive->isChecked()))
        m_backup->showPassiveStored(m_passive->isChecked());
}

int TgirisRF::currentRow() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Any row outside the list, such as the -1 of `currentRow`, clears the cursor.
void TgirisRF::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        m_grid->setCurrentIndex(QModelIndex());
        return;
    }
    // Column 1, since column 0 is hidden.
    m_grid->setCurrentIndex(m_model->index(row, 1));
    m_grid->selectRow(row);
}

QString TgirisRF::currentCode() const
{
    const int row = currentRow();
    return row < 0 ? QString() : m_model->record(row).value(QStringLiteral("kodu")).toString();
}

// 0 stands for no current row.
int TgirisRF::currentFid() const
{
    const int row = currentRow();
    return row < 0 ? 0 : m_model->record(row).value(QStringLiteral("fid")).toInt();
}

// Compares whole codes, case included, and stops at the first match. When it returns false the
// cursor has not moved, so callers can choose their own fallback.
bool TgirisRF::moveTo(const QString& code)
{
    if (code.isEmpty())
        return false;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->record(r).value(QStringLiteral("kodu")).toString() == code) {
            setCurrentRow(r);
            return true;
        }
    return false;
}

void TgirisRF::JvXPButton12Click()
{
    int row = currentRow();
    // Model column 2 is "firmaadi", the only one searched here; the cursor's row is handed over as
    // the place to go on from.
    findNextByName(*m_model, row, {2}, m_find->text());
    setCurrentRow(row);
}

// Reads the company again by its `fid` instead of using the code in the grid, as the list may be
// older than the table. When the row is gone, the window stays open and the mode is kept for
// another pick.
void TgirisRF::JvXPButton3Click()
{
    const int fid = currentFid();
    const std::optional<shell::CompanyRow> r = shell::CompanyTable(connections().db(Conn::Genel)).byId(fid);
    if (!r)
        return; // deleted meanwhile
    const QString code = r->code();
    switch (m_pickerMode) {
    case shell::CompanyPickerMode::Login:
        shell::setMainCompanyCode(code);
        // The company window follows the pick only while it is browsing; in any other state it
        // holds work that a load would replace.
        if (TgirisF* w = companyWindow(); w && w->editor().state() == shell::CompanyEditor::State::Browse)
            w->loadCompany(fid);
        break;
    case shell::CompanyPickerMode::CopyPersonnel:
        // Set before the hook runs, so that code called by the hook already finds the new target.
        connections().otherCompanyCode = code;
        shell::Hooks::run(shell::hook::CopyPersonnelToCompany, code);
        break;
    case shell::CompanyPickerMode::PayrollOther:
        shell::Hooks::run(shell::hook::PayrollOtherCompany, code);
        break;
    }
    m_pickerMode = shell::CompanyPickerMode::Login;
    hide();
}

void TgirisRF::closeEvent(QCloseEvent* event)
{
    // The title bar's close asks as "KAPAT" does.
    if (isVisible() && !m_backup->mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Deletes the current company after a question, then rebuilds the list; the deleted code is no
// longer found there, so `runQuery` goes to the first row.
void TgirisRF::JvXPButton2Click()
{
    const int fid = currentFid();
    if (!shell::CompanyTable(connections().db(Conn::Genel)).byId(fid))
        return;
    if (prompter().yesNo(shell::kMsgDeleteQuestion) != Answer::Yes)
        return;
    TgirisF* w = companyWindow();
    if (w) {
        // A new company being typed in the company window is given up, nothing deleted.
        if (w->editor().state() == shell::CompanyEditor::State::Insert) {
            w->JvXPButton2Click();
            return;
        }
        // The load must come first: the company window's delete works on the row it shows. When
        // the load fails, nothing is deleted.
        if (w->loadCompany(fid))
            w->JvXPButton4Click();
    } else {
        shell::CompanyEditor editor(connections().db(Conn::Genel));
        if (editor.load(fid))
            editor.remove();
    }
    Raporla();
}

// The list is rebuilt before `moveTo`, which can only find loaded rows. In Login mode an empty
// `currentCode` is replaced by the code in the company window; in the other modes the cursor stays
// where `runQuery` left it.
void TgirisRF::openPicker(shell::CompanyPickerMode mode, const QString& currentCode)
{
    auto* w = shell::WindowRegistry::get<TgirisRF>(QStringLiteral("girisRF"));
    if (!w)
        return;
    w->m_pickerMode = mode;
    w->Raporla();
    if (mode == shell::CompanyPickerMode::Login) {
        QString code = currentCode;
        if (code.isEmpty())
            if (TgirisF* giris = companyWindow())
                code = giris->editor().row().code();
        w->moveTo(code);
    }
    w->m_listReady = true;
    shell::restoreAndCentre(w);
    w->activateWindow();
}

} // namespace velmora
