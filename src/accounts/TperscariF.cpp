/*
 * Shows the personnel accounts in two halves: the people with their balances on the left, the
 * monthly sums and single movements of the current person on the right. refresh() builds the left
 * list through Genel() or IslemTurlu(), and both end in rebuildMovements(), which fills the right
 * half from the code in the current row. The query results stay in members whose order matches the
 * grid rows, so actions, prints and exports find their record by row number. Entry, bulk
 * correction and the kinds are left to the windows given to attach(), which may be null.
 */
#include "accounts/TperscariF.h"

#include "common/date_box.h"
#include "accounts/TcarihareketF.h"
#include "accounts/TcaritumuF.h"
#include "accounts/TturuF.h"
#include "accounts/account_exports.h"
#include "accounts/account_prints.h"
#include "accounts/account_store.h"
#include "accounts/date_range.h"
#include "accounts/grid_paint.h"
#include "common/combo_fill.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/enter_moves.h"
#include "common/flow_layout.h"
#include "common/export_open.h"
#include "common/list_search.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::accounts {

namespace {

QString money(double v)
{
    return formatNumber(v, QStringLiteral("#,###.00"));
}

// An unset amount gives empty text, not 0; SatirSil() uses this for the amounts in its question.
QString plain(const Row& r, const QString& field)
{
    return r.isEmpty(field) ? QString() : formatNumber(r.number(field), QStringLiteral("0.##"));
}

// Returns the pointer with its own type, so a widget can be made, named and assigned in one
// expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* totalEdit(QWidget* parent, const char* name)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(130);
    return e;
}

// clear() drops the old cells and headers but keeps the dimensions, so both counts are set again.
// A row shorter than the titles leaves cells without an item, which is why readers of a grid test
// item() for null; values beyond the titles are ignored. The grid owns the items it is given.
// paintRows() comes last because it needs the items in place.
void fillGrid(QTableWidget* grid, const QStringList& titles, const std::vector<QStringList>& rows, const QList<int>& right)
{
    grid->clear();
    grid->setColumnCount(int(titles.size()));
    grid->setHorizontalHeaderLabels(titles);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(titles.size()) && c < rows[size_t(r)].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[size_t(r)][c]);
            if (right.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    paintRows(grid);
}

// Exactly one letter counts. Arrow keys and the like bring no single letter, and digits and spaces
// fail too, so those keys go on to the grid. The Turkish letters lie outside a-z and must be
// listed one by one.
bool isLetterKey(const QString& t)
{
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0);
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || QStringLiteral("ÇĞÖÜİŞçğöüış").contains(c);
}

} // namespace

// Builds the left half, then the right half, then the connections, and fills the year and month
// boxes last. It reads no accounts itself: the lists stay empty until refresh() runs.
TperscariF::TperscariF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(std::move(db))
{
    setObjectName(QStringLiteral("perscariF"));
    setWindowTitle(QStringLiteral("Velmora - Cari Hareket ve Ödeme"));
    auto* layout = new QVBoxLayout(this);
    auto* band = new QHBoxLayout;
    m_header = named(new QLabel(QStringLiteral("Personel Cari Hareket Listesi"), this), "JvNavPanelHeader1");
    m_header->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    auto* closeBut = namedButton(QStringLiteral("KAPAT"), QStringLiteral("KapatBut"), this);
    band->addWidget(m_header, 1);
    band->addWidget(closeBut);
    layout->addLayout(band);
    auto* split = new QSplitter(this);
    layout->addWidget(split, 1);

    // ---- left half ----
    auto* left = new QWidget(split);
    auto* l = new QVBoxLayout(left);
    auto* filters = new QGridLayout;
    m_general = named(new QRadioButton(QStringLiteral("Genel"), left), "RadioButton1");
    m_perKind = named(new QRadioButton(QStringLiteral("İşlem Türlü"), left), "RadioButton2");
    m_general->setChecked(true);
    m_month = named(new QComboBox(left), "ComboBox3");
    m_year = named(new QComboBox(left), "YiliCombo");
    m_year->setEditable(true);
    m_restrictWorkplace = named(new QCheckBox(QStringLiteral("Kısıtla"), left), "isyeriCheck");
    m_workplace = named(new QComboBox(left), "JvDBLookupCombo3");
    m_restrictDepartment = named(new QCheckBox(QStringLiteral("Kısıtla"), left), "bolumCheck");
    m_department = named(new QComboBox(left), "JvDBLookupCombo2");
    m_hideZero = named(new QCheckBox(QStringLiteral("Bakiyesizleri Gösterme"), left), "bakiyesizlerCheck");
    m_byCode = named(new QCheckBox(QStringLiteral("Koduna Göre Sırala"), left), "koduCheck");
    auto* refreshBut = namedButton(QStringLiteral("Yenile"), QStringLiteral("YenileButton"), left);
    filters->addWidget(m_general, 0, 0);
    filters->addWidget(m_perKind, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Yılı/Ayı"), left), 0, 2);
    filters->addWidget(m_month, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Yılı"), left), 0, 4);
    filters->addWidget(m_year, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("İşyeri"), left), 1, 0);
    filters->addWidget(m_workplace, 1, 1, 1, 2);
    filters->addWidget(m_restrictWorkplace, 1, 3);
    filters->addWidget(m_hideZero, 1, 4, 1, 2);
    filters->addWidget(new QLabel(QStringLiteral("Bölüm"), left), 2, 0);
    filters->addWidget(m_department, 2, 1, 1, 2);
    filters->addWidget(m_restrictDepartment, 2, 3);
    filters->addWidget(m_byCode, 2, 4);
    filters->addWidget(refreshBut, 2, 5);
    l->addLayout(filters);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Personeller"), left));
    m_search = named(new QLineEdit(left), "araEdit");
    auto* searchBut = namedButton(QStringLiteral("Ara"), QStringLiteral("JvXPButton3"), left);
    auto* printList = namedButton(QStringLiteral("YAZDIR"), QStringLiteral("STRG1Yaz"), left);
    auto* excelList = namedButton(QStringLiteral("EXCEL"), QStringLiteral("excelBut"), left);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(searchBut);
    searchRow->addWidget(printList);
    searchRow->addWidget(excelList);
    l->addLayout(searchRow);
    m_list = named(new QTableWidget(left), "DBGrid2");
    prepareListGrid(m_list);
    enterMovesInGrid(m_list);
    // Qt calls the filter installed last first, so eventFilter() sees a key before any filter that
    // enterMovesInGrid() has put on the list.
    m_list->installEventFilter(this);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* addPayment = new QAction(QStringLiteral("Ödeme/Tahsilat Ekle "), m_list);
    addPayment->setObjectName(QStringLiteral("OdemeTahsilatEkle1"));
    addPayment->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    // The shortcut works only while the list itself has the focus, so Shift+Insert keeps its usual
    // meaning in the edit boxes. Shift+Delete on the movement grid is limited in the same way.
    addPayment->setShortcutContext(Qt::WidgetShortcut);
    auto* seeMoves = new QAction(QStringLiteral("Hesap Hareketlerini Gör"), m_list);
    seeMoves->setObjectName(QStringLiteral("HesapHareketleriniGor1"));
    m_list->addAction(addPayment);
    m_list->addAction(seeMoves);
    l->addWidget(m_list, 1);
    auto* totals = new QHBoxLayout;
    m_debit = totalEdit(left, "borcTL");
    m_credit = totalEdit(left, "alacakTL");
    m_balance = totalEdit(left, "bakiyeTL");
    for (auto [caption, edit] : {std::pair{"Borç", m_debit}, std::pair{"Alacak", m_credit}, std::pair{"Bakiye", m_balance}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), left));
        totals->addWidget(edit);
    }
    l->addLayout(totals);

    // ---- right half ----
    auto* right = new QWidget(split);
    auto* r = new QVBoxLayout(right);
    auto* rf = new QGridLayout;
    m_restrictDates = named(new QCheckBox(QStringLiteral("Kısıtla"), right), "CheckBox2");
    const QDate today = QDate::currentDate();
    // The range starts as 1 January up to the last day of the current month: on 10 March 2024 it
    // would be 01.01.2024 to 31.03.2024. followWorkingMonth() is given both boxes further down.
    // The range counts only while the box beside it is checked.
    m_first = named(new DateBox(QDate(today.year(), 1, 1), right), "ilktarihDate");
    m_last = named(new DateBox(QDate(today.year(), today.month(), today.daysInMonth()), right), "gununtarihiDate");
    for (auto* d : {m_first, m_last}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto* refresh2 = namedButton(QStringLiteral("Yenile"), QStringLiteral("JvXPButton2"), right);
    m_kind = named(new QComboBox(right), "ComboBox5");
    m_moveMonth = named(new QComboBox(right), "ComboBox4");
    m_byDate = named(new QCheckBox(QStringLiteral("Tarihe Göre Sıralı"), right), "CheckBox1");
    rf->addWidget(new QLabel(QStringLiteral("İlk Tarihi"), right), 0, 0);
    rf->addWidget(m_first, 0, 1);
    rf->addWidget(new QLabel(QStringLiteral("Son Tarihi"), right), 0, 2);
    rf->addWidget(m_last, 0, 3);
    rf->addWidget(m_restrictDates, 0, 4);
    rf->addWidget(refresh2, 0, 5);
    rf->addWidget(new QLabel(QStringLiteral("Türü"), right), 1, 0);
    rf->addWidget(m_kind, 1, 1);
    rf->addWidget(new QLabel(QStringLiteral("Yılı/Ayı"), right), 1, 2);
    rf->addWidget(m_moveMonth, 1, 3);
    rf->addWidget(m_byDate, 1, 4, 1, 2);
    r->addLayout(rf);
    // On a narrow screen the buttons go on to a second line.
    auto* buttonPanel = new QWidget(right);
    auto* buttons = new FlowLayout(buttonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* kindsBut = namedButton(QStringLiteral("Ücret Türleri Girişi"), QStringLiteral("turgirisiBut"), right);
    auto* importBut = namedButton(QStringLiteral("Excel'den Veri Al"), QStringLiteral("excelveriBut"), right);
    auto* addBut = namedButton(QStringLiteral("Borç/Alacak Ekle"), QStringLiteral("islemekleBut"), right);
    auto* bulkBut = namedButton(QStringLiteral("Toplu Değiştir/Sil/Yazdır"), QStringLiteral("JvXPButton1"), right);
    auto* placesBut = namedButton(QStringLiteral("İşyeri/Bölüm/Görev Ayarla"), QStringLiteral("JvXPButton4"), right);
    auto* helpBut = namedButton(QStringLiteral("?"), QStringLiteral("tfXPButton1"), right);
    for (QWidget* w : std::initializer_list<QWidget*>{kindsBut, importBut, addBut, bulkBut, placesBut, helpBut})
        buttons->addWidget(w);
    r->addWidget(buttonPanel);
    m_person = named(new QLabel(QStringLiteral("Hesap Hareketleri"), right), "Label2");
    m_person->setStyleSheet(QStringLiteral("font-weight: bold;"));
    r->addWidget(m_person);
    m_months = named(new QTableWidget(right), "JvDBGrid1");
    prepareListGrid(m_months);
    m_months->setMaximumHeight(150);
    r->addWidget(m_months);
    m_moves = named(new QTableWidget(right), "DBGrid1");
    prepareListGrid(m_moves);
    m_moves->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* correct = new QAction(QStringLiteral("İşlemi Düzelt"), m_moves);
    correct->setObjectName(QStringLiteral("IslemiDuzelt1"));
    auto* remove = new QAction(QStringLiteral("Satır Sil   "), m_moves);
    remove->setObjectName(QStringLiteral("SatirSil1"));
    remove->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    auto* bulkPerson = new QAction(QStringLiteral("Toplu Değiştir/Sil/Yazdır"), m_moves);
    bulkPerson->setObjectName(QStringLiteral("TopluDegistir1"));
    for (QAction* a : {correct, remove, bulkPerson})
        m_moves->addAction(a);
    r->addWidget(m_moves, 1);
    auto* moveTotals = new QHBoxLayout;
    m_moveDebit = totalEdit(right, "borcFTL");
    m_moveCredit = totalEdit(right, "alacakFTL");
    m_moveBalance = totalEdit(right, "bakiyeFTL");
    for (auto [caption, edit] : {std::pair{"Borç", m_moveDebit}, std::pair{"Alacak", m_moveCredit}, std::pair{"Bakiye", m_moveBalance}}) {
        moveTotals->addWidget(new QLabel(QString::fromUtf8(caption), right));
        moveTotals->addWidget(edit);
    }
    auto* printMoves = namedButton(QStringLiteral("YAZDIR"), QStringLiteral("BitBtn1"), right);
    auto* excelMoves = namedButton(QStringLiteral("EXCEL"), QStringLiteral("HareketExcelBut"), right);
    moveTotals->addWidget(printMoves);
    moveTotals->addWidget(excelMoves);
    r->addLayout(moveTotals);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({640, 640});
    helpBut->setMaximumWidth(32);

    // ---- wiring ----
    connect(closeBut, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton* b : {refreshBut, refresh2})
        connect(b, &QPushButton::clicked, this, &TperscariF::refresh);
    // clicked comes from the user alone and once per choice. toggled would fire for both radio
    // buttons at each switch and read the list twice.
    for (QRadioButton* b : {m_general, m_perKind})
        connect(b, &QRadioButton::clicked, this, &TperscariF::refresh);
    connect(m_restrictDates, &QCheckBox::clicked, this, &TperscariF::refresh);
    connect(m_byCode, &QCheckBox::clicked, this, &TperscariF::refresh);
    // activated is not sent when code changes the index, so fillYearAndMonths() and the reset in
    // Genel() start no queries of their own. The workplace, department and zero-balance boxes have
    // no connection here; they count at the next refresh.
    connect(m_month, &QComboBox::activated, this, &TperscariF::refresh);
    connect(m_year, &QComboBox::activated, this, &TperscariF::refresh);
    // An entry such as "24" goes back to "Hepsi", which the filters read as year 0. Setting the
    // index here does not reread the lists.
    connect(m_year->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A year shorter than four characters is no year.
        if (m_year->currentText().size() < 4)
            m_year->setCurrentIndex(0);
    });
    // Kind, month and date order concern the right half alone, so the left list and its current
    // row stay as they are.
    connect(m_kind, &QComboBox::activated, this, &TperscariF::rebuildMovements);
    connect(m_moveMonth, &QComboBox::activated, this, &TperscariF::rebuildMovements);
    connect(m_byDate, &QCheckBox::clicked, this, &TperscariF::rebuildMovements);
    connect(m_list, &QTableWidget::cellClicked, this, &TperscariF::rebuildMovements);
    connect(searchBut, &QPushButton::clicked, this, &TperscariF::Ara);
    connect(m_search, &QLineEdit::returnPressed, this, &TperscariF::Ara);
    connect(printList, &QPushButton::clicked, this, &TperscariF::BakiyeYazdir);
    connect(excelList, &QPushButton::clicked, this, &TperscariF::ListeExcel);
    connect(printMoves, &QPushButton::clicked, this, &TperscariF::HareketYazdir);
    connect(excelMoves, &QPushButton::clicked, this, &TperscariF::HareketExcel);
    connect(addBut, &QPushButton::clicked, this, &TperscariF::BorcAlacakEkle);
    connect(addPayment, &QAction::triggered, this, &TperscariF::BorcAlacakEkle);
    // In the general view the right-hand totals are replaced by the balance of the person's row on
    // the left, which follows the list filter and not the kind and month chosen on the right. This
    // must come after rebuildMovements(), which writes the sums of the shown movements into the
    // same boxes.
    connect(seeMoves, &QAction::triggered, this, [this] {
        rebuildMovements();
        const int row = m_list->currentRow();
        if (m_general->isChecked() && row >= 0 && row < int(m_balances.size())) {
            const BalanceRow& b = m_balances[size_t(row)];
            m_moveDebit->setText(formatMoney(b.debit));
            m_moveCredit->setText(formatMoney(b.credit));
            m_moveBalance->setText(formatMoney(b.balance()));
        }
    });
    connect(correct, &QAction::triggered, this, &TperscariF::IslemiDuzelt);
    connect(m_moves, &QTableWidget::cellDoubleClicked, this, &TperscariF::IslemiDuzelt);
    connect(remove, &QAction::triggered, this, &TperscariF::SatirSil);
    connect(bulkPerson, &QAction::triggered, this, &TperscariF::TopluDegistirKisi);
    connect(bulkBut, &QPushButton::clicked, this, &TperscariF::TopluDegistir);
    connect(placesBut, &QPushButton::clicked, this, &TperscariF::IsyeriBolumGorevAyarla);
    connect(m_months, &QTableWidget::cellDoubleClicked, this, [this](int row) { showMonth(row); });
    connect(kindsBut, &QPushButton::clicked, this, [this] {
        if (m_kinds)
            shell::bringToFront(m_kinds, shell::Shown::Normal);
    });
    connect(importBut, &QPushButton::clicked, this, [] { shell::Hooks::run(shell::hook::ImportAccountMovements); });
    connect(helpBut, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("ycarihesap")); });
    connect(&session(), &Session::yearChanged, this, &TperscariF::fillYearAndMonths);
    followWorkingMonth(this, m_first, m_last);
    // A working year of 0 means none is set yet; the calendar year then stands in, so the boxes
    // are never filled around year 0.
    fillYearAndMonths(session().workingYear() > 0 ? session().workingYear() : today.year());
    resize(1280, 760);
}

// A null pointer is allowed for each window, and the methods that use one test it first. The
// unique connection keeps a second call with the same bulk window from refreshing twice for one
// signal.
void TperscariF::attach(TcarihareketF* movement, TcaritumuF* bulk, TturuF* kinds)
{
    m_movementWindow = movement;
    m_bulk = bulk;
    m_kinds = kinds;
    if (m_bulk)
        connect(m_bulk, &TcaritumuF::editedAndHidden, this, &TperscariF::refresh, Qt::UniqueConnection);
}

// The year box gets "Hepsi" and five years, so index 3 is the year passed in: for 2024 the entries
// are Hepsi, 2022, 2023, 2024, 2025, 2026. Both month boxes are rebuilt for that year and return
// to "Hepsi", which also drops a month added by showMonth(). The lists are not read again here.
void TperscariF::fillYearAndMonths(int year)
{
    m_year->clear();
    m_year->addItem(QStringLiteral("Hepsi"));
    for (int y = year - 2; y <= year + 2; ++y)
        m_year->addItem(QString::number(y));
    m_year->setCurrentIndex(3); // the working year
    for (QComboBox* c : {m_month, m_moveMonth}) {
        c->clear();
        c->addItem(QStringLiteral("Hepsi"));
        for (int m = 1; m <= 12; ++m)
            c->addItem(WorkingPeriod(year, m).text());
        c->setCurrentIndex(0);
    }
}

// "Hepsi" must stay the first entry, because Genel() and IslemTurlu() select index 0 to lift the
// kind restriction.
void TperscariF::setKinds(const QStringList& kinds)
{
    m_kind->clear();
    m_kind->addItem(QStringLiteral("Hepsi"));
    m_kind->addItems(kinds);
    m_kind->setCurrentIndex(0);
}

// Workplace, department and dates enter the filter only while their boxes are checked; otherwise
// those fields keep their defaults. The year text "Hepsi" is no number, so toInt() gives 0 for it.
// The month is passed on as its text, "Hepsi" included.
AccountFilter TperscariF::listFilter() const
{
    AccountFilter f;
    if (m_restrictWorkplace->isChecked())
        f.workplace = m_workplace->currentText();
    if (m_restrictDepartment->isChecked())
        f.department = m_department->currentText();
    f.month = m_month->currentText();
    f.year = m_year->currentText().toInt();
    if (m_restrictDates->isChecked()) {
        f.first = m_first->date();
        f.last = m_last->date();
    }
    f.byCode = m_byCode->isChecked();
    f.hideZero = m_hideZero->isChecked();
    return f;
}

// Shares the year and the date range with the left list but has a month box of its own. The person
// comes from the current row, so callers must first make sure that currentCode() is not empty.
AccountFilter TperscariF::movementFilter() const
{
    AccountFilter f;
    f.person = currentCode();
    f.kind = m_kind->currentText();
    f.month = m_moveMonth->currentText();
    f.year = m_year->currentText().toInt();
    if (m_restrictDates->isChecked()) {
        f.first = m_first->date();
        f.last = m_last->date();
    }
    f.byDate = m_byDate->isChecked();
    return f;
}

QString TperscariF::headerText() const
{
    if (!m_restrictDates->isChecked())
        return QStringLiteral("Personel Cari Hareket Listesi");
    return QStringLiteral("Personel Cari Hareket Listesi (") + m_first->date().toString(QStringLiteral("dd.MM.yyyy")) + u'/' +
           m_last->date().toString(QStringLiteral("dd.MM.yyyy")) + u')';
}

void TperscariF::showTotals(const Totals& t, QLineEdit* d, QLineEdit* c, QLineEdit* b)
{
    d->setText(totalText(t.debit));
    c->setText(totalText(t.credit));
    b->setText(totalText(t.balance()));
}

// Filling the boxes loses their choice, so the texts are saved before and set again after. Neither
// box is editable: a name that is no longer in the list selects nothing, and the box keeps what
// the filling left. Database errors from the left list and from the movements read after it both
// end in the one message here.
void TperscariF::refresh()
{
    // The workplace and department lists follow the definitions each time.
    const QString place = m_workplace->currentText();
    const QString dept = m_department->currentText();
    fillWorkplaceCombo(m_workplace, m_db, false);
    fillDepartmentCombo(m_department, m_db, false);
    m_workplace->setCurrentText(place);
    m_department->setCurrentText(dept);
    try {
        if (m_perKind->isChecked())
            IslemTurlu();
        else
            Genel();
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Personel cari hesapları listelenemedi"), e));
    }
}

// The kind goes back to "Hepsi" so that the movements below are not narrowed by an earlier choice.
// The grid must keep the order of m_balances, because BorcAlacakEkle() and the menu action take
// the balance by row number. The current cell is set before rebuildMovements(), which reads the
// person's code from it.
void TperscariF::Genel()
{
    m_kind->setCurrentIndex(0);
    const AccountFilter f = listFilter();
    m_listPeriod = filterPeriodText(f);
    m_balances = balanceList(m_db, f);
    std::vector<QStringList> rows;
    for (const auto& b : m_balances)
        rows.push_back({b.code, b.name(), money(b.debit), money(b.credit), money(b.balance()), b.workplace, b.department});
    fillGrid(m_list,
             {QStringLiteral("Kodu"), QStringLiteral("Adı Soyadı"), QStringLiteral("Borç"), QStringLiteral("Alacak"),
              QStringLiteral("Bakiye"), QStringLiteral("İşyeri"), QStringLiteral("Bölümü")},
             rows, {2, 3, 4});
    // One width for each of the seven titles above; a new column needs an entry here and a higher
    // loop limit.
    const int widths[] = {46, 120, 74, 74, 74, 70, 70};
    for (int c = 0; c < 7; ++c)
        m_list->setColumnWidth(c, widths[c] + 8);
    m_header->setText(headerText());
    if (!m_balances.empty())
        m_list->setCurrentCell(0, 0);
    rebuildMovements();
    showTotals(balanceTotals(m_balances), m_debit, m_credit, m_balance);
    // The title is fixed together with the list and kept for BakiyeYazdir(), since the boxes can
    // change later without a new list. With both restrictions the department stands before the
    // workplace.
    const bool byPlace = m_restrictWorkplace->isChecked();
    const bool byDept = m_restrictDepartment->isChecked();
    const QString tail = QStringLiteral(" PERSONEL HESAP BAKİYELERİ");
    if (byPlace && byDept)
        m_balanceTitle = m_department->currentText() + u' ' + m_workplace->currentText() + u' ' + tail;
    else if (byPlace)
        m_balanceTitle = m_workplace->currentText() + u' ' + tail;
    else if (byDept)
        m_balanceTitle = m_department->currentText() + u' ' + tail;
    else
        m_balanceTitle = QStringLiteral("PERSONEL HESAP BAKİYELERİ");
}

// The kinds are totalled first, and the same result feeds the sum boxes and the pivot, so both
// rest on one set of kinds. The columns vary with the kinds found: code, name, one per kind, the
// remaining balance, department, workplace.
void TperscariF::IslemTurlu()
{
    m_kind->setCurrentIndex(0);
    const AccountFilter f = listFilter();
    m_listPeriod = filterPeriodText(f);
    const auto kinds = kindTotals(m_db, f);
    showTotals(kindTotalsSum(kinds), m_debit, m_credit, m_balance);
    m_pivot = kindPivot(m_db, f, kinds);
    QStringList titles{QStringLiteral("Kodu"), QStringLiteral("Adı Soyadı")};
    titles << m_pivot.kinds << QStringLiteral("KALAN BAKİYE") << QStringLiteral("Bölümü") << QStringLiteral("İşyeri");
    std::vector<QStringList> rows;
    QList<int> right;
    // The limit is inclusive so that the remaining balance is right-aligned too. With 3 kinds the
    // list is 2, 3, 4 for the kinds and 5 for the balance.
    for (int k = 0; k <= m_pivot.kinds.size(); ++k)
        right << 2 + k;
    for (const auto& p : m_pivot.rows) {
        QStringList row{p.code, p.name};
        // Each row needs one balance per kind, in the order of m_pivot.kinds, or the total would
        // not stand under its own title.
        for (double v : p.balances)
            row << formatMoney(v);
        row << formatMoney(p.total) << p.department << p.workplace;
        rows.push_back(row);
    }
    fillGrid(m_list, titles, rows, right);
    m_list->resizeColumnsToContents();
    m_header->setText(headerText());
    if (!m_pivot.rows.empty())
        m_list->setCurrentCell(0, 0);
    rebuildMovements();
}

// Column 0 holds the code in both views, so callers need not know which one is shown. Without a
// current row or an item there the text is empty, which rebuildMovements() takes as no person.
QString TperscariF::currentCode() const
{
    const int row = m_list->currentRow();
    const auto* item = row >= 0 ? m_list->item(row, 0) : nullptr;
    return item ? item->text() : QString();
}

// Fills the right half for the current person. Without a code both results are emptied and no
// query runs, so nothing of the previous person remains. Changing the current cell in code does
// not send cellClicked, so whoever moves the row must call this as well.
void TperscariF::rebuildMovements()
{
    const QString code = currentCode();
    // The monthly sums follow only the person and the year; the kind, month and date choices
    // narrow the movements alone.
    m_monthTotals = code.isEmpty() ? std::vector<MonthTotal>{} : monthlyTotals(m_db, code, m_year->currentText().toInt());
    std::vector<QStringList> months;
    for (const auto& m : m_monthTotals)
        months.push_back({m.year > 0 ? QString::number(m.year, 'f', 0) : QString(), monthNameOf(m.month), money(m.debit),
                          money(m.credit), money(m.balance()), m.currency});
    fillGrid(m_months,
             {QStringLiteral("Yılı"), QStringLiteral("Bordro Ayı"), QStringLiteral("Borç"), QStringLiteral("Alacak"),
              QStringLiteral("Bakiye"), QStringLiteral("PB")},
             months, {2, 3, 4});
    m_movements = code.isEmpty() ? std::vector<Movement>{} : movementList(m_db, movementFilter());
    std::vector<QStringList> moves;
    for (const auto& mv : m_movements) {
        const Row& r = mv.row;
        // An unset date, year, debit or credit leaves its cell blank, so a movement with only a
        // debit shows no zero under credit.
        moves.push_back({r.date(cari::date).isValid() ? r.date(cari::date).toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                         r.isEmpty(cari::year) ? QString() : QString::number(r.number(cari::year), 'f', 0),
                         monthNameOf(r.text(cari::month)), r.isEmpty(cari::debit) ? QString() : money(r.number(cari::debit)),
                         r.isEmpty(cari::credit) ? QString() : money(r.number(cari::credit)), r.text(cari::currency),
                         r.text(cari::kind), r.text(cari::description)});
    }
    fillGrid(m_moves,
             {QStringLiteral("Tarihi"), QStringLiteral("Yılı"), QStringLiteral("Bordro Ayı"), QStringLiteral("Borç"),
              QStringLiteral("Alacak"), QStringLiteral("PB"), QStringLiteral("Türü"), QStringLiteral("Açıklama")},
             moves, {3, 4});
    m_moves->setColumnWidth(0, 80);
    m_moves->setColumnWidth(1, 45);
    m_moves->setColumnWidth(5, 40);
    m_moves->setColumnWidth(6, 110);
    if (!m_movements.empty())
        m_moves->setCurrentCell(0, 0);
    // The name is taken from the first movement, so the caption is blank for a person without
    // movements under the present filter.
    m_person->setText(m_movements.empty() ? QString() : m_movements.front().row.text(cari::name));
    showTotals(movementTotals(m_movements), m_moveDebit, m_moveCredit, m_moveBalance);
}

// Narrows the movements to the month of a double-clicked monthly row. Rows whose month is not six
// characters long are ignored.
void TperscariF::showMonth(int monthlyRow)
{
    if (monthlyRow < 0 || monthlyRow >= int(m_monthTotals.size()))
        return;
    // A copy, not a reference: rebuildMovements() replaces m_monthTotals while the month is still
    // needed for the loop below.
    const QString month = m_monthTotals[size_t(monthlyRow)].month;
    if (month.size() != 6)
        return;
    // The box lists the months of one year only. A month of another year is added first, because
    // setCurrentText() can choose only an entry that exists.
    if (m_moveMonth->findText(month) < 0)
        m_moveMonth->addItem(month);
    m_moveMonth->setCurrentText(month);
    rebuildMovements();
    // The monthly grid was filled again, so the row is looked up by its month. If several rows
    // carry that month, the last one ends up current.
    for (int r = 0; r < int(m_monthTotals.size()); ++r)
        if (m_monthTotals[size_t(r)].month == month)
            m_months->setCurrentCell(r, 0);
}

// The search starts from the current row, and row is passed in to receive the hit in the name
// column. Without a hit the row and the movements stay. The focus goes to the list either way, so
// letters and arrows work there at once.
void TperscariF::Ara()
{
    int row = m_list->currentRow();
    if (findNextByName(*m_list->model(), row, {1}, m_search->text())) {
        m_list->setCurrentCell(row, 0);
        rebuildMovements();
    }
    m_list->setFocus();
}

// Watches the keys of the left list. A letter, with or without Shift, jumps to a name with that
// initial and is used up even without a hit, so the grid's own key search does not run on it. Ctrl
// and Alt combinations go through untouched.
bool TperscariF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && isLetterKey(k->text())) {
            int row = m_list->currentRow();
            if (findNextByInitial(*m_list->model(), row, 1, k->text())) {
                m_list->setCurrentCell(row, 0);
                rebuildMovements();
            }
            return true;
        }
        // Enter may move to the next row too: the movements follow the row.
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_Return
            || k->key() == Qt::Key_Enter) {
            const bool handled = QWidget::eventFilter(watched, event);
            // The grid moves its row only after this filter has returned. Queued, the call reads
            // the new row: pressing Down on row 4 lists the movements of row 5, where a direct
            // call would list row 4 again.
            QMetaObject::invokeMethod(this, &TperscariF::rebuildMovements, Qt::QueuedConnection);
            return handled;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the movement window for a new entry, on the person of the current row when there is one.
// The row number leads to m_balances in the general view and to m_pivot in the other. Yeni() is
// called before the person is set, and without a row no person is set.
void TperscariF::BorcAlacakEkle()
{
    if (!m_movementWindow)
        return;
    const int row = m_list->currentRow();
    m_movementWindow->Yeni();
    if (m_general->isChecked() && row >= 0 && row < int(m_balances.size())) {
        const BalanceRow& b = m_balances[size_t(row)];
        m_movementWindow->setPerson(PersonPick{b.code, b.name(), b.workplace, b.department});
    } else if (row >= 0 && row < int(m_pivot.rows.size())) {
        const PivotRow& p = m_pivot.rows[size_t(row)];
        m_movementWindow->setPerson(PersonPick{p.code, p.name, p.workplace, p.department});
    }
    shell::bringToFront(m_movementWindow, shell::Shown::Normal);
}

// Serves the menu action and the double-click. A movement is loaded only if its bid is above 0;
// otherwise the window just comes to the front with what it holds.
void TperscariF::IslemiDuzelt()
{
    if (!m_movementWindow)
        return;
    const int row = m_moves->currentRow();
    if (row >= 0 && row < int(m_movements.size()) && m_movements[size_t(row)].row.integer(cari::bid) > 0)
        m_movementWindow->showMovement(m_movements[size_t(row)].row);
    shell::bringToFront(m_movementWindow, shell::Shown::Normal);
}

// Deletes the current movement, or the first one when no row is current. The record is loaded
// again by its bid, so the question shows what is stored now; if it no longer exists, nothing
// happens. Only "Yes" deletes, while "No" and "Cancel" both leave it. The movements are read again
// after a failed deletion too.
void TperscariF::SatirSil()
{
    if (m_movements.empty()) {
        prompter().info(QStringLiteral("Silinecek kayıt yok!"));
        return;
    }
    const int row = std::max(0, m_moves->currentRow());
    if (row >= int(m_movements.size()))
        return;
    AccountStore store(m_db);
    const auto stored = store.load(m_movements[size_t(row)].row.integer(cari::bid));
    if (!stored)
        return;
    const QString text = stored->dateTime(cari::date).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" tarihli, ") +
                         plain(*stored, cari::debit) + QStringLiteral(" borç, ") + plain(*stored, cari::credit) +
                         QStringLiteral(" alacak tutarlı kayıt kalıcı olarak silinecektir.") + QStringLiteral("\n\r\n\r") +
                         QStringLiteral("Silinen bu verilere tekrar ulaşmanız mümkün olmayacaktır!");
    if (prompter().yesNoCancel(text, Icon::Question) != Answer::Yes)
        return;
    try {
        store.remove(stored->integer(cari::bid));
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Cari hareket silinemedi"), e));
    }
    rebuildMovements();
}

// Corrections made in the bulk window come back through editedAndHidden, which attach() connects
// to refresh().
void TperscariF::TopluDegistir()
{
    if (!m_bulk)
        return;
    shell::bringToFront(m_bulk);
    m_bulk->openAll();
}

// Uses the person of the current movement, or of the first one if none is current. With no
// movements shown, the code comes from the left list and the bid is 0.
void TperscariF::TopluDegistirKisi()
{
    if (!m_bulk)
        return;
    const int row = std::max(0, m_moves->currentRow());
    const QString code = row < int(m_movements.size()) ? m_movements[size_t(row)].row.text(cari::code) : currentCode();
    const qint64 bid = row < int(m_movements.size()) ? m_movements[size_t(row)].row.integer(cari::bid) : 0;
    shell::bringToFront(m_bulk);
    m_bulk->openOnPerson(code, bid);
}

// Works on the working month of the session, not on the months chosen in the boxes, and does
// nothing without a "Yes".
void TperscariF::IsyeriBolumGorevAyarla()
{
    if (prompter().yesNo(QStringLiteral("Bu işlem tüm personellere İşyeri/Bölüm/Görev tanımlarını\n\rgüncelleyecek veya "
                                        "tanımlayacaktır.\n\r\n\rDevam etmek istediğinize eminmisiniz?")) != Answer::Yes)
        return;
    const QString month = session().periodText();
    const int year = session().workingYear();
    // With a bulk window the month is shown there and its rows are used, so the user sees what is
    // being changed. Without one the same month is queried directly; the filter fields not named
    // keep their defaults.
    std::vector<Row> rows = m_bulk ? m_bulk->showMonth(month, year) : bulkView(m_db, AccountFilter{.month = month, .year = year});
    try {
        AccountStore(m_db).refreshPlaces(rows);
    } catch (const DbError& e) {
        // One transaction: no movement of the month was changed.
        prompter().error(caughtFailureText(QStringLiteral("İşyeri/Bölüm/Görev bilgileri güncellenemedi; hiçbir hareket değişmedi"), e));
    }
    // Read again after success and failure alike, so the bulk window shows the stored values.
    if (m_bulk)
        m_bulk->showMonth(month, year);
    rebuildMovements();
}

// Prints the balances and the title kept by the last Genel(), so a box changed since then does not
// alter the heading. Without a report nothing opens.
void TperscariF::BakiyeYazdir()
{
    if (auto report = balanceReport(m_balances, m_balanceTitle, balanceTotals(m_balances), PrintHeading::fromCompanyFile(m_db))) {
        report->setFilePeriod(listPeriod());
        report->showPreview(this);
    }
}

void TperscariF::HareketYazdir()
{
    if (m_movements.empty())
        return;
    // Printed only for a person the left list holds.
    const QString code = m_movements.front().row.text(cari::code);
    bool found = false;
    // The codes are compared with the grid and not with m_balances, so the check works in both
    // views. It stops at the first match.
    for (int r = 0; r < m_list->rowCount() && !found; ++r)
        found = m_list->item(r, 0) && m_list->item(r, 0)->text() == code;
    if (!found)
        return;
    if (auto report = movementReport(m_movements, movementPrintTitle(m_movements), movementTotals(m_movements),
                                     PrintHeading::fromCompanyFile(m_db))) {
        report->setFilePeriod(movementPeriod());
        report->showPreview(this);
    }
}

// Exports the view that is chosen: the balances, or else the pivot with the attendance of the
// month.
void TperscariF::ListeExcel()
{
    const WorkbookHeading h{PrintHeading::fromCompanyFile(m_db).name, QDateTime::currentDateTime()};
    if (m_general->isChecked()) {
        openWorkbook(balanceWorkbook(m_balances, h, m_month->currentText(), m_year->currentText()), QStringLiteral("Cari Bakiyeler"),
                     this, false, listPeriod());
        return;
    }
    const QString month = m_month->currentText();
    std::optional<QHash<QString, AttendanceRow>> attendance;
    // The optional separates two cases for pivotWorkbook(): unset means that no single month is
    // chosen, while an empty table means a month for which no attendance came back.
    if (month != QLatin1String("Hepsi"))
        attendance = monthAttendance(m_db, month).value_or(QHash<QString, AttendanceRow>{});
    openWorkbook(pivotWorkbook(m_pivot, attendance, h, month, m_year->currentText()), QStringLiteral("Cari İşlem Türlü"), this,
                 false, listPeriod());
}

void TperscariF::HareketExcel()
{
    const WorkbookHeading h{PrintHeading::fromCompanyFile(m_db).name, QDateTime::currentDateTime()};
    openWorkbook(movementWorkbook(m_movements, h, m_person->text(), m_moveMonth->currentText(), m_kind->currentText()),
                 QStringLiteral("Cari Hareketler"), this, false, movementPeriod());
}

// The period text is kept when a list is made, because the boxes can be changed afterwards without
// reading the list again; the file is then still named after its contents.
QString TperscariF::listPeriod() const
{
    // The list shown; before one was made, what the boxes choose.
    return m_listPeriod.isEmpty() ? filterPeriodText(listFilter()) : m_listPeriod;
}

// Only the rows are copied out of the movements, as contentPeriodOf() works on rows and the month
// column.
QString TperscariF::movementPeriod() const
{
    // Named after the months the movements are of, not the working month.
    std::vector<Row> rows;
    for (const Movement& m : m_movements)
        rows.push_back(m.row);
    return contentPeriodOf(rows, cari::month);
}

} // namespace velmora::accounts
