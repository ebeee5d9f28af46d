/*
 * Shows payroll history for a range of months, for everyone or for the person current in the
 * shared personnel list, and exports the same rows to a workbook. The controls are read into a
 * HistoryRequest, QueryAyarla checks it and fetches the rows into m_rows, and showRows draws them.
 * m_mode chooses between everyone ("E") and one person ("H"), so it has to be set before
 * QueryAyarla runs. The personnel list comes from outside through setPersonList; until then the
 * search, the reloads and the one-person history have nothing to work on.
 */
#include "management_reports/TbordroraporF.h"

#include "common/checked_entry.h"
#include "common/prompter.h"

#include "common/enter_moves.h"
#include "common/export_open.h"
#include "common/list_search.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "management_reports/grid_banding.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_list_grid.h"
#include "shell/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::management {

namespace {

// Picks the cell's text by the value's type, with money overriding the type so that amounts share
// one format.
QString historyCell(const QVariant& v, bool money)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return {};
    if (money)
        return formatNumber(v.toDouble(), QStringLiteral("#,##0.00"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::Double)
        return numberText(v);
    return v.toString();
}

// The letters that move the personnel list to a name (A-Z, a-z and the Turkish letters).
bool isListLetter(const QString& text)
{
    // Keys such as Shift or the arrows carry no text, so the length is tested before the first
    // character is read.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || QStringLiteral("ÇĞÖÜİŞçğöüış").contains(c);
}

} // namespace

// Qt::Window keeps this a separate top-level window even when a parent is given.
TbordroraporF::TbordroraporF(QSqlDatabase companyDb, QWidget* parent) : QWidget(parent, Qt::Window), m_db(std::move(companyDb))
{
    setObjectName(QStringLiteral("bordroraporF"));
    setWindowTitle(QStringLiteral("Velmora - Personel Bordro Raporu"));
    buildUi();
}

// Runs once, from the constructor. The people grid gets its view and key handling here, but is
// bound to data only in setPersonList.
void TbordroraporF::buildUi()
{
    resize(1200, 760);
    auto* v = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    m_firstMonth = combo("ilkayCombo");
    m_lastMonth = combo("sonayCombo");
    for (QComboBox* c : {m_firstMonth, m_lastMonth})
        for (int m = 1; m <= 12; ++m)
            c->addItem(WorkingPeriod::monthName(m));
    // Index 11 is December while the first month stays at index 0, January, so the range starts
    // out as a whole year.
    m_lastMonth->setCurrentIndex(11);
    m_firstYear = combo("ilkyilCombo");
    m_lastYear = combo("sonyilCombo");
    for (QComboBox* c : {m_firstYear, m_lastYear}) {
        c->setEditable(true);
        // A letter or a fifth digit is refused by the box's name; a text of four digits that is no
        // year of the history is refused below.
        markDigitsEntry(c->lineEdit(), c == m_firstYear ? QStringLiteral("İlk Yıl") : QStringLiteral("Son Yıl"), 4);
        c->addItems(historyYears(QDate::currentDate().year()));
        // The box is editable, so this text is taken even if the list lacks that year.
        // prepareOpening replaces it when the window is opened through one of the openers.
        c->setCurrentText(QStringLiteral("2022"));
    }
    top->addWidget(new QLabel(QStringLiteral("İlk Ay"), this), 0, 0);
    top->addWidget(m_firstMonth, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("İlk Yıl"), this), 0, 2);
    top->addWidget(m_firstYear, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Son Ay"), this), 1, 0);
    top->addWidget(m_lastMonth, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Son Yıl"), this), 1, 2);
    top->addWidget(m_lastYear, 1, 3);
    // Listens to clicked, which setChecked does not emit, so code can check a button without
    // starting a query. A click also returns the window to everyone, even after a one-person
    // history. The buttons share one parent, which is what makes Qt keep them exclusive.
    const auto radio = [this](const char* caption, const char* name) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), this);
        r->setObjectName(QString::fromLatin1(name));
        connect(r, &QRadioButton::clicked, this, [this] {
            m_mode = QStringLiteral("E");
            QueryAyarla();
        });
        return r;
    };
    m_all = radio("Tüm Personeller", "RadioButton1");
    m_monthly = radio("Aylık Toplamlar", "RadioButton3");
    m_yearly = radio("Yıllık Toplamlar", "RadioButton4");
    m_person = radio("Personel Toplamları", "RadioButton5");
    m_all->setChecked(true);
    top->addWidget(m_all, 0, 4);
    top->addWidget(m_monthly, 1, 4);
    top->addWidget(m_yearly, 0, 5);
    top->addWidget(m_person, 1, 5);
    auto* prepare = namedButton(QStringLiteral("Raporu Hazırla"), QStringLiteral("JvXPButton8"), this);
    connect(prepare, &QPushButton::clicked, this, [this] {
        m_mode = QStringLiteral("E");
        QueryAyarla();
    });
    auto* excel = namedButton(QStringLiteral("Excel'e Raporla"), QStringLiteral("JvXPButton2"), this);
    connect(excel, &QPushButton::clicked, this, [this] { BordroExcel(); });
    auto* close = namedButton(QStringLiteral("KAPAT"), QStringLiteral("JvXPButton1"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    top->addWidget(prepare, 0, 6);
    top->addWidget(excel, 0, 7);
    top->addWidget(close, 0, 8);
    top->setColumnStretch(9, 1);
    v->addLayout(top);

    m_title = new QLabel(QStringLiteral("Tüm Personellere Ait Bordro Raporu"), this);
    m_title->setObjectName(QStringLiteral("Label5"));
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    m_title->setFont(f);
    v->addWidget(m_title);

    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* l = new QVBoxLayout(left);
    l->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    m_search = namedEdit("AraEdit", left);
    auto* find = namedButton(QStringLiteral("Ara"), QStringLiteral("AramaYap"), left);
    connect(find, &QPushButton::clicked, this, &TbordroraporF::AramaYap);
    connect(m_search, &QLineEdit::returnPressed, this, &TbordroraporF::AramaYap);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(find);
    l->addLayout(searchRow);
    m_people = new QTableView(left);
    m_people->setObjectName(QStringLiteral("ozlukizle"));
    // Sends the grid's key presses through eventFilter, where Enter and letters move the current
    // person.
    m_people->installEventFilter(this);
    auto* look = new QAction(QStringLiteral("Bordrolarına Bak"), m_people);
    // Shared by the context menu and the double click. The person is not passed along: request()
    // reads the code from the list's current row.
    const auto onePerson = [this] {
        m_mode = QStringLiteral("H");
        QueryAyarla();
    };
    connect(look, &QAction::triggered, this, onePerson);
    connect(m_people, &QTableView::doubleClicked, this, onePerson);
    // With this policy the view builds its context menu from its own actions, so adding the action
    // is enough.
    m_people->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_people->addAction(look);
    l->addWidget(m_people, 1);
    m_bySurname = namedCheck("Soyadına Göre Sırala", "CheckBox5", false, left);
    m_hideLeavers = namedCheck("İşten Çıkanları Gösterme", "CheckBox4", true, left);
    connect(m_bySurname, &QCheckBox::clicked, this, &TbordroraporF::reloadBySurnameBox);
    connect(m_hideLeavers, &QCheckBox::clicked, this, &TbordroraporF::reloadByLeaverBox);
    l->addWidget(m_bySurname);
    l->addWidget(m_hideLeavers);

    m_view = new QTableView(split);
    m_view->setObjectName(QStringLiteral("hizligir"));
    // The model has one column for each entry of historyColumns(), in the same order. showRows,
    // the hidden flags below and columnOrder all depend on a column number being an index into
    // that list.
    m_model = new QStandardItemModel(0, int(historyColumns().size()), m_view);
    QStringList titles;
    for (const HistoryColumn& c : historyColumns())
        titles << c.title;
    m_model->setHorizontalHeaderLabels(titles);
    m_view->setModel(m_model);
    setupListGrid(m_view);
    // Set after the shared grid setup so that selection by single cell is the setting that stands.
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Dragging a header changes only the visual order, and the export follows it through
    // columnOrder.
    m_view->horizontalHeader()->setSectionsMovable(true);
    // Spreadsheet-like: along the row as shown, then on to the next (or back to the previous) row.
    enterMovesInGrid(m_view);
    for (int c = 0; c < int(historyColumns().size()); ++c)
        m_view->setColumnHidden(c, historyColumns()[size_t(c)].hidden);
    split->addWidget(left);
    split->addWidget(m_view);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 960});
    v->addWidget(split, 1);
}

// Setting the same list again does nothing, so the grid is not bound twice. The list is held as a
// plain pointer and never deleted here, so its owner must keep it alive while this window uses it.
void TbordroraporF::setPersonList(PersonnelList* list)
{
    if (m_list == list)
        return;
    m_list = list;
    if (m_list)
        bindFullNameGrid(*m_list, m_people);
}

// Falls back to All when none of the other three buttons is checked.
HistoryTotals TbordroraporF::totals() const
{
    if (m_monthly->isChecked())
        return HistoryTotals::Monthly;
    if (m_yearly->isChecked())
        return HistoryTotals::Yearly;
    if (m_person->isChecked())
        return HistoryTotals::Person;
    return HistoryTotals::All;
}

// Takes a snapshot of the controls. Combo indexes 0 to 11 become months 1 to 12, and the years are
// passed as typed, so QueryAyarla has to check them. The person code is filled only in mode "H"
// with a list present.
HistoryRequest TbordroraporF::request() const
{
    HistoryRequest r;
    r.firstYear = m_firstYear->currentText();
    r.lastYear = m_lastYear->currentText();
    r.firstMonth = m_firstMonth->currentIndex() + 1;
    r.lastMonth = m_lastMonth->currentIndex() + 1;
    r.onePerson = m_mode == QLatin1String("H");
    if (r.onePerson && m_list)
        r.personCode = m_list->currentValue(QStringLiteral("pkod")).toString();
    r.totals = totals();
    return r;
}

QString TbordroraporF::title() const { return m_title->text(); }

// Every path to new rows ends here. A refused year leaves the previous rows and title on the
// screen, because both checks come before anything is changed.
void TbordroraporF::QueryAyarla()
{
    if (!checkedEntriesReadable({m_firstYear->lineEdit(), m_lastYear->lineEdit()}))
        return;
    const HistoryRequest r = request();
    for (const QString& year : {r.firstYear, r.lastYear})
        if (!isHistoryYear(year)) {
            prompter().warning(historyYearMessage(year));
            return;
        }
    // Without a current person the grid is emptied and no query is run; otherwise the rows of the
    // previous request would stay and pass for this person's.
    if (r.onePerson && (!m_list || m_list->currentRow() < 0)) {
        m_rows.clear();
        showRows();
        return;
    }
    m_rows = historyRows(m_db, r);
    showRows();
    if (m_rows.empty())
        return; // the empty list is shown and the title keeps its text
    // The name goes into the title for one person only; for everyone an empty text is handed over.
    const QString name = r.onePerson && m_list ? m_list->currentValue(QStringLiteral("adsoyad")).toString() : QString();
    m_title->setText(historyTitle(r, name));
}

// Rebuilds the grid from m_rows without reading the database.
void TbordroraporF::showRows()
{
    // Only the rows are removed. Clearing the whole model would also drop the header labels set in
    // buildUi.
    m_model->removeRows(0, m_model->rowCount());
    const auto& cols = historyColumns();
    QFont bold = m_view->font();
    bold.setBold(true);
    for (const Row& row : m_rows) {
        // Total rows come mixed in with the month rows, so each row is tested and the totals are
        // set in bold.
        const bool total = isTotalRow(row);
        QList<QStandardItem*> items;
        for (const HistoryColumn& c : cols) {
            auto* item = new QStandardItem(historyCell(historyValue(row, c.field), c.money));
            if (c.money)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (total)
                item->setFont(bold);
            items << item;
        }
        m_model->appendRow(items);
    }
    // Banding colours the items already in the model, so it has to run after the last row is
    // appended.
    bandRecords(m_view, m_model);
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
}

// Lists logical column numbers from left to right as shown. With three columns and the last one
// dragged to the front, the result is 2, 0, 1. Hidden columns are counted too, so each column
// appears once.
QList<int> TbordroraporF::columnOrder() const
{
    QList<int> order;
    const QHeaderView* h = m_view->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual)
        order << h->logicalIndex(visual);
    return order;
}

// Writes the rows last fetched, not what the controls say now. If the months are changed without
// preparing the report again, the file still matches the grid.
QString TbordroraporF::BordroExcel()
{
    const XlsxWriter book = historyWorkbook(m_rows, columnOrder(), session().companyName(), m_title->text());
    // Named after the months it holds, not the working month.
    return openWorkbook(book, QStringLiteral("Personel Bordro Raporu"), this, false,
                        contentPeriodOf(m_rows, QStringLiteral("bordro_ay")));
}

void TbordroraporF::AramaYap()
{
    if (!m_list)
        return;
    // Goes in as the place to search from and comes back as the row found, so pressing "Ara" again
    // moves on to the next match. Without a match the current row stays.
    int row = m_list->currentRow();
    const QList<int> columns{m_list->column(QStringLiteral("adi")), m_list->column(QStringLiteral("soyadi")),
                             m_list->column(QStringLiteral("adsoyad"))};
    if (findNextByName(*m_list->model(), row, columns, m_search->text()))
        m_list->setCurrentRow(row);
}

void TbordroraporF::reloadByLeaverBox()
{
    if (!m_list)
        return;
    // Left empty when the box is unchecked, which is how the list is asked for everybody. When
    // checked, the limit comes from the session's working period and not from the months chosen in
    // this window.
    std::optional<QDate> cutoff;
    if (m_hideLeavers->isChecked())
        cutoff = leaverCutoff(session().period());
    m_list->showOrdered(m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi"), false, cutoff);
}

void TbordroraporF::reloadBySurnameBox()
{
    // Sorting lists every person, leavers too, until the leaver box is clicked again.
    if (m_list)
        m_list->showOrdered(m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi"));
}

// Resets the totals choice and both years but not the months, so a reopened window keeps the
// months last picked. It starts no query and leaves m_mode alone; each opener sets that itself.
void TbordroraporF::prepareOpening()
{
    m_all->setChecked(true);
    // A working year of 0 or less counts as not set, and the calendar year is used.
    const QString year = QString::number(session().workingYear() > 0 ? session().workingYear() : QDate::currentDate().year());
    m_firstYear->setCurrentText(year);
    m_lastYear->setCurrentText(year);
}

// The query runs before the window is brought to the front, so it appears already filled.
void TbordroraporF::openForEveryone()
{
    prepareOpening();
    reloadByLeaverBox();
    m_mode = QStringLiteral("E");
    QueryAyarla();
    shell::bringToFront(this, shell::Shown::Maximised);
}

bool TbordroraporF::openForPerson(const QString& pkod)
{
    prepareOpening();
    if (!m_list)
        return false;
    // Loaded without a leaver cutoff, so the card of someone who has left can still open their
    // history.
    m_list->showOrdered(QStringLiteral("adi"));
    const int column = m_list->column(QStringLiteral("pkod"));
    // A missing pkod column (below 0) ends the loop at once, and the method returns false without
    // showing the window.
    for (int row = 0; row < m_list->rowCount() && column >= 0; ++row) {
        if (m_list->model()->index(row, column).data().toString() != pkod)
            continue;
        // Must come before QueryAyarla, which takes the person from the list's current row.
        m_list->setCurrentRow(row);
        m_mode = QStringLiteral("H");
        QueryAyarla();
        shell::bringToFront(this, shell::Shown::Maximised);
        return true;
    }
    return false;
}

// Handles Enter and letters in the people grid and passes other keys on. Returning true consumes
// the key, so the view's own handling does not act on it as well.
bool TbordroraporF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // The cast is valid only because other event types have already returned above.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool back = key->modifiers() & Qt::ShiftModifier;
    if (watched == m_people && m_list) {
        if (enter) {
            // Enter goes one row down and Shift+Enter one up. On the first row Shift+Enter gives
            // -1, which the range test rejects; the key is consumed all the same.
            const int row = m_list->currentRow() + (back ? -1 : 1);
            if (row >= 0 && row < m_list->rowCount())
                m_list->setCurrentRow(row);
            return true;
        }
        if (isListLetter(key->text())) {
            int row = m_list->currentRow();
            // The letter is matched in the column the surname box stands for, so the jump follows
            // the name the list is sorted by.
            const int column = m_list->column(m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi"));
            if (findNextByInitial(*m_list->model(), row, column, key->text()))
                m_list->setCurrentRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::management
