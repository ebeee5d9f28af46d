/*
 * Runs the annual leave window: a person list on the left, and on the right the boxes of one
 * entitlement above a grid of the person's stored ones. Calculation and storage belong to
 * m_editor; readBoxes() copies the widgets into its boxes and showBoxes() copies them back, so
 * actions on the entitlement go read, compute, show. Moving in the person list refreshes only the
 * grid, so the boxes may still hold another person, found again through the hidden perno box.
 * KullanilanIzin() rereads the grid and the remaining days after writes. Row numbers of the list
 * model and m_persons must stay equal, since a person is fetched by row.
 */
#include "leave/TyillikizinF.h"
#include "leave/TyillikizinraporF.h"
#include "leave/annual_transfer.h"
#include "leave/leave_prints.h"

#include "common/checked_entry.h"
#include "common/amount_text.h"
#include "common/date_box.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/enter_moves.h"
#include "common/list_search.h"
#include "common/loaded_rows.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "leave/TyillikizinkullanimF.h"
#include "leave/annual_leave_runs.h"
#include "leave/annual_leave_schema.h"
#include "leave/leave_register.h"
#include "personnel/pers_schema.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_list_grid.h"
#include "shell/TyardimF.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::leave {

namespace {

// Pairs a field of the entitlement row with its header text; the same table sets the column count,
// the headers and the cells, so a new column needs one entry only.
struct GridColumn {
    const char* field;
    const char* title;
};
// The entitlement grid's columns in order.
const GridColumn kEntitlementColumns[] = {
    {"izin_yili", "İzin Yılı"},        {"izin_kazandigi_tarih", "Kazandığı Tar."},
    {"isyeri_kidemi", "Yılı"},          {"izin_suresi", "İzin Gün"},
    {"izin_isgunu", "Kullanımı"},       {"aciklama", "Açıklama"},
    {"bir_onceki_izin_kazan_tarih", "Önceki İz. T."}, {"onceki_yillik_izin", "Önc. İzin"},
    {"eksik_hastalik", "Hast."},        {"eksik_askerlik", "Ask."},
    {"eksik_ara_verme", "Ara"},         {"eksik_zorunluluk", "Zor."},
    {"eksik_devamsizlik", "Dsz."},      {"eksik_diger_neden", "Dğr"},
    {"eksik_alinmayan_gun_top", "Eksik T."}, {"islemtarihi", "İşlem Tarihi"},
    {"yenibostext1", "Kullanılan İzinler"}, {"adi", "Adı"},
    {"soyadi", "Soyadı"}};

// Copies a query record into a Row under its field names, so the row stays usable after the query
// has moved on.
Row rowOf(const QSqlRecord& rec)
{
    Row r;
    for (int k = 0; k < rec.count(); ++k)
        r.set(rec.fieldName(k), rec.value(k));
    return r;
}

// Chooses the format by the field's name: "izin_kazandigi_tarih" and "islemtarihi" are written as
// dates, "izin_yili" as plain text. A new date column needs a name with one of these endings to be
// shown as a date.
QString cellText(const Row& r, const QString& field)
{
    if (field.endsWith(QStringLiteral("tarih")) || field.endsWith(QStringLiteral("tarihi")))
        return dateBoxText(r.date(field));
    return r.text(field);
}

} // namespace

// m_editor is built over m_store, so m_store must stand before it in the class. The widgets are
// built before m_record, whose key function reads the m_izid box.
TyillikizinF::TyillikizinF(QSqlDatabase companyDb, QSqlDatabase leaveDb, EntitlementEditor::Brackets brackets,
                           QWidget* parent)
    : QWidget(parent), m_company(std::move(companyDb)), m_store(leaveDb), m_editor(m_store, std::move(brackets))
{
    setObjectName(QStringLiteral("yillikizinF"));
    setWindowTitle(QStringLiteral("Velmora - Personel Yıllık İzin Takip"));
    // Lets the editor ask whether a person still exists in the company file; an empty answer means
    // no objection.
    m_editor.personGone = [this](const QString& pkod) { return personGone(pkod); };
    m_editor.company = m_company;
    buildUi();
    // Enter in any edit or box moves to the next control.
    enterMovesOn(this);
    // Another company or year: the entitlement, the person's grid and the person list of the
    // previous files are forgotten (the list is read again when the window shows).
    m_record = new EditedRecord(this, m_store.db(),
                              {kEntitlementTable, QStringLiteral("saklaBut"), [this] { return QVariant(m_izid->text()); },
                               [this](const QVariant& key) { editEntitlement(key.toLongLong()); },
                               [this] {
                                   // The store is reopened first because rebuilding the list
                                   // selects a person, and that selection reads entitlements from
                                   // the store at once.
                                   m_store.reopen();
                                   closeTables();
                                   if (isVisible())
                                       rebuildPersonList();
                                   else {
                                       // Persons and model rows are emptied together, as one is
                                       // indexed by the other's row. With m_persons empty first, a
                                       // selection change caused by the removal finds no person
                                       // and reads nothing.
                                       m_persons.clear();
                                       m_peopleModel->removeRows(0, m_peopleModel->rowCount());
                                   }
                               }});
}

TyillikizinF::~TyillikizinF() = default;

// Creates the widgets and wires their signals. The person list comes first, then the right column
// from top to bottom: editor, buttons, entitlement grid and the person's other data.
void TyillikizinF::buildUi()
{
    auto* outer = new QHBoxLayout(this);

    // The person list.
    auto* panel = new QGroupBox(QStringLiteral("PERSONEL LİSTESİ"), this);
    panel->setMaximumWidth(230);
    auto* pv = new QVBoxLayout(panel);
    auto* searchRow = new QHBoxLayout;
    m_search = namedEdit("AraEdit", panel);
    auto* find = namedButton(QStringLiteral("Ara"), QStringLiteral("AramaYap"), panel);
    searchRow->addWidget(m_search);
    searchRow->addWidget(find);
    pv->addLayout(searchRow);
    m_people = new QTableView(panel);
    m_people->setObjectName(QStringLiteral("ozlukizle"));
    m_peopleModel = new QStandardItemModel(0, 4, m_people);
    m_peopleModel->setHorizontalHeaderLabels(
        {QStringLiteral("Adı Soyadı"), QStringLiteral("Giriş Tarihi"), QStringLiteral("adi"), QStringLiteral("soyadi")});
    m_people->setModel(m_peopleModel);
    setupListGrid(m_people);
    // The hidden columns hold the first name and the surname apart, for the search button and for
    // the jump by initial letter; the visible column joins them.
    m_people->setColumnHidden(2, true);
    m_people->setColumnHidden(3, true);
    m_people->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_people->installEventFilter(this);
    enterMovesInGrid(m_people);
    pv->addWidget(m_people, 1);
    m_bySurname = namedCheck("Soyadına Göre Sırala", "CheckBox5", false, panel);
    m_hideLeavers = namedCheck("İşten Çıkanları Gösterme", "CheckBox4", true, panel);
    pv->addWidget(m_bySurname);
    pv->addWidget(m_hideLeavers);
    outer->addWidget(panel);
    connect(m_bySurname, &QCheckBox::clicked, this, &TyillikizinF::rebuildPersonList);
    connect(m_hideLeavers, &QCheckBox::clicked, this, &TyillikizinF::rebuildPersonList);
    // The search starts from the current row and gets the row variable to move on, so pressing the
    // button again looks for the next match.
    connect(find, &QPushButton::clicked, this, [this] {
        int row = currentPersonRow();
        if (findNextByName(*m_peopleModel, row, {2, 3}, m_search->text()))
            setCurrentPersonRow(row);
    });
    connect(m_people, &QTableView::doubleClicked, this, &TyillikizinF::IzinHesapla);
    // Connected after setModel(), because setting a model gives the view a new selection model and
    // a connection to the old one would be lost. The boxes are left alone here; a double click
    // computes for the person.
    connect(m_people->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { KullanilanIzin(); });
    m_people->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char*, void (TyillikizinF::*)()> listMenu[] = {
        {"İzin Hesapla", &TyillikizinF::IzinHesapla},
        {"Yeni İzin Oluştur", &TyillikizinF::IzinHesapla},
        {"Tüm İzinlerini Hesapla", &TyillikizinF::automaticForPerson},
        {"İzin Kullanım Ekle", &TyillikizinF::openUsage},
        {"Başka Firmadan Transfer Et", &TyillikizinF::markForTransfer}};
    for (const auto& [caption, slot] : listMenu) {
        auto* a = new QAction(QString::fromUtf8(caption), m_people);
        connect(a, &QAction::triggered, this, slot);
        m_people->addAction(a);
    }

    auto* right = new QVBoxLayout;
    outer->addLayout(right, 1);

    // The editor.
    auto* editorBox = new QGroupBox(this);
    auto* g = new QGridLayout(editorBox);
    m_adi = namedEdit("AdiEdit", editorBox, true);
    m_soyadi = namedEdit("soyadiEdit", editorBox, true);
    m_hired = namedEdit("isegiristarihiEdit", editorBox, true);
    m_left = namedEdit("istencikistarihiEdit", editorBox, true);
    m_base = namedEdit("sonizintarihiEdit", editorBox, true);
    m_lastDays = namedEdit("sonizingunuEdit", editorBox, true);
    m_year = namedEdit("izinyiliEdit", editorBox, true);
    m_days = namedEdit("izingunEdit", editorBox);
    m_seniority = namedEdit("izinkidemiEdit", editorBox, true);
    m_due = namedDateEdit("hakedisDate", editorBox);
    // The cast is unchecked, so it relies on namedDateEdit() creating a DateBox.
    static_cast<DateBox*>(m_due)->setComputed(QString::fromUtf8(kMsgEntitlementDateComputed));
    m_transaction = namedDateEdit("islemDate", editorBox);
    m_description = namedEdit("aciklamaEdit", editorBox);
    // The field holds 200 characters: a longer text is refused by the caption, never cut.
    markTextEntry(m_description, QStringLiteral("Açıklama"), 200);
    m_remaining = namedEdit("toplankalanizingunEdit", editorBox, true);
    m_izid = namedEdit("kayitnoEdit", editorBox, true);
    m_perno = namedEdit("pernoEdit", editorBox, true);
    // The two hidden boxes carry the identity of what is being edited: the entitlement id, which
    // m_record uses as its key, and the person's number, by which save(), printBook() and
    // openUsage() find the person.
    m_izid->hide();
    m_perno->hide();
    // The days and the year typed keep every key ("1.5" dropped to 15 days would be another
    // count, "20245" cut to 2024 another year): the box's rule refuses what it does not take, by
    // its caption.
    const std::pair<const char*, QWidget*> editorBoxes[] = {
        {"Hesaplananın Adı", m_adi},      {"Soyadı", m_soyadi},
        {"İşe Giriş Tarihi", m_hired},    {"İşten Çıkış Tarihi", m_left},
        {"Son İzin Hakedişi", m_base},    {"Son İzin Hakediş Günü", m_lastDays},
        {"İzin Hakediş Yılı", m_year},    {"İzin Günü", m_days},
        {"İzin Yılı", m_seniority},       {"İzin Hakediş Tarihi", m_due},
        {"İşlem Tarihi", m_transaction},  {"Kalan İzin Günü", m_remaining}};
    // A year of the calendar, the days of one year's leave.
    markAmountEntry(m_year, QStringLiteral("İzin Hakediş Yılı"), rangeRule(1900, 2100));
    markAmountEntry(m_days, QStringLiteral("İzin Günü"), countRule(365));
    markAmountEntry(m_lastDays, QStringLiteral("Son İzin Hakediş Günü"), countRule(365));
    int i = 0;
    for (const auto& [caption, w] : editorBoxes) {
        // Six boxes go under each other, then the next pair of columns starts. Entry 7, "İzin
        // Günü", lands in row 1 with its label in column 2 and its box in column 3.
        g->addWidget(new QLabel(QString::fromUtf8(caption), editorBox), i % 6, (i / 6) * 2);
        g->addWidget(w, i % 6, (i / 6) * 2 + 1);
        ++i;
    }
    auto* unlock = namedButton(QStringLiteral("."), QStringLiteral("kilitAcBut"), editorBox);
    unlock->setMaximumWidth(24);
    g->addWidget(unlock, 4, 4);
    connect(unlock, &QPushButton::clicked, this, [this] {
        // The flag is set along with the widgets because showBoxes() derives the lock of the base
        // date from it; without it the next showBoxes() would close the box again.
        m_editor.boxes.baseUnlocked = true;
        m_base->setReadOnly(false);
        m_lastDays->setReadOnly(false);
    });
    g->addWidget(new QLabel(QStringLiteral("Açıklama"), editorBox), 6, 0);
    g->addWidget(m_description, 6, 1, 1, 3);

    auto* missing = new QGroupBox(QStringLiteral("Çalışma Dönemi Çalışmadığı Günler"), editorBox);
    auto* mg = new QGridLayout(missing);
    m_illness = namedEdit("eksikhastalikEdit", missing);
    m_military = namedEdit("eksikaskerlikEdit", missing);
    m_breaks = namedEdit("eksikaravermeEdit", missing);
    m_compelling = namedEdit("eksikzorunlulukEdit", missing);
    m_absence = namedEdit("eksikdevamsizlikEdit", missing);
    m_other = namedEdit("eksikdigerEdit", missing);
    const std::pair<const char*, QLineEdit*> missingBoxes[] = {{"Hastalık", m_illness},     {"Askerlik", m_military},
                                                               {"Ara Verme", m_breaks},     {"Zorunluluk", m_compelling},
                                                               {"Devamsızlık", m_absence}, {"Diğer", m_other}};
    i = 0;
    for (const auto& [caption, e] : missingBoxes) {
        e->setMaximumWidth(50);
        markAmountEntry(e, QString::fromUtf8(caption), countRule(366)); // days of one working year
        // Three boxes to a column here: entry 4, "Devamsızlık", goes to row 1, label in column 2
        // and box in column 3.
        mg->addWidget(new QLabel(QString::fromUtf8(caption), missing), i % 3, (i / 3) * 2);
        mg->addWidget(e, i % 3, (i / 3) * 2 + 1);
        ++i;
    }
    auto* refresh = namedButton(QStringLiteral("Eksik Yenile"), QStringLiteral("EksikYenileBut"), missing);
    mg->addWidget(refresh, 3, 0, 1, 4);
    connect(refresh, &QPushButton::clicked, this, &TyillikizinF::recomputeMissing);
    g->addWidget(missing, 0, 5, 6, 1);

    auto* options = new QVBoxLayout;
    m_sameDate = namedCheck("İşlem Tarihi, Hakediş Tarihi ile Aynı", "CheckBox1", true, editorBox);
    m_noAgeWarning = namedCheck("Yaş Uyarısı Yapma", "CheckBox2", false, editorBox);
    m_byWorkplace = namedCheck("İşyeri Bazında", "isyeriCheck", false, editorBox);
    options->addWidget(m_sameDate);
    options->addWidget(m_noAgeWarning);
    options->addWidget(m_byWorkplace);
    options->addStretch(1);
    g->addLayout(options, 0, 6, 6, 1);
    right->addWidget(editorBox);

    // The buttons.
    auto* buttons = new QGridLayout;
    struct Button {
        const char* caption;
        const char* name;
        void (TyillikizinF::*slot)();
    };
    const Button kButtons[] = {
        {"Seçilene İzin Hesapla", "hesaplaBut", &TyillikizinF::IzinHesapla},
        {"İzni Sakla", "saklaBut", &TyillikizinF::save},
        {"İzni Sil", "KaydiSilBut", &TyillikizinF::deleteLast},
        {"Tüm İzinlerini Sil", "TumIzinleriSilBut", &TyillikizinF::deleteAll},
        {"İzin Kullanım Ekle", "kullanimButton", &TyillikizinF::openUsage},
        {"Otomatik Yıllık İzin Hesapla", "JvXPButton2", &TyillikizinF::automaticForList},
        {"Otomatik İzin Kullanım Ekle", "OtomatikIzinKullanimButton", &TyillikizinF::automaticUsageForList},
        {"Personel Bilgileri Güncelle", "isyeribolumButton", &TyillikizinF::updatePersonnelData},
    };
    i = 0;
    for (const Button& b : kButtons) {
        auto* btn = namedButton(QString::fromUtf8(b.caption), QString::fromLatin1(b.name), this);
        connect(btn, &QPushButton::clicked, this, b.slot);
        // Six buttons to a row. The counter runs on through the next loop and the two single
        // buttons below, so the eight here, two more, the help and the close button fill two rows
        // of six; an added button moves the later ones along.
        buttons->addWidget(btn, i / 6, i % 6);
        ++i;
    }
    for (const auto& [caption, name, slot] : {std::tuple{"Yazdır", "yazdirBut", &TyillikizinF::printBook},
                                              std::tuple{"İzin Takip Raporu", "raporBut", &TyillikizinF::openReport}}) {
        auto* btn = namedButton(QString::fromUtf8(caption), QString::fromLatin1(name), this);
        connect(btn, &QPushButton::clicked, this, slot);
        buttons->addWidget(btn, i / 6, i % 6);
        ++i;
    }
    auto* help = namedButton(QStringLiteral("?"), QStringLiteral("tfXPButton1"), this);
    connect(help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("yillikizin")); });
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBut"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(help, i / 6, i % 6);
    ++i;
    buttons->addWidget(close, i / 6, i % 6);
    right->addLayout(buttons);

    // The person's entitlements.
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_rows = new QStandardItemModel(0, int(std::size(kEntitlementColumns)), m_grid);
    for (int k = 0; k < int(std::size(kEntitlementColumns)); ++k)
        m_rows->setHeaderData(k, Qt::Horizontal, QString::fromUtf8(kEntitlementColumns[k].title));
    m_grid->setModel(m_rows);
    setupListGrid(m_grid);
    enterMovesInGrid(m_grid);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<const char*, void (TyillikizinF::*)()> gridMenu[] = {{"İzni Sil", &TyillikizinF::deleteLast},
                                                                         {"Tüm İzinleri Sil", &TyillikizinF::deleteAll},
                                                                         {"İzni Düzelt", &TyillikizinF::editSelected}};
    for (const auto& [caption, slot] : gridMenu) {
        auto* a = new QAction(QString::fromUtf8(caption), m_grid);
        connect(a, &QAction::triggered, this, slot);
        m_grid->addAction(a);
    }
    right->addWidget(m_grid, 1);

    // The person's other data.
    auto* lower = new QGroupBox(this);
    auto* lg = new QHBoxLayout(lower);
    m_code = namedEdit("koduEdit", lower, true);
    m_wage = namedEdit("brutEdit", lower, true);
    m_wage->setAlignment(Qt::AlignRight);
    m_department = namedEdit("bolumuEdit", lower, true);
    m_duty = namedEdit("goreviEdit", lower, true);
    m_workplace = namedEdit("isyeriEdit", lower, true);
    m_mobile = namedEdit("ceptelefonEdit", lower, true);
    m_wageLabel = new QLabel(QStringLiteral("Brüt Ücreti"), lower);
    m_wageLabel->setObjectName(QStringLiteral("Label6"));
    const std::pair<const char*, QLineEdit*> lowerBoxes[] = {{"Kodu", m_code},       {nullptr, m_wage},
                                                             {"Bölümü", m_department}, {"Görevi", m_duty},
                                                             {"İşyeri", m_workplace}, {"Cep Tel.", m_mobile}};
    for (const auto& [caption, e] : lowerBoxes) {
        // The wage has no fixed caption: its label is a member because showBoxes() rewrites the
        // text together with the amount.
        lg->addWidget(caption ? new QLabel(QString::fromUtf8(caption), lower) : static_cast<QWidget*>(m_wageLabel));
        lg->addWidget(e);
    }
    right->addWidget(lower);
}

// Loads the window's data. The grid is refreshed explicitly because an empty person list may bring
// no change of the current row to trigger it.
void TyillikizinF::prepare()
{
    rebuildPersonList();
    KullanilanIzin();
}

// Rereads the persons in the chosen order and selects the first, which in turn fills the
// entitlement grid. With the company database closed the list is left empty.
void TyillikizinF::rebuildPersonList()
{
    // An unset cutoff means that leavers are not filtered out; the checkbox sets it from the
    // session's period.
    std::optional<QDate> cutoff;
    if (m_hideLeavers->isChecked())
        cutoff = leaverCutoff(session().period());
    m_persons.clear();
    m_peopleModel->removeRows(0, m_peopleModel->rowCount());
    if (!m_company.isOpen())
        return;
    const SqlText s =
        listOrderedSql(m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi"), false, cutoff);
    QSqlQuery q = exec(m_company, s.sql, s.values);
    while (q.next()) {
        Row p = rowOf(q.record());
        // The texts are taken before the row is moved into m_persons. Appending to both once per
        // record, with none skipped, keeps model row n and m_persons[n] the same person.
        m_peopleModel->appendRow({new QStandardItem(p.text(QStringLiteral("adsoyad"))),
                                  new QStandardItem(dateBoxText(p.date(QStringLiteral("giris_tarihi")))),
                                  new QStandardItem(p.text(QStringLiteral("adi"))),
                                  new QStandardItem(p.text(QStringLiteral("soyadi")))});
        m_persons.push_back(std::move(p));
    }
    if (!m_persons.empty())
        setCurrentPersonRow(0);
}

// Falls back to the first row when nothing is current, so actions work on a list nobody has
// clicked yet; -1 stands for an empty list.
int TyillikizinF::currentPersonRow() const
{
    const QModelIndex i = m_people->currentIndex();
    return i.isValid() ? i.row() : (m_persons.empty() ? -1 : 0);
}

// A row outside the list is ignored. Setting the row that is already current sends no row change,
// so a caller that needs a fresh grid must call KullanilanIzin() itself.
void TyillikizinF::setCurrentPersonRow(int row)
{
    if (row >= 0 && row < int(m_persons.size()))
        m_people->setCurrentIndex(m_peopleModel->index(row, 0));
}

// Returns a copy, so the caller's person stays valid if the list is rebuilt or the selection moves
// meanwhile.
std::optional<Row> TyillikizinF::currentPerson() const
{
    const int r = currentPersonRow();
    if (r < 0 || r >= int(m_persons.size()))
        return std::nullopt;
    return m_persons[r];
}

// Selects the person with this pid, which also refreshes the grid. If the pid is not listed, for
// example because leavers are hidden, the selection stays and the result is false.
bool TyillikizinF::locate(int pid)
{
    for (int r = 0; r < int(m_persons.size()); ++r)
        if (m_persons[r].integer(QStringLiteral("pid")) == pid) {
            setCurrentPersonRow(r);
            return true;
        }
    return false;
}

// Finds a person by perno and also moves the list to them, so the grid follows. Zero, the value
// read from an empty perno box, finds nobody.
std::optional<Row> TyillikizinF::listedPerson(int perno)
{
    if (perno <= 0)
        return std::nullopt;
    for (int r = 0; r < int(m_persons.size()); ++r)
        if (m_persons[r].integer(QStringLiteral("perno")) == perno) {
            setCurrentPersonRow(r);
            return m_persons[r];
        }
    return std::nullopt;
}

// Copies the widgets into the editor's boxes. Numbers stay as typed text, so callers that use them
// check boxesReadable() first. The wage, department, duty, workplace and phone are not read back,
// since showBoxes() is their only writer, and baseUnlocked keeps the value it has.
void TyillikizinF::readBoxes()
{
    EntitlementBoxes& b = m_editor.boxes;
    // An empty box gives 0, the id of an entitlement that is not stored yet.
    b.izid = m_izid->text().toLongLong();
    b.perno = m_perno->text().toInt();
    b.pkod = m_code->text();
    b.adi = m_adi->text();
    b.soyadi = m_soyadi->text();
    b.hired = m_hired->text();
    b.left = m_left->text();
    b.base = m_base->text();
    b.lastDays = m_lastDays->text();
    b.year = m_year->text();
    b.days = m_days->text();
    b.seniority = m_seniority->text();
    b.entitlementDate = m_due->date();
    b.transactionDate = m_transaction->date();
    b.description = m_description->text();
    b.illness = m_illness->text();
    b.military = m_military->text();
    b.breaks = m_breaks->text();
    b.compelling = m_compelling->text();
    b.absence = m_absence->text();
    b.other = m_other->text();
    m_editor.sameTransactionDate = m_sameDate->isChecked();
    m_editor.noAgeWarning = m_noAgeWarning->isChecked();
}

// Writes the editor's boxes to the widgets, the reverse of readBoxes(). The remaining days are not
// part of it: they are a sum over the grid and come from KullanilanIzin().
void TyillikizinF::showBoxes()
{
    const EntitlementBoxes& b = m_editor.boxes;
    m_izid->setText(b.izid > 0 ? QString::number(b.izid) : QString());
    // Called after the id box is set, because m_record reads its key from that box.
    if (m_record)
        m_record->follow();
    m_perno->setText(b.perno > 0 ? QString::number(b.perno) : QString());
    m_code->setText(b.pkod);
    m_adi->setText(b.adi);
    m_soyadi->setText(b.soyadi);
    m_hired->setText(b.hired);
    m_left->setText(b.left);
    m_base->setText(b.base);
    m_lastDays->setText(b.lastDays);
    m_year->setText(b.year);
    m_days->setText(b.days);
    m_seniority->setText(b.seniority);
    m_due->setDate(b.entitlementDate);
    m_transaction->setDate(b.transactionDate);
    m_description->setText(b.description);
    m_illness->setText(b.illness);
    m_military->setText(b.military);
    m_breaks->setText(b.breaks);
    m_compelling->setText(b.compelling);
    m_absence->setText(b.absence);
    m_other->setText(b.other);
    m_wage->setText(b.wage);
    m_wageLabel->setText(b.wageLabel);
    m_department->setText(b.bolum);
    m_duty->setText(b.gorev);
    m_workplace->setText(b.isyeri);
    m_mobile->setText(b.cepTel);
    lockBase(!b.baseUnlocked);
}

// The two directions differ: locking closes both boxes, while unlocking opens the base date and
// leaves the last days box as it was.
void TyillikizinF::lockBase(bool locked)
{
    // "İzni Düzelt" opens the base date alone; "." opens both boxes; a save locks them again.
    m_base->setReadOnly(locked);
    if (locked)
        m_lastDays->setReadOnly(true);
}

// Starts a new entitlement for the current person. readBoxes() brings in the option checkboxes,
// then the id is dropped so that a later save does not overwrite the entitlement edited before.
void TyillikizinF::IzinHesapla()
{
    readBoxes();
    m_editor.boxes.izid = 0;
    // The id box is cleared here as well, since without a person the method returns before
    // showBoxes() would do it.
    m_izid->clear();
    KullanilanIzin();
    const auto person = currentPerson();
    if (!person)
        return;
    m_editor.prepare(*person);
    showBoxes();
}

// The description is looked at only once the number boxes have passed.
bool TyillikizinF::boxesReadable() const
{
    return amountEntriesReadable({m_year, m_days, m_lastDays, m_illness, m_military, m_breaks, m_compelling, m_absence, m_other})
        && checkedEntriesReadable({m_description});
}

// Returns an empty text while the person's pkod is in the company file, and also when that file is
// closed and cannot be asked. Otherwise it gives the refusal message.
QString TyillikizinF::personGone(const QString& pkod) const
{
    if (!m_company.isOpen() || RowStore(m_company, pers::table).exists(Where(QStringLiteral("pkod"), pkod)))
        return {};
    // The code alone names the person if they are not in the loaded list; a listed person gets
    // first name and surname added.
    QString name = pkod;
    for (const Row& p : m_persons)
        if (p.text(QStringLiteral("pkod")) == pkod)
            name += u' ' + p.text(QStringLiteral("adi")) + u' ' + p.text(QStringLiteral("soyadi"));
    return personDeletedMeanwhileMessage(name);
}

// Stores the boxes as a new or corrected entitlement. Nothing is read or written unless m_record
// allows it and the boxes hold readable values.
void TyillikizinF::save()
{
    if (!m_record->mayWrite() || !boxesReadable())
        return;
    readBoxes();
    // Taken by the number in the boxes, not by the list's current row, which may have moved since
    // the calculation. The list jumps to that person; the boxes were read beforehand, so the grid
    // refresh this sets off cannot alter what is saved.
    const std::optional<Row> person = listedPerson(m_editor.boxes.perno);
    // A correction writes only the boxes changed here: another instance's save of the others stays.
    if (m_editor.save(person, [this](Row& row) { return m_record->othersChangesRefusal(row); }) > 0) {
        // The boxes are shown before begin(), so that the id box already holds the editor's
        // current id when m_record starts on it.
        showBoxes();
        m_record->begin();
    } else {
        showBoxes();
    }
    // Refreshed after a refusal too, and this closes the last days box again whenever a person is
    // current.
    KullanilanIzin();
}

// Recalculates from the boxes as they stand. They are read just before, so typed values and the
// same-date option count, and the result then replaces what the widgets show.
void TyillikizinF::recomputeMissing()
{
    if (!boxesReadable())
        return;
    readBoxes();
    m_editor.recomputeFromBoxes();
    m_editor.setTransactionDate();
    showBoxes();
}

// Refills the grid with the current person's entitlements and adds up their remaining days: rows
// with 4 and 10 days left show 14.
void TyillikizinF::KullanilanIzin()
{
    m_rows->removeRows(0, m_rows->rowCount());
    // Cleared before the early return, so a missing person or a closed store leaves no sum from
    // the person shown earlier.
    m_remaining->clear();
    const auto person = currentPerson();
    if (!person || !m_store.db().isOpen())
        return;
    const QString pkod = person->text(QStringLiteral("pkod"));
    int remaining = 0;
    for (const AnnualRow& r : m_store.entitlements(pkod)) {
        const Row row = toRow(r, entitlementFields());
        QList<QStandardItem*> items;
        for (const GridColumn& c : kEntitlementColumns)
            items << new QStandardItem(cellText(row, QString::fromLatin1(c.field)));
        // The id goes on column 0, where selectedEntitlement() reads it whichever cell is current.
        items[0]->setData(r.izid, Qt::UserRole);
        m_rows->appendRow(items);
        remaining += r.kalan();
    }
    m_remaining->setText(QString::number(remaining));
    // The last row becomes current, the same one deleteLast() highlights before it asks the editor
    // to delete.
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(m_rows->rowCount() - 1, 0));
    // Moving to another person therefore closes this box even after "." opened it. The base date
    // box is not touched here; it follows lockBase().
    m_lastDays->setReadOnly(true);
}

// Returns the id behind the current grid row, or 0 when there is none.
qint64 TyillikizinF::selectedEntitlement() const
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return 0;
    return m_rows->item(i.row(), 0)->data(Qt::UserRole).toLongLong();
}

// The row picked in the grid does not decide what goes: the editor gets only the person's code.
// The highlight is moved to the last row first, so the user is not looking at another one
// meanwhile.
void TyillikizinF::deleteLast()
{
    const auto person = currentPerson();
    if (!person)
        return;
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(m_rows->rowCount() - 1, 0));
    // Only a deletion that took place leads to a new calculation; otherwise the boxes keep their
    // content.
    if (m_editor.deleteLast(person->text(QStringLiteral("pkod"))))
        IzinHesapla();
}

// Works like deleteLast() for the person's whole set: the boxes are computed afresh only when the
// editor reports success.
void TyillikizinF::deleteAll()
{
    const auto person = currentPerson();
    if (!person)
        return;
    if (m_editor.deleteAll(person->text(QStringLiteral("pkod"))))
        IzinHesapla();
}

// With no row selected the id is 0, and editEntitlement() leaves the boxes alone when the store
// finds no such entitlement.
void TyillikizinF::editSelected() { editEntitlement(selectedEntitlement()); }

// Loads a stored entitlement into the boxes for correction. It serves both the grid menu and
// m_record, which calls it with the key of the record to show again.
void TyillikizinF::editEntitlement(qint64 izid)
{
    const auto row = m_store.entitlement(izid);
    if (!row)
        return;
    // Searched by hand because listedPerson() would move the list selection. The person stays
    // unset when not listed, and the editor is told so.
    std::optional<Row> person;
    for (const Row& p : m_persons)
        if (p.integer(QStringLiteral("perno")) == row->perno)
            person = p;
    readBoxes();
    m_editor.edit(*row, person);
    showBoxes();
}

// Empties the editor and the widgets. The same-date option is taken from its checkbox again after
// clear(), so the editor agrees with what the user sees ticked.
void TyillikizinF::Temizle()
{
    m_editor.clear();
    m_editor.sameTransactionDate = m_sameDate->isChecked();
    showBoxes();
}

// Empties boxes, grid and sum without asking the store, unlike KullanilanIzin(), which would read
// the current person's rows again.
void TyillikizinF::closeTables()
{
    Temizle();
    m_rows->removeRows(0, m_rows->rowCount());
    m_remaining->clear();
}

// Hiding the window drops the entitlement in the boxes, unsaved input included. The person list
// and the grid keep their rows.
void TyillikizinF::hideEvent(QHideEvent* e)
{
    Temizle();
    QWidget::hideEvent(e);
}

// Prints the leave book of the person in the boxes, whoever is current in the list. Without a
// person number, or with a person no longer listed, nothing happens.
void TyillikizinF::printBook()
{
    const int perno = m_perno->text().toInt();
    if (perno <= 0)
        return;
    const auto person = listedPerson(perno);
    if (!person)
        return;
    const PrintCompany company = PrintCompany::current();
    QString address = company.addressMemo();
    // A workplace found under the person's isyeri replaces the company address; if none is found,
    // the company address stays.
    if (m_byWorkplace->isChecked())
        if (const auto w = workplaceNamed(m_company, person->text(QStringLiteral("isyeri"))))
            address = w->text(QStringLiteral("altisyeri2")) + u' ' + w->text(QStringLiteral("altisyeri3"));
    const std::vector<AnnualRow> entitlements = m_store.entitlements(person->text(QStringLiteral("pkod")));
    auto report = annualLeaveBook(entitlements, *person, company, address, companyLogoFile(company.kodu));
    if (!report)
        return;
    // The book holds the person's leave years: named after the days they were earned on.
    QList<WorkingPeriod> months;
    // An entitlement earned on 15.03.2023 adds March 2023; rows without a valid date are left out
    // of the period.
    for (const AnnualRow& e : entitlements)
        if (e.izin_kazandigi_tarih.isValid())
            months << WorkingPeriod(e.izin_kazandigi_tarih.year(), e.izin_kazandigi_tarih.month());
    report->setFilePeriod(contentPeriodText(months));
    // The grid stays still while the preview is open and starts again from its first row.
    m_grid->setUpdatesEnabled(false);
    // A preview function, when set, takes the place of the report's own preview window.
    if (m_preview)
        m_preview(*report);
    else
        report->showPreview(this);
    m_grid->setUpdatesEnabled(true);
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, 0));
}

// The report window is created on first use and kept. Its combos and content are refreshed at each
// opening, so data changed in between is picked up.
void TyillikizinF::openReport()
{
    if (!m_report) {
        m_report = new TyillikizinraporF(m_company, m_store.db(), this);
        // As a child with a parent it would be drawn inside this window; the flag makes it a
        // window of its own while the parent still owns it.
        m_report->setWindowFlag(Qt::Window);
    }
    m_report->fillCombos();
    m_report->RaporYenile();
    m_report->showMaximized();
    m_report->raise();
}

// Remembers the current person as the source of a transfer, after a confirmation. The mark holds
// company code, pkod and perno and is set on the class itself, so it does not need m_usage.
void TyillikizinF::markForTransfer()
{
    const auto person = currentPerson();
    if (!person)
        return;
    const QString code = session().companyCode();
    const QString pkod = person->text(QStringLiteral("pkod"));
    if (prompter().yesNo(transferMarkQuestion(code, pkod, person->text(QStringLiteral("adi")),
                                              person->text(QStringLiteral("soyadi")))) != Answer::Yes)
        return;
    TyillikizinkullanimF::markTransfer({code, pkod, int(person->integer(QStringLiteral("perno")))});
    prompter().info(QString::fromUtf8(kMsgTransferPicked));
}

// Opens the usage window for the person in the boxes if there is one, otherwise for the current
// one in the list.
void TyillikizinF::openUsage()
{
    if (m_persons.empty() || !m_usage)
        return;
    if (const int perno = m_perno->text().toInt(); perno > 0)
        listedPerson(perno);
    const auto person = currentPerson();
    // The window comes to the front only if open() accepts the person.
    if (person && m_usage->open(*person)) {
        m_usage->showMaximized();
        m_usage->raise();
    }
}

// Computes the current person's entitlements in one go, after a confirmation.
void TyillikizinF::automaticForPerson()
{
    const auto person = currentPerson();
    if (!person || prompter().yesNo(QString::fromUtf8(kMsgAutoEntitlementsOne)) != Answer::Yes)
        return;
    const BracketsOrMessage b = m_editor.brackets();
    if (const auto* message = std::get_if<QString>(&b)) {
        prompter().error(*message);
        return;
    }
    // The boxes are emptied only once the brackets are there, so a failure to get them leaves the
    // user's input in place.
    Temizle();
    automaticEntitlements(m_store, *person, std::get<LeaveBrackets>(b), now(), m_sameDate->isChecked());
    KullanilanIzin();
}

// Does the same for the persons loaded in the list, so the checkbox that hides leavers also
// decides who is computed.
void TyillikizinF::automaticForList()
{
    if (m_persons.empty() || prompter().yesNo(QString::fromUtf8(kMsgAutoEntitlementsAll)) != Answer::Yes)
        return;
    const BracketsOrMessage b = m_editor.brackets();
    if (const auto* message = std::get_if<QString>(&b)) {
        prompter().error(*message);
        return;
    }
    Temizle();
    automaticEntitlementsForList(m_store, m_persons, std::get<LeaveBrackets>(b), now(), m_sameDate->isChecked());
    // If the first row was already current this sends no signal, which is why the grid is
    // refreshed explicitly afterwards.
    setCurrentPersonRow(0);
    KullanilanIzin();
}

// Hands the loaded persons to the usage window, so here too the leaver filter limits who is
// covered. Without that window the button does nothing, not even ask.
void TyillikizinF::automaticUsageForList()
{
    if (!m_usage)
        return;
    if (prompter().yesNo(automaticUsageQuestion(now().date().year(), true)) != Answer::Yes)
        return;
    m_usage->automaticForList(m_persons);
    setCurrentPersonRow(0);
    KullanilanIzin();
}

void TyillikizinF::updatePersonnelData()
{
    if (prompter().yesNo(QString::fromUtf8(kMsgUpdatePersonnelData)) != Answer::Yes)
        return;
    // The namespace is needed: inside the class the bare name means this method, which hides the
    // free function and takes no arguments.
    leave::updatePersonnelData(m_store, m_company);
    // The grid has columns for first name and surname, so its rows are read again after the
    // update.
    KullanilanIzin();
}

// Handles letter keys on the person list and passes other events to the base class.
bool TyillikizinF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_people) {
            // A letter moves the list to the next person whose name (or surname) begins with it.
            const QString t = key->text();
            if (t.size() == 1 && t.at(0).isLetter()) {
                // Starting from the current row makes repeated presses of a letter step through
                // the matching persons. Column 3 is the surname and column 2 the first name,
                // following the sort checkbox.
                int row = currentPersonRow();
                if (findNextByInitial(*m_peopleModel, row, m_bySurname->isChecked() ? 3 : 2, t))
                    setCurrentPersonRow(row);
                // The key is consumed even without a match, so the table's own keyboard search
                // does not move the selection as well.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::leave
