/*
 * Lists many current-account movements at once and lets them be corrected in the grid, deleted,
 * completed where month or kind is missing, printed and exported. Goster, showMonth, openAll and
 * openOnPerson set m_filter and then call reload, which queries the rows into m_rows, keeps a copy
 * in m_loaded and rebuilds the grid. Row r of the grid is m_rows[r], so the two must change
 * together. cellEdited saves one cell, while the bulk commands go through guarded, which reloads
 * afterwards. These changes set m_edited, and hiding the window then emits editedAndHidden.
 */
#include "accounts/TcaritumuF.h"

#include "common/date_box.h"
#include "common/enter_moves.h"
#include "common/record_edit.h"

#include "accounts/account_exports.h"
#include "accounts/account_prints.h"
#include "accounts/account_store.h"
#include "accounts/date_range.h"
#include "accounts/grid_paint.h"
#include "common/amount_text.h"
#include "common/code_cell.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/edited_record.h"
#include "common/loaded_rows.h"
#include "common/export_open.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::accounts {

namespace {

// Grid columns in display order. The header labels in the constructor, texts in reload and fields
// in captionOf follow this order, so a column added or moved here must be changed in those three
// places as well. CCount stays last: it is the number of columns, 12, and sizes the arrays.
enum Col { CCode, CName, CYear, CMonth, CKind, CDate, CDebit, CCredit, CCurrency, CDescription, CWorkplace, CDepartment, CCount };

// An empty amount gives empty text and not a formatted zero, so a movement with a debit alone
// shows a blank credit cell.
QString amountText(const Row& r, const QString& field)
{
    return r.isEmpty(field) ? QString() : formatNumber(r.number(field), QStringLiteral("#,###.00"));
}


} // namespace

TcaritumuF::TcaritumuF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("caritumuF"));
    setWindowTitle(QStringLiteral("Velmora - Cari Hareket ve Ödeme Tümü Düzeltme"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    m_allPersons = named(new QCheckBox(QStringLiteral("Tüm Personeller"), this), "CheckBox1");
    m_dates = named(new QCheckBox(this), "CheckBox2");
    // The start values run from 1 January to the end of the current month: in February 2024,
    // 01.01.2024 to 29.02.2024. They enter the filter only while the date checkbox is ticked.
    const QDate today = QDate::currentDate();
    m_first = named(new DateBox(QDate(today.year(), 1, 1), this), "ilktarihDate");
    m_last = named(new DateBox(QDate(today.year(), today.month(), today.daysInMonth()), this), "gununtarihiDate");
    for (auto* d : {m_first, m_last}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    m_year = named(new QComboBox(this), "YiliCombo");
    m_kindFilter = named(new QComboBox(this), "ComboBox1");
    m_monthFilter = named(new QComboBox(this), "ComboBox2");
    auto* show = namedButton(QStringLiteral("Göster"), QStringLiteral("BitBtn3"), this);
    top->addWidget(m_allPersons);
    top->addWidget(new QLabel(QStringLiteral("İlk Tarihi"), this));
    top->addWidget(m_first);
    top->addWidget(new QLabel(QStringLiteral("Son Tarihi"), this));
    top->addWidget(m_last);
    top->addWidget(m_dates);
    top->addWidget(new QLabel(QStringLiteral("Yılı"), this));
    top->addWidget(m_year);
    top->addWidget(new QLabel(QStringLiteral("Türü"), this));
    top->addWidget(m_kindFilter);
    top->addWidget(new QLabel(QStringLiteral("Ayı"), this));
    top->addWidget(m_monthFilter);
    top->addWidget(show);
    top->addStretch();
    layout->addLayout(top);

    auto* actions = new QHBoxLayout;
    auto* delBox = new QGroupBox(this);
    auto* delLayout = new QHBoxLayout(delBox);
    m_deleteAll = named(new QRadioButton(QStringLiteral("Tümünü Sil"), delBox), "RadioButton1");
    m_deleteDebits = named(new QRadioButton(QStringLiteral("Borçları Sil"), delBox), "RadioButton2");
    m_deleteCredits = named(new QRadioButton(QStringLiteral("Alacakları Sil"), delBox), "RadioButton3");
    // One choice is on from the start, and the three buttons share the parent delBox, which makes
    // them exclude one another. KayitSil reads neither debits nor credits as all.
    m_deleteAll->setChecked(true);
    auto* del = namedButton(QStringLiteral("Kayıt Sil"), QStringLiteral("BitBtn4"), delBox);
    for (QWidget* w : std::initializer_list<QWidget*>{m_deleteAll, m_deleteDebits, m_deleteCredits, del})
        delLayout->addWidget(w);
    actions->addWidget(delBox);
    auto* fillBox = new QGroupBox(this);
    auto* fillLayout = new QGridLayout(fillBox);
    m_fillMonth = named(new QComboBox(fillBox), "ComboBox4");
    m_fillKind = named(new QComboBox(fillBox), "ComboBox5");
    auto* fillMonths = namedButton(QStringLiteral("Eksik Olan Ay ve Yılları Tamamla"), QStringLiteral("BitBtn1"), fillBox);
    auto* fillKinds = namedButton(QStringLiteral("Eksik Olan Türleri Tamamla"), QStringLiteral("BitBtn2"), fillBox);
    fillLayout->addWidget(new QLabel(QStringLiteral("Yılı/Ayı"), fillBox), 0, 0);
    fillLayout->addWidget(m_fillMonth, 0, 1);
    fillLayout->addWidget(fillMonths, 0, 2);
    fillLayout->addWidget(new QLabel(QStringLiteral("Türü"), fillBox), 1, 0);
    fillLayout->addWidget(m_fillKind, 1, 1);
    fillLayout->addWidget(fillKinds, 1, 2);
    actions->addWidget(fillBox);
    actions->addStretch();
    layout->addLayout(actions);

    m_name = named(new QLabel(this), "DBText1");
    m_name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(m_name);
    m_grid = named(new QTableWidget(0, CCount, this), "hizligir");
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Kodu"), QStringLiteral("Adı Soyadı"), QStringLiteral("Yılı"),
                                       QStringLiteral("Bordro Ayı"), QStringLiteral("Türü"), QStringLiteral("Tarihi"),
                                       QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("PB"),
                                       QStringLiteral("Açıklama"), QStringLiteral("İşyeri"), QStringLiteral("Bölümü")});
    // Hidden but still a real column, so the columns after it keep their numbers from Col.
    m_grid->setColumnHidden(CCurrency, true);
    // A kind is picked from the kinds of the list or typed whole; an empty kind is filled later.
    m_grid->setItemDelegateForColumn(CKind, new CodeCellDelegate([this] { return m_kinds; }, m_grid, true));
    markAmountColumns(m_grid, {CDebit, CCredit});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // These triggers open an editor just in the cells reload leaves editable: kind, debit, credit
    // and description.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Enter walks the row's columns and from the last back to its first.
    enterMovesInGrid(m_grid, GridWrap::SameRow);
    // Elsewhere, in the edits and the boxes, Enter moves to the next control.
    enterMovesOn(this);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* look = new QAction(QStringLiteral("Bu Personelin Hareketlerine Bak"), m_grid);
    look->setObjectName(QStringLiteral("BuPersonelinHareketlerineBak1"));
    m_grid->addAction(look);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto total = [this, bottom, named](const char* name, const char* caption) {
        bottom->addWidget(new QLabel(QString::fromUtf8(caption), this));
        auto* e = named(new QLineEdit(this), name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        bottom->addWidget(e);
        return e;
    };
    m_debit = total("borcTL", "Borç");
    m_credit = total("alacakTL", "Alacak");
    m_balance = total("bakiyeTL", "Bakiye");
    auto* print = namedButton(QStringLiteral("Yazdır"), QStringLiteral("BitBtn6"), this);
    auto* excel = namedButton(QStringLiteral("Excel'e Aktar"), QStringLiteral("BitBtn5"), this);
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("BitBtn7"), this);
    bottom->addWidget(print);
    bottom->addWidget(excel);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(show, &QPushButton::clicked, this, &TcaritumuF::Goster);
    // activated and clicked fire for the user's own action but not for setCurrentIndex or
    // setChecked. That lets openAll, openOnPerson and fillYearAndMonths reset the controls without
    // a query at each step.
    for (QComboBox* c : {m_year, m_kindFilter, m_monthFilter})
        connect(c, &QComboBox::activated, this, &TcaritumuF::Goster);
    for (QCheckBox* c : {m_allPersons, m_dates})
        connect(c, &QCheckBox::clicked, this, &TcaritumuF::Goster);
    connect(del, &QPushButton::clicked, this, &TcaritumuF::KayitSil);
    connect(fillMonths, &QPushButton::clicked, this, &TcaritumuF::AyYilTamamla);
    connect(fillKinds, &QPushButton::clicked, this, &TcaritumuF::TurTamamla);
    connect(print, &QPushButton::clicked, this, &TcaritumuF::Yazdir);
    connect(excel, &QPushButton::clicked, this, &TcaritumuF::ExceleAktar);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(look, &QAction::triggered, this, &TcaritumuF::personOnly);
    // A double click on an editable cell opens its editor; on another column it narrows the list
    // to that person.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
        if (c != CKind && c != CDebit && c != CCredit && c != CDescription)
            personOnly();
    });
    // cellChanged fires for changes made by code as well; m_filling marks those, so that
    // cellEdited ignores them.
    connect(m_grid, &QTableWidget::cellChanged, this, &TcaritumuF::cellEdited);
    // The bounds test covers an empty selection (row -1) and the moments when grid and m_rows
    // differ in length, as while reload swaps the rows.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_name->setText(row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].text(cari::name) : QString());
    });
    connect(&session(), &Session::yearChanged, this, &TcaritumuF::fillYearAndMonths);
    followWorkingMonth(this, m_first, m_last);
    // The grid corrects stored movements cell by cell: its rows are the records held. Another
    // company or year empties it, so no cell of the previous file's rows is written.
    m_record = new EditedRecord(this, m_db,
                                {cari::table, QString(),
                                 [this] {
                                     // The record in hand is the movement of the current row;
                                     // without a valid row the key is an invalid QVariant. This is
                                     // why cellEdited first makes the edited row current.
                                     const int row = m_grid->currentRow();
                                     return row >= 0 && row < int(m_rows.size()) ? QVariant(m_rows[size_t(row)].integer(cari::bid))
                                                                                 : QVariant();
                                 },
                                 [this](const QVariant& key) {
                                     if (const auto r = AccountStore(m_db).load(key.toLongLong()))
                                         openOnPerson(r->text(cari::code), key.toLongLong());
                                 },
                                 [this] {
                                     // Filter, rows and loaded copies go together: a later reload
                                     // must not use the person or month chosen in the previous
                                     // file.
                                     m_filter = AccountFilter{};
                                     m_rows.clear();
                                     m_loaded.clear();
                                     m_grid->setRowCount(0);
                                     m_name->clear();
                                     ToplamAl();
                                 }});
    if (session().workingYear() > 0)
        fillYearAndMonths(session().workingYear());
    else
        fillYearAndMonths(QDate::currentDate().year());
    resize(1100, 650);
}

// Offers two years either side of the given one: 2024 gives 2022 to 2026. The three boxes start
// with "Hepsi" and return to it, but the list itself is not queried again here.
void TcaritumuF::fillYearAndMonths(int year)
{
    m_year->clear();
    m_year->addItem(QStringLiteral("Hepsi"));
    for (int y = year - 2; y <= year + 2; ++y)
        m_year->addItem(QString::number(y));
    for (QComboBox* c : {m_monthFilter, m_fillMonth}) {
        c->clear();
        c->addItem(QStringLiteral("Hepsi"));
        for (int m = 1; m <= 12; ++m)
            c->addItem(WorkingPeriod(year, m).text());
        c->setCurrentIndex(0);
    }
    m_year->setCurrentIndex(0);
}

// The kinds serve three places: the kind cell's editor takes them from m_kinds, the filter gets
// "Hepsi" in front, and the fill box gets the kinds alone, because its text is meant to be written
// into movements.
void TcaritumuF::setKinds(const QStringList& kinds)
{
    m_kinds = kinds;
    m_kindFilter->clear();
    m_kindFilter->addItem(QStringLiteral("Hepsi"));
    m_kindFilter->addItems(kinds);
    m_kindFilter->setCurrentIndex(0);
    m_fillKind->clear();
    m_fillKind->addItems(kinds);
    m_fillKind->setCurrentIndex(0);
}

// Resets the controls as well as the filter, since the next Goster builds its filter from the
// controls.
void TcaritumuF::openAll()
{
    m_allPersons->setChecked(true);
    m_dates->setChecked(false);
    m_kindFilter->setCurrentIndex(0);
    m_monthFilter->setCurrentIndex(0);
    m_year->setCurrentIndex(0);
    m_filter = AccountFilter{};
    reload();
}

// reload selects the first row, so the search for bid has to come after it. If bid is not among
// the rows, the first row stays current.
void TcaritumuF::openOnPerson(const QString& code, qint64 bid)
{
    m_allPersons->setChecked(false);
    m_dates->setChecked(false);
    m_kindFilter->setCurrentIndex(0);
    m_monthFilter->setCurrentIndex(0);
    m_year->setCurrentIndex(0);
    m_filter = AccountFilter{};
    m_filter.person = code;
    reload();
    for (int r = 0; r < int(m_rows.size()); ++r)
        if (m_rows[size_t(r)].integer(cari::bid) == bid)
            m_grid->setCurrentCell(r, 0);
}

// Starts from a fresh filter, so no earlier person or kind carries over; the date range still
// applies when its checkbox is ticked. Returns a copy of the rows listed.
std::vector<Row> TcaritumuF::showMonth(const QString& month, int year)
{
    m_filter = AccountFilter{};
    m_filter.month = month;
    m_filter.year = year;
    if (m_dates->isChecked()) {
        m_filter.first = m_first->date();
        m_filter.last = m_last->date();
    }
    reload();
    return m_rows;
}

void TcaritumuF::Goster()
{
    const int row = m_grid->currentRow();
    // The person is taken from the current row, so this must be read before reload replaces
    // m_rows. Without a current row the first row's person serves; with all persons ticked it
    // stays empty.
    m_filter.person = m_allPersons->isChecked() || row < 0 || row >= int(m_rows.size()) ? QString()
                                                                                          : m_rows[size_t(row)].text(cari::code);
    if (!m_allPersons->isChecked() && m_filter.person.isEmpty() && !m_rows.empty())
        m_filter.person = m_rows.front().text(cari::code);
    m_filter.kind = m_kindFilter->currentText();
    m_filter.month = m_monthFilter->currentText();
    m_filter.year = m_year->currentText().toInt(); // "Hepsi" reads 0
    m_filter.first = m_dates->isChecked() ? m_first->date() : QDate();
    m_filter.last = m_dates->isChecked() ? m_last->date() : QDate();
    reload();
}

// setChecked emits no clicked signal, so Goster has to be called here directly.
void TcaritumuF::personOnly()
{
    m_allPersons->setChecked(false);
    Goster();
}

// Turns a database column into the header the user sees, for use in messages; a column that is not
// in the grid comes back under its own name.
QString TcaritumuF::captionOf(const QString& column) const
{
    static const QString fields[CCount] = {cari::code, cari::name, cari::year, cari::month, cari::kind, cari::date,
                                           cari::debit, cari::credit, cari::currency, cari::description, cari::workplace,
                                           cari::department};
    for (int c = 0; c < CCount; ++c)
        if (fields[c] == column && m_grid->horizontalHeaderItem(c))
            return m_grid->horizontalHeaderItem(c)->text();
    return column;
}

// A QTableWidgetItem pointer taken earlier is dead after this, since setItem deletes the item it
// replaces. Code running inside a cell's edit must therefore queue the call and not make it
// directly.
void TcaritumuF::reload()
{
    m_rows = bulkView(m_db, m_filter);
    // What the file held for each row shown: a save writes only what this window changed since.
    m_loaded.clear();
    // Keyed by the movement's number as text, the same key cellEdited passes to merge.
    for (const Row& r : m_rows)
        m_loaded.remember(QString::number(r.integer(cari::bid)), r, r);
    // Building the rows fires cellChanged; without the flag cellEdited would take the new items
    // for edits by the user and try to save them.
    m_filling = true;
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const Row& row = m_rows[size_t(r)];
        const QString texts[CCount] = {row.text(cari::code),
                                       row.text(cari::name),
                                       row.isEmpty(cari::year) ? QString() : QString::number(row.number(cari::year), 'f', 0),
                                       monthNameOf(row.text(cari::month)),
                                       row.text(cari::kind),
                                       row.date(cari::date).isValid() ? row.date(cari::date).toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                                       amountText(row, cari::debit),
                                       amountText(row, cari::credit),
                                       row.text(cari::currency),
                                       row.text(cari::description),
                                       row.text(cari::workplace),
                                       row.text(cari::department)};
        for (int c = 0; c < CCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // These four are the fields cellEdited can write. Its switch and the double-click
            // handler in the constructor use the same set, so change them together.
            if (c != CKind && c != CDebit && c != CCredit && c != CDescription)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == CDebit || c == CCredit)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    paintRows(m_grid);
    m_filling = false;
    if (!m_rows.empty())
        m_grid->setCurrentCell(0, 0);
    ToplamAl();
}

// Sums m_rows and not the cell texts, so cellEdited must update m_rows before calling it.
void TcaritumuF::ToplamAl()
{
    const Totals t = bulkTotals(m_rows);
    m_debit->setText(totalText(t.debit));
    m_credit->setText(totalText(t.credit));
    m_balance->setText(totalText(t.balance()));
}

// Runs a bulk step and turns a DbError into a message. The reload follows in both cases, so the
// grid shows what the file holds whether the step worked or not. Other exceptions pass through,
// without the reload.
void TcaritumuF::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const DbError& e) {
        // The step ran in one transaction: nothing of it stayed.
        prompter().error(e.text() + (e.driverText().isEmpty() ? QString() : QStringLiteral("\n\r") + e.driverText()));
    }
    reload();
}

// Saves one edited cell in stages: make its row current, ask whether writing is allowed, build a
// change with that one field, merge it with the stored movement inside a transaction, then bring
// m_rows, m_loaded and the totals up to date. When a stage refuses, the stored value comes back
// through a queued reload, which runs after the editor has finished its commit.
void TcaritumuF::cellEdited(int row, int column)
{
    if (m_filling || row < 0 || row >= int(m_rows.size()))
        return;
    // The record's key comes from the current row, so the edited row has to be current before
    // mayWrite is asked.
    if (m_grid->currentRow() != row) {
        const QSignalBlocker block(m_grid);
        m_grid->setCurrentCell(row, column);
    }
    bool mayWrite = false;
    {
        // This runs inside the cell editor's commit: what the check tells comes after it.
        const CellEditMessages later;
        mayWrite = m_record->mayWrite();
    }
    if (!mayWrite) {
        QMetaObject::invokeMethod(this, &TcaritumuF::reload, Qt::QueuedConnection);
        return;
    }
    QTableWidgetItem* item = m_grid->item(row, column);
    const QString text = item->text();
    // Holds the number and, after the switch, one field, so nothing else of the movement is
    // written from the grid's copy.
    Row change{{cari::bid, m_rows[size_t(row)].integer(cari::bid)}};
    QString field;
    switch (column) {
    case CKind: field = cari::kind; change.set(field, text); break;
    case CDescription: field = cari::description; change.set(field, text); break;
    case CDebit:
    case CCredit: {
        field = column == CDebit ? cari::debit : cari::credit;
        // Only a well-formed amount is written; any other text is refused and the cell shows the stored one.
        const auto v = amountFor(text, unsignedRule()); // a debt or a credit is never below 0
        if (!v) {
            tellAfterCellEdit(amountRuleMessage(m_grid->horizontalHeaderItem(column)->text(), text, unsignedRule()));
            QMetaObject::invokeMethod(this, &TcaritumuF::reload, Qt::QueuedConnection);
            return;
        }
        // A cleared cell writes an empty value rather than 0, and amountText then shows it blank.
        change.set(field, text.trimmed().isEmpty() ? QVariant() : QVariant(*v));
        break;
    }
    default: return;
    }
    // Inside one write: the movement as the file holds it now set against the one the grid
    // loaded. Only this field is written, and never over another copy's change of it.
    const QString key = QString::number(change.integer(cari::bid));
    try {
        Transaction tx(m_db);
        AccountStore store(m_db);
        const auto now = store.load(change.integer(cari::bid));
        // Brings three states together: the row as loaded, the one changed field and the row as
        // stored now. The last is empty if the movement is gone.
        const LoadedRows::Merge m = m_loaded.merge(key, change, now);
        if (m.kind == LoadedRows::Merge::Kind::Conflict) {
            const Row& shownRow = m_rows[size_t(row)];
            tellAfterCellEdit(changedMeanwhileRowsMessage({changedMeanwhileRowLine(
                shownRow.text(cari::code) + u' ' + shownRow.text(cari::name), {m_grid->horizontalHeaderItem(column)->text()},
                m.deleted)}));
            QMetaObject::invokeMethod(this, &TcaritumuF::reload, Qt::QueuedConnection);
            return;
        }
        // Another kind of result writes and commits nothing, and the code below still brings the
        // window's own copies in line.
        if (m.kind == LoadedRows::Merge::Kind::Update) {
            // A corrected movement keeps its marker: its source's next run still finds it.
            store.update(m.values, *now);
            tx.commit();
        }
    } catch (const DbError& e) {
        tellAfterCellEdit(caughtFailureText(QStringLiteral("Cari hareket düzeltilemedi"), e), true);
        // The grid is rebuilt from the file once the edit has returned.
        QMetaObject::invokeMethod(this, &TcaritumuF::reload, Qt::QueuedConnection);
        return;
    }
    m_edited = true;
    m_rows[size_t(row)].set(field, change.value(field));
    // The file holds this field as the grid shows it now.
    m_loaded.remember(key, m_rows[size_t(row)], m_rows[size_t(row)]);
    if (column == CDebit || column == CCredit) {
        // setText fires cellChanged again; the flag keeps the reformatted amount from being saved
        // a second time.
        m_filling = true;
        item->setText(amountText(m_rows[size_t(row)], field));
        m_filling = false;
    }
    ToplamAl();
}

void TcaritumuF::KayitSil()
{
    if (prompter().yesNo(QStringLiteral("Ekrandaki bilgiler tamamen silinecektir!\n\rSilinen bu bilgilere tekrar ulaşmanız mümkün "
                                        "olmayacaktır!\n\rSilme işlemine devam etmek istiyormusunuz?")) != Answer::Yes)
        return;
    const auto mode = m_deleteDebits->isChecked()    ? AccountStore::DeleteMode::Debits
                      : m_deleteCredits->isChecked() ? AccountStore::DeleteMode::Credits
                                                     : AccountStore::DeleteMode::All;
    // The listed rows are passed on, not the filter, so a movement added elsewhere since the list
    // was shown is not part of the request. removeShown reports a refusal as a negative number and
    // fills changed with the movements and columns that differ.
    const std::vector<Row> shown = m_rows;
    std::vector<AccountStore::ChangedMovement> changed;
    guarded([&] {
        if (AccountStore(m_db).removeShown(shown, mode, &changed) >= 0)
            return;
        // Another copy changed some of them since the list was shown: nothing is deleted.
        QStringList lines;
        for (const auto& c : changed) {
            QStringList names;
            for (const QString& column : c.columns)
                names << captionOf(column);
            lines << changedMeanwhileRowLine(c.shown.text(cari::code) + u' ' + c.shown.text(cari::name), names);
        }
        prompter().warning(changedMeanwhileRowsMessage(lines));
    });
    m_edited = true;
}

// Works on the movements listed and not on the whole file, so the filter decides which gaps can be
// filled. The choice goes on as the text shown, which may be "Hepsi".
void TcaritumuF::AyYilTamamla()
{
    const std::vector<Row> shown = m_rows;
    const QString choice = m_fillMonth->currentText();
    guarded([&] { AccountStore(m_db).fillMissingMonths(shown, choice); });
    m_edited = true;
}

// Takes the same path as AyYilTamamla, with a kind in place of the month; this box offers no
// "Hepsi".
void TcaritumuF::TurTamamla()
{
    const std::vector<Row> shown = m_rows;
    const QString kind = m_fillKind->currentText();
    guarded([&] { AccountStore(m_db).fillMissingKinds(shown, kind); });
    m_edited = true;
}

// Prints m_rows, which cellEdited keeps current, so the paper matches the list with its corrected
// cells. A null report opens no preview.
void TcaritumuF::Yazdir()
{
    if (auto report = bulkReport(m_rows, bulkTotals(m_rows), PrintHeading::fromCompanyFile(m_db))) {
        report->setFilePeriod(contentPeriodOf(m_rows, cari::month));
        report->showPreview(this);
    }
}

void TcaritumuF::ExceleAktar()
{
    openWorkbook(bulkWorkbook(m_rows, WorkbookHeading{PrintHeading::fromCompanyFile(m_db).name, QDateTime::currentDateTime()}),
                 QStringLiteral("Cari Hareketler"), this, false, contentPeriodOf(m_rows, cari::month));
}

void TcaritumuF::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The flag is cleared before the signal, so several edits give one signal at the next hide,
    // and a slot that shows and hides this window again does not trigger another.
    if (m_edited) {
        m_edited = false;
        emit editedAndHidden();
    }
}

} // namespace velmora::accounts
