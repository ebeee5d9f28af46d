/*
 * Runs the entry window for one kind of payment: a person list on the left, the entry form and the
 * grid of the working month's payments on the right. A picked person or a grid row taken for
 * correction fills the edits; saving checks them, asks, writes through the store and reads the
 * month again. The hidden record number chooses the kind of save: empty means a new row, a
 * positive number the row to correct. The working month lives in the session, whose signals refill
 * the window. The person panel stays idle until a personnel list is set.
 */
#include "accounts/payment_window.h"
#include "accounts/posting_notes.h"

#include "common/date_box.h"
#include "accounts/grid_paint.h"
#include "common/enter_moves.h"
#include "common/amount_text.h"
#include "common/failure_text.h"
#include "common/amount_edit.h"
#include "common/connections.h"
#include "common/edited_record.h"
#include "common/database.h"
#include "common/list_search.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "personnel/TozlukraporF.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_list_grid.h"
#include "shell/TyardimF.h"
#include "shell/login.h"
#include "shell/working_year.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::accounts {

namespace {

// An empty money or whole-number field gives an empty cell, not 0, so a missing figure can be told
// from a stored zero. An invalid date gives an empty string from Qt.
QString cellText(const Row& r, const PaymentColumn& c)
{
    switch (c.kind) {
    case PaymentColumn::Money: return r.isEmpty(c.field) ? QString() : formatNumber(r.number(c.field), QStringLiteral("#,##0.00"));
    case PaymentColumn::Date: return r.date(c.field).toString(QStringLiteral("dd.MM.yyyy"));
    case PaymentColumn::Whole: return r.isEmpty(c.field) ? QString() : QString::number(r.integer(c.field));
    // Text leaves the switch for the plain return below, and a new kind without a case of its own
    // would end there too.
    case PaymentColumn::Text: break;
    }
    return r.text(c.field);
}

QDateEdit* dateBox(const char* name, QWidget* parent)
{
    auto* d = new DateBox(QDate::currentDate(), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

// The arguments are moved into members before the body runs, so the body has to use m_db, m_store
// and m_spec. No rows are loaded here: refresh() calls the virtual showTotals(), which during
// construction would run this class's empty version. prepare() loads them later.
PaymentWindow::PaymentWindow(QSqlDatabase db, std::unique_ptr<PaymentStore> store, PaymentWindowSpec spec, QWidget* parent)
    : QWidget(parent), m_db(std::move(db)), m_store(std::move(store)), m_spec(std::move(spec))
{
    setObjectName(QString::fromLatin1(m_spec.instance));
    setWindowTitle(QString::fromUtf8(m_spec.caption));
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(buildPersonPanel());
    m_right = new QVBoxLayout;
    outer->addLayout(m_right, 1);

    // The month of the whole program.
    auto* top = new QGroupBox(QString::fromUtf8(m_spec.monthTitle), this);
    auto* topRow = new QHBoxLayout(top);
    m_monthLabel = new QLabel(top);
    m_monthLabel->setObjectName(QStringLiteral("AyLabel"));
    m_monthLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    m_months = new QComboBox(top);
    m_months->setObjectName(QStringLiteral("JvDBLookupCombo1"));
    m_months->setMaxVisibleItems(12);
    topRow->addWidget(m_monthLabel);
    topRow->addWidget(m_months);
    topRow->addStretch();
    m_right->addWidget(top);

    auto* entry = new QGroupBox(this);
    m_form = new QGridLayout(entry);
    m_right->addWidget(entry);
    m_code = addEdit("Kodu", "koduEdit", true);
    auto* names = new QWidget(this);
    auto* namesRow = new QHBoxLayout(names);
    namesRow->setContentsMargins(0, 0, 0, 0);
    m_firstName = new QLineEdit(names);
    m_firstName->setObjectName(QStringLiteral("FirmaAdiEdit"));
    m_firstName->setReadOnly(true);
    m_surname = new QLineEdit(names);
    m_surname->setObjectName(QStringLiteral("soyadiEdit"));
    m_surname->setReadOnly(true);
    namesRow->addWidget(m_firstName);
    namesRow->addWidget(m_surname);
    addRow("Adı Soyadı", names);
    // eventFilter() turns a double-click on one of these read-only edits into opening the person
    // picker.
    for (QLineEdit* e : {m_code, m_firstName, m_surname})
        e->installEventFilter(this);
    m_wage = new QLineEdit(this);
    m_wage->setObjectName(QStringLiteral("brutEdit"));
    m_wage->setReadOnly(true);
    m_wageCaption = addRow("Brüt Ücreti", m_wage);
    m_wageCaption->setObjectName(QStringLiteral("Label6"));
    m_hired = dateBox("DateTimePicker2", this);
    // Not editable by hand, yet its date still goes into the saved row through editsToRow().
    m_hired->setEnabled(false);
    addRow(m_spec.hiredCaption, m_hired);
    m_date = dateBox("DateTimePicker1", this);
    addRow(m_spec.dateCaption, m_date);
    m_amount = new AmountEdit(this, QStringLiteral("Tutarı"));
    m_amount->setObjectName(QStringLiteral("islemTutariEdit"));
    m_amount->setFormatOnFocus(true);
    addRow("Tutarı", m_amount);
    m_description = addEdit("Açıklama", "aciklamaEdit");
    // Holds the key of the row being corrected. It is never shown, and clearing it makes the next
    // save a new row.
    m_recordNo = new QLineEdit(this);
    m_recordNo->setObjectName(QStringLiteral("kayitnoEdit"));
    m_recordNo->hide();

    m_buttons = new QHBoxLayout;
    m_right->addLayout(m_buttons);
    auto* save = addButton(m_spec.saveCaption, m_spec.saveName);
    auto* fresh = addButton(m_spec.newCaption, m_spec.newName);
    auto* correct = addButton("Düzelt", m_spec.correctName);
    auto* remove = addButton("Sil", m_spec.deleteName);
    connect(save, &QPushButton::clicked, this, [this] { Sakla(); });
    connect(fresh, &QPushButton::clicked, this, &PaymentWindow::Yeni);
    connect(correct, &QPushButton::clicked, this, &PaymentWindow::Duzelt);
    connect(remove, &QPushButton::clicked, this, &PaymentWindow::Sil);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    prepareListGrid(m_grid);
    m_grid->setColumnCount(int(m_spec.columns.size()));
    QStringList titles;
    for (const auto& c : m_spec.columns)
        titles << QString::fromUtf8(c.title);
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->installEventFilter(this);
    // Enter walks the month's rows cell by cell; the window's own Enter is for its edits.
    enterMovesInGrid(m_grid);
    m_right->addWidget(m_grid, 1);
    m_gridMenu = new QMenu(m_grid);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_gridMenu->popup(m_grid->viewport()->mapToGlobal(p)); });
    auto* rowDelete = m_gridMenu->addAction(QStringLiteral("Satır Sil"));
    rowDelete->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    auto* rowCorrect = m_gridMenu->addAction(QStringLiteral("Düzelt"));
    rowCorrect->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    // The keys work from the grid itself, not only while the pop-up menu is open.
    for (QAction* a : {rowDelete, rowCorrect}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut works only through a widget the action belongs to, so being in the pop-up
        // menu is not enough.
        m_grid->addAction(a);
    }
    connect(rowDelete, &QAction::triggered, this, &PaymentWindow::Sil);
    connect(rowCorrect, &QAction::triggered, this, &PaymentWindow::Duzelt);

    auto* bottom = new QHBoxLayout;
    auto* close = namedButton(QStringLiteral("Kapat"), QString::fromLatin1(m_spec.closeName), this);
    auto* help = namedButton(QStringLiteral("?"), QStringLiteral("yardimBut"), this);
    help->setToolTip(QStringLiteral("Yardım"));
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(close);
    m_right->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    const QString helpFile = QString::fromLatin1(m_spec.helpFile);
    connect(help, &QPushButton::clicked, this, [helpFile] { showHelpFile(helpFile); });

    connect(m_months, &QComboBox::currentIndexChanged, this, &PaymentWindow::monthPicked);
    // The month's rows are read before monthChanged(), so a derived window's override already
    // finds the new rows. Passing this as the context ends the connection when the window is
    // destroyed.
    connect(&session(), &Session::periodChanged, this, [this] {
        showEntryDay();
        fillMonths();
        refresh();
        monthChanged();
    });
    connect(&session(), &Session::yearChanged, this, [this] { fillMonths(); });
    // Another company or year: a record number held in the edits would name another row.
    m_record = new EditedRecord(this, m_db,
                              {m_store->kind().table().name, QString::fromLatin1(m_spec.saveName),
                               [this] { return QVariant(m_recordNo->text()); },
                               [this](const QVariant& key) {
                                   // When no row is found for the key, the edits keep what they
                                   // hold.
                                   if (const auto r = m_store->load(key.toLongLong())) {
                                       rowToEdits(*r);
                                       m_record->begin();
                                   }
                               },
                               [this] {
                                   // The store is reopened before refresh(), so the rows shown
                                   // come from the reopened store. clearEdits() drops the old
                                   // record number in between.
                                   m_store->reopen();
                                   clearEdits();
                                   refresh();
                               }});
    // The window shows the payments of the working month: what it holds is saved into no other.
    m_record->bindToMonth(pay::month);
    m_record->setCaptions([this](const QString& field) {
        // The amount's field name depends on the store's kind, so it is taken from there and not
        // from a pay constant.
        const QHash<QString, QWidget*> edits{{pay::code, m_code},   {pay::firstName, m_firstName},
                                             {pay::surname, m_surname}, {pay::wage, m_wage},
                                             {pay::hired, m_hired}, {m_store->kind().amount, m_amount}};
        // Gives null for a field outside the map, and only then does the search below look for a
        // control whose "column" property holds the field name. A derived window's extra edit
        // needs that property to be found.
        QWidget* edit = edits.value(field);
        // A window's own edit carries its column's name, or is found by its label.
        for (QWidget* w : findChildren<QWidget*>())
            if (!edit && w->property("column").toString() == field)
                edit = w;
        return EditedRecord::captionOf(edit);
    });
    fillMonths();
    showEntryDay(); // a window made after the login starts in the working month too
    resize(1100, 680);
    // Enter in any edit or box moves to the next control (Shift+Enter to the previous one).
    enterMovesOn(this);
}

PaymentWindow::~PaymentWindow() = default;

// Called before the right column exists, so it may touch only the widgets it creates itself. The
// table view has no model until setPersonList() binds one.
QWidget* PaymentWindow::buildPersonPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("PERSONEL LİSTESİ"), this);
    panel->setMaximumWidth(220);
    auto* v = new QVBoxLayout(panel);
    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(panel);
    m_search->setObjectName(QStringLiteral("AraEdit"));
    auto* find = namedButton(QStringLiteral("Ara"), QStringLiteral("AramaYap"), panel);
    searchRow->addWidget(m_search);
    searchRow->addWidget(find);
    v->addLayout(searchRow);
    m_people = new QTableView(panel);
    m_people->setObjectName(QStringLiteral("ozlukizle"));
    // Lets eventFilter() turn a typed letter into a jump within the list.
    m_people->installEventFilter(this);
    enterMovesInGrid(m_people);
    v->addWidget(m_people, 1);
    m_bySurname = new QCheckBox(QStringLiteral("Soyadına Göre Sırala"), panel);
    m_bySurname->setObjectName(QStringLiteral("CheckBox5"));
    m_hideLeavers = new QCheckBox(QStringLiteral("İşten Çıkanları Gösterme"), panel);
    m_hideLeavers->setObjectName(QStringLiteral("CheckBox4"));
    m_hideLeavers->setChecked(true);
    v->addWidget(m_bySurname);
    v->addWidget(m_hideLeavers);
    auto* add = new QAction(QString::fromUtf8(m_spec.addPerson), m_people);
    m_people->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_people->addAction(add);
    connect(add, &QAction::triggered, this, &PaymentWindow::pickPerson);
    connect(m_people, &QTableView::doubleClicked, this, &PaymentWindow::pickPerson);
    connect(find, &QPushButton::clicked, this, &PaymentWindow::findByName);
    // clicked is not emitted by setChecked(), so ticking a box from code does not rebuild the
    // list; call rebuildPersonList() after it.
    connect(m_bySurname, &QCheckBox::clicked, this, &PaymentWindow::rebuildPersonList);
    connect(m_hideLeavers, &QCheckBox::clicked, this, &PaymentWindow::rebuildPersonList);
    return panel;
}

void PaymentWindow::setPersonList(TozlukraporF* list)
{
    // A null list or the one already set is ignored, so the grid is bound once per list. The
    // pointer is not owned, and the list has to live as long as the window uses it.
    if (m_personnel == list || !list)
        return;
    m_personnel = list;
    bindFullNameGrid(list->list(), m_people);
}

// Asked from the session on each call and not kept here, so loading and saving work with the month
// in force at that moment.
WorkingPeriod PaymentWindow::period() const { return session().period(); }

void PaymentWindow::fillMonths()
{
    // clear(), addItem() and setCurrentIndex() can all emit currentIndexChanged; the first item
    // added to an empty box even becomes its selection. Without this flag monthPicked() would take
    // that for the user's choice and change the month of the whole program.
    m_fillingMonths = true;
    m_months->clear();
    try {
        if (m_db.isOpen() && session().workingYear() > 0)
            for (const shell::MonthRow& r : shell::WorkingYear(m_db).months(session().workingYear()))
                m_months->addItem(r.name, r.period);
    } catch (const DbError&) {
        // A file without its working year offers no months to pick.
    }
    const WorkingPeriod p = period();
    // findData() gives -1 when the working month is not among the items, which leaves the box
    // without a selection.
    m_months->setCurrentIndex(m_months->findData(p.number()));
    m_monthLabel->setText(p.isValid() ? QString::number(p.year()) + u' ' + p.monthName() : QString());
    m_fillingMonths = false;
}

// Only asks for the new month. The entry date and the rows are renewed by the periodChanged
// handler set up in the constructor.
void PaymentWindow::monthPicked(int index)
{
    // An index of -1 means that nothing is selected, so there is no month to change to.
    if (m_fillingMonths || index < 0)
        return;
    // The one working month of the program: every window and the rates period follow it.
    if (const auto p = WorkingPeriod::fromNumber(m_months->itemData(index).toInt())) {
        // A window with work typed for the month may keep it: the box shows it again.
        if (!shell::Login::changeMonth(*p)) {
            fillMonths();
            return;
        }
        m_record->showWorkingMonth();
    }
}

void PaymentWindow::showEntryDay()
{
    const WorkingPeriod month = session().period();
    // Without a valid working month the date falls back to today.
    m_date->setDate(month.isValid() ? month.entryDay(QDate::currentDate()) : QDate::currentDate());
}

// Brings the window up to the session's present state. It also works before a personnel list is
// set, as rebuildPersonList() then returns at once.
void PaymentWindow::prepare()
{
    rebuildPersonList();
    fillMonths();
    showEntryDay();
    refresh();
}

void PaymentWindow::rebuildPersonList()
{
    if (!m_personnel)
        return;
    // The shared leaver rule: a person who left before the working month is hidden.
    std::optional<QDate> cutoff;
    if (m_hideLeavers->isChecked())
        cutoff = leaverCutoff(period());
    // The cutoff stays empty while the box is unticked, so no leaver is filtered out. The order
    // and filter are applied to the shared list itself, not to a copy for this window.
    m_personnel->list().showOrdered(m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi"), false, cutoff);
}

void PaymentWindow::refresh()
{
    // The place is kept by row index, not by record. With five rows and index 2 deleted, the next
    // payment moves up to index 2 and is selected; with index 4 deleted, 4 is not below the new
    // count of 4 and nothing is reselected.
    const int keep = currentIndex();
    // An invalid period or a closed database gives an empty grid without asking the store.
    m_rows = period().isValid() && m_db.isOpen() ? m_store->monthRows(period().text()) : std::vector<Row>{};
    showRows();
    if (keep >= 0 && keep < int(m_rows.size()))
        setCurrentIndex(keep);
    showTotals();
}

// The record number goes with the edits, so a later save cannot aim at a row that was let go. The
// totals are not redrawn here.
void PaymentWindow::release()
{
    clearEdits();
    m_rows.clear();
    showRows();
}

// Grid row r shows m_rows[r], and currentRow() relies on that. Sorting the grid by itself would
// make Duzelt() and Sil() act on another payment than the one selected.
void PaymentWindow::showRows()
{
    // Painting is held back until the cells are filled and the columns sized, so the grid is not
    // redrawn for each cell.
    m_grid->setUpdatesEnabled(false);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r)
        for (int c = 0; c < int(m_spec.columns.size()); ++c) {
            auto* item = new QTableWidgetItem(cellText(m_rows[size_t(r)], m_spec.columns[size_t(c)]));
            if (m_spec.columns[size_t(c)].kind == PaymentColumn::Money || m_spec.columns[size_t(c)].kind == PaymentColumn::Whole)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            m_grid->setItem(r, c, item);
        }
    paintRows(m_grid);
    m_grid->resizeColumnsToContents();
    m_grid->setUpdatesEnabled(true);
}

std::optional<Row> PaymentWindow::currentRow() const
{
    const int r = currentIndex();
    // Covers the -1 of a grid without a current cell. The row is returned by value, so a caller's
    // copy outlives a refresh() that replaces m_rows.
    if (r < 0 || r >= int(m_rows.size()))
        return std::nullopt;
    return m_rows[size_t(r)];
}

int PaymentWindow::currentIndex() const { return m_grid->currentRow(); }

void PaymentWindow::setCurrentIndex(int row)
{
    // Sets the current cell, which currentIndex() reads; selectRow() then highlights the whole
    // line.
    m_grid->setCurrentCell(row, 0);
    m_grid->selectRow(row);
}

bool PaymentWindow::lockPasses(const QString& personCode) { return passesMonthLock(m_db, period(), personCode); }

// Leaves both date boxes alone, which is why Yeni() and Sakla() set the hire date themselves.
void PaymentWindow::clearCommonEdits()
{
    for (QLineEdit* e : {m_code, m_wage, m_firstName, m_surname, m_description, m_recordNo})
        e->clear();
    m_amount->clear();
}

// An override has to call clearCommonEdits() itself. Otherwise m_recordNo would keep the old key,
// and the next save would correct that row instead of adding one.
void PaymentWindow::clearEdits() { clearCommonEdits(); }

void PaymentWindow::Yeni()
{
    if (!lockPasses())
        return;
    // The edits are emptied before the person is asked for, so if no one is picked an empty form
    // remains, with today as the hire date.
    clearEdits();
    m_record->begin();
    m_hired->setDate(QDate::currentDate());
    pickFromList();
}

void PaymentWindow::pickFromList()
{
    if (!lockPasses() || !m_personnel)
        return;
    // The answer comes through the callback, and the base personToEdits() fills only person, hire
    // date and wage. A record number already in the edits stays, so picking during a correction
    // changes the person of that same payment.
    m_personnel->askForPerson(m_spec.pickMode, [this](const QSqlRecord& p) {
        personToEdits(p);
        show();
        raise();
    });
}

void PaymentWindow::pickPerson()
{
    const bool picked = m_personnel && m_personnel->list().currentRow() >= 0;
    // The lock test stands first in the condition, so a locked month is reported even when no
    // person is selected; the code is then empty.
    if (!lockPasses(picked ? m_personnel->list().currentRecord().value(QStringLiteral("pkod")).toString() : QString()) || !picked)
        return;
    personToEdits(m_personnel->list().currentRecord());
    // Unlike pickFromList(), a pick from the grid starts a new payment: the amount and the record
    // number of an earlier one must not carry over. The description is kept.
    m_amount->clear();
    m_recordNo->clear();
    m_record->begin();
}

void PaymentWindow::personToEdits(const QSqlRecord& p)
{
    m_code->setText(p.value(QStringLiteral("pkod")).toString());
    m_firstName->setText(p.value(QStringLiteral("adi")).toString());
    m_surname->setText(p.value(QStringLiteral("soyadi")).toString());
    const QDate hired = p.value(QStringLiteral("giris_tarihi")).toDate();
    if (hired.isValid())
        m_hired->setDate(hired);
    // The wage is copied from the personnel record into the edit and saved with the payment, so
    // the row carries its own wage figure.
    m_wage->setText(formatMoney(p.value(QStringLiteral("aldigi_ucret_brut")).toDouble()));
}

// Fills only the person, wage, hire date and key. Amount, payment date and description are not set
// here, so an override has to add them.
void PaymentWindow::rowToEdits(const Row& r)
{
    m_code->setText(r.text(pay::code));
    m_firstName->setText(r.text(pay::firstName));
    m_surname->setText(r.text(pay::surname));
    m_wage->setText(formatMoney(r.number(pay::wage)));
    if (r.date(pay::hired).isValid())
        m_hired->setDate(r.date(pay::hired));
    // From here on Sakla() takes the correction path, as long as the key is above 0.
    m_recordNo->setText(QString::number(r.integer(m_store->kind().key)));
}

Row PaymentWindow::editsToRow() const
{
    double wage = 0;
    // A wage text that cannot be read leaves 0 in the row and does not stop the save.
    try {
        wage = StrToMoney(m_wage->text());
    } catch (const ConversionError&) {
    }
    // Holds the same shared fields that rowToEdits() reads, without the key, which Sakla() passes
    // to the store separately. Amount, payment date and description are for an override to add.
    return Row{{pay::code, m_code->text()},
               {pay::firstName, m_firstName->text()},
               {pay::surname, m_surname->text()},
               {pay::wage, wage},
               {pay::hired, QDateTime(m_hired->date(), QTime(0, 0))}};
}

PaymentForm PaymentWindow::form() const
{
    // Carries the amount both as typed and as a number, for the form check and for the question
    // before saving.
    return PaymentForm{m_code->text(), m_firstName->text(), m_surname->text(), m_amount->text(), m_amount->amount(), {}};
}

void PaymentWindow::Duzelt()
{
    const auto r = currentRow();
    // Tested even when no row is selected, with an empty person code; without a row nothing
    // follows.
    if (!lockPasses(r ? r->text(pay::code) : QString()))
        return;
    if (r) {
        rowToEdits(*r);
        m_record->begin();
    }
}

// The checks run from cheap to final: readable figures, form rules, month lock, the user's answer,
// then the write. Each refusal returns before clearEdits(), so what was typed stays for another
// try.
bool PaymentWindow::Sakla()
{
    if (!m_record->mayWrite() || !amountEntriesReadable({m_amount}))
        return false;
    // Every other figure box of the window (the days of a leave pay) holds a figure of its domain.
    for (const QLineEdit* e : findChildren<QLineEdit*>())
        if (e != m_amount && e->property(kAmountEntryProperty).isValid() && !amountEntriesReadable({e}))
            return false;
    const PaymentForm f = form();
    if (const QString refusal = paymentFormError(f); !refusal.isEmpty()) {
        prompter().info(refusal);
        return false;
    }
    // An empty edit converts to 0, which means a new row.
    const qint64 recordNo = m_recordNo->text().toLongLong();
    // A payment of a month whose payroll is computed, new or corrected, would never reach the
    // payroll: refused as the month's lock refuses it everywhere.
    if (monthState(m_db, period()) == MonthState::Locked) {
        // Called for the message it gives; the month is already known to be locked, so its result
        // is not needed.
        lockPasses(f.code);
        return false;
    }
    if (prompter().yesNo(saveQuestion(m_store->kind(), f), Icon::Question, QStringLiteral("Velmora")) != Answer::Yes)
        return false;
    // A correction writes only the fields changed here: another instance's save of the others stays.
    Row row = editsToRow();
    // Filled inside the lambda and read after it, which is how the reason for a refusal, the note
    // and the new key get out of the write.
    SaveOutcome out;
    // The store reads the lock, the row and the person again inside the write's transaction.
    const auto write = [&](Row& checked) {
        // Saves the row it is handed and not the outer one, because on a correction m_record
        // decides which row to pass in.
        out = m_store->save(checked, recordNo, period());
        return out.result == SaveResult::Saved;
    };
    // With record number 0 the row goes straight to write(), since there is no stored version to
    // respect. With 42, say, m_record wraps the same write. Both give true only when the store
    // reports Saved.
    if (recordNo > 0 ? !m_record->writeKeepingOthersChanges(row, write) : !write(row)) {
        // Told once the file is free again: nothing was written.
        if (out.result == SaveResult::Locked)
            lockPasses(f.code);
        else if (!out.message.isEmpty())
            prompter().warning(out.message);
        return false;
    }
    refresh();
    clearEdits();
    // clearEdits() does not reset this date, so the saved person's hire date would otherwise stay
    // on view. m_date is not touched here, so the next entry can go on with the same day.
    m_hired->setDate(QDate::currentDate());
    afterSave();
    if (!out.note.isEmpty())
        prompter().info(out.note);
    // Comes last, so a receiver finds the grid reloaded and the edits already empty. The key comes
    // from the store's outcome, as a new row has none before the write.
    emit saved(out.key);
    return true;
}

void PaymentWindow::Sil()
{
    const auto r = currentRow();
    if (!lockPasses(r ? r->text(pay::code) : QString()))
        return;
    if (r && prompter().yesNo(deleteQuestion(m_store->kind(), *r), Icon::Question, QStringLiteral("Velmora")) == Answer::Yes) {
        try {
            bool locked = false;
            std::vector<AccountPoster::Removed> removed;
            // The store reports a locked month through the flag, so a lock found at the moment of
            // the delete is still told to the user although the test above passed.
            m_store->removeUnlocked(r->integer(m_store->kind().key), period(), &locked, &removed);
            if (locked)
                lockPasses(r->text(pay::code));
            // The deletion names the postings it took out with the payment.
            if (const QString gone = removedPostingsText(removed); !gone.isEmpty())
                prompter().info(gone);
        } catch (const DbError& e) {
            // The delete and its account movement went back together: say so in Turkish.
            prompter().error(failureMessage(QStringLiteral("Kayıt silinemedi, hiçbir şey silinmedi"), e));
        }
    }
    // Also runs after a declined question or a failed delete, so the grid shows what the table
    // really holds.
    refresh();
}

void PaymentWindow::findByName()
{
    if (!m_personnel)
        return;
    PersonnelList& list = m_personnel->list();
    int row = list.currentRow();
    // The search starts from the current row and row receives the hit, so pressing the button
    // again goes on from there. First name, surname and full name are all searched.
    if (findNextByName(*list.model(), row,
                       {list.column(QStringLiteral("adi")), list.column(QStringLiteral("soyadi")), list.column(QStringLiteral("adsoyad"))},
                       m_search->text()))
        list.setCurrentRow(row);
}

QLineEdit* PaymentWindow::addEdit(const char* label, const char* name, bool readOnly)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    addRow(label, e);
    return e;
}

QLabel* PaymentWindow::addRow(const char* label, QWidget* w)
{
    // Two columns of label and control.
    const int row = m_formRow / 2, col = (m_formRow % 2) * 2;
    auto* caption = new QLabel(QString::fromUtf8(label), this);
    m_form->addWidget(caption, row, col);
    m_form->addWidget(w, row, col + 1);
    ++m_formRow;
    return caption;
}

QPushButton* PaymentWindow::addButton(const char* caption, const char* name)
{
    auto* b = namedButton(QString::fromUtf8(caption), QString::fromLatin1(name), this);
    // The row of buttons fills in the order of the calls, so a derived window's buttons stand
    // after the four shared ones.
    m_buttons->addWidget(b);
    return b;
}

bool PaymentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double-click from the edit, which would otherwise select a word.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_code || watched == m_firstName || watched == m_surname)) {
        pickFromList();
        return true;
    }
    if (watched == m_people && event->type() == QEvent::KeyPress && m_personnel) {
        // A letter moves the list to the next person whose first name begins with it.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Arrow keys carry no text, and Enter and digits are not letters, so those keys go on to
        // the view.
        if (t.size() == 1 && t.at(0).isLetter()) {
            PersonnelList& list = m_personnel->list();
            int row = list.currentRow();
            if (findNextByInitial(*list.model(), row, list.column(QStringLiteral("adi")), t))
                list.setCurrentRow(row);
            // The key is swallowed even when no name matches; otherwise the view's own keyboard
            // search would handle the same letter and could move the row.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::accounts
