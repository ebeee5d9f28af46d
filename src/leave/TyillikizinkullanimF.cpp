/*
 * Drives the window in which a person's annual leave is taken: entitlements on one side, the boxes
 * of one usage beside them, the usages of the chosen year below. The widgets and the usage
 * editor's boxes are two copies of one state: an action calls readBoxes, lets m_editor work on its
 * copy, and calls showBoxes to draw the result. Moving the cursor in the entitlement grid reloads
 * the usages through KullanBul, so IzinHaklari, which moves it, refreshes both lists. Open or
 * editUsage has to set the person first, because every list query goes by m_pkod. The company
 * transfer instead works from one mark shared by all such windows.
 */
#include "leave/TyillikizinkullanimF.h"

#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/date_box.h"
#include "common/edited_record.h"
#include "common/enter_moves.h"
#include "common/flow_layout.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "leave/TyillikizinF.h"
#include "leave/annual_entitlements.h"
#include "leave/annual_leave_runs.h"
#include "leave/annual_leave_schema.h"
#include "leave/annual_transfer.h"
#include "leave/leave_prints.h"
#include "common/session.h"
#include "shell/other_company.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_list_grid.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QScopedValueRollback>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::leave {

namespace {
// The figure of a day box; 0 for a text that is no figure of it (said when the box is read).
int dayBox(const QLineEdit* e) { return int(amountFor(e->text(), amountRuleOf(e)).value_or(0)); }


// Ties a grid column to a field of the row. The field name is read as Latin-1 and the title as
// UTF-8, so Turkish letters belong in the title alone.
struct GridColumn {
    const char* field;
    const char* title;
};
// The name "kalan" is handled apart in fill, which computes it from the row. The length 4 is
// written out where this table is used (the grid, its column widths and IzinHaklari), so a new
// column means changing those places too.
const GridColumn kEntitlementColumns[] = {
    {"izin_yili", "Yılı"}, {"izin_suresi", "İzin G."}, {"izin_isgunu", "Kullan"}, {"kalan", "Kalan"}};
// Callers take the length with std::size, so a column can be added here alone, provided
// usageFields() supplies its field. Names containing "tarih" are shown as dates by fill.
const GridColumn kUsageColumns[] = {
    {"izin_yili", "Yılı"},           {"izin_kazandigi_tarih", "Hak.Tarihi"},
    {"izin_suresi", "İzin Günü"},    {"izin_isgunu", "İşgünü"},
    {"izin_hafta_tatili", "H.Tat."}, {"izin_bayram_tatili", "Bayram"},
    {"izin_resmi_tatil", "Resmi"},   {"yol_izni", "Yol"},
    {"izin_cikis_tarihi", "Çıkış Tarihi"}, {"izin_bitis_tarihi", "Bitiş Tarihi"},
    {"izin_ise_baslama_tarihi", "İşe Başlama"}, {"gun_sayisi", "Gün Sayısı"},
    {"izin_basvuru_tarihi", "Başv.Tarihi"}, {"izin_adres_genel", "İzinde Bulunacağı Adresi"},
    {"aciklama", "Açıklama"},        {"islemtarihi", "Kayıt Tar."}};

// Builds a list grid and hands its model back through the reference. The model's parent is the
// view, so it dies with the grid and the member pointer must not be used after that. n must not
// exceed the length of cols, which is read without a bound.
QTableView* grid(const char* name, QStandardItemModel*& model, const GridColumn* cols, int n, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    model = new QStandardItemModel(0, n, g);
    for (int k = 0; k < n; ++k)
        model->setHeaderData(k, Qt::Horizontal, QString::fromUtf8(cols[k].title));
    // Setting the model also gives the view its selection model, so a caller can connect to
    // selectionModel() only after this function has returned.
    g->setModel(model);
    setupListGrid(g);
    return g;
}

// Replaces the whole content of a grid. Rows are appended in the order of the vector, and the
// selection lookups depend on that: grid row k stands for element k. Emptying the model also drops
// the cursor, which for the entitlement grid fires KullanBul in the middle of this call.
void fill(QStandardItemModel* model, const std::vector<AnnualRow>& rows, const GridColumn* cols, int n,
          FieldList<AnnualRow> fields)
{
    model->removeRows(0, model->rowCount());
    for (const AnnualRow& r : rows) {
        const Row row = toRow(r, fields);
        QList<QStandardItem*> items;
        for (int k = 0; k < n; ++k) {
            const QString f = QString::fromLatin1(cols[k].field);
            QString text;
            // The text is chosen by field name: "kalan" calls r.kalan(), a name holding "tarih"
            // such as izin_cikis_tarihi or islemtarihi goes through dateBoxText, and the rest is
            // plain text. A new column that has "tarih" in its name but holds no date would take
            // the wrong branch.
            if (f == QStringLiteral("kalan"))
                text = QString::number(r.kalan());
            else if (f.contains(QStringLiteral("tarih")))
                text = dateBoxText(row.date(f));
            else
                text = row.text(f);
            items << new QStandardItem(text);
        }
        model->appendRow(items);
    }
}

} // namespace

// The entitlements window is kept as a plain pointer and used by nearly every action, as well as
// by the personGone callback, so it has to outlive this window.
TyillikizinkullanimF::TyillikizinkullanimF(TyillikizinF* entitlements, HolidayCalendar& calendar, QWidget* parent)
    : QWidget(parent), m_owner(entitlements), m_editor(entitlements->store(), calendar)
{
    setObjectName(QStringLiteral("yillikizinkullanimF"));
    setWindowTitle(QStringLiteral("Velmora - Personel Yıllık İzin Takip - İzin Kullanımları"));
    // Lets the editor ask, during its own work, whether the company file still holds the person,
    // without knowing about the window that answers.
    m_editor.personGone = [this](const QString& pkod) { return m_owner->personGone(pkod); };
    m_editor.company = m_owner->companyDb();
    buildUi();
    // Enter in any edit or box moves to the next control.
    enterMovesOn(this);
    showBoxes();
    // Created after buildUi because the key callback reads m_usageId, which must exist by then.
    // The showBoxes call above runs while m_record is still null, which is why that method tests
    // it. The other two callbacks load a usage by its key and empty the window.
    m_record = new EditedRecord(this, entitlements->store().db(),
                              {kUsageTable, QStringLiteral("saklaBut"), [this] { return QVariant(m_usageId->text()); },
                               [this](const QVariant& key) { editUsage(key.toLongLong()); }, [this] { forget(); }});
}

// Brings the window back to the state of having no person. The vectors are emptied before the
// grids, because removing the entitlement rows can fire KullanBul, which then finds no entitlement
// and loads nothing.
void TyillikizinkullanimF::forget()
{
    m_pkod.clear();
    m_perno = 0;
    m_entitlements.clear();
    m_usages.clear();
    m_entRows->removeRows(0, m_entRows->rowCount());
    m_useRows->removeRows(0, m_useRows->rowCount());
    // Has to come after the rows are removed: the KullanBul that the removal can fire sets this
    // flag to true, and print would then take the usage list as open.
    m_usageListOpen = false;
    m_editor.boxes = UsageBoxes{};
    for (QLineEdit* e : {m_adi, m_soyadi, m_hired, m_left, m_perno_, m_wage, m_department, m_duty, m_workplace, m_mobile,
                         m_sumEarned, m_sumUsed, m_sumLeft, m_daysToUse})
        e->clear();
    showBoxes();
}

// Opens a stored usage by its id, taking the person from the usage itself. An id that is no longer
// stored leaves the window as it was.
void TyillikizinkullanimF::editUsage(qint64 izid)
{
    const auto usage = m_owner->store().usage(izid);
    if (!usage)
        return;
    m_pkod = usage->pkod;
    m_perno = usage->perno;
    m_perno_->setText(QString::number(m_perno));
    // Needs m_pkod from just above, and must precede the load, which is given m_entitlements and
    // would otherwise get the former person's.
    IzinHaklari();
    readBoxes();
    if (m_editor.load(*usage, m_entitlements))
        showBoxes();
}

void TyillikizinkullanimF::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    auto* entBox = new QGroupBox(QStringLiteral("Hakedilmiş İzin Hakları"), this);
    auto* ev = new QVBoxLayout(entBox);
    m_entGrid = grid("izinHakedisGrid", m_entRows, kEntitlementColumns, 4, entBox);
    // Four columns of 58 take 232 of these 260 pixels.
    m_entGrid->setMaximumWidth(260);
    for (int k = 0; k < 4; ++k)
        m_entGrid->setColumnWidth(k, 58);
    ev->addWidget(m_entGrid);
    auto* totals = new QHBoxLayout;
    m_sumEarned = namedEdit("toplamizingunuEdit", entBox, true);
    m_sumUsed = namedEdit("toplamizinkullanimiEdit", entBox, true);
    m_sumLeft = namedEdit("toplamizinkalanEdit", entBox, true);
    for (const auto& [caption, e] : {std::pair{"Gün", m_sumEarned}, std::pair{"Kullanım", m_sumUsed},
                                     std::pair{"Kalan", m_sumLeft}}) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), entBox));
        totals->addWidget(e);
    }
    ev->addLayout(totals);
    top->addWidget(entBox);
    connect(m_entGrid, &QTableView::doubleClicked, this, &TyillikizinkullanimF::startNew);
    // Fires on cursor moves made by code as well as by the user, so IzinHaklari and the emptying
    // of the grid also reload the usages. It does not fire when the cursor is set to the row it is
    // already on, so callers that need fresh usages call KullanBul themselves.
    connect(m_entGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { KullanBul(); });
    m_entGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* addUsage = new QAction(QStringLiteral("İzin Kullanım Ekle"), m_entGrid);
    connect(addUsage, &QAction::triggered, this, &TyillikizinkullanimF::startNew);
    m_entGrid->addAction(addUsage);

    // The editor.
    auto* editorBox = new QGroupBox(this);
    auto* g = new QGridLayout(editorBox);
    m_adi = namedEdit("AdiEdit", editorBox, true);
    m_soyadi = namedEdit("soyadiEdit", editorBox, true);
    m_hired = namedEdit("isegiristarihiEdit", editorBox, true);
    m_left = namedEdit("cikistarihiEdit", editorBox, true);
    m_year = namedEdit("izinyiliEdit", editorBox, true);
    m_dueDate = namedEdit("izinhakedistarihiEdit", editorBox, true);
    m_earned = namedEdit("izingunuEdit", editorBox, true);
    m_used = namedEdit("kullanilanizinEdit", editorBox, true);
    m_leftDays = namedEdit("kalanizinEdit", editorBox, true);
    m_daysToUse = namedEdit("KullanilicakGunEdit", editorBox);
    // Every key kept as typed ("1.5" dropped to 15 days would be another count); the box's rule
    // refuses what is no count of days, by its caption.
    const QDate today = m_editor.now.date();
    // The opening dates describe a leave of 14 days counted with both ends: starting on the 1st,
    // the last day is the 14th (+13) and the return to work the 15th (+14).
    m_first = namedDateEdit("baslamaDate", editorBox, today);
    m_last = namedDateEdit("bitisDate", editorBox, today.addDays(13));
    m_return = namedDateEdit("donusisebaslamaDate", editorBox, today.addDays(14));
    m_transaction = namedDateEdit("islemDate", editorBox, today);
    m_workdays = namedEdit("izingunEdit", editorBox);
    m_rest = namedEdit("haftatatiliEdit", editorBox);
    m_official = namedEdit("resmitatilEdit", editorBox);
    m_religious = namedEdit("bayramtatiliEdit", editorBox);
    m_total = namedEdit("toplamgunEdit", editorBox, true);
    m_description = namedEdit("aciklamaEdit", editorBox);
    m_address = namedEdit("adresEdit", editorBox);
    // The fields hold 200 and 70 characters: a longer text is refused by the caption, never cut.
    markTextEntry(m_description, QStringLiteral("Açıklama"), 200);
    markTextEntry(m_address, QStringLiteral("İzindeki Adresi"), 70);
    m_phone = namedEdit("izintelefonEdit", editorBox);
    // Written as the clerk writes it ("0532 123 45 67" or "05321234567"), kept in the usage's
    // 16 characters: a letter, a twelfth digit or a longer text is refused by the box's name,
    // never dropped by a mask.
    markTelephoneEntry(m_phone, QStringLiteral("İzindeki Telefonu"), 16);
    m_entitlementId = namedEdit("izinkayitEdit", editorBox, true);
    m_usageId = namedEdit("kullanilankayitnoEdit", editorBox, true);
    m_perno_ = namedEdit("pernoEdit", editorBox, true);
    // Hidden, yet part of the state: showBoxes writes the ids here and readBoxes takes them back,
    // so these boxes decide which usage and entitlement the editor works on.
    for (QLineEdit* e : {m_entitlementId, m_usageId, m_perno_})
        e->hide();
    const std::pair<const char*, QWidget*> boxes[] = {
        {"İzin Kullananın Adı", m_adi},   {"Soyadı", m_soyadi},         {"İşe Giriş Tarihi", m_hired},
        {"İşten Çıkış Tarihi", m_left},   {"İzin Yılı", m_year},        {"Hakediş Tarihi", m_dueDate},
        {"Günü", m_earned},               {"Kullanılan Gün", m_used},   {"Kalan Günü", m_leftDays},
        {"Kullanılacak Gün", m_daysToUse}, {"İzin Başlama Tarihi", m_first}, {"İzin Bitiş Tarihi", m_last},
        {"İşe Başlama", m_return},        {"İşlem Tarihi", m_transaction}, {"İşgünü", m_workdays},
        {"Hafta Tatili", m_rest},         {"Resmi Tatil", m_official},  {"Bayram Tat.", m_religious},
        {"Toplam Gün", m_total},          {"Açıklama", m_description},  {"İzindeki Adresi", m_address},
        {"İzindeki Telefonu", m_phone}};
    int i = 0;
    // Eight boxes to a column, each column three grid cells wide: caption, box, and a spare cell
    // for a button. Box 11 (the last day) has 11 % 8 = 3 and 11 / 8 = 1, so its caption is at row
    // 3, column 3 and its box at column 4.
    for (const auto& [caption, w] : boxes) {
        w->setMinimumWidth(96);
        g->addWidget(new QLabel(QString::fromUtf8(caption), editorBox), i % 8, (i / 8) * 3);
        g->addWidget(w, i % 8, (i / 8) * 3 + 1);
        ++i;
    }
    markAmountEntry(m_daysToUse, QStringLiteral("Kullanılacak Gün"), countRule(365));
    // The four day boxes reuse their captions from the table above, so a refusal names the box as
    // the clerk sees it. They are marked before the total is connected below, because dayBox reads
    // a text by the rule its box carries.
    for (const auto& [caption, w] : boxes)
        if (w == m_workdays || w == m_rest || w == m_official || w == m_religious)
            markAmountEntry(static_cast<QLineEdit*>(w), QString::fromUtf8(caption), countRule(365)); // days of one leave
    // Typing in a day box renews the total at once. An unreadable text counts as 0: 10, 2, "x" and
    // 1 show 13 until the actions refuse the "x". While m_busy is set the sum is skipped, since
    // showBoxes fills the boxes one by one and partial sums would appear.
    for (QLineEdit* e : {m_workdays, m_rest, m_official, m_religious}) {
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_busy)
                m_total->setText(QString::number(dayBox(m_workdays) + dayBox(m_rest) + dayBox(m_official) + dayBox(m_religious)));
        });
    }
    auto* find = namedButton(QStringLiteral("Bul"), QStringLiteral("BitisBulBut"), editorBox);
    // Column 5 is the spare cell of the second column of boxes, and 11 % 8 puts the button on the
    // row of box 11, the last day. The buttons and check boxes below are placed the same way, so
    // inserting a box in the table above shifts the boxes away from them.
    g->addWidget(find, 11 % 8, 5);
    connect(find, &QPushButton::clicked, this, &TyillikizinkullanimF::findEnd);
    auto* dayFind = namedButton(QStringLiteral("Gün Bul"), QStringLiteral("gunbulBut"), editorBox);
    g->addWidget(dayFind, 14 % 8, 5);
    connect(dayFind, &QPushButton::clicked, this, &TyillikizinkullanimF::findDays);
    auto* calendarBut = namedButton(QStringLiteral("Tatil Takvimi"), QStringLiteral("tatiltakvimiBut"), editorBox);
    g->addWidget(calendarBut, 15 % 8, 5);
    connect(calendarBut, &QPushButton::clicked, this, [] { shell::Hooks::run(shell::hook::HolidayCalendar); });
    m_twoRest = new QCheckBox(QStringLiteral("Cumartesi-Pazar Tatil"), editorBox);
    m_twoRest->setObjectName(QStringLiteral("CheckBox1"));
    m_fromPerson = new QCheckBox(QStringLiteral("Hafta Tatili Personel Kayıttan"), editorBox);
    m_fromPerson->setObjectName(QStringLiteral("HaftaTatilNeCheck"));
    g->addWidget(m_twoRest, 16 % 8, 5);
    g->addWidget(m_fromPerson, 17 % 8, 5);
    top->addWidget(editorBox, 1);

    // A last day before the first day and a return before the last day are refused as the clerk
    // gives them, naming the box and the rule: nothing typed is moved to another day. A return
    // the clerk did not give follows a last day moved past it (leaving the last day).
    m_last->installEventFilter(this);
    // The cast is unchecked, so namedDateEdit must return a DateBox. The rule compares with the
    // first day as it stands when the rule runs, and an equal day passes, so a leave of one day
    // can be entered.
    static_cast<DateBox*>(m_last)->setRule([this](const QDate& d, const QString& typed) {
        return d < m_first->date() ? lastDayRefusal(typed, m_first->date()) : QString();
    });
    // A return on the last day itself passes; only an earlier one is refused.
    static_cast<DateBox*>(m_return)->setRule([this](const QDate& d, const QString& typed) {
        return d < m_last->date() ? returnDayRefusal(typed, m_last->date()) : QString();
    });
    // A change outside m_busy counts as the clerk's own, and from then on eventFilter leaves the
    // return day alone. Code that sets this date must hold m_busy, or its value would be taken for
    // a typed one.
    connect(m_return, &QDateEdit::dateChanged, this, [this] {
        if (!m_busy)
            m_returnGiven = true;
    });
    m_daysToUse->installEventFilter(this);

    auto* buttons = new FlowLayout;
    struct Button {
        const char* caption;
        const char* name;
        void (TyillikizinkullanimF::*slot)();
    };
    // The names are the widgets' object names. "saklaBut" is also given to EditedRecord in the
    // constructor, so the two have to stay the same.
    const Button kButtons[] = {{"Yeni", "yeniBut", &TyillikizinkullanimF::startNew},
                               {"Sakla", "saklaBut", &TyillikizinkullanimF::save},
                               {"Düzelt", "duzeltBut", &TyillikizinkullanimF::editSelected},
                               {"İzni Sil", "silBut", &TyillikizinkullanimF::deleteSelected},
                               {"Otomatik İzin Kullanım Ekle", "OtomatikKullanBut", &TyillikizinkullanimF::automaticUsage}};
    for (const Button& b : kButtons) {
        auto* btn = namedButton(QString::fromUtf8(b.caption), QString::fromLatin1(b.name), this);
        connect(btn, &QPushButton::clicked, this, b.slot);
        buttons->addWidget(btn);
    }
    auto* printBox = new QGroupBox(this);
    printBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto* ph = new QHBoxLayout(printBox);
    m_printChoice = new QButtonGroup(printBox);
    const char* const choices[] = {"Talep", "Liste", "Talep2"};
    // The position in the array becomes the button's id, and print decides by that number: 1 is
    // the list, 0 and 2 are the two request forms. Reordering the captions would change what each
    // of them prints.
    for (int k = 0; k < 3; ++k) {
        auto* rb = new QRadioButton(QString::fromLatin1(choices[k]), printBox);
        rb->setChecked(k == 0);
        m_printChoice->addButton(rb, k);
        ph->addWidget(rb);
    }
    m_printByWorkplace = new QCheckBox(QStringLiteral("İşyeri Bazında Yazdır"), printBox);
    m_printByWorkplace->setObjectName(QStringLiteral("isyeriCheck"));
    ph->addWidget(m_printByWorkplace);
    buttons->addWidget(printBox);
    auto* print = namedButton(QStringLiteral("Yazdır"), QStringLiteral("yazdirBut"), this);
    connect(print, &QPushButton::clicked, this, &TyillikizinkullanimF::print);
    buttons->addWidget(print);
    auto* transferBox = new QGroupBox(QStringLiteral("Başka Firmaya Aktar"), this);
    auto* th = new QHBoxLayout(transferBox);
    m_otherCode = namedEdit("DigerFirmaKoduEdit", transferBox, true);
    m_otherPkod = namedEdit("DigerFirmaPersonelKoduEdit", transferBox, true);
    m_otherPerno = namedEdit("DigerFirmaPersonelNoEdit", transferBox, true);
    for (QLineEdit* e : {m_otherCode, m_otherPkod, m_otherPerno})
        e->setMinimumWidth(70);
    th->addWidget(new QLabel(QStringLiteral("Firma Kodu"), transferBox));
    th->addWidget(m_otherCode);
    th->addWidget(new QLabel(QStringLiteral("Akt.Pers. Kodu"), transferBox));
    th->addWidget(m_otherPkod);
    th->addWidget(m_otherPerno);
    auto* transfer = namedButton(QStringLiteral("Başka Firma Aktar"), QStringLiteral("DigerFirmaAktarBut"), transferBox);
    connect(transfer, &QPushButton::clicked, this, &TyillikizinkullanimF::transferToOtherCompany);
    th->addWidget(transfer);
    buttons->addWidget(transferBox);
    // A window built after a person was marked shows the mark right away; later changes reach it
    // through markTransfer.
    showTransferMark();
    auto* help = namedButton(QStringLiteral("?"), QStringLiteral("tfXPButton1"), this);
    connect(help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("yillikizinkullan")); });
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBut"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(help);
    buttons->addWidget(close);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    auto* useBox = new QGroupBox(QStringLiteral("Yıllık İzin Kullanım Detayı"), this);
    auto* uv = new QVBoxLayout(useBox);
    m_useGrid = grid("izinkullanGrid", m_useRows, kUsageColumns, int(std::size(kUsageColumns)), useBox);
    m_useGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto& [caption, slot] :
         {std::pair{"İzni Sil", &TyillikizinkullanimF::deleteSelected}, std::pair{"Düzelt", &TyillikizinkullanimF::editSelected},
          std::pair{"Yazdır", &TyillikizinkullanimF::print}}) {
        auto* a = new QAction(QString::fromUtf8(caption), m_useGrid);
        connect(a, &QAction::triggered, this, slot);
        m_useGrid->addAction(a);
    }
    uv->addWidget(m_useGrid);
    outer->addWidget(useBox, 1);

    auto* lower = new QHBoxLayout;
    m_wage = namedEdit("brutEdit", this, true);
    m_department = namedEdit("bolumuEdit", this, true);
    m_duty = namedEdit("goreviEdit", this, true);
    m_workplace = namedEdit("isyeriEdit", this, true);
    m_mobile = namedEdit("ceptelefonEdit", this, true);
    m_wageLabel = new QLabel(QStringLiteral("Brüt Ücreti"), this);
    m_wageLabel->setObjectName(QStringLiteral("Label6"));
    lower->addWidget(m_wageLabel);
    lower->addWidget(m_wage);
    for (const auto& [caption, e] : {std::pair{"Bölümü", m_department}, std::pair{"Görevi", m_duty},
                                     std::pair{"İşyeri", m_workplace}, std::pair{"Cep Tel.", m_mobile}}) {
        lower->addWidget(new QLabel(QString::fromUtf8(caption), this));
        lower->addWidget(e);
    }
    outer->addLayout(lower);
}

// Copies the widgets into the editor, along with the two rest day choices and the owner's clock.
// Actions call it before using m_editor, otherwise the editor would work on what was last shown
// instead of what is typed. An empty id box reads as 0, which showBoxes draws as empty again. The
// person's own rest days are not read here; open sets them.
void TyillikizinkullanimF::readBoxes()
{
    UsageBoxes& b = m_editor.boxes;
    b.entitlementId = m_entitlementId->text().toLongLong();
    b.usageId = m_usageId->text().toLongLong();
    b.year = m_year->text();
    b.entitlementDate = m_dueDate->text();
    b.earned = m_earned->text();
    b.used = m_used->text();
    b.left = m_leftDays->text();
    b.daysToUse = m_daysToUse->text();
    b.first = m_first->date();
    b.last = m_last->date();
    b.returnDay = m_return->date();
    b.transaction = m_transaction->date();
    b.workdays = m_workdays->text();
    b.rest = m_rest->text();
    b.official = m_official->text();
    b.religious = m_religious->text();
    b.total = m_total->text();
    b.description = m_description->text();
    b.address = m_address->text();
    b.phone = m_phone->text();
    m_editor.rest.twoRestDays = m_twoRest->isChecked();
    m_editor.rest.fromPerson = m_fromPerson->isChecked();
    m_editor.now = m_owner->now();
}

// The reverse of readBoxes: draws the editor's boxes over whatever the widgets hold. Anything
// typed since the last readBoxes is lost, so the callers that want to keep it read first.
void TyillikizinkullanimF::showBoxes()
{
    const UsageBoxes& b = m_editor.boxes;
    m_returnGiven = false; // the dates shown are the editor's
    // Also keeps the setDate on the return box below from marking that day as given by the clerk.
    m_busy = true; // the day total is shown as the editor computed it
    m_entitlementId->setText(b.entitlementId > 0 ? QString::number(b.entitlementId) : QString());
    m_usageId->setText(b.usageId > 0 ? QString::number(b.usageId) : QString());
    // Comes after m_usageId is filled, because the record's key is read from that box.
    if (m_record)
        m_record->follow();
    m_year->setText(b.year);
    m_dueDate->setText(b.entitlementDate);
    m_earned->setText(b.earned);
    m_used->setText(b.used);
    m_leftDays->setText(b.left);
    m_daysToUse->setText(b.daysToUse);
    m_first->setDate(b.first);
    m_last->setDate(b.last);
    m_return->setDate(b.returnDay);
    m_transaction->setDate(b.transaction);
    m_workdays->setText(b.workdays);
    m_rest->setText(b.rest);
    m_official->setText(b.official);
    m_religious->setText(b.religious);
    m_total->setText(b.total);
    m_description->setText(b.description);
    m_address->setText(b.address);
    m_phone->setText(b.phone);
    m_busy = false;
}

// Shows the person of a `pers` row and reports whether the window may be used: without an
// entitlement there is no leave to take, so it gives a message and returns false.
bool TyillikizinkullanimF::open(const Row& p)
{
    m_pkod = p.text(QStringLiteral("pkod"));
    m_perno = int(p.integer(QStringLiteral("perno")));
    IzinHaklari();
    if (m_entitlements.empty()) {
        prompter().error(QString::fromUtf8(kMsgNoEntitlementForUsage));
        return false;
    }
    // Reading first keeps what the boxes hold, such as the dates and the days to use. The ids and
    // the figures of the former entitlement are then cleared, so the next save cannot fall on
    // another person's usage.
    readBoxes();
    UsageBoxes& b = m_editor.boxes;
    b.entitlementId = 0;
    b.usageId = 0;
    for (QString* s : {&b.year, &b.entitlementDate, &b.earned, &b.used, &b.left})
        s->clear();
    m_adi->setText(p.text(QStringLiteral("adi")));
    m_soyadi->setText(p.text(QStringLiteral("soyadi")));
    m_mobile->setText(p.text(QStringLiteral("cep_tel")));
    m_perno_->setText(QString::number(m_perno));
    m_workplace->setText(p.text(QStringLiteral("isyeri")));
    m_department->setText(p.text(QStringLiteral("calistigi_bolum")));
    m_duty->setText(p.text(QStringLiteral("gorevi")));
    m_hired->setText(dateBoxText(p.date(QStringLiteral("giris_tarihi"))));
    m_left->setText(dateBoxText(p.date(QStringLiteral("cikis_tarihi"))));
    const auto [wage, label] = wageText(p);
    m_wage->setText(wage);
    m_wageLabel->setText(label);
    // Both rest day fields come from the person's row. This has to be renewed for each person
    // opened, as readBoxes takes over only the check boxes.
    m_editor.rest.person = restDaysOf(p.text(kRestDayField), p.text(QStringLiteral("izinlioldugugun2")));
    showBoxes();
    KullanBul();
    return true;
}

// Reloads the entitlements of m_pkod, their totals and, through the cursor, the usages. The vector
// is replaced before the grid is filled, because the signals fired by the filling look rows up in
// it. Pointers from selectedEntitlement do not survive this call.
void TyillikizinkullanimF::IzinHaklari()
{
    m_entitlements = m_owner->store().entitlements(m_pkod);
    fill(m_entRows, m_entitlements, kEntitlementColumns, 4, entitlementFields());
    int earned = 0, used = 0, left = 0;
    for (const AnnualRow& r : m_entitlements) {
        earned += r.izin_suresi;
        used += r.used();
        left += r.kalan();
    }
    m_sumEarned->setText(QString::number(earned));
    m_sumUsed->setText(QString::number(used));
    m_sumLeft->setText(QString::number(left));
    // The cursor goes to the last entitlement, and that move loads its usages. A caller that wants
    // to stay on another row has to remember it beforehand and set it again, as save and
    // deleteSelected do.
    if (!m_entitlements.empty())
        m_entGrid->setCurrentIndex(m_entRows->index(int(m_entitlements.size()) - 1, 0));
}

// Gives a pointer into m_entitlements, or null without a cursor. The size test covers the moments
// when the vector has already been replaced and the grid has not.
const AnnualRow* TyillikizinkullanimF::selectedEntitlement() const
{
    const QModelIndex i = m_entGrid->currentIndex();
    if (!i.isValid() || i.row() >= int(m_entitlements.size()))
        return nullptr;
    return &m_entitlements[i.row()];
}

// Without a usable cursor the first listed usage is taken, so the correct, delete and request form
// actions work on it even when no row was clicked. Null means the list is empty. The pointer is
// good until KullanBul replaces m_usages.
const AnnualRow* TyillikizinkullanimF::selectedUsage() const
{
    const QModelIndex i = m_useGrid->currentIndex();
    if (!i.isValid() || i.row() >= int(m_usages.size()))
        return m_usages.empty() ? nullptr : &m_usages.front();
    return &m_usages[i.row()];
}

// Usages are fetched by person and leave year, not by the entitlement's id. Without a selected
// entitlement the list is emptied, and it still counts as open for print.
void TyillikizinkullanimF::KullanBul()
{
    const AnnualRow* e = selectedEntitlement();
    m_usages = e ? m_owner->store().usages(m_pkod, e->izin_yili) : std::vector<AnnualRow>{};
    fill(m_useRows, m_usages, kUsageColumns, int(std::size(kUsageColumns)), usageFields());
    m_usageListOpen = true;
}

namespace {
// One mark for the whole process, made on first use. The receiving person is marked in one place
// and the transfer is started in another, so the mark cannot belong to a single window.
TyillikizinkullanimF::TransferMark& markStorage()
{
    static TyillikizinkullanimF::TransferMark m;
    return m;
}
} // namespace

void TyillikizinkullanimF::markTransfer(const TransferMark& m)
{
    markStorage() = m;
    // A usage window may be top level or sit inside another one. findChildren does not return the
    // widget it is called on, so the top level widget itself is tested separately.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QList<TyillikizinkullanimF*> windows = w->findChildren<TyillikizinkullanimF*>();
        if (auto* self = qobject_cast<TyillikizinkullanimF*>(w))
            windows << self;
        for (TyillikizinkullanimF* usage : windows)
            usage->showTransferMark();
    }
}

// Returned as a copy: the mark is changed only through markTransfer, which also redraws the
// windows showing it.
TyillikizinkullanimF::TransferMark TyillikizinkullanimF::transferMark() { return markStorage(); }

void TyillikizinkullanimF::showTransferMark()
{
    const TransferMark& m = markStorage();
    m_otherCode->setText(m.companyCode);
    m_otherPkod->setText(m.pkod);
    m_otherPerno->setText(m.perno > 0 ? QString::number(m.perno) : QString());
}

void TyillikizinkullanimF::print()
{
    const int choice = m_printChoice->checkedId(); // 0 "Talep", 1 "Liste", 2 "Talep2"
    const PrintCompany company = PrintCompany::current();
    std::unique_ptr<reporting::Report> report;
    if (choice == 1) {
        const AnnualRow* e = selectedEntitlement();
        if (!e)
            return;
        report = annualUsageList(m_usages, *e, company);
        // The months the leaves listed were taken in.
        QList<WorkingPeriod> months;
        // Each leave adds the month it starts in and the month it ends in: one from 28 January to
        // 10 February adds both, one within March adds March twice. A missing date is skipped.
        for (const AnnualRow& u : m_usages)
            for (const QDate& d : {u.izin_cikis_tarihi, u.izin_bitis_tarihi})
                if (d.isValid())
                    months << WorkingPeriod(d.year(), d.month());
        if (report)
            report->setFilePeriod(contentPeriodText(months));
    } else {
        const AnnualRow* usage = selectedUsage();
        const AnnualRow* entitlement = selectedEntitlement();
        if (usage)
            for (size_t k = 0; k < m_entitlements.size(); ++k)
                if (m_entitlements[k].izid == usage->yitakipid) {
                    m_entGrid->setCurrentIndex(m_entRows->index(int(k), 0));
                    entitlement = &m_entitlements[k];
                }
        // The flag is set by KullanBul and dropped by forget, so the message appears when no
        // usages have been loaded; a loaded but empty list ends silently at the next test.
        if (!m_usageListOpen) {
            prompter().error(QString::fromUtf8(kMsgNoUsageToPrint));
            return;
        }
        if (m_perno <= 0 || !usage || !entitlement)
            return;
        const auto person = m_owner->listedPerson(m_perno);
        if (!person)
            return;
        // The workplace's own details are looked up only when the box is ticked; otherwise the
        // employer's lines are built from the company alone.
        const auto workplace = m_printByWorkplace->isChecked()
                                   ? workplaceNamed(m_owner->companyDb(), person->text(QStringLiteral("isyeri")))
                                   : std::nullopt;
        report = annualRequestForm(choice == 2, *usage, *entitlement, *person, company, employerMemos(company, workplace),
                                   companyLogoFile(company.kodu));
        // The days of the leave asked for.
        if (report)
            report->setFilePeriod(dateRangePeriodText(usage->izin_cikis_tarihi, usage->izin_bitis_tarihi.isValid()
                                                                                    ? usage->izin_bitis_tarihi
                                                                                    : usage->izin_cikis_tarihi));
    }
    if (!report)
        return;
    // The report belongs to this call and is destroyed when it returns, so a preview callback must
    // be done with the reference by then.
    if (m_preview)
        m_preview(*report);
    else
        report->showPreview(this);
}

// Sends this person's annual leave to the person marked in another company. The mark is checked
// before any file is opened, and two confirmations stand before the write: one inside
// openOtherCompanyForWriting, one here. Refusing either leaves the mark as it is.
void TyillikizinkullanimF::transferToOtherCompany()
{
    const TransferMark m = markStorage();
    // Both the code and the number are needed to name the receiving person.
    if (m.pkod.isEmpty() || m.perno <= 0) {
        prompter().info(QString::fromUtf8(kMsgTransferTargetPerson));
        return;
    }
    if (m.companyCode.isEmpty()) {
        prompter().info(QString::fromUtf8(kMsgTransferTargetCompany));
        return;
    }
    // The code comes only from the mark; the one rule checks it and asks before opening the file.
    const auto target = shell::openOtherCompanyForWriting(m.companyCode, transferQuestion(session().companyCode(), m.companyCode),
                                                          Conn::OtherCompanyLeave);
    if (!target)
        return;
    if (prompter().yesNo(QString::fromUtf8(kMsgTransferSecondQuestion)) != Answer::Yes)
        return;
    const TransferOutcome out = transferAnnualLeave(m_owner->store().db(), m_pkod, *target, {m.pkod, m.perno});
    // Only a finished transfer goes on to clear the mark. After a refusal or a failure it stays,
    // so the clerk can try again without marking the person once more.
    switch (out.result) {
    case TransferOutcome::Result::TargetHasEntitlements:
        prompter().info(QString::fromUtf8(kMsgTransferTargetHasLeave));
        return;
    case TransferOutcome::Result::Failed:
        prompter().error(QString::fromUtf8(kMsgTransferFailed) + QStringLiteral("\n\r") + out.error);
        return;
    case TransferOutcome::Result::Done:
        break;
    }
    prompter().info(QString::fromUtf8(kMsgTransferDone));
    markTransfer({});
    KullanBul();
}

// Prepares a new usage on the entitlement under the cursor; nothing happens without one. Reached
// from the button, the menu and a double click on the entitlement.
void TyillikizinkullanimF::startNew()
{
    const AnnualRow* e = selectedEntitlement();
    if (!e)
        return;
    readBoxes();
    m_editor.startNew(*e);
    showBoxes();
    KullanBul();
}

// Computes from the typed day counts, so they are checked first: an unreadable one stops here with
// its text still in the box.
void TyillikizinkullanimF::findEnd()
{
    if (!amountEntriesReadable({m_daysToUse, m_workdays, m_rest, m_official, m_religious}))
        return;
    readBoxes();
    m_editor.findEnd();
    showBoxes();
}

// The opposite direction to findEnd: the editor splits the range between the dates, and the day
// boxes show the outcome.
void TyillikizinkullanimF::findDays()
{
    if (!amountEntriesReadable({m_daysToUse, m_workdays, m_rest, m_official, m_religious}))
        return;
    readBoxes();
    m_editor.splitRange();
    showBoxes();
}

// Writes the usage in the boxes. Every check on the record and the texts comes before readBoxes,
// so a refused entry never reaches the editor.
void TyillikizinkullanimF::save()
{
    if (!m_record->mayWrite() || !amountEntriesReadable({m_daysToUse, m_workdays, m_rest, m_official, m_religious})
        || !checkedEntriesReadable({m_phone, m_description, m_address}))
        return;
    readBoxes();
    const bool listed = m_owner->listedPerson(m_perno_->text().toInt()).has_value();
    // Remembered because IzinHaklari moves the cursor to the last row: with four entitlements and
    // the cursor on row 1, the reload ends on row 3 and the clerk is put back on 1. It is -1 when
    // there was no cursor.
    const int keep = m_entGrid->currentIndex().row();
    m_owner->KullanilanIzin();
    // A correction writes only the boxes changed here: another instance's save of the others stays.
    if (m_editor.save(m_pkod, listed, [this](Row& row) { return m_record->othersChangesRefusal(row); })) {
        IzinHaklari();
        if (keep >= 0)
            m_entGrid->setCurrentIndex(m_entRows->index(keep, 0));
        // Needed even after the cursor was restored: if it was already on that row no signal
        // fires.
        KullanBul();
        m_owner->KullanilanIzin();
        showBoxes();
        // Comes after showBoxes, when m_usageId holds the saved usage's id and the record can
        // start again from the stored values.
        m_record->begin();
        return;
    }
    // The editor's boxes are drawn after an unsuccessful save too, so the window and the editor
    // agree.
    showBoxes();
}

void TyillikizinkullanimF::deleteSelected()
{
    const AnnualRow* u = selectedUsage();
    if (!u)
        return;
    // A copy, because u points into m_usages and any reload of that list would leave it dangling.
    const AnnualRow usage = *u;
    readBoxes();
    if (!m_editor.remove(usage))
        return;
    // The same cursor rescue as in save, since the reload jumps to the last entitlement.
    const int keep = m_entGrid->currentIndex().row();
    IzinHaklari();
    if (keep >= 0)
        m_entGrid->setCurrentIndex(m_entRows->index(keep, 0));
    KullanBul();
    m_owner->KullanilanIzin();
    showBoxes();
}

void TyillikizinkullanimF::editSelected()
{
    const AnnualRow* u = selectedUsage();
    if (!u)
        return;
    // Read first so that the editor holds the present boxes when load is called; if it declines,
    // the window is not redrawn and keeps what was typed.
    readBoxes();
    if (m_editor.load(*u, m_entitlements))
        showBoxes();
}

int TyillikizinkullanimF::OtomatikKullanBul(const Row& person)
{
    // The automatic run uses m_editor too, so the rest day choices and the owner's clock have to
    // be carried into it first. The year is taken from that clock, not from the system's.
    readBoxes();
    return automaticUsageOf(m_editor, person, m_owner->now().date().year());
}

int TyillikizinkullanimF::automaticForList(const std::vector<Row>& persons)
{
    readBoxes();
    return automaticUsageForList(m_editor, persons, m_owner->now().date().year());
}

void TyillikizinkullanimF::automaticUsage()
{
    const auto person = m_owner->currentPerson();
    if (!person)
        return;
    // The lists here and in the owner's window are reloaded only after a yes, because the run
    // itself does not redraw them.
    if (prompter().yesNo(automaticUsageQuestion(m_owner->now().date().year(), false)) == Answer::Yes) {
        OtomatikKullanBul(*person);
        IzinHaklari();
        KullanBul();
        m_owner->KullanilanIzin();
    }
}

bool TyillikizinkullanimF::eventFilter(QObject* watched, QEvent* event)
{
    // Moves an untouched return day when the last day is left. With the return on the 15th, a last
    // day moved from the 14th to the 20th gives a return on the 21st, while one moved to the 10th
    // or the 15th changes nothing, as the return is not before it. A last day before the first is
    // left to its box's rule.
    if (watched == m_last && event->type() == QEvent::FocusOut && !m_returnGiven && m_last->date() >= m_first->date()
        && m_return->date() < m_last->date()) {
        // Keeps the date change below from being recorded as the clerk's, so the return goes on
        // following later moves. The former value comes back at the end of the block.
        const QScopedValueRollback setting(m_busy, true);
        m_return->setDate(m_last->date().addDays(1));
    }
    // The days to use keep every key typed ("1.5" dropped to 15 days would be another count, and
    // Ctrl+A was dropped too): the box's rule refuses what is no count of days, by its caption.
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::leave
