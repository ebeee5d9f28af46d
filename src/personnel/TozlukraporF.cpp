/*
 * Shows the shared personnel list in a grid, lets the user search, filter and sort it, and passes
 * one chosen person to a waiting window or opens that person's card. The rows belong to m_list: a
 * rebuild or a title click hands it the boxes gathered by filters(), and Ara hands it the search
 * words. When the list reports a reload, the column choice is put back and the labels follow the
 * current row. A request set by askForPerson waits in m_picker until Sec delivers a row or hiding
 * the window cancels it.
 */
#include "personnel/TozlukraporF.h"
#include "common/widget_helpers.h"

#include "common/combo_fill.h"
#include "common/frozen_columns.h"
#include "common/database.h"
#include "common/turkish_text.h"
#include "personnel/Tozluk.h"
#include "personnel/personnel_exports.h"
#include "personnel/personnel_list_grid.h"
#include "personnel/personnel_reports.h"
#include "shell/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

QCheckBox* check(const QString& text, const QString& name, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

// Only the text before the caret decides, so a letter typed in front of an existing word is
// capitalised too. With "ali " before the caret "v" comes back as "V"; with "ali" it stays "v".
// The caller compares the result with the key to see whether it has to step in.
QString searchKeyText(const QString& key, const QString& textBeforeCaret)
{
    if (key.size() != 1 || !key[0].isLetter())
        return key;
    if (!textBeforeCaret.isEmpty() && textBeforeCaret.back() != QLatin1Char(' '))
        return key;
    return TrUpperCase(key);
}

// buildUi runs first, because the handlers connected below use m_grid. m_shown has one flag per
// entry of personnelListColumns(), in the same order.
TozlukraporF::TozlukraporF(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_list(db), m_db(db)
{
    setObjectName(QStringLiteral("ozlukraporF"));
    setWindowTitle(QStringLiteral("Velmora - Personel Sicil Raporu"));
    buildUi();
    for (const auto& c : personnelListColumns())
        m_shown << !c.hidden;
    // This has to be the signal before the reset, while the grid still knows its hidden columns. A
    // model without columns leaves the defaults in m_shown untouched, since the loop stops at the
    // smaller count.
    connect(m_list.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Hidden columns are forgotten when the rows are replaced; the chooser's choice is kept.
        for (int k = 0; k < m_shown.size() && k < m_list.model()->columnCount(); ++k)
            m_shown[k] = !m_grid->isColumnHidden(k);
    });
    connect(&m_list, &PersonnelList::reloaded, this, [this] {
        applyColumns();
        showCurrent();
    });
    connect(&m_list, &PersonnelList::currentRowChanged, this, [this] { showCurrent(); });
}

void TozlukraporF::buildUi()
{
    auto* outer = new QVBoxLayout(this);

    // The current person.
    auto* head = new QHBoxLayout;
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("foto"));
    m_photo->setFixedSize(60, 72);
    m_photo->setFrameShape(QFrame::Box);
    m_name = new QLabel(this);
    m_surname = new QLabel(this);
    m_hired = new QLabel(this);
    m_left = new QLabel(this);
    m_name->setObjectName(QStringLiteral("adi"));
    m_surname->setObjectName(QStringLiteral("soyadi"));
    m_hired->setObjectName(QStringLiteral("giris_tarihi"));
    m_left->setObjectName(QStringLiteral("cikis_tarihi"));
    auto* who = new QGridLayout;
    QFont big = m_name->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_name->setFont(big);
    m_surname->setFont(big);
    who->addWidget(m_name, 0, 0);
    who->addWidget(m_surname, 0, 1);
    who->addWidget(new QLabel(QStringLiteral("Giriş Tarihi :"), this), 1, 0);
    who->addWidget(m_hired, 1, 1);
    who->addWidget(new QLabel(QStringLiteral("Çıkış Tarihi :"), this), 2, 0);
    who->addWidget(m_left, 2, 1);
    head->addWidget(m_photo);
    head->addLayout(who);
    head->addSpacing(20);

    // Search: three column boxes with their words.
    auto* search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("Aranacak Başlık"), this), 0, 0);
    search->addWidget(new QLabel(QStringLiteral("Aranacak Kelime"), this), 1, 0);
    // Box k of m_columns chooses the column for word k of m_words. Return in a word box runs the
    // same search as the button.
    for (int k = 0; k < 3; ++k) {
        m_columns[k] = new QComboBox(this);
        m_columns[k]->setObjectName(QStringLiteral("JvHTComboBox%1").arg(k + 1));
        m_words[k] = new QLineEdit(this);
        m_words[k]->setObjectName(QStringLiteral("JvDotNetEdit%1").arg(k + 1));
        m_words[k]->installEventFilter(this);
        connect(m_words[k], &QLineEdit::returnPressed, this, &TozlukraporF::Ara);
        search->addWidget(m_columns[k], 0, k + 1);
        search->addWidget(m_words[k], 1, k + 1);
    }
    // Kept hidden: it only translates a caption's index into the field name at the same index,
    // filled by ComboDoldur and read by Ara.
    m_fieldNames = new QComboBox(this);
    m_fieldNames->setObjectName(QStringLiteral("JvHTComboBox4"));
    m_fieldNames->hide();
    auto* find = namedButton(QStringLiteral("Ara"), QStringLiteral("JvXPButton1"), this);
    auto* fresh = namedButton(QStringLiteral("Yeni"), QStringLiteral("JvXPButton2"), this);
    search->addWidget(find, 0, 4);
    search->addWidget(fresh, 1, 4);
    connect(find, &QPushButton::clicked, this, &TozlukraporF::Ara);
    connect(fresh, &QPushButton::clicked, this, &TozlukraporF::Yeni);
    head->addLayout(search, 1);
    outer->addLayout(head);

    // Filters.
    auto* filterRow = new QHBoxLayout;
    m_hideLeavers = check(QStringLiteral("İşten Çıkanları Gösterme"), QStringLiteral("CheckBox1"), this);
    m_onlyLeavers = check(QStringLiteral("Sadece İşten Çıkanları Göster"), QStringLiteral("CheckBox2"), this);
    m_lockNames = check(QStringLiteral("Adı/Soyadı Başa Kilitle"), QStringLiteral("CheckBox3"), this);
    m_hideLeavers->setChecked(true);
    m_lockNames->setChecked(true);
    m_workplace = new QComboBox(this);
    m_workplace->setObjectName(QStringLiteral("JvDBLookupCombo3"));
    m_workplace->setMinimumWidth(140);
    m_restrictWorkplace = check(QStringLiteral("Kısıtla"), QStringLiteral("isyeriCheck"), this);
    m_department = new QComboBox(this);
    m_department->setObjectName(QStringLiteral("JvDBLookupCombo2"));
    m_department->setMinimumWidth(140);
    m_restrictDepartment = check(QStringLiteral("Kısıtla"), QStringLiteral("bolumCheck"), this);
    auto* refresh = namedButton(QStringLiteral("Güncelle"), QStringLiteral("JvXPButton9"), this);
    filterRow->addWidget(m_hideLeavers);
    filterRow->addWidget(m_onlyLeavers);
    filterRow->addSpacing(12);
    filterRow->addWidget(new QLabel(QStringLiteral("İşyeri"), this));
    filterRow->addWidget(m_workplace);
    filterRow->addWidget(m_restrictWorkplace);
    filterRow->addWidget(new QLabel(QStringLiteral("Bölümü"), this));
    filterRow->addWidget(m_department);
    filterRow->addWidget(m_restrictDepartment);
    filterRow->addWidget(refresh);
    filterRow->addWidget(m_lockNames);
    filterRow->addStretch();
    outer->addLayout(filterRow);
    // The signal is clicked, not toggled, so setChecked in setLeaverFilter and hideEvent changes a
    // box without starting a rebuild. The two "Kısıtla" boxes and their combos have no connection
    // here: a change in them reaches the list with the next call that passes filters().
    for (QCheckBox* c : {m_hideLeavers, m_onlyLeavers, m_lockNames})
        connect(c, &QCheckBox::clicked, this, &TozlukraporF::leaverBoxClicked);
    connect(refresh, &QPushButton::clicked, this, &TozlukraporF::YenidenRaporla);

    // The grid on the shared list.
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("ozlukizle"));
    m_list.bind(m_grid);
    setupPersonnelListGrid(m_grid);
    outer->addWidget(m_grid, 1);
    // "Adı/Soyadı Başa Kilitle": the first four columns (two hidden, then the names) stay while
    // the grid scrolls sideways.
    constexpr int kLockedColumns = 4;
    auto* frozen = new FrozenColumns(m_grid);
    frozen->setCount(m_lockNames->isChecked() ? kLockedColumns : 0);
    connect(m_lockNames, &QCheckBox::clicked, frozen, [frozen](bool on) { frozen->setCount(on ? kLockedColumns : 0); });
    connect(m_grid, &QTableView::doubleClicked, this, &TozlukraporF::Sec);
    // A title sorts whether it lies on the grid or on the locked names over it.
    for (QHeaderView* titles : {m_grid->horizontalHeader(), frozen->overlay()->horizontalHeader()})
        connect(titles, &QHeaderView::sectionClicked, this, [this](int section) {
            // The clicked section is a column index, so the model's record turns it into a field
            // name. The boxes are read at the moment of the click.
            m_list.sortBy(m_list.model()->record().fieldName(section), filters());
        });

    // Buttons.
    auto* buttons = new QHBoxLayout;
    auto* pick = namedButton(QStringLiteral("Seç"), QStringLiteral("JvXPButton3"), this);
    auto* detailed = namedButton(QStringLiteral("Detaylı Giriş"), QStringLiteral("JvXPButton4"), this);
    auto* quick = namedButton(QStringLiteral("Hızlı Giriş"), QStringLiteral("JvXPButton5"), this);
    auto* report = new QComboBox(this);
    report->setObjectName(QStringLiteral("yazayar"));
    auto* print = namedButton(QStringLiteral("Raporla"), QStringLiteral("JvXPButton7"), this);
    auto* excel = namedButton(QStringLiteral("Excel"), QStringLiteral("JvXPButton6"), this);
    report->addItems(personnelReportChoices());
    connect(print, &QPushButton::clicked, this, [this, report] { printPersonnelList(report->currentIndex(), m_list, this); });
    connect(excel, &QPushButton::clicked, this,
            [this] { exportPersonnelListToExcel(PersonnelExcelLayout::Short, m_list, this); });
    auto* closeBtn = namedButton(QStringLiteral("Kapat"), QStringLiteral("JvXPButton8"), this);
    // The casts give the braced list one element type; without them the buttons and the combo box
    // could not share a loop.
    for (QWidget* w : {static_cast<QWidget*>(pick), static_cast<QWidget*>(detailed), static_cast<QWidget*>(quick),
                       static_cast<QWidget*>(report), static_cast<QWidget*>(print), static_cast<QWidget*>(excel)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(closeBtn);
    outer->addLayout(buttons);
    connect(pick, &QPushButton::clicked, this, &TozlukraporF::Sec);
    connect(detailed, &QPushButton::clicked, this, [this] { openCard(false); });
    connect(quick, &QPushButton::clicked, this, [this] { openCard(true); });
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);
}

// The combo texts are filled in even when their "Kısıtla" box is unticked; the flag beside each
// one carries that state. Both leaver flags can be true, as neither box unticks the other.
ListFilters TozlukraporF::filters() const
{
    ListFilters f;
    f.hideLeavers = m_hideLeavers->isChecked();
    f.onlyLeavers = m_onlyLeavers->isChecked();
    f.restrictWorkplace = m_restrictWorkplace->isChecked();
    f.workplace = m_workplace->currentText();
    f.restrictDepartment = m_restrictDepartment->isChecked();
    f.department = m_department->currentText();
    return f;
}

void TozlukraporF::YenidenRaporla()
{
    m_list.rebuild(filters());
}

void TozlukraporF::ComboDoldur()
{
    QComboBox* boxes[] = {m_columns[0], m_columns[1], m_columns[2], m_fieldNames};
    for (QComboBox* b : boxes)
        b->clear();
    const auto& cols = personnelListColumns();
    // Every column from the second on that is not a date; caption i belongs to field name i.
    for (int k = 1; k < cols.size(); ++k) {
        if (cols[k].isDate)
            continue;
        for (int b = 0; b < 3; ++b)
            m_columns[b]->addItem(cols[k].title);
        m_fieldNames->addItem(cols[k].field);
    }
    // These are positions in the boxes, not in personnelListColumns(): the loop starts at column
    // 1, so with no date column before it entry 1 is column 2, and each date skipped moves it one
    // further. Adding or reordering columns changes what these defaults select.
    const int start[] = {1, 2, 6};
    for (int b = 0; b < 3; ++b)
        m_columns[b]->setCurrentIndex(start[b]);
    fillWorkplaceCombo(m_workplace, m_db, false);
    fillDepartmentCombo(m_department, m_db, false);
}

void TozlukraporF::Ara()
{
    QList<SearchRow> rows;
    for (int k = 0; k < 3; ++k)
        rows.push_back({m_fieldNames->itemText(m_columns[k]->currentIndex()), m_words[k]->text()});
    m_list.search(rows);
    // The words in rows may differ after the search, and the boxes then show the new ones. Equal
    // boxes are left alone, because setText would move the caret to the end.
    for (int k = 0; k < 3; ++k)
        if (m_words[k]->text() != rows[k].text)
            m_words[k]->setText(rows[k].text);
}

// Clears the words but keeps the chosen columns, then searches with three empty words.
void TozlukraporF::Yeni()
{
    for (QLineEdit* w : m_words)
        w->clear();
    Ara();
}

// pick must come before hide, because hideEvent cancels the waiting request. With no current row
// the window stays open and the request goes on waiting.
void TozlukraporF::Sec()
{
    const QSqlRecord person = m_list.currentRecord();
    if (person.isEmpty())
        return;
    m_picker.pick(person);
    hide();
}

// With rebuild false the present rows are kept, except that a list not yet open is built anyway.
void TozlukraporF::askForPerson(const QString& mode, PersonnelPicker::Route route, bool rebuild)
{
    if (rebuild || !m_list.isOpen())
        YenidenRaporla();
    shell::showWindow(this);
    // Asked after showing: showing does not cancel, hiding does.
    m_picker.ask(mode, std::move(route));
}

// A pid of 0 means no row is highlighted, and the card then keeps the person it has. showPerson is
// also skipped when the card is already on that pid. The final hide runs hideEvent, so opening the
// card drops any request still waiting for a person.
void TozlukraporF::openCard(bool quickEntry)
{
    // The person highlighted here is the one the card opens on: read before the card is made,
    // since making it rebuilds the list in the card's own order.
    const int pid = m_list.currentRow() >= 0 ? m_list.currentValue(QStringLiteral("pid")).toInt() : 0;
    auto* card = shell::WindowRegistry::get<Tozluk>(QStringLiteral("ozluk"));
    if (!card)
        return;
    if (pid > 0 && pid != card->row().pid() && !card->showPerson(pid))
        return; // an edit on the card is kept: the card stays where it is, the list stays open
    card->showPage(quickEntry ? Tozluk::Page::QuickEntry : Tozluk::Page::Card);
    shell::bringToFront(card, shell::Shown::Maximised);
    hide();
}

// getExisting finds a card that is already there, so a click on a box does not open one.
void TozlukraporF::leaverBoxClicked()
{
    YenidenRaporla();
    // The card's own leaver box follows this one.
    if (auto* card = shell::WindowRegistry::getExisting<Tozluk>(QStringLiteral("ozluk")))
        card->setHideLeavers(m_hideLeavers->isChecked());
}

// setChecked emits no clicked signal, so leaverBoxClicked does not run and the card is not called
// back.
void TozlukraporF::setLeaverFilter(bool hideLeavers, bool onlyLeavers)
{
    m_hideLeavers->setChecked(hideLeavers);
    m_onlyLeavers->setChecked(onlyLeavers);
}

void TozlukraporF::clearRestrictions()
{
    m_restrictWorkplace->setChecked(false);
    m_restrictDepartment->setChecked(false);
}

// Needed after each reload, since the reset shows hidden columns again. Columns past the end of
// m_shown are hidden: with 20 flags and 22 columns, 20 and 21 stay out of sight.
void TozlukraporF::applyColumns()
{
    for (int k = 0; k < m_list.model()->columnCount(); ++k)
        m_grid->setColumnHidden(k, k >= m_shown.size() || !m_shown[k]);
}

// With no current row the record is empty and its values are invalid, so the name labels go blank
// instead of keeping the previous person.
void TozlukraporF::showCurrent()
{
    const QSqlRecord r = m_list.currentRecord();
    m_name->setText(r.value(QStringLiteral("adi")).toString());
    m_surname->setText(r.value(QStringLiteral("soyadi")).toString());
    const auto date = [&r](const char* f) {
        return dateFrom(r.value(QString::fromLatin1(f))).toString(QStringLiteral("dd.MM.yyyy"));
    };
    m_hired->setText(date("giris_tarihi"));
    m_left->setText(date("cikis_tarihi"));
    QPixmap pic;
    if (!r.isEmpty())
        pic.loadFromData(m_list.photo(r.value(QStringLiteral("pid")).toInt()));
    // Data that is no readable image leaves pic null and empties the label. Otherwise the photo is
    // fitted into 60 x 72 with its proportions kept: 600 x 800 becomes 54 x 72, as 72/800 is the
    // smaller factor.
    m_photo->setPixmap(pic.isNull() ? QPixmap() : pic.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Unticking through setChecked starts no rebuild, so the cleared boxes count from the next rebuild
// or sort. m_hideLeavers keeps its state.
void TozlukraporF::hideEvent(QHideEvent* e)
{
    // A hidden list waits for nobody; the restrictions apply again only when ticked anew.
    m_picker.cancel();
    m_restrictWorkplace->setChecked(false);
    m_restrictDepartment->setChecked(false);
    m_onlyLeavers->setChecked(false);
    QWidget::hideEvent(e);
}

// Fills the lookups if they are still empty once the database is open. Filled boxes are left
// alone, so showing the window again keeps the user's choice.
void TozlukraporF::showEvent(QShowEvent* e)
{
    if (m_db.isOpen() && m_workplace->count() == 0 && m_department->count() == 0) {
        fillWorkplaceCombo(m_workplace, m_db, false);
        fillDepartmentCombo(m_department, m_db, false);
    }
    QWidget::showEvent(e);
}

bool TozlukraporF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (edit && !key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QString typed = searchKeyText(key->text(), edit->text().left(edit->cursorPosition()));
            if (typed != key->text()) {
                // insert replaces selected text and writes at the caret, as the key itself would
                // have done. Returning true then drops the original key, which would otherwise add
                // the small letter after the capital.
                edit->insert(typed);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora
