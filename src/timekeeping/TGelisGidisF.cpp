/*
 * Builds and runs the window for one day's arrivals and exits: an editor for one person, the day's
 * grid, filters and reports. PersonelVerisiAl loads the day into m_lines and m_entries, and
 * fillGrid draws the lines. The boxes themselves hold the entry being edited: editor() reads them
 * into a DayEditor, a calculation or the register works on that copy, and showEditor writes it
 * back. rememberLoaded follows a load or a save, so that timesTyped can tell unsaved input. The
 * bulk actions reload the list before they refresh the editor.
 */
#include "timekeeping/TGelisGidisF.h"

#include "common/cell_draw.h"
#include "common/combo_fill.h"
#include "common/connections.h"
#include "common/edited_record.h"
#include "common/flow_layout.h"
#include "common/frozen_columns.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/time_box.h"
#include "common/turkish_text.h"
#include "common/widget_helpers.h"
#include "personnel/card_fields.h"
#include "shell/status_bar.h"
#include "timekeeping/clock_box.h"
#include "timekeeping/clock_prints.h"
#include "timekeeping/timeclock_schema.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::timekeeping {

namespace {
QString s(const char* c) { return QString::fromLatin1(c); }

constexpr int kColumns = 25;
// Rows 0 and 1 of the table are ordinary cells used as titles, so line l of m_lines stands on
// table row l + 2. Code that goes from one to the other must add or take off kHeaderRows.
constexpr int kHeaderRows = 2;
// Column captions on two lines; the columns never filled are hidden (zero width).
const char* const kCaptions[kColumns][2] = {
    {"Sıra", "No"},        {"Pers.", "No"},       {"Personel", "Kodu"},  {"Personelin", "Adı Soyadı"},
    {"İşe Giriş", "Tarihi"}, {"Vardiya", "G.Saati"}, {"Geliş", "Saati"},   {"Fark", "Saat"},
    {"Yemek", "Saati"},    {"Vardiya", "Ç.Saati"}, {"Çıkış", "Saati"},   {"Fark", "Saat"},
    {"Çalışma", "Saati"},  {"Çalışma", "Suresi"},  {"F.Mesai", "Başlama"}, {"F.Mesai", "Bitiş"},
    {"F.Mesai", "Saat"},   {"F.Mesai", "Süresi"},  {"Çalıştığı", "Bölüm"}, {"Mesai", "Ücreti"},
    {"F.Mesai", "Ücreti"}, {"Toplam", "Hakediş"}, {"İzinli", "Nedeni"},  {"Vardiya", ""},
    {"Kayıt", "No"}};
// A key that types a character (a letter, a digit, a sign, a blank), not a move or a command.
bool isTypedCharacter(const QKeyEvent& k)
{
    // Enter and Tab carry text too, but a control character that isPrint refuses. Ctrl and Alt
    // combinations are left to the grid.
    const QString t = k.text();
    return !t.isEmpty() && t.at(0).isPrint() && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
// Hidden does not mean empty: fillGrid still writes the perno to column 1 and the izid to column
// 24. The numbers index kCaptions, so a column moved there has to be moved here, in the delegate
// and in fillGrid as well.
bool hiddenColumn(int c) { return c == 1 || c == 5 || c == 7 || c == 9 || c == 11 || (c >= 19 && c <= 24); }

// Cells drawn as the grid of the time clock draws them: headers blue, person rows alternating
// pale yellow-green and pale blue, text aligned by column with a 2-pixel margin.
class DayGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints the cell itself instead of calling the base class, so what the style would add, such
    // as a focus frame, is not drawn. Brush and pen are set first because drawAlignedCellText is
    // given no colours; save and restore keep them from leaking into the next cell.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row(), col = index.column();
        QColor fill;
        // The title test comes before the selection test, so a selected title row keeps its blue.
        // The shade counts from the first person: table row 2 gives 0 and pale yellow-green, row 3
        // gives 1 and pale blue.
        if (row < kHeaderRows)
            fill = QColor(126, 167, 228);
        else if (option.state & QStyle::State_Selected)
            fill = option.palette.highlight().color();
        else
            fill = (row - kHeaderRows) % 2 == 0 ? QColor(249, 255, 225) : QColor(223, 235, 255);
        p->save();
        p->setBrush(fill);
        p->setPen(option.state & QStyle::State_Selected && row >= kHeaderRows ? option.palette.highlightedText().color()
                                                                             : option.palette.text().color());
        int align = CellRight;
        if (row < kHeaderRows || col == 0)
            align = CellCentre;
        else if (col == 1 || col == 2 || col == 3 || col == 18)
            align = CellLeft;
        drawAlignedCellText(*p, index.data().toString(), option.rect, align, option.font);
        p->restore();
    }
};

QLineEdit* ro(const char* name, QWidget* parent) { return namedEdit(name, parent, true); }
QLineEdit* roClock(const char* name, QWidget* parent)
{
    QLineEdit* e = makeClockBox(name, parent);
    e->setReadOnly(true);
    return e;
}
// A box of the automatic overtime: a whole number of two digits at most, up to `maximum`.
QLineEdit* overtimeBox(const char* name, int maximum, const QString& caption, QWidget* parent)
{
    QLineEdit* e = namedEdit(name, parent);
    e->setText(QStringLiteral("0"));
    e->setMaximumWidth(40);
    makeWholeNumberBox(e, 2, maximum, caption);
    return e;
}
// The day's grid opens with room for its two title rows and ten people, so that a day's list is
// read without scrolling through it a few rows at a time; it may still be made smaller.
class DayGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // The section size is set in the window's constructor from the font: a text height of 16 gives
    // rows of 24, and 12 rows ask for 288 pixels plus the horizontal scroll bar and both frame
    // edges. The width stays the table's own.
    QSize sizeHint() const override
    {
        const QSize plain = QTableWidget::sizeHint();
        const int rows = verticalHeader()->defaultSectionSize() * (kHeaderRows + 10);
        return {plain.width(), rows + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth()};
    }
};

} // namespace

// The two function parameters are moved into the members, so the body must use m_companyDb and
// m_clockDb and not the parameters. The members are called again at each use, which lets a change
// of company be followed without rebuilding the window.
TGelisGidisF::TGelisGidisF(std::function<QSqlDatabase()> companyDb, std::function<QSqlDatabase()> clockDb, QWidget* parent)
    : QWidget(parent), m_companyDb(std::move(companyDb)), m_clockDb(std::move(clockDb)), m_day(QDate::currentDate())
{
    setObjectName(QStringLiteral("GelisGidisF"));
    setWindowTitle(QStringLiteral("Velmora - Personel Günlük Geliş Takip"));
    auto* root = new QVBoxLayout(this);
    m_header = new QLabel(QStringLiteral("Günlük Geliş/Gidiş Takip"), this);
    m_header->setObjectName(QStringLiteral("baslikLabel"));
    m_header->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    root->addWidget(m_header);

    // Upper panel: the day, the person, the times, in short columns side by side so that the
    // day's grid keeps most of the height on a low screen.
    auto* upper = new QHBoxLayout;
    auto* personForm = new QFormLayout;
    auto* personForm2 = new QFormLayout;
    m_date = namedDateEdit("puantajgunuDate", this);
    m_code = ro("koduEdit", this);
    m_first = ro("AdiEdit", this);
    m_last = ro("soyadiEdit", this);
    m_workplace = ro("isyeriEdit", this);
    m_duty = ro("goreviEdit", this);
    m_hired = ro("isegiristarihiEdit", this);
    m_left = ro("istencikistarihiEdit", this);
    m_wage = ro("brutEdit", this);
    m_wageLabel = new QLabel(QStringLiteral("Brüt Ücreti"), this);
    m_wageLabel->setObjectName(QStringLiteral("Label6"));
    // Editable, so that setCurrentText can show a department that is not in the list; a fixed
    // combo would ignore an unknown text.
    m_department = new QComboBox(this);
    m_department->setObjectName(QStringLiteral("KayitBolumCombo"));
    m_department->setEditable(true);
    // The hidden boxes hold the person number and the entry number of what the editor shows.
    // editor() reads them back, and an empty one counts as 0, so they are part of the window's
    // state.
    m_perno = ro("pernoEdit", this);
    m_perno->hide();
    m_key = ro("kayitnoEdit", this);
    m_key->hide();
    personForm->addRow(QStringLiteral("Çalışma Günü"), m_date);
    personForm->addRow(QStringLiteral("Kodu"), m_code);
    personForm->addRow(QStringLiteral("Adı"), m_first);
    personForm->addRow(QStringLiteral("Soyadı"), m_last);
    personForm->addRow(QStringLiteral("İşyeri"), m_workplace);
    personForm2->addRow(QStringLiteral("Bölümü"), m_department);
    personForm2->addRow(QStringLiteral("Görevi"), m_duty);
    personForm2->addRow(QStringLiteral("İşe Giriş Tarihi"), m_hired);
    personForm2->addRow(QStringLiteral("İşten Çıkış Tarihi"), m_left);
    personForm2->addRow(m_wageLabel, m_wage);
    upper->addLayout(personForm);
    upper->addLayout(personForm2);

    auto* times = new QGridLayout;
    times->addWidget(new QLabel(QStringLiteral("Gerçek"), this), 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Vard."), this), 0, 2);
    times->addWidget(new QLabel(QStringLiteral("Fark"), this), 0, 3);
    m_arrival = makeClockBox("GelisSaatiEdit", this);
    m_arrivalO = roClock("GelisSaatiEditO", this);
    m_arrivalDiff = ro("gelisfarkEdit", this);
    m_exit = makeClockBox("CikisSaatiEdit", this);
    m_exitO = roClock("CikisSaatiEditO", this);
    m_exitDiff = ro("cikisfarkEdit", this);
    m_worked = makeClockBox("calismasaatEdit", this);
    m_workedO = roClock("calismasaatEditO", this);
    m_decimal = ro("calismanumberEdit", this);
    m_decimalO = ro("calismanumberEditO", this);
    m_decimalDiff = ro("calismafarkEdit", this);
    m_meal = makeClockBox("yemekEdit", this, QStringLiteral("01:00"));
    m_mealO = roClock("yemekEditO", this);
    m_mealDiff = ro("yemekfarkEdit", this);
    const struct {
        const char* caption;
        QWidget *a, *b, *c;
    } rows[] = {{"İşe Geliş Saati", m_arrival, m_arrivalO, m_arrivalDiff},
                {"İşten Çıkış Saati", m_exit, m_exitO, m_exitDiff},
                {"Çalışma Saati", m_worked, m_workedO, nullptr},
                {"Çalışma Süresi", m_decimal, m_decimalO, m_decimalDiff},
                {"Yemek Saati Süresi", m_meal, m_mealO, m_mealDiff}};
    int r = 1;
    for (const auto& row : rows) {
        times->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 0);
        times->addWidget(row.a, r, 1);
        times->addWidget(row.b, r, 2);
        if (row.c)
            times->addWidget(row.c, r, 3);
        ++r;
    }
    m_otStart = makeClockBox("fazlamesaibasEdit", this);
    m_otEnd = makeClockBox("fazlamesaibitEdit", this);
    m_ot = makeClockBox("fazlamesaisaatEdit", this);
    m_otDecimal = ro("fazlamesaisureEdit", this);
    const struct {
        const char* caption;
        QWidget* box;
    } overtime[] = {{"Fazla Mesai Baş.", m_otStart}, {"Fazla Mesai Bit.", m_otEnd}, {"F.Mesai Saati", m_ot},
                    {"F.Mesai Süresi", m_otDecimal}};
    // The overtime boxes beside the times, not below them.
    r = 1;
    times->setColumnMinimumWidth(4, 8);
    for (const auto& row : overtime) {
        times->addWidget(new QLabel(QString::fromUtf8(row.caption), this), r, 5);
        times->addWidget(row.box, r++, 6);
    }
    upper->addLayout(times);

    auto* actions = new QGridLayout;
    auto* automatic = namedButton(QStringLiteral("Otomatik"), QStringLiteral("JvXPButton4"), this);
    auto* find = namedButton(QStringLiteral("Saat Bul"), QStringLiteral("saatbulBut"), this);
    auto* save = namedButton(QStringLiteral("Sakla"), QStringLiteral("sakla"), this);
    auto* del = namedButton(QStringLiteral("Sil"), QStringLiteral("JvXPButton5"), this);
    m_search = namedEdit("AraEdit", this);
    m_search->setPlaceholderText(QStringLiteral("Ad ve Soyadı"));
    auto* searchBut = namedButton(QStringLiteral("Personel Ara"), QStringLiteral("AramaYap"), this);
    auto* fillAll = namedButton(QStringLiteral("Tüm Personelleri Otomatik Doldur"), QStringLiteral("TumuOtomatikBut"), this);
    // Hours and minutes as typed: minutes above 59 are refused, never carried into the hours.
    m_autoHours = overtimeBox("FazlaSaatEkleEdit", 23, QStringLiteral("Otomatik Fazla Mesai Ekle - Saat"), this);
    m_autoMinutes = overtimeBox("FazlaDakikaEkleEdit", 59, QStringLiteral("Otomatik Fazla Mesai Ekle - Dakika"), this);
    auto* names = namedButton(QStringLiteral("Personelin Adı Soyadı Güncelle"), QStringLiteral("adsoyadguncelleBut"), this);
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("JvXPButton3"), this);
    // Two buttons a line.
    actions->addWidget(automatic, 0, 0);
    actions->addWidget(find, 0, 1);
    actions->addWidget(save, 1, 0);
    actions->addWidget(del, 1, 1);
    actions->addWidget(m_search, 2, 0);
    actions->addWidget(searchBut, 2, 1);
    actions->addWidget(fillAll, 3, 0, 1, 2);
    auto* otRow = new QHBoxLayout;
    otRow->addWidget(new QLabel(QStringLiteral("Otomatik Fazla Mesai Ekle"), this));
    otRow->addWidget(new QLabel(QStringLiteral("Saat "), this));
    otRow->addWidget(m_autoHours);
    otRow->addWidget(new QLabel(QStringLiteral("Dakika"), this));
    otRow->addWidget(m_autoMinutes);
    actions->addLayout(otRow, 4, 0, 1, 2);
    actions->addWidget(names, 5, 0);
    actions->addWidget(close, 5, 1);
    actions->setRowStretch(6, 1);
    upper->addLayout(actions);
    upper->addStretch();
    root->addLayout(upper);

    auto* legend = new QLabel(QStringLiteral("\"Gerçek\" Gerçekleşen saatler yazılacak.   \"Vard.\" Çalışma saatler ile "
                                             "tanımlanmış saatler.   \"Fark\" Gerçekleşen ile çalışma saatleri farkı."),
                              this);
    root->addWidget(legend);

    m_grid = new DayGrid(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setColumnCount(kColumns);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setItemDelegate(new DayGridDelegate(m_grid));
    // The hidden columns are hidden, not only narrowed: the arrows, Home and End pass them by.
    for (int c = 0; c < kColumns; ++c)
        if (hiddenColumn(c))
            m_grid->setColumnHidden(c, true);
        else
            m_grid->setColumnWidth(c, c == 3 ? 180 : 70);
    // Tab and Shift+Tab go on to the window's other controls.
    m_grid->setTabKeyNavigation(false);
    // Rows as high as their text.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    // The two leading columns stay in place while the day's columns scroll sideways.
    (new FrozenColumns(m_grid))->setCount(2);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(m_grid);
    menu->addAction(QStringLiteral("Seç"), this, &TGelisGidisF::openCurrentPerson)->setObjectName(QStringLiteral("Se1"));
    // Without a person on the current row two empty strings are passed. The name comes from grid
    // column 3, which fillGrid fills for every loaded line, so item() is not null when l is at
    // least 0.
    menu->addAction(QStringLiteral("Geliş Gidiş Raporuna Bak"), this, [this] {
        const int l = currentLine();
        if (m_oneReport)
            m_oneReport(l >= 0 ? m_lines[size_t(l)].person.text(s("pkod")) : QString(),
                        l >= 0 ? m_grid->item(l + kHeaderRows, 3)->text() : QString());
    })->setObjectName(QStringLiteral("GelisGidisRaporunaBak1"));
    // For a scroll area the requested point is in viewport coordinates, hence the mapping through
    // viewport() and not the grid.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { openCurrentPerson(); });
    root->addWidget(m_grid, 1);

    // Lower panel: filters, print and bulk delete, reports; on a narrow screen its boxes and
    // buttons go on to a second line instead of off the window's right edge.
    auto* lowerPanel = new QWidget(this);
    auto* lower = new FlowLayout(lowerPanel);
    lower->setContentsMargins(0, 0, 0, 0);
    // The combo and the check box come back through reference parameters, so one call builds a
    // pair and sets two members. A pair is a single widget to the flow layout, which therefore
    // cannot part a caption from its box at a line end.
    const auto filterPair = [&](const char* caption, const char* comboName, const char* checkName, QComboBox*& combo,
                                QCheckBox*& check) {
        auto* pair = new QWidget(lowerPanel);
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(QString::fromUtf8(caption), pair));
        combo = new QComboBox(pair);
        combo->setObjectName(QString::fromLatin1(comboName));
        check = namedCheck("Seç", checkName, false, pair);
        row->addWidget(combo);
        row->addWidget(check);
        lower->addWidget(pair);
    };
    filterPair("İşyeri", "isyeriCombo", "isyeriCheck", m_workplaceCombo, m_workplaceCheck);
    filterPair("Bölüm", "bolumCombo", "bolumCheck", m_departmentCombo, m_departmentCheck);
    filterPair("Vardiya", "vardiyaCombo", "vardiyaCheck", m_shiftCombo, m_shiftCheck);
    auto* refresh = namedButton(QStringLiteral("Yenile"), QStringLiteral("JvXPButton1"), this);
    m_blankList = new QRadioButton(QStringLiteral("Boş Liste Al"), this);
    m_blankList->setObjectName(QStringLiteral("BosListeRadio"));
    m_blankList->setChecked(true);
    m_dayList = new QRadioButton(QStringLiteral("Rapor Al"), this);
    m_dayList->setObjectName(QStringLiteral("RaporAlRadio"));
    auto* print = namedButton(QStringLiteral("Yazdır"), QStringLiteral("JvXPButton2"), this);
    auto* delDay = namedButton(QStringLiteral("Bugünkü Tüm Girişleri Sil"), QStringLiteral("JvXPButton9"), this);
    auto* allReport = namedButton(QStringLiteral("Toplu Rapor"), QStringLiteral("JvXPButton6"), this);
    auto* otReport = namedButton(QStringLiteral("F.Mesai Rapor"), QStringLiteral("MesaiRaporBut"), this);
    auto* oneReport = namedButton(QStringLiteral("Tek Kişi Rapor"), QStringLiteral("JvXPButton7"), this);
    for (QWidget* w : {static_cast<QWidget*>(refresh), static_cast<QWidget*>(m_blankList), static_cast<QWidget*>(m_dayList),
                       static_cast<QWidget*>(print), static_cast<QWidget*>(delDay), static_cast<QWidget*>(allReport),
                       static_cast<QWidget*>(otReport), static_cast<QWidget*>(oneReport)})
        lower->addWidget(w);
    root->addWidget(lowerPanel);
    m_status = new shell::PanelStatusBar(this);
    root->addWidget(m_status);

    // Enter moves to the next control in the boxes of the editor.
    for (QWidget* box : findChildren<QWidget*>())
        if (box != m_search && (qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) || qobject_cast<QDateEdit*>(box)))
            enterMovesOn(box);
    m_grid->installEventFilter(this);

    connect(refresh, &QPushButton::clicked, this, &TGelisGidisF::PersonelVerisiAl);
    // clicked comes from the user only, unlike toggled, so openEntry can lift the three filters
    // with setChecked and load the list once instead of once per box.
    for (QCheckBox* c : {m_workplaceCheck, m_departmentCheck, m_shiftCheck})
        connect(c, &QCheckBox::clicked, this, &TGelisGidisF::PersonelVerisiAl);
    const std::pair<QComboBox*, QCheckBox*> combos[] = {
        {m_workplaceCombo, m_workplaceCheck}, {m_departmentCombo, m_departmentCheck}, {m_shiftCombo, m_shiftCheck}};
    // activated likewise stays silent when the program fills the lists. A choice reloads only if
    // its check box is on. The copy check = check is needed because a structured binding cannot be
    // captured by plain name before C++20.
    for (const auto& [combo, check] : combos)
        connect(combo, &QComboBox::activated, this, [this, check = check] {
            if (check->isChecked())
                PersonelVerisiAl();
        });
    // A day typed into the box is taken once it is complete (Enter, or the box left), not at each
    // key: "16.01.2024" typed over "15.01.2024" passes other days on the way (15.01.2023), where
    // the editor's person may not work. A day picked otherwise (the calendar, the program) is
    // taken at once.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (!m_date->hasFocus())
            dayChanged();
    });
    connect(m_date, &QDateEdit::editingFinished, this, &TGelisGidisF::dayChanged);
    connect(find, &QPushButton::clicked, this, &TGelisGidisF::saatibul);
    connect(save, &QPushButton::clicked, this, &TGelisGidisF::sakla);
    // Another company or year: the entry in the editor and the day's lines of the previous
    // files are forgotten.
    m_record = new EditedRecord(this, m_clockDb,
                                {registerTableDef().name, QStringLiteral("sakla"), [this] { return QVariant(m_key->text()); },
                                 [this](const QVariant& key) { openEntry(key.toLongLong()); },
                                 [this] {
                                     DayEditor e;
                                     clearDayEditor(e);
                                     showEditor(e);
                                     showPerson(std::nullopt);
                                     PersonelVerisiAl();
                                     rememberLoaded();
                                 }});
    connect(del, &QPushButton::clicked, this, &TGelisGidisF::sil);
    connect(automatic, &QPushButton::clicked, this, &TGelisGidisF::otomatik);
    connect(searchBut, &QPushButton::clicked, this, &TGelisGidisF::arama);
    connect(fillAll, &QPushButton::clicked, this, &TGelisGidisF::tumuOtomatik);
    connect(delDay, &QPushButton::clicked, this, &TGelisGidisF::tumunuSil);
    connect(names, &QPushButton::clicked, this, &TGelisGidisF::adSoyadGuncelle);
    connect(print, &QPushButton::clicked, this, &TGelisGidisF::yazdir);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(allReport, &QPushButton::clicked, this, [this] {
        if (m_allReport)
            m_allReport(false);
    });
    connect(otReport, &QPushButton::clicked, this, [this] {
        if (m_allReport)
            m_allReport(true);
    });
    connect(oneReport, &QPushButton::clicked, this, [this] {
        const int l = currentLine();
        if (m_oneReport)
            m_oneReport(l >= 0 ? m_lines[size_t(l)].person.text(s("pkod")) : QString(),
                        l >= 0 ? m_grid->item(l + kHeaderRows, 3)->text() : QString());
    });

    DayEditor e;
    clearDayEditor(e);
    showEditor(e);
    rememberLoaded();
    fillGrid();
}

bool TGelisGidisF::eventFilter(QObject* watched, QEvent* event)
{
    // In the day grid Enter moves one person down, from the last back to the first; a typed
    // character is swallowed and also returns to the first person. Every other key is the
    // grid's: Tab leaves it, the arrows, Home and End move along the rows and the day's columns.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (!enter && !isTypedCharacter(*k))
            return false;
        const int row = m_grid->currentRow();
        // With three people the table has 5 rows: from row 2 Enter goes to 3, from row 4 back to
        // 2, and from a title row to the first person through max. The column is kept, or 0 if
        // there is no current cell.
        m_grid->setCurrentCell(enter && row + 1 < m_grid->rowCount() ? std::max(row + 1, kHeaderRows) : kHeaderRows,
                               std::max(m_grid->currentColumn(), 0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TGelisGidisF::ComboDoldurIsy() { fillWorkplaceCombo(m_workplaceCombo, m_companyDb(), true); }

void TGelisGidisF::ComboDoldurBlm()
{
    fillDepartmentCombo(m_departmentCombo, m_companyDb(), true);
    fillDepartmentCombo(m_department, m_companyDb(), false);
}

// The combo text is passed even when its check box is off; the On flag tells the two cases apart.
// The result is a snapshot, taken anew for each load or save.
DayFilter TGelisGidisF::filter() const
{
    DayFilter f;
    f.workplaceOn = m_workplaceCheck->isChecked();
    f.workplace = m_workplaceCombo->currentText();
    f.departmentOn = m_departmentCheck->isChecked();
    f.department = m_departmentCombo->currentText();
    f.shiftOn = m_shiftCheck->isChecked();
    f.shift = m_shiftCombo->currentText();
    return f;
}

// Loads the day in the date box and redraws the grid. m_day moves here, which is how dayChanged
// knows what day was shown before. Both lists are emptied before the test for open files, so with
// a closed file the grid goes empty instead of keeping the old day. The editor is not touched;
// callers that need it in step refresh it themselves.
void TGelisGidisF::PersonelVerisiAl()
{
    m_day = m_date->date();
    const DayFilter f = filter();
    m_lines.clear();
    m_entries.clear();
    if (m_companyDb().isOpen() && clockDb().isOpen()) {
        const DayRegister r = reg();
        m_lines = r.loadDay(m_day, f);
        m_entries = r.entriesOfDay(m_day, f);
    }
    m_header->setText(dayHeader(f));
    fillGrid();
}

void TGelisGidisF::fillGrid()
{
    const int selected = m_grid->currentRow();
    m_grid->clearContents();
    // An empty day still gets one numbered row, so the table has at least 3 rows; currentLine
    // answers -1 for that row.
    m_grid->setRowCount(kHeaderRows + std::max<int>(1, int(m_lines.size())));
    for (int c = 0; c < kColumns; ++c)
        for (int h = 0; h < kHeaderRows; ++h)
            m_grid->setItem(h, c, new QTableWidgetItem(QString::fromUtf8(kCaptions[c][h])));
    const auto set = [this](int row, int col, const QString& text) { m_grid->setItem(row, col, new QTableWidgetItem(text)); };
    const auto time = [](const Row& e, const char* f) { return boxFromStored(e.value(s(f))); };
    const auto number = [](const Row& e, const char* f) { return decimalText(e.number(s(f))); };
    for (int i = 0; i < std::max<int>(1, int(m_lines.size())); ++i)
        set(kHeaderRows + i, 0, QString::number(i + 1));
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const int row = kHeaderRows + i;
        const Row& p = m_lines[size_t(i)].person;
        set(row, 1, p.text(s("perno")));
        set(row, 2, p.text(s("pkod")));
        set(row, 3, p.text(s("adi")) + u' ' + p.text(s("soyadi")));
        set(row, 4, p.date(s("giris_tarihi")).toString(QStringLiteral("dd.MM.yyyy")));
        // clearContents removed the old texts, so a person without an entry shows blanks from
        // column 6 on.
        if (const auto& e = m_lines[size_t(i)].entry) {
            set(row, 6, time(*e, "ise_gelis_saati"));
            set(row, 8, time(*e, "yemek_saat_sure"));
            set(row, 10, time(*e, "isten_cikis_saati"));
            set(row, 12, time(*e, "gunluk_calis_saat"));
            set(row, 13, number(*e, "gunluk_calis_saat_number"));
            set(row, 14, time(*e, "fazla_mesai_bas_saat"));
            set(row, 15, time(*e, "fazla_mesai_bit_saat"));
            set(row, 16, time(*e, "fazla_mesai_saat"));
            set(row, 17, number(*e, "fazla_mesai_saat_number"));
            set(row, 18, e->text(s("calistigi_bolum")));
            set(row, 24, e->text(s("izid")));
        }
    }
    // The old row is kept where it still exists: row 6 of a longer list becomes row 3 when two
    // persons leave 4 rows. Before the first fill the current row is -1, which clamp turns into 2.
    // The placeholder row keeps the upper bound from falling below the lower one, as clamp
    // requires.
    m_grid->setCurrentCell(std::clamp(selected, kHeaderRows, m_grid->rowCount() - 1), 0);
}

// Finds a person's line by perno and gives -1 if he is not on the list. Row positions change with
// the day and the filters, so a person followed across a reload is looked up anew.
int TGelisGidisF::lineOf(int perno) const
{
    for (int l = 0; l < int(m_lines.size()); ++l)
        if (m_lines[size_t(l)].person.integer(s("perno")) == perno)
            return l;
    return -1;
}

// Compares the boxes with m_loaded. The decimals, the differences and the shift's values are left
// out, because the user cannot type into them; the department and the worked and overtime times
// count. With no person in the editor the answer is false, whatever stands in the boxes.
bool TGelisGidisF::timesTyped() const
{
    const DayEditor now = editor();
    if (now.perno <= 0)
        return false;
    const auto typed = [](const DayEditor& e) {
        return QStringList{e.department,        e.boxes.arrival,       e.boxes.meal, e.boxes.exit,
                           e.boxes.overtimeStart, e.boxes.overtimeEnd, e.worked,     e.overtime};
    };
    return now.perno != m_loaded.perno || now.izid != m_loaded.izid || typed(now) != typed(m_loaded);
}

int TGelisGidisF::currentLine() const
{
    const int l = m_grid->currentRow() - kHeaderRows;
    return l >= 0 && l < int(m_lines.size()) ? l : -1;
}

// Gathers the boxes into a DayEditor. Changes to the result stay in the copy until showEditor, so
// a calculation that throws leaves the boxes as they were. A box added to the editor has to be
// added to both methods, or its value is lost on the next round.
DayEditor TGelisGidisF::editor() const
{
    DayEditor e;
    // toInt gives 0 for an empty box, and showEditor writes an empty text for 0, so "no person"
    // and "no entry" survive the round trip.
    e.perno = m_perno->text().toInt();
    e.izid = m_key->text().toLongLong();
    e.department = m_department->currentText();
    e.boxes.arrival = clockText(m_arrival);
    e.boxes.meal = clockText(m_meal);
    e.boxes.exit = clockText(m_exit);
    e.boxes.shiftStart = clockText(m_arrivalO);
    e.boxes.shiftMeal = clockText(m_mealO);
    e.boxes.shiftEnd = clockText(m_exitO);
    e.boxes.shiftDecimal = m_decimalO->text();
    e.boxes.shiftWorked = clockText(m_workedO);
    e.boxes.overtimeStart = clockText(m_otStart);
    e.boxes.overtimeEnd = clockText(m_otEnd);
    e.worked = clockText(m_worked);
    e.workedDecimal = m_decimal->text();
    e.overtime = clockText(m_ot);
    e.overtimeDecimal = m_otDecimal->text();
    e.arrivalDiff = m_arrivalDiff->text();
    e.exitDiff = m_exitDiff->text();
    e.mealDiff = m_mealDiff->text();
    e.workedDiff = m_decimalDiff->text();
    return e;
}

void TGelisGidisF::showEditor(const DayEditor& e)
{
    m_perno->setText(e.perno > 0 ? QString::number(e.perno) : QString());
    m_key->setText(e.izid > 0 ? QString::number(e.izid) : QString());
    // The new key is in its box before follow(), because m_record was given a function that reads
    // the key from m_key.
    if (m_record)
        m_record->follow();
    m_department->setCurrentText(e.department);
    setClockText(m_arrival, e.boxes.arrival);
    setClockText(m_meal, e.boxes.meal);
    setClockText(m_exit, e.boxes.exit);
    setClockText(m_arrivalO, e.boxes.shiftStart);
    setClockText(m_mealO, e.boxes.shiftMeal);
    setClockText(m_exitO, e.boxes.shiftEnd);
    m_decimalO->setText(e.boxes.shiftDecimal);
    setClockText(m_workedO, e.boxes.shiftWorked);
    setClockText(m_otStart, e.boxes.overtimeStart);
    setClockText(m_otEnd, e.boxes.overtimeEnd);
    setClockText(m_worked, e.worked);
    m_decimal->setText(e.workedDecimal);
    setClockText(m_ot, e.overtime);
    m_otDecimal->setText(e.overtimeDecimal);
    m_arrivalDiff->setText(e.arrivalDiff);
    m_exitDiff->setText(e.exitDiff);
    m_mealDiff->setText(e.mealDiff);
    m_decimalDiff->setText(e.workedDiff);
}

void TGelisGidisF::showPerson(const std::optional<Row>& p)
{
    const auto t = [&](const char* f) { return p ? p->text(s(f)) : QString(); };
    const auto d = [&](const char* f) { return p ? p->date(s(f)).toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    m_code->setText(t("pkod"));
    m_first->setText(t("adi"));
    m_last->setText(t("soyadi"));
    m_workplace->setText(t("isyeri"));
    m_duty->setText(t("gorevi"));
    m_hired->setText(d("giris_tarihi"));
    m_left->setText(d("cikis_tarihi"));
    if (!p) {
        m_wage->clear();
        return;
    }
    // With H or A the net wage is shown; any other value, an empty one too, shows the gross wage.
    // The label and the field are chosen by the same flag and so cannot disagree.
    const QString basis = t("ucret_bruttenmi");
    const bool gross = basis != QLatin1String("H") && basis != QLatin1String("A");
    m_wageLabel->setText(gross ? QStringLiteral("Brüt Ücreti") : QStringLiteral("Net Ücreti"));
    m_wage->setText(formatMoney(p->number(gross ? s("aldigi_ucret_brut") : s("aldigi_ucret_net"))));
}

// Opens the person on the grid's current row in the editor, for m_day. Without a person there it
// only recalculates the boxes and does not call rememberLoaded, so typed times still count as
// unsaved. A ClockTimeError leaves the boxes as typed, since showEditor is not reached.
void TGelisGidisF::openCurrentPerson()
{
    const int l = currentLine();
    DayEditor e = editor();
    try {
        if (l < 0) {
            applyResult(e, computeDay(e.boxes));
            showEditor(e);
            return;
        }
        const int perno = int(m_lines[size_t(l)].person.integer(s("perno")));
        const std::optional<Row> p = reg().openPerson(e, perno, m_day, filter());
        if (!p) {
            applyResult(e, computeDay(e.boxes));
        }
        showPerson(p);
        showEditor(e);
        rememberLoaded();
    } catch (const ClockTimeError& err) {
        prompter().info(err.message());
    }
}

// The order matters: timesTyped is asked while the boxes still hold the old day, and only then
// does PersonelVerisiAl move m_day and the lines. After that the person is looked up again in the
// new list.
void TGelisGidisF::dayChanged()
{
    // Times typed for the day shown and not saved are not dropped without a word: No keeps the
    // day and the times.
    // (The day put back, or set to the day shown: nothing moved.)
    if (m_date->date() == m_day)
        return;
    if (timesTyped()
        && prompter().yesNo(kMsgDayDropsTimes.arg(m_code->text() + u' ' + m_first->text() + u' ' + m_last->text()),
                            Icon::Question)
               != Answer::Yes) {
        // Putting the day back can fire dateChanged again; the box then equals m_day and the
        // nested call returns at the first test.
        m_date->setDate(m_day);
        return;
    }
    PersonelVerisiAl();
    DayEditor e = editor();
    try {
        if (e.perno > 0) {
            // The editor keeps its person on the new day, on his own line there; a person not
            // among the persons of the new day (gone, not yet hired, filtered out) leaves the
            // editor empty: it never passes to whoever now stands on the row.
            const int line = lineOf(e.perno);
            if (line >= 0) {
                m_grid->setCurrentCell(kHeaderRows + line, std::max(m_grid->currentColumn(), 0));
                showPerson(reg().openPerson(e, e.perno, m_day, filter(), true));
            } else {
                clearDayEditor(e);
                showPerson(std::nullopt);
            }
        } else {
            applyResult(e, computeDay(e.boxes));
        }
        showEditor(e);
        rememberLoaded();
    } catch (const ClockTimeError& err) {
        prompter().info(err.message());
    }
}

// Recalculates from the typed boxes without saving. Bad input comes back in two ways, as a refusal
// text or as a ClockTimeError; in both the boxes stay as typed, because only the copy e was worked
// on. rememberLoaded is not called, so the times still count as unsaved.
void TGelisGidisF::saatibul()
{
    DayEditor e = editor();
    try {
        const DayResult r = computeDay(e.boxes);
        if (!r.refusal.isEmpty()) {
            prompter().info(r.refusal);
            return;
        }
        applyResult(e, r);
        showEditor(e);
    } catch (const ClockTimeError& err) {
        prompter().info(err.message());
    }
}

// Brings an entry into the editor by its number: first its day, then the list, the person's row
// and openCurrentPerson. The row must be set before that call, which takes the person from the
// grid. A closed file or an unknown number changes nothing.
void TGelisGidisF::openEntry(qint64 izid)
{
    const std::optional<Row> entry = clockDb().isOpen() ? reg().entries().load(izid) : std::nullopt;
    if (!entry)
        return;
    m_date->setDate(entry->date(s("ise_gelis_tarihi")));
    PersonelVerisiAl();
    const int perno = int(entry->integer(s("perno")));
    // An entry of a person the list's workplace, department or shift filter hides is shown
    // all the same: the filters are lifted first.
    if (lineOf(perno) < 0 && (m_workplaceCheck->isChecked() || m_departmentCheck->isChecked() || m_shiftCheck->isChecked())) {
        for (QCheckBox* c : {m_workplaceCheck, m_departmentCheck, m_shiftCheck})
            c->setChecked(false);
        PersonelVerisiAl();
    }
    if (const int l = lineOf(perno); l >= 0)
        m_grid->setCurrentCell(kHeaderRows + l, 0);
    openCurrentPerson();
    // The entry as the file holds it now is the one corrected, also when the editor held it
    // already (an earlier snapshot of it is not compared with).
    if (m_record)
        m_record->begin();
}

// Tests the date box against the working year; an empty refusal means the day may be written. The
// warning is shown here, so callers just stop.
bool TGelisGidisF::dayInOpenYear() const
{
    const QString refusal = dayOfAnotherYear(m_date->date(), connections().year());
    if (refusal.isEmpty())
        return true;
    prompter().warning(refusal);
    return false;
}

// Saves the editor under the day in the date box. mayWrite is tested first, so the year warning
// does not appear if it says no. A ClockTimeError is turned into a refusal text, so both kinds of
// failure leave by the same path and the boxes keep what was typed.
void TGelisGidisF::sakla()
{
    if (!m_record->mayWrite() || !dayInOpenYear())
        return;
    m_day = m_date->date();
    DayEditor e = editor();
    QString refusal;
    try {
        // A correction writes only the boxes changed here: another instance's save of the others stays.
        refusal = reg().save(e, m_day, filter(), [this](Row& row) { return m_record->othersChangesRefusal(row); });
    } catch (const ClockTimeError& err) {
        refusal = err.message();
    }
    if (!refusal.isEmpty()) {
        prompter().info(refusal);
        return;
    }
    // save works on e, so e is shown again before begin() and the key box is current by then. The
    // list is reloaded to bring the saved line into the grid, and rememberLoaded comes last: the
    // times now count as saved.
    showEditor(e);
    m_record->begin();
    PersonelVerisiAl();
    rememberLoaded();
}

void TGelisGidisF::sil()
{
    // A key of 0 means that the editor holds no stored entry: nothing is asked or removed, and
    // only the editor is emptied.
    const qint64 key = m_key->text().toLongLong();
    if (key > 0 && prompter().yesNo(kMsgDeleteEntry, Icon::Question, QStringLiteral("Velmora")) == Answer::Yes) {
        reg().remove(key);
        PersonelVerisiAl();
    }
    DayEditor e;
    clearDayEditor(e);
    showEditor(e);
    showPerson(std::nullopt);
    rememberLoaded();
}

// Takes the shift's times as the day's actual ones. It only fills boxes: differences and overtime
// stay as they are, and nothing is stored until sakla. The decimal is copied as text beside its
// clock time, so no calculation is run that could refuse.
void TGelisGidisF::otomatik()
{
    setClockText(m_arrival, clockText(m_arrivalO));
    setClockText(m_exit, clockText(m_exitO));
    setClockText(m_worked, clockText(m_workedO));
    m_decimal->setText(m_decimalO->text());
    setClockText(m_meal, clockText(m_mealO));
}

void TGelisGidisF::arama()
{
    const int n = int(m_lines.size());
    if (n == 0)
        return;
    const QString needle = m_search->text();
    int l = currentLine();
    for (int tried = 0; tried < n; ++tried) {
        l = (l + 1) % n;
        if (trContains(m_grid->item(kHeaderRows + l, 3)->text(), needle)) {
            m_grid->setCurrentCell(kHeaderRows + l, 0);
            m_grid->setFocus();
            return;
        }
    }
}

void TGelisGidisF::tumuOtomatik()
{
    if (!dayInOpenYear() || prompter().yesNo(kMsgAutoFill, Icon::Question, QStringLiteral("Velmora")) != Answer::Yes)
        return;
    m_day = m_date->date();
    QString refusal;
    reg().autoFill(m_day, m_lines, int(boxValue(m_autoHours->text())), int(boxValue(m_autoMinutes->text())), &refusal);
    if (!refusal.isEmpty())
        prompter().error(refusal);
    // Reloaded after a refusal too, so the grid is drawn from the file again. The editor is
    // refreshed only after success, which leaves typed times in place when the fill was refused.
    PersonelVerisiAl();
    if (refusal.isEmpty())
        showEditorPersonAsStored();
}

void TGelisGidisF::tumunuSil()
{
    if (!dayInOpenYear() || prompter().yesNo(kMsgDeleteDay, Icon::Warning, QStringLiteral("Velmora")) != Answer::Yes)
        return;
    QString refusal;
    reg().deleteDay(m_date->date(), m_lines, &refusal);
    if (!refusal.isEmpty())
        prompter().error(refusal);
    // The list is reloaded whether or not there was a refusal. The editor is touched only if its
    // own entry is gone: with no entry number, or an entry still in the file, its boxes keep what
    // was typed.
    PersonelVerisiAl();
    // The editor's entry deleted here is no longer shown as if it were stored.
    if (const qint64 held = m_key->text().toLongLong(); held > 0 && clockDb().isOpen() && !reg().entries().load(held))
        showEditorPersonAsStored();
}

void TGelisGidisF::adSoyadGuncelle()
{
    if (prompter().yesNo(kMsgUpdateNames, Icon::Warning, QStringLiteral("Velmora")) != Answer::Yes)
        return;
    // The names come from the read-only person boxes, so a person has to be open in the editor
    // first; one empty box of the three stops the update.
    if (m_code->text().isEmpty() || m_first->text().isEmpty() || m_last->text().isEmpty()) {
        prompter().info(kMsgUpdateNoPerson);
        return;
    }
    reg().updateNames(m_code->text(), m_first->text(), m_last->text());
    // The day's lines hold the entries as the file now holds them, so that a bulk delete or fill
    // never takes this update for another copy's change (the editor's entry: its save writes the
    // same names, which the file already holds).
    PersonelVerisiAl();
    prompter().info(kMsgUpdateDone);
}

// Refreshes the editor after a bulk write and expects the list to be reloaded already, since
// lineOf searches it. Times typed but not saved are replaced, so it is called only when the fill
// went through or the entry held is gone from the file.
void TGelisGidisF::showEditorPersonAsStored()
{
    DayEditor e = editor();
    if (e.perno <= 0)
        return;
    try {
        // The person's entry of the day as the file holds it after this window's bulk write (filled
        // in, or deleted: no entry then); a person no longer on the day's list leaves the editor.
        if (lineOf(e.perno) >= 0) {
            showPerson(reg().openPerson(e, e.perno, m_day, filter()));
        } else {
            clearDayEditor(e);
            showPerson(std::nullopt);
        }
        showEditor(e);
        // What the next save compares with is the entry as stored now, also when it is the one held.
        m_record->begin();
        rememberLoaded();
    } catch (const ClockTimeError& err) {
        prompter().info(err.message());
    }
}

// Prints one of two lists from what the last load left in memory, without loading the day again:
// the blank sheet takes every person of m_lines, with or without an entry, and the day report
// takes m_entries.
void TGelisGidisF::yazdir()
{
    const QString title = dayListTitle(m_date->date(), m_workplaceCheck->isChecked(), m_workplaceCombo->currentText(),
                                       m_departmentCheck->isChecked(), m_departmentCombo->currentText());
    const ClockPrintHeader header = ClockPrintHeader::fromCompanyFile(m_companyDb());
    std::unique_ptr<reporting::Report> report;
    if (m_blankList->isChecked()) {
        std::vector<Row> persons;
        for (const DayLine& l : m_lines)
            persons.push_back(l.person);
        report = blankSheetReport(persons, header, title);
    } else {
        report = dayEntriesReport(m_entries, header, title);
    }
    if (!report)
        return;
    // The list is of the day in the date box.
    report->setFilePeriod(dateRangePeriodText(m_date->date(), m_date->date()));
    // A preview function that is set replaces the report's own preview. It gets a reference to an
    // object this method owns, so it must not keep it after returning.
    if (m_preview)
        m_preview(*report);
    else
        report->showPreview(this);
}

} // namespace velmora::timekeeping
