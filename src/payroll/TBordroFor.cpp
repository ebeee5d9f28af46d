/*
 * Runs the monthly payroll window: a grid of payroll rows above five tabs of controls. The month,
 * the report restrictions and the name-order box decide what reopenRows() reads into m_rows, and
 * rowsChanged() passes the result on to the model, the frozen columns and the name labels. The
 * computation tab holds a second set of restrictions for the run, which is copied onto the report
 * ones so that the grid follows it. Other subsystems add controls through the registered window
 * parts, and this code finds those controls by object name. Options are read once the parts exist
 * and saved when the window hides or closes.
 */
#include "payroll/TBordroFor.h"

#include "attendance/TpuantajmanF.h"
#include "attendance/sheet_build.h"
#include "attendance/sheet_recalc.h"
#include "attendance/sheet_store.h"
#include "common/flow_layout.h"
#include "common/column_chooser.h"
#include "common/combo_fill.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/frozen_columns.h"
#include "common/list_search.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "payroll/bordro_personnel_update.h"
#include "payroll/kurus_ends.h"
#include "payroll/payroll_month.h"
#include "shell/TyardimF.h"
#include "shell/login.h"
#include "shell/settings_file.h"
#include "shell/working_year.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::payroll {

namespace {

// The captions hold Turkish letters as UTF-8 bytes, which a Latin-1 conversion would garble.
inline QString u(const char* s) { return QString::fromUtf8(s); }

// The label's text while no single person is chosen; clearSingle() puts it back.
const char* const kSingleCaption = "Tek Personel Bordro Hesapla";

// Returns the widget it was given, so that making and naming fit in one expression. The names
// matter: findChild() looks controls up by them when options, dates and captions are handled.
template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// NoInsert keeps text typed into an editable combo from being added to its list on Enter.
QComboBox* namedCombo(const char* name, QWidget* parent, bool editable = true)
{
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(110);
    return c;
}

// The chosen item of a control kept by the options file: a radio group (a group box or a
// button group of radio buttons), a combo or a list. -1 when the control is none of these.
int itemIndexOf(QObject* control)
{
    // Gives -1 when no button of the group is checked.
    if (auto* g = qobject_cast<QButtonGroup*>(control))
        return g->buttons().indexOf(g->checkedButton());
    if (auto* c = qobject_cast<QComboBox*>(control))
        return c->currentIndex();
    if (auto* l = qobject_cast<QListWidget*>(control))
        return l->currentRow();
    // Combos and lists are widgets too, so this general case has to come after theirs.
    if (auto* w = qobject_cast<QWidget*>(control)) {
        const QList<QRadioButton*> radios = w->findChildren<QRadioButton*>();
        for (int i = 0; i < radios.size(); ++i)
            if (radios[i]->isChecked())
                return i;
        // A box that has radio buttons with none checked counts as its first item; only a widget
        // without radio buttons gives -1.
        return radios.isEmpty() ? -1 : 0;
    }
    return -1;
}

// The counterpart of itemIndexOf(), with the kinds tested in the same order. An index past the end
// leaves the control as it is. A negative one is ignored by radio buttons but clears the choice of
// a combo or a list.
void setItemIndexOf(QObject* control, int index)
{
    if (auto* g = qobject_cast<QButtonGroup*>(control)) {
        if (index >= 0 && index < g->buttons().size())
            g->buttons().at(index)->setChecked(true);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (index < c->count())
            c->setCurrentIndex(index);
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        if (index < l->count())
            l->setCurrentRow(index);
    } else if (auto* w = qobject_cast<QWidget*>(control)) {
        const QList<QRadioButton*> radios = w->findChildren<QRadioButton*>();
        if (index >= 0 && index < radios.size())
            radios[index]->setChecked(true);
    }
}

// Sets a box with its signals held back, so that a state set by code starts no handler. The
// blocker restores the earlier signal state on return.
void setBox(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

} // namespace

// The connection is moved out of the parameter, so everything from here on has to use the member
// m_db.
TBordroFor::TBordroFor(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), m_db(std::move(db)), m_month(session().period()), m_rows(m_db), m_model(new BordroGridModel(m_rows, this))
{
    setObjectName(QStringLiteral("BordroFor"));
    setWindowTitle(u("Velmora - Aylık Bordro"));
    auto* layout = new QVBoxLayout(this);
    buildGrid();
    layout->addWidget(m_grid, 1);
    m_tabs = named(new QTabWidget(this), "PageControl1");
    const char* captions[] = {"Bordro Hesaplama İşlemleri", "Bordro Raporlama İşlemleri", "SGK/Muhtasar Beyanname İşlemleri",
                              "Cari Hesaba Aktarma İşlemleri", "Özel Hazırlanan Raporlar"};
    const char* names[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5"};
    for (int i = 0; i < 5; ++i) {
        auto* page = named(new QWidget(m_tabs), names[i]);
        // The parts of other subsystems append their controls to the page's row; the
        // computation page's boxes wrap onto a second row on a small screen.
        if (i == ComputationTab)
            new FlowLayout(page);
        else
            new QHBoxLayout(page);
        m_pages << page;
        m_tabs->addTab(page, u(captions[i]));
    }
    layout->addWidget(m_tabs);
    // The builders take their pages from m_pages, and each expects its page to have a layout
    // already, so they run after the loop.
    buildComputationTab(m_pages[ComputationTab]);
    buildReportTab(m_pages[ReportTab]);
    buildOtherTabs();

    // One dialog serves every run. Auto close and auto reset are off, so reaching the maximum does
    // not take it down; yukleClick() does that when the run ends. Without a cancel button the
    // dialog offers no way to stop a run.
    m_progress = named(new QProgressDialog(u("Bordro hesaplanıyor..."), QString(), 0, 0, this), "progressDialog");
    m_progress->setWindowTitle(u("Velmora - Aylık Bordro"));
    m_progress->setMinimumDuration(0);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setCancelButton(nullptr);
    // A new QProgressDialog shows itself after its minimum duration, here zero. Resetting and
    // hiding it keeps it out of sight until a run reports progress.
    m_progress->reset();
    m_progress->hide();

    connect(&session(), &Session::periodChanged, this, &TBordroFor::monthChanged);
    // Another company or year: the rows read from the previous files are dropped.
    connect(&session(), &Session::recordsInvalidated, this, [this] {
        m_rows.close();
        rowsChanged();
    });

    // Every subsystem's part of the window, then the stored options (the parts' controls included).
    for (const BordroWindowPart& part : bordroWindowParts())
        part(*this);
    // FormCreate: the first tab, the parts' report and posting dates (the working month's last
    // day, today before any login), then the options.
    m_tabs->setCurrentIndex(0);
    // The pickers belong to window parts, which is why they are searched by name and skipped when
    // no part made them.
    const WorkingPeriod working = session().period();
    for (const char* picker : {"DateTimePicker1", "DateTimePicker2"})
        if (auto* d = findChild<QDateTimeEdit*>(QString::fromLatin1(picker)))
            d->setDate(working.isValid() ? working.lastDay() : QDate::currentDate());
    // Has to follow the parts: applyOptions() can set only controls that exist, and the state it
    // leaves is the one later saves are compared with.
    hafizadanoku();
    fillMonthCombo();
    resize(1280, 800);
}

TBordroFor::~TBordroFor() = default;

void TBordroFor::buildGrid()
{
    m_grid = named(new QTableView(this), "hizligir");
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setWordWrap(true);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row numbers are shown whole (the header widens from row 10 and row 100 on).
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    // The wrapped titles get a fixed height, so the header does not change size with its texts.
    m_grid->horizontalHeader()->setFixedHeight(44);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The model's column numbers are the positions in this list. They are logical numbers, so they
    // stay true after the user drags a title to another place.
    const QList<BordroGridColumn>& columns = bordroGridColumns();
    for (int c = 0; c < columns.size(); ++c) {
        m_grid->setColumnHidden(c, !columns[c].visible);
        m_grid->setColumnWidth(c, c == 1 || c == 2 ? 90 : 78);
    }
    m_frozen = new FrozenColumns(m_grid);
    m_frozen->setCount(bordrogrid::kFrozenColumns);
    // The correction window is made with this one, so that it goes with it.
    m_sheetStore = std::make_unique<attendance::SheetStore>(m_db);
    m_correction = std::make_unique<attendance::TpuantajmanF>(*m_sheetStore);
    // The filter sees the grid's keys before the table does, which lets gridKey() replace the
    // table's own handling of Enter and letters.
    m_grid->installEventFilter(this);
    // The column chooser from the corner button or the titles' menu.
    connect(m_grid->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this] { openColumnChooser(); });
    // QTableView gives no access to its corner button, so it is found as a child of the grid.
    if (auto* corner = m_grid->findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, this, &TBordroFor::openColumnChooser);
    // The selection model came with setModel() above. Setting another model later would replace
    // it, and this connection would no longer follow the cursor.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrentNames(); });

    m_menu = named(new QMenu(m_grid), "PopupMenu1");
    // Kept as the mark before which addGridAction() inserts the items of other subsystems.
    m_firstOwnAction = m_menu->addAction(u("Manuel Puantajını Değiştir"), this, &TBordroFor::PuantajnDeitir1Click);
    m_firstOwnAction->setObjectName(QStringLiteral("PuantajnDeitir1"));
    QAction* del = m_menu->addAction(u("Bu Kişinin Bordrosunu Sil"), this, &TBordroFor::BuKiininBordrosunuSil1Click);
    del->setObjectName(QStringLiteral("BuKiininBordrosunuSil1"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position arrives in viewport coordinates, so the viewport has to map
    // it, not the grid, whose headers would shift it.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    // The list is read at the double click, so actions added after this point are triggered as
    // well.
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        for (QAction* a : m_doubleClickActions)
            a->trigger();
    });
}

void TBordroFor::buildComputationTab(QWidget* page)
{
    QLayout* row = page->layout();

    auto* monthBox = new QGroupBox(u("Bordro Ayı"), page);
    auto* ml = new QGridLayout(monthBox);
    // Not editable, unlike the other combos here: each item carries a period number as its data,
    // and typed text would have none.
    m_months = namedCombo("JvDBLookupCombo1", monthBox, false);
    m_months->setMaxVisibleItems(12);
    m_year = named(new QLabel(monthBox), "yilLabel");
    m_name = named(new QLabel(monthBox), "adiLabel");
    m_surname = named(new QLabel(monthBox), "soyadiLabel");
    ml->addWidget(m_months, 0, 0);
    ml->addWidget(m_year, 0, 1);
    ml->addWidget(m_name, 1, 0);
    ml->addWidget(m_surname, 1, 1);
    auto* searchBox = new QGroupBox(u("Bordroda personel ara"), monthBox);
    auto* sl = new QHBoxLayout(searchBox);
    m_search = namedEdit("AraEdit", searchBox);
    sl->addWidget(m_search);
    auto* find = namedButton(u("Ara"), QStringLiteral("AramaYap"), searchBox);
    sl->addWidget(find);
    ml->addWidget(searchBox, 2, 0, 1, 2);
    row->addWidget(monthBox);

    auto* viewBox = new QGroupBox(u("Görünüm Ayarları"), page);
    auto* vl = new QVBoxLayout(viewBox);
    m_rowSelect = namedCheck("Bütün Satırı Göster", "CheckBox4", false, viewBox);
    m_noDeductions = namedCheck("Yasal Kesintileri Gösterme", "CheckBox5", false, viewBox);
    m_noAllowances = namedCheck("Ek Yardımları Gösterme", "CheckBox6", true, viewBox);
    m_lockNames = namedCheck("Adı/Soyadı/Giriş Kilitle", "CheckBox7", true, viewBox);
    for (QCheckBox* b : {m_rowSelect, m_noDeductions, m_noAllowances, m_lockNames})
        vl->addWidget(b);
    row->addWidget(viewBox);

    auto* calcBox = new QGroupBox(u("Hesaplama Ayarları"), page);
    auto* cl = new QGridLayout(calcBox);
    m_ilaveucret = namedCheck("İlave Ücreti Dahil Et", "ilaveucretCheck", false, calcBox);
    m_isriski = namedCheck("İş Riski Ücretini Dahil Et", "isriskiCheck", false, calcBox);
    m_cocuk = namedCheck("Çocuk Yardımı Tam Al", "cocukBox", false, calcBox);
    m_primBrut = namedCheck("Prim/İkramiye Brütten", "CheckBox12", false, calcBox);
    m_ekBrut = namedCheck("Ek Yardımlar Brütten", "CheckBox13", false, calcBox);
    m_tesvikTarih = namedCheck("Teşvik Tarih Kontrolü Yok", "TesviklerTarihKontrolCheck", false, calcBox);
    m_netKusurat = namedCheck("Net Ücret Küsürat Yuvarla", "NetKusuratCheck", false, calcBox);
    m_byName = namedCheck("Adına Göre Sıra", "adagoreCheck", false, calcBox);
    const QList<QCheckBox*> calc{m_ilaveucret, m_isriski, m_cocuk, m_primBrut, m_ekBrut, m_tesvikTarih, m_netKusurat, m_byName};
    // Fills the grid column by column, four boxes each: box 5, m_tesvikTarih, lands in row 1 of
    // column 1.
    for (int i = 0; i < calc.size(); ++i)
        cl->addWidget(calc[i], i % 4, i / 4);
    row->addWidget(calcBox);

    auto* restrictBox = new QGroupBox(u("Hesaplama Kısıtlamaları"), page);
    auto* rl = new QGridLayout(restrictBox);
    m_runWorkplace = namedCombo("isyerihesapComboBox", restrictBox);
    m_runWorkplaceOn = namedCheck("Seç", "isyerihesapCheck", false, restrictBox);
    m_runDepartment = namedCombo("bolumhesapComboBox", restrictBox);
    m_runDepartmentOn = namedCheck("Seç", "bolumhesapCheck", false, restrictBox);
    m_singleLabel = named(new QLabel(u(kSingleCaption), restrictBox), "Label18");
    m_singleLabel->setCursor(Qt::PointingHandCursor);
    m_singleLabel->setStyleSheet(QStringLiteral("color: navy; text-decoration: underline;"));
    // A label has no click signal; eventFilter() turns a mouse release on it into a request to
    // pick a person.
    m_singleLabel->installEventFilter(this);
    m_singleOn = namedCheck("Seç", "tekpersonelCheck", false, restrictBox);
    rl->addWidget(new QLabel(u("İşyeri"), restrictBox), 0, 0);
    rl->addWidget(m_runWorkplace, 0, 1);
    rl->addWidget(m_runWorkplaceOn, 0, 2);
    rl->addWidget(new QLabel(u("Bölüm"), restrictBox), 1, 0);
    rl->addWidget(m_runDepartment, 1, 1);
    rl->addWidget(m_runDepartmentOn, 1, 2);
    rl->addWidget(m_singleLabel, 2, 0, 1, 2);
    rl->addWidget(m_singleOn, 2, 2);
    row->addWidget(restrictBox);

    auto* buttons = new QWidget(page);
    auto* bl = new QVBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* run = namedButton(u("BORDRO HESAPLA"), QStringLiteral("yukle"), buttons);
    auto* del = namedButton(u("BORDRO SİL"), QStringLiteral("tabloyusil"), buttons);
    auto* reports = namedButton(u("RAPORLAMA"), QStringLiteral("RaporlamaButton"), buttons);
    auto* declarations = namedButton(u("SGK/Muhtasar Beyanname"), QStringLiteral("EBeyanRaporButton"), buttons);
    auto* help = namedButton(u("Yardım"), QStringLiteral("tfXPButton1"), buttons);
    auto* close = namedButton(u("KAPAT"), QStringLiteral("kapat"), buttons);
    for (QPushButton* b : {run, del, reports, declarations, help, close})
        bl->addWidget(b);
    auto* kusurat = namedButton(u("Net Ücret Küsürat Yuvarla"), QStringLiteral("KusuratButton"), buttons);
    bl->addWidget(kusurat);
    connect(kusurat, &QPushButton::clicked, this, &TBordroFor::KusuratButtonClick);
    bl->addStretch();
    row->addWidget(buttons);

    connect(find, &QPushButton::clicked, this, &TBordroFor::AramaYapClick);
    connect(m_search, &QLineEdit::returnPressed, this, &TBordroFor::AramaYapClick);
    connect(run, &QPushButton::clicked, this, &TBordroFor::yukleClick);
    connect(del, &QPushButton::clicked, this, &TBordroFor::tabloyusilClick);
    connect(reports, &QPushButton::clicked, this, [this] { m_tabs->setCurrentIndex(ReportTab); });
    connect(declarations, &QPushButton::clicked, this, [this] { m_tabs->setCurrentIndex(DeclarationTab); });
    connect(help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("ybordro")); });
    connect(close, &QPushButton::clicked, this, &TBordroFor::kapatClick);
    // The view options act when the user lets go of the box, never when the options are read.
    connect(m_rowSelect, &QCheckBox::clicked, this, [this](bool on) {
        m_grid->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    });
    // The three flags name the group to apply again, so a click on one box leaves the columns of
    // the other groups as the column chooser set them. The first argument is no such flag: it is
    // the selection mode, which applyViewOptions() sets on every call.
    connect(m_noDeductions, &QCheckBox::clicked, this, [this] { applyViewOptions(m_rowSelect->isChecked(), true, false, false); });
    connect(m_noAllowances, &QCheckBox::clicked, this, [this] { applyViewOptions(m_rowSelect->isChecked(), false, true, false); });
    connect(m_lockNames, &QCheckBox::clicked, this, [this] { applyViewOptions(m_rowSelect->isChecked(), false, false, true); });
    connect(m_byName, &QCheckBox::clicked, this, [this] { reopenRows(); });
    connect(m_runWorkplaceOn, &QCheckBox::clicked, this, &TBordroFor::isyerihesapCheckClick);
    // This signal comes while typing too, so the report restriction and the rows follow each
    // change of the text.
    connect(m_runWorkplace, &QComboBox::currentTextChanged, this, &TBordroFor::isyerihesapCheckClick);
    connect(m_runDepartmentOn, &QCheckBox::clicked, this, &TBordroFor::bolumhesapCheckClick);
    connect(m_runDepartment, &QComboBox::currentTextChanged, this, &TBordroFor::bolumhesapCheckClick);
    connect(m_singleOn, &QCheckBox::clicked, this, &TBordroFor::tekpersonelCheckClick);
    // Reacts to the user's choice only; fillMonthCombo() sets the index by code and does not come
    // back here.
    connect(m_months, &QComboBox::activated, this, [this](int index) {
        // A month kept by the answer of a window with typed work stands in the box again.
        if (const auto p = WorkingPeriod::fromNumber(m_months->itemData(index).toInt()); p && !shell::Login::changeMonth(*p))
            fillMonthCombo();
    });
}

void TBordroFor::buildReportTab(QWidget* page)
{
    auto* box = named(new QGroupBox(u("Rapor Kısıtlamaları"), page), "RaporKisitlamalari");
    // The report part's controls stand beside it.
    box->setMaximumWidth(420);
    auto* gl = new QGridLayout(box);
    m_workplace = namedCombo("isyeriCombo", box);
    m_workplaceOn = namedCheck("Seç", "isyeriCheck", false, box);
    m_department = namedCombo("bolumCombo", box);
    m_departmentOn = namedCheck("Seç", "bolumCheck", false, box);
    m_retired = namedCombo("emekliCombo", box);
    m_retired->addItems({u("Emekli"), u("Normal")});
    // Filling an empty combo selects its first entry. Taking that back makes the restriction start
    // with no text.
    m_retired->setCurrentIndex(-1);
    m_retiredOn = namedCheck("Seç", "emekliCheck", false, box);
    m_missing = namedCombo("eksikCombo", box);
    m_missing->addItems(attendance::missingDayReasons());
    m_missing->setCurrentIndex(0);
    m_missingOn = namedCheck("Seç", "eksikCheck", false, box);
    const char* labels[] = {"İşyeri", "Bölüm", "Emekli", "Eksik Gün"};
    const QList<QPair<QComboBox*, QCheckBox*>> pairs{
        {m_workplace, m_workplaceOn}, {m_department, m_departmentOn}, {m_retired, m_retiredOn}, {m_missing, m_missingOn}};
    // Labels and pairs are matched by position. The filter on each box lets eventFilter() run the
    // length test on key release and focus loss as well.
    for (int i = 0; i < pairs.size(); ++i) {
        gl->addWidget(new QLabel(u(labels[i]), box), i, 0);
        gl->addWidget(pairs[i].first, i, 1);
        gl->addWidget(pairs[i].second, i, 2);
        pairs[i].second->installEventFilter(this);
    }
    auto* show = namedButton(u("Kısıtlamaları Göster"), QStringLiteral("JvXPButton6"), box);
    gl->addWidget(show, pairs.size(), 0, 1, 3);
    page->layout()->addWidget(box);

    // A restriction shorter than two characters is no restriction: its box unchecks itself.
    connect(m_workplaceOn, &QCheckBox::clicked, this, [this] { lengthTest(m_workplace, m_workplaceOn); });
    connect(m_departmentOn, &QCheckBox::clicked, this, [this] { lengthTest(m_department, m_departmentOn); });
    connect(m_retiredOn, &QCheckBox::clicked, this, [this] { lengthTest(m_retired, m_retiredOn); });
    connect(m_missingOn, &QCheckBox::clicked, this, [this] { lengthTest(m_retired, m_retiredOn); });
    connect(m_workplace, &QComboBox::activated, this, [this] { lengthTest(m_workplace, m_workplaceOn); });
    connect(m_workplace, &QComboBox::editTextChanged, this, [this] { lengthTest(m_workplace, m_workplaceOn); });
    connect(show, &QPushButton::clicked, this, &TBordroFor::JvXPButton6Click);
}

void TBordroFor::buildOtherTabs()
{
    auto* declClose = namedButton(u("Kapat"), QStringLiteral("BeyanKapat"), m_pages[DeclarationTab]);
    m_pages[DeclarationTab]->layout()->addWidget(declClose);
    connect(declClose, &QPushButton::clicked, this, &TBordroFor::kapatClick);

    QWidget* special = m_pages[SpecialReportTab];
    auto* tools = new QWidget(special);
    auto* tl = new QVBoxLayout(tools);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* update = namedButton(u("Personel Bilgileri Güncelle"), QStringLiteral("isyeribolumButton"), tools);
    auto* help = namedButton(u("Yardım"), QStringLiteral("tfXPButton2"), tools);
    auto* close = namedButton(u("Bordroyu Kapat"), QStringLiteral("BordroKapat"), tools);
    for (QPushButton* b : {update, help, close})
        tl->addWidget(b);
    tl->addStretch();
    special->layout()->addWidget(tools);
    connect(update, &QPushButton::clicked, this, &TBordroFor::isyeribolumButtonClick);
    connect(help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("ybordro")); });
    connect(close, &QPushButton::clicked, this, &TBordroFor::kapatClick);
}

// --- What the parts use ------------------------------------------------------------------

BordroRestriction TBordroFor::restriction() const
{
    // Texts are passed on even when their boxes are unchecked; the box states travel beside them,
    // so the receiver can tell the two cases apart.
    BordroRestriction r;
    r.workplaceChecked = m_workplaceOn->isChecked();
    r.workplace = m_workplace->currentText();
    r.departmentChecked = m_departmentOn->isChecked();
    r.department = m_department->currentText();
    r.retiredChecked = m_retiredOn->isChecked();
    r.retired = m_retired->currentText();
    r.missingChecked = m_missingOn->isChecked();
    r.missing = m_missing->currentText();
    return r;
}

// Each text goes in before its box. A change of the workplace text runs lengthTest(), which may
// uncheck the box, so the wanted state has to be set last. The rows are read once, after all four
// pairs are in place.
void TBordroFor::setRestriction(const BordroRestriction& r)
{
    m_workplace->setCurrentText(r.workplace);
    setBox(m_workplaceOn, r.workplaceChecked);
    m_department->setCurrentText(r.department);
    setBox(m_departmentOn, r.departmentChecked);
    m_retired->setCurrentText(r.retired);
    setBox(m_retiredOn, r.retiredChecked);
    m_missing->setCurrentText(r.missing);
    setBox(m_missingOn, r.missingChecked);
    reopenRows();
}

// Gives a copy, which stays usable after the rows are closed or read again. The upper bound
// matters between a change of m_rows and the model's reload, when the grid's cursor may still
// point past the end.
std::optional<Row> TBordroFor::currentRow() const
{
    const int i = currentIndex();
    if (i < 0 || i >= m_rows.size())
        return std::nullopt;
    return m_rows.rows()[size_t(i)];
}

// Reads the month's rows again with the restrictions and the order now shown. Code that changes
// the database or a restriction calls this to bring the grid up to date. The person's code and the
// column are noted first, because open() replaces the rows they come from.
void TBordroFor::reopenRows()
{
    const QString code = currentRow() ? currentRow()->text(QStringLiteral("personel_kodu")) : QString();
    const int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 1;
    m_rows.open(m_month, restriction(), m_byName->isChecked());
    rowsChanged();
    // The cursor stays on the same person when the person is still listed.
    int at = m_rows.size() > 0 ? 0 : -1;
    // Starts from the first row, or -1 for an empty list, and moves to the person if found. The
    // loop runs to the end, so of several rows with the same code the last one gets the cursor.
    for (int i = 0; i < m_rows.size() && !code.isEmpty(); ++i)
        if (m_rows.rows()[size_t(i)].text(QStringLiteral("personel_kodu")) == code)
            at = i;
    if (at >= 0)
        setCurrentIndex(at, column);
}

// Takes only the texts whose key starts with the grid's name and cuts that off: a key
// `hizligir:abc` sets the title of `abc`. Texts for other controls are passed over.
void TBordroFor::relabel(const QHash<QString, QString>& texts)
{
    const QString grid = QStringLiteral("hizligir:");
    QHash<QString, QString> titles;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (it.key().startsWith(grid))
            titles.insert(it.key().mid(grid.size()), it.value());
    m_model->setTitles(titles);
}

// Lists the columns in the order the user sees them, not the model's, with their current titles.
// Hidden columns are included and marked as not visible, so a caller has to look at that flag.
QList<BordroGridColumn> TBordroFor::gridColumns() const
{
    QList<BordroGridColumn> out;
    const QHeaderView* header = m_grid->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        BordroGridColumn col = bordroGridColumns().at(c);
        col.title = m_model->title(c);
        col.visible = !m_grid->isColumnHidden(c);
        out << col;
    }
    return out;
}

QWidget* TBordroFor::tabPage(BordroTab tab) { return m_pages.value(int(tab)); }

void TBordroFor::addGridAction(QAction* action, bool onDoubleClick)
{
    // Other subsystems' items come before the window's own two.
    m_menu->insertAction(m_firstOwnAction, action);
    // Added to the grid as well as to the menu, so that its shortcut works with the menu closed;
    // the context set next limits it to the time the focus is in the grid.
    m_grid->addAction(action);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (onDoubleClick)
        m_doubleClickActions << action;
}

int TBordroFor::currentIndex() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// A row outside the list is ignored, so callers may pass -1 for an empty one. A negative column
// keeps the present column, or takes column 1 when there is no current cell.
void TBordroFor::setCurrentIndex(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (column < 0)
        column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 1;
    m_grid->setCurrentIndex(m_model->index(row, column));
}

// Has to follow each open() or close() of m_rows. The model is reloaded first, since the frozen
// columns and the names depend on the rows it then holds.
void TBordroFor::rowsChanged()
{
    m_model->reload();
    m_frozen->refresh();
    showCurrentNames();
}

// Clears both labels when there is no current row, so the name of a person no longer listed does
// not stay.
void TBordroFor::showCurrentNames()
{
    const std::optional<Row> r = currentRow();
    m_name->setText(r ? r->text(QStringLiteral("personel_adi")) : QString());
    m_surname->setText(r ? r->text(QStringLiteral("personel_soyadi")) : QString());
}

// --- Opening, month, options -----------------------------------------------------------

void TBordroFor::openFromTaskBar()
{
    // Each opening starts without restrictions and without a single person. The boxes are set
    // silently, so the rows are read once, further down, and not for each box.
    for (QCheckBox* b : {m_workplaceOn, m_departmentOn, m_retiredOn, m_missingOn, m_runWorkplaceOn, m_runDepartmentOn, m_singleOn})
        setBox(b, false);
    clearSingle();
    // The column groups and the fixed columns follow their boxes; the whole-row option waits for a click.
    applyViewOptions(m_grid->selectionBehavior() == QAbstractItemView::SelectRows, true, true, true);
    // Without a valid working month the window keeps the month it already had.
    if (session().period().isValid())
        m_month = session().period();
    fillMonthCombo();
    reopenRows();
    ComboDoldurIsy();
    ComboDoldurBlm();
}

void TBordroFor::fillMonthCombo()
{
    // Clearing and filling moves the current item several times; none of that may reach a listener
    // as a change of month.
    const QSignalBlocker block(m_months);
    m_months->clear();
    if (!m_month.isValid())
        return;
    try {
        for (const shell::MonthRow& m : shell::WorkingYear(m_db).months(m_month.year()))
            m_months->addItem(m.name, m.period);
    } catch (const DbError&) {
        // A company file without its month table shows the month alone.
    }
    // The shown month is added when the year's list lacks it or could not be read, so the search
    // on the next line finds an entry in either case.
    if (m_months->findData(m_month.number()) < 0)
        m_months->addItem(m_month.monthName(), m_month.number());
    m_months->setCurrentIndex(m_months->findData(m_month.number()));
    m_year->setText(QString::number(m_month.year()));
}

// Follows the session's month. An invalid month is ignored, which leaves the window on the last
// valid one.
void TBordroFor::monthChanged(const WorkingPeriod& month)
{
    if (!month.isValid())
        return;
    m_month = month;
    // The posting date of the postings tab and the report date printed on the payrolls and
    // payslips become the month's last day.
    for (const char* picker : {"DateTimePicker1", "DateTimePicker2"})
        if (auto* d = findChild<QDateTimeEdit*>(QString::fromLatin1(picker)))
            d->setDate(month.lastDay());
    // The restrictions belong to the month that was shown. The boxes are set silently and their
    // texts stay, ready to be checked again.
    for (QCheckBox* b : {m_workplaceOn, m_runWorkplaceOn, m_departmentOn, m_runDepartmentOn, m_retiredOn, m_missingOn})
        setBox(b, false);
    fillMonthCombo();
    // A hidden window with closed rows reads nothing here; openFromTaskBar() takes the session's
    // month and reads when it is opened.
    if (m_rows.isOpen() || isVisible())
        reopenRows();
}

// rowSelect is the wanted state itself, while the other three flags only say which group is to
// follow its box. A group that is applied is set as a whole: with its box unchecked, all its
// columns are shown, including those hidden through the column chooser.
void TBordroFor::applyViewOptions(bool rowSelect, bool deductions, bool allowances, bool frozen)
{
    m_grid->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (deductions && bordrogrid::isDeduction(c))
            m_grid->setColumnHidden(c, m_noDeductions->isChecked());
        if (allowances && bordrogrid::isAllowance(c))
            m_grid->setColumnHidden(c, m_noAllowances->isChecked());
    }
    // Even when the count of fixed columns stays as it is, columns may have been hidden or shown
    // above, so the frozen part is refreshed.
    if (frozen)
        m_frozen->setCount(m_lockNames->isChecked() ? bordrogrid::kFrozenColumns : 0);
    else
        m_frozen->refresh();
}

BordroOptions TBordroFor::currentOptions() const
{
    // Starting from the stored options means that a value without a control here passes through
    // unchanged.
    BordroOptions o = m_options;
    // The report tabs' controls belong to their parts; a control not there keeps its stored value.
    const auto item = [this](const char* name, int& into) {
        if (QObject* c = findChild<QObject*>(QString::fromLatin1(name))) {
            const int i = itemIndexOf(c);
            // A negative index means no item is chosen or the control is of another kind; the
            // stored value then stands.
            if (i >= 0)
                into = i;
        }
    };
    item("yazayar", o.yazayar);
    item("yazayar2", o.yazayar2);
    item("JvRadioGroup1", o.bankRadio);
    if (auto* b = findChild<QCheckBox*>(QStringLiteral("CheckBox3")))
        o.checkBox3 = b->isChecked();
    o.ilaveucret = m_ilaveucret->isChecked();
    o.isriski = m_isriski->isChecked();
    o.checkBox4 = m_rowSelect->isChecked();
    o.checkBox5 = m_noDeductions->isChecked();
    o.checkBox6 = m_noAllowances->isChecked();
    o.checkBox7 = m_lockNames->isChecked();
    o.checkBox12 = m_primBrut->isChecked();
    o.checkBox13 = m_ekBrut->isChecked();
    o.cocukBox = m_cocuk->isChecked();
    o.tesvikTarihKontrol = m_tesvikTarih->isChecked();
    o.netKusurat = m_netKusurat->isChecked();
    return o;
}

void TBordroFor::applyOptions(const BordroOptions& o)
{
    // Kept whole before any control is set. If no part made a control named `yazayar`, its stored
    // value, say 2, still comes back from currentOptions() and is not lost at the next save.
    m_options = o;
    const auto item = [this](const char* name, int index) {
        if (QObject* c = findChild<QObject*>(QString::fromLatin1(name)))
            setItemIndexOf(c, index);
    };
    item("yazayar", o.yazayar);
    item("yazayar2", o.yazayar2);
    item("JvRadioGroup1", o.bankRadio);
    if (auto* b = findChild<QCheckBox*>(QStringLiteral("CheckBox3")))
        setBox(b, o.checkBox3);
    // Setting the boxes does not apply the view options: they act on the next click.
    setBox(m_ilaveucret, o.ilaveucret);
    setBox(m_isriski, o.isriski);
    setBox(m_rowSelect, o.checkBox4);
    setBox(m_noDeductions, o.checkBox5);
    setBox(m_noAllowances, o.checkBox6);
    setBox(m_lockNames, o.checkBox7);
    setBox(m_primBrut, o.checkBox12);
    setBox(m_ekBrut, o.checkBox13);
    setBox(m_cocuk, o.cocukBox);
    setBox(m_tesvikTarih, o.tesvikTarihKontrol);
    setBox(m_netKusurat, o.netKusurat);
}

// The shown state is read back from the controls and not taken from the file. If the file holds
// index 9 for a combo of three items, the combo stays where it was and that index is noted, so the
// next save does not mistake the difference for a change by the user.
void TBordroFor::hafizadanoku()
{
    applyOptions(readBordroOptions(bordroIniPath(), currentOptions()));
    m_shownOptions = currentOptions();
}

void TBordroFor::hafizayayaz()
{
    m_options = currentOptions();
    // Only the options changed here since they were shown are written: another instance's
    // options stay, and one both changed is refused naming it (the stored ones shown then).
    const auto caption = [this](const QString& key) {
        // Finds the caption of an option for the message. The key up to its first underscore is
        // tried as a control name, then with `Check` appended: `ilaveucret` leads to
        // `ilaveucretCheck` and its text. When neither name fits a button or a group box, the key
        // itself is shown.
        const QString name = key.section(u'_', 0, 0);
        for (const QString& n : {name, name + QStringLiteral("Check")}) {
            if (auto* b = findChild<QAbstractButton*>(n))
                return b->text();
            if (auto* g = findChild<QGroupBox*>(n))
                return g->title();
        }
        return key;
    };
    QString error;
    bool meanwhile = false;
    if (saveChangedBordroOptions(bordroIniPath(), m_shownOptions, m_options, caption, &error, &meanwhile)) {
        // The saved options become the new base of comparison, so the next save writes only what
        // changes after this one.
        m_shownOptions = m_options;
        return;
    }
    // After a failure the base stays as it was, so the same changes are tried again at the next
    // save, unless the stored options were changed meanwhile and are read in again.
    prompter().warning(error);
    if (meanwhile)
        hafizadanoku();
}

void TBordroFor::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising is no hiding of the window.
    if (event->spontaneous())
        return;
    // The options are saved before the controls are reset below.
    hafizayayaz();
    m_rows.close();
    rowsChanged();
    for (QCheckBox* b : {m_workplaceOn, m_departmentOn, m_retiredOn})
        setBox(b, false);
    // Clearing the text runs lengthTest() for the workplace, which has nothing left to do because
    // its box is already off.
    for (QComboBox* c : {m_workplace, m_department, m_retired})
        c->setCurrentText(QString());
    m_tabs->setCurrentIndex(0);
    emit windowHidden();
}

// Closing a visible window also hides it, so hideEvent() follows and saves again. After a
// successful save here the second one finds no changed option.
void TBordroFor::closeEvent(QCloseEvent* event)
{
    m_rows.close();
    rowsChanged();
    hafizayayaz();
    QWidget::closeEvent(event);
}

// Only hides the window, which lives on for the next opening. hide() leads to hideEvent(), where
// the options are saved and windowHidden is sent.
void TBordroFor::kapatClick()
{
    m_rows.close();
    rowsChanged();
    for (QCheckBox* b : {m_workplaceOn, m_departmentOn, m_retiredOn})
        setBox(b, false);
    hide();
}

void TBordroFor::JvXPButton6Click() { reopenRows(); }

// Can only uncheck the box, not check it, and does not read the rows again: the grid changes with
// the next reopenRows().
void TBordroFor::lengthTest(QComboBox* combo, QCheckBox* box)
{
    if (combo->currentText().size() < 2)
        setBox(box, false);
}

void TBordroFor::ComboDoldurIsy()
{
    // Refilling changes the run combo's text. Unblocked, that would call isyerihesapCheckClick(),
    // which changes the report restriction and reads the rows for each step.
    const QSignalBlocker b1(m_runWorkplace);
    // The report combo gets its text back after the refill, also when that text is not in the new
    // list, since the combo is editable. The run combo's text is not restored.
    const QString shown = m_workplace->currentText();
    fillWorkplaceCombo(m_workplace, m_db, false);
    m_workplace->setCurrentText(shown);
    // This combo is made by a window part, so it may not be there.
    if (auto* declarations = findChild<QComboBox*>(QStringLiteral("eisyeriCombo")))
        fillWorkplaceCombo(declarations, m_db, false);
    fillWorkplaceCombo(m_runWorkplace, m_db, true);
}

// Works as ComboDoldurIsy() does: the run combo is silenced during the refill, and only the report
// combo gets its text back.
void TBordroFor::ComboDoldurBlm()
{
    const QSignalBlocker b1(m_runDepartment);
    const QString shown = m_department->currentText();
    fillDepartmentCombo(m_department, m_db, false);
    m_department->setCurrentText(shown);
    fillDepartmentCombo(m_runDepartment, m_db, true);
}

// --- Run restrictions and the run ------------------------------------------------------

RunRestriction TBordroFor::runRestriction(bool withSingle) const
{
    // Without withSingle the fields of the single person keep their defaults, so the result
    // describes workplace and department alone. singleName is the label's text, which is the
    // default caption while no one is chosen.
    RunRestriction r;
    r.workplace = m_runWorkplace->currentText();
    r.workplaceOn = m_runWorkplaceOn->isChecked();
    r.department = m_runDepartment->currentText();
    r.departmentOn = m_runDepartmentOn->isChecked();
    if (withSingle) {
        r.singleOn = m_singleOn->isChecked();
        r.singlePerno = m_singlePerno;
        r.singlePkod = m_singlePkod;
        r.singleName = m_singleLabel->text();
    }
    return r;
}

// For a single person the workplace and department boxes are all unchecked, those of the run
// included, so neither can shut that person out of the grid. Otherwise a restriction that does not
// apply is copied as an empty text with its box off. As in setRestriction(), the text goes in
// before the box.
void TBordroFor::copyRunRestriction(const RunRestriction& r)
{
    // The report restrictions take the run's, so every later step sees the same rows.
    if (r.single()) {
        for (QCheckBox* b : {m_runWorkplaceOn, m_workplaceOn, m_runDepartmentOn, m_departmentOn})
            setBox(b, false);
        return;
    }
    m_workplace->setCurrentText(r.workplaceApplies() ? r.workplace : QString());
    setBox(m_workplaceOn, r.workplaceApplies());
    m_department->setCurrentText(r.departmentApplies() ? r.department : QString());
    setBox(m_departmentOn, r.departmentApplies());
}

// Forgets the person but leaves the box as it is; callers that want it unchecked do that
// themselves.
void TBordroFor::clearSingle()
{
    m_singlePerno = 0;
    m_singlePkod.clear();
    m_singleLabel->setText(u(kSingleCaption));
}

// The answer to pickPersonRequested. Number, code and label are set together, because
// runRestriction() hands all three to the run.
void TBordroFor::takeSinglePerson(const QString& pkod, int perno, const QString& name)
{
    m_singlePkod = pkod;
    m_singlePerno = perno;
    m_singleLabel->setText(name);
}

void TBordroFor::tekpersonelCheckClick()
{
    if (m_singleOn->isChecked()) {
        // With a person already chosen through the label, checking the box asks for no one again.
        if (m_singlePerno <= 0 && m_singlePkod.isEmpty())
            emit pickPersonRequested();
    } else {
        clearSingle();
    }
}

void TBordroFor::isyerihesapCheckClick()
{
    // A text under two characters or the entry for all items names no workplace, so the box cannot
    // stay checked over it.
    const QString text = m_runWorkplace->currentText();
    if (text.size() < 2 || text == QLatin1String(kAllItemsText))
        setBox(m_runWorkplaceOn, false);
    // The report restriction follows the run's: checked, it takes the text and its box; unchecked,
    // only its box goes off and its text stays.
    if (m_runWorkplaceOn->isChecked()) {
        m_workplace->setCurrentText(text);
        setBox(m_workplaceOn, true);
    } else {
        setBox(m_workplaceOn, false);
    }
    reopenRows();
}

// The same steps as for the workplace, whose restriction is left alone, so the two can hold
// together.
void TBordroFor::bolumhesapCheckClick()
{
    const QString text = m_runDepartment->currentText();
    if (text.size() < 2 || text == QLatin1String(kAllItemsText))
        setBox(m_runDepartmentOn, false);
    if (m_runDepartmentOn->isChecked()) {
        m_department->setCurrentText(text);
        setBox(m_departmentOn, true);
    } else {
        setBox(m_departmentOn, false);
    }
    reopenRows();
}

void TBordroFor::yukleClick()
{
    RunRestriction rr = runRestriction(true);
    // When the single choice does not hold, what is left of a person is cleared in the window and
    // in the copy already taken, so the run gets no half-filled choice.
    if (!rr.single()) {
        clearSingle();
        rr.singlePerno = 0;
        rr.singlePkod.clear();
        rr.singleOn = false;
    }
    copyRunRestriction(rr);
    // The run's restriction has no retired condition. Left on, this box would keep some of the
    // computed people out of the grid.
    setBox(m_retiredOn, false);
    reopenRows();

    RunSetup s;
    s.db = m_db;
    s.month = m_month;
    s.restriction = rr;
    s.options.ilaveucret = m_ilaveucret->isChecked();
    s.options.isriski = m_isriski->isChecked();
    s.options.cocukTam = m_cocuk->isChecked();
    s.options.ekYardimBrut = m_ekBrut->isChecked();
    s.options.primBrut = m_primBrut->isChecked();
    s.options.tesvikTarihYok = m_tesvikTarih->isChecked();
    s.options.netKusurat = m_netKusurat->isChecked();
    // 0 stands for no period start day in the settings.
    s.periodDay = shell::workingSettings().periodStartDay().value_or(0);
    // The dialog appears with the first report. The maximum is set before the value, because a
    // progress bar ignores a value outside its range.
    s.progress = [this](int done, int total) {
        if (!m_progress->isVisible())
            m_progress->show();
        m_progress->setMaximum(total);
        m_progress->setValue(done);
    };
    // Comes after all other fields are filled, so the hook sees the complete setup and has the
    // last word; a field set below it would overrule the hook.
    if (m_runAdjust)
        m_runAdjust(s);

    // Declared outside the block, so the result outlives the guard and can be looked at once the
    // window is enabled again.
    RunOutcome out;
    {
        // The window waits while the month is computed; it is enabled again on every way out.
        struct Busy {
            // The destructor does the clean-up, so an exception from the run also removes the
            // dialog and enables the window. The guard stands before setEnabled(false), so there
            // is no moment in which the window is disabled without it.
            TBordroFor* w;
            ~Busy()
            {
                w->m_progress->reset();
                w->m_progress->hide();
                w->setEnabled(true);
            }
        } busy{this};
        setEnabled(false);
        // The setup is moved into the run and must not be used after this line.
        out = PayrollRun(std::move(s)).yukle();
    }
    // Sent after the guard's block, so the progress dialog is gone and this window is enabled by
    // the time the rates are asked for.
    if (out.status == RunOutcome::Status::NoRates)
        emit ratesWindowRequested();
    // reopenRows() would keep the cursor on the earlier person; the next line moves it to the
    // first row of the new result.
    reopenRows();
    setCurrentIndex(0);
}

void TBordroFor::tabloyusilClick()
{
    // The retired condition is no part of the deletion's restriction, so it must not hide rows
    // that are about to go.
    setBox(m_retiredOn, false);
    // The single person is left out on purpose of the argument: the deletion goes by workplace and
    // department, and the grid is brought in line with these before it starts.
    const RunRestriction rr = runRestriction(false);
    copyRunRestriction(rr);
    reopenRows();
    try {
        setEnabled(false);
        tabloyusil(m_db, m_month, rr);
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Bordro silinemedi"), e));
    }
    // Stands after the catch block, so the window is enabled after a success and after a database
    // error alike.
    setEnabled(true);
    reopenRows();
}

void TBordroFor::BuKiininBordrosunuSil1Click()
{
    const std::optional<Row> row = currentRow();
    if (!row)
        return;
    // Noted before the deletion, since the rows are read again afterwards and the person's code is
    // then gone.
    const int at = currentIndex();
    try {
        BuKiininBordrosunuSil(m_db, m_month, row->integer(QStringLiteral("bid")));
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Personelin bordrosu silinemedi"), e));
    }
    reopenRows();
    // The cursor stays at the same position, now the next person. Deleting the last of five rows
    // gives min(4, 3) = 3, the new last row. Deleting the only row gives -1, which
    // setCurrentIndex() ignores.
    setCurrentIndex(std::min(at, m_rows.size() - 1));
}

void TBordroFor::PuantajnDeitir1Click()
{
    const std::optional<Row> row = currentRow();
    if (!m_sheetStore)
        m_sheetStore = std::make_unique<attendance::SheetStore>(m_db);
    // Tested before the row, so a month without a saved sheet leads to the sheet window even when
    // no person is selected.
    if (!m_sheetStore->hasMonth(m_month)) {
        prompter().info(QString::fromUtf8(attendance::kMsgSaveFirst));
        emit sheetRequested();
        return;
    }
    if (!row)
        return;
    // Asked before the saved row is read: the sheet's save may write it first.
    if (m_correctionMayOpen && !m_correctionMayOpen(m_month, row->text(QStringLiteral("personel_kodu"))))
        return;
    const std::optional<attendance::SheetRow> saved = m_sheetStore->person(m_month, row->text(QStringLiteral("personel_kodu")));
    if (!saved) {
        prompter().info(QString::fromUtf8(attendance::kMsgNoSavedRowOfPerson));
        return;
    }
    // Null when no provider is set or it has no sheet for this month. The context then has to be
    // put together from the saved row and the rates.
    attendance::SheetGrid* sheet = m_sheetGrid ? m_sheetGrid(m_month) : nullptr;
    attendance::CorrectionContext ctx;
    if (sheet) {
        // With a sheet at hand its own row supplies the context, so the correction works with what
        // the sheet holds now.
        ctx = attendance::correctionContext(*sheet, sheet->findRow(saved->personel_kodu));
    } else {
        // The last day's number is the length of the month: 29 for February 2024. If the rates
        // cannot be loaded, monthLength keeps its default.
        ctx.monthDays = m_month.lastDay().day();
        if (const attendance::RatesOutcome rates = attendance::loadSheetRates(m_month); rates.rates)
            ctx.monthLength = attendance::monthLengthFromRates(*rates.rates, ctx.monthDays, ctx.monthDays);
        // Without a provider of daily hours 0.0 is passed, and the saved row is handed over beside
        // it.
        ctx.dailyHours = attendance::correctionDailyHours(m_sheetDailyHours ? m_sheetDailyHours(m_month) : 0.0, *saved);
        ctx.fromSheet = true;
        ctx.byDay = saved->kart_ucret_turu == attendance::kCardPaidByDay;
    }
    // Set here for both ways, as the branches above do not set it themselves.
    ctx.calendarDays = m_month.lastDay().day();
    // When the window declines to open on this row, it is neither shown nor raised.
    if (!m_correction->open(*saved, ctx, sheet))
        return;
    m_correction->show();
    m_correction->raise();
}

// --- Search, keys, tools ---------------------------------------------------------------

void TBordroFor::AramaYapClick()
{
    // The search runs over the rows in the grid, so a person shut out by one of these restrictions
    // could not be found. The rows are read again only if one of them was on.
    if (m_workplaceOn->isChecked() || m_departmentOn->isChecked() || m_retiredOn->isChecked()) {
        for (QCheckBox* b : {m_workplaceOn, m_departmentOn, m_retiredOn})
            setBox(b, false);
        reopenRows();
    }
    // A hit is easier to see as a whole row. The box is set to match, so it keeps telling the true
    // selection mode, and its state is saved with the options.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    setBox(m_rowSelect, true);
    // The search starts from the current row, or from -1 without one, and leaves the row it found
    // in this variable, so pressing the button again goes on to the next match.
    int at = currentIndex();
    const QList<int> fields{bordroGridColumn(QStringLiteral("personel_adi")), bordroGridColumn(QStringLiteral("personel_soyadi")),
                            bordroGridColumn(QStringLiteral("personel_kodu"))};
    if (findNextByName(*m_model, at, fields, m_search->text()))
        setCurrentIndex(at);
}

void TBordroFor::isyeribolumButtonClick()
{
    if (prompter().yesNo(personnelUpdateQuestion()) != Answer::Yes)
        return;
    try {
        // Gets the database alone, without the shown month or the restrictions.
        IsyeriBolumGorevAktar(m_db);
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("İşyeri/Bölüm/Görev bilgileri bordroya aktarılamadı"), e));
        // Leaving here keeps the message of success from following an error.
        return;
    }
    reopenRows();
    prompter().info(personnelUpdateDone());
}

void TBordroFor::KusuratButtonClick()
{
    if (prompter().yesNo(kusuratQuestion()) != Answer::Yes)
        return;
    try {
        // Gets the month but not the restrictions, so the grid's selection of people has no
        // bearing on it.
        KusuratAyarla(m_db, m_month);
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Küsurat ayarlanamadı"), e));
        return;
    }
    reopenRows();
    setCurrentIndex(0);
}

void TBordroFor::openColumnChooser()
{
    ColumnChooser chooser(m_grid, this);
    chooser.exec();
    // Hiding or showing columns in the chooser may touch the fixed ones, so they are laid out
    // again.
    m_frozen->refresh();
}

// Returns true when the key is used up; otherwise the table handles it in its own way.
bool TBordroFor::gridKey(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Gathered in the order on screen and without hidden columns, so Enter moves as the user
        // sees the grid, also after titles were dragged.
        QList<int> shown;
        const QHeaderView* header = m_grid->horizontalHeader();
        for (int v = 0; v < header->count(); ++v)
            if (!m_grid->isColumnHidden(header->logicalIndex(v)))
                shown << header->logicalIndex(v);
        const QModelIndex cur = m_grid->currentIndex();
        // Used up even without a current cell, so that the table does not act on Enter itself.
        if (!cur.isValid())
            return true;
        const GridCell next = enterMove({cur.row(), cur.column()}, m_model->rowCount(), shown, e->modifiers() & Qt::ShiftModifier);
        m_grid->setCurrentIndex(m_model->index(next.row, next.column));
        return true;
    }
    // Tested before the letters, so that shortcuts with Ctrl or Alt reach their actions and do not
    // start a jump.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (isJumpLetter(e->text())) {
        int at = currentIndex();
        if (findNextByInitial(*m_model, at, bordroGridColumn(QStringLiteral("personel_adi")), e->text()))
            setCurrentIndex(at);
        // Used up whether or not a name was found; otherwise the table's own keyboard search would
        // move the cursor.
        return true;
    }
    return false;
}

bool TBordroFor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress)
        return gridKey(static_cast<QKeyEvent*>(event)) || QWidget::eventFilter(watched, event);
    // Acts on release, as a button would, and ends the event there.
    if (watched == m_singleLabel && event->type() == QEvent::MouseButtonRelease) {
        emit pickPersonRequested();
        return true;
    }
    // The boxes' length tests run on key release and on leaving them too.
    const bool leaves = event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut;
    if (leaves && watched == m_workplaceOn)
        lengthTest(m_workplace, m_workplaceOn);
    else if (leaves && watched == m_departmentOn)
        lengthTest(m_department, m_departmentOn);
    else if (leaves && (watched == m_retiredOn || watched == m_missingOn))
        lengthTest(m_retired, m_retiredOn);
    // The tests above only look at the event. It is passed on, so the boxes still handle their
    // keys and the loss of focus normally.
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::payroll
