/*
 * Runs the leave register window: a list of people, an editor for one leave, and a filtered list
 * of leaves with totals and prints. Picking a person or loading a stored leave fills the editor;
 * entry() collects its boxes for the register, and refreshList redraws the list after a change.
 * Two hidden boxes carry the state that decides what a save does: m_perno names the person, and
 * m_izid the stored leave, empty for a new one. Dates set by code are marked with m_settingDates,
 * so that only the clerk's own return date counts as chosen. The people come from the list of
 * m_personnel, whose current row this window reads and moves.
 */
#include "leave/TizintakipF.h"

#include "leave/leave_reasons.h"

#include <utility>

#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/date_text.h"
#include "common/edited_record.h"
#include "common/enter_moves.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/time_box.h"
#include "common/widget_helpers.h"
#include "common/list_search.h"
#include "leave/day_split.h"
#include "leave/leave_prints.h"
#include "leave/leave_schema.h"
#include "common/connections.h"
#include "common/export_open.h"
#include "leave/leave_time.h"
#include "personnel/TozlukraporF.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_list_grid.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"

#include <QAction>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::leave {

// The list is built at the first call and shared from then on. Each text must begin with its
// two-digit code and a blank, because reasonChosen looks an entry up by that beginning, such as
// "21 " for "21 Diğer Ücretsiz İzin".
const QStringList& sgkReasonItems()
{
    static const QStringList items{
        QStringLiteral("01 İstirahat"),
        QStringLiteral("03 Disiplin Cezası"),
        QStringLiteral("04 Gözaltına Alınma"),
        QStringLiteral("05 Tutukluluk"),
        QStringLiteral("06 Kısmi İstihdam"),
        QStringLiteral("07 Puantaj Kayıtları"),
        QStringLiteral("08 Grev"),
        QStringLiteral("09 Lokavt"),
        QStringLiteral("10 GHE Olaylar"),
        QStringLiteral("11 Doğal Afet"),
        QStringLiteral("12 Birden Fazla"),
        QStringLiteral("13 Diğer"),
        QStringLiteral("15 Devamsızlık"),
        QStringLiteral("16 Fesih tarihinde çalışmamış"),
        QStringLiteral("17 Ev hizmetlerinde 30 g.a.ç..."),
        QStringLiteral("18 Kısa çalışma ödeneği"),
        QStringLiteral("19 Ücretsiz Doğum İzni"),
        QStringLiteral("20 Ücretsiz yol İzni"),
        QStringLiteral("21 Diğer Ücretsiz İzin"),
        QStringLiteral("22 5434 SK EK 76,GM 192"),
        QStringLiteral("23 Yarım Çalışma Ödeneği "),
        QStringLiteral("24 Yarım Çalışma Ödeneği ve Diğer n. "),
        QStringLiteral("25 Diğer Belge/Kanun Türlerinden Gün Tamamlama "),
        QStringLiteral("26 Kısmi İstihdama İzin Verilen Yabancı Uyruklu"),
        QStringLiteral("27 Kısa Çalışma Ödeneği Ve Diğer Nedenler"),
        QStringLiteral("28 Pandemi Ücretsiz İzin (4857 Geç. 10Md)"),
        QStringLiteral("29 Pandemi Ücretsiz İzin (4857 Geç. 10.Md) Ve Diğer"),
    };
    return items;
}

namespace {

// `field` is the column read from a leave's row, and its name also steers the formatting in
// refreshList: one ending in "tarihi" is shown as a date.
struct GridColumn {
    const char* field;
    const char* title;
};
// The list's visible columns in order.
const GridColumn kGridColumns[] = {
    {"bordro_ay", "Bordro Ay"},      {"adi", "Adı"},
    {"soyadi", "Soyadı"},            {"izin_cikis_tarihi", "Çıkış Tarihi"},
    {"izin_isbasi_tarihi", "İşe Başlama"}, {"izin_gun", "İzin Gün"},
    {"izin_saat", "İzin Saat"},      {"izin_nedeni", "İzin Nedeni"},
    {"sgk_eksik_gun", "SGK Nedeni"}, {"ucretten_dusulecek", "Ücretsiz"},
    {"aciklama", "Açıklama"},        {"izinde_ulasilacak_telefon", "İzindeki Tel."},
    {"isyeri", "İşyeri"},            {"calistigi_bolum", "Bölümü"},
    {"gorevi", "Görevi"},
};

// An invalid date gives an empty text. save() relies on that: a filled m_left box is its sign that
// the person has left.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// Reads the box by the rule attached to it. A text that yields no amount counts as 0, so the total
// can be formed while a box is still being typed in; the cast drops any fraction.
int boxInt(const QLineEdit* e) { return int(amountFor(e->text(), amountRuleOf(e)).value_or(0)); }

// Keeps a field without a value as an empty box instead of showing a 0 that was never entered.
QString intText(const Row& r, const QString& column)
{
    return r.isEmpty(column) ? QString() : QString::number(r.integer(column));
}

// The day the boxes start on: today within the working month, else the month's first day,
// so a leave typed for the working month is dated in it and stays in the list after "Sakla".
QDate workingDay()
{
    const WorkingPeriod p = session().period();
    const QDate today = QDate::currentDate();
    // With May as the working month, 10 May gives 10 May, while 10 June gives 1 May. Without a
    // valid working month today is taken as it is.
    if (!p.isValid() || WorkingPeriod::fromDate(today) == p)
        return today;
    return p.firstDay();
}

// Turns a database record into the Row form the stored leaves have, so pickPerson can read a
// person with the same text, date and value calls as loadRow.
Row rowOf(const QSqlRecord& rec)
{
    Row r;
    for (int k = 0; k < rec.count(); ++k)
        r.set(rec.fieldName(k), rec.value(k));
    return r;
}

} // namespace

// `personnel` may be null: the people list then stays unbound and the steps that need it are
// skipped. `calendar` is used by findDays without a test, so it must be given and must outlive the
// window.
TizintakipF::TizintakipF(QSqlDatabase leaveDb, TozlukraporF* personnel, HolidayCalendar* calendar, QWidget* parent)
    : QWidget(parent), m_db(std::move(leaveDb)), m_personnel(personnel), m_calendar(calendar)
{
    setObjectName(QStringLiteral("izintakipF"));
    setWindowTitle(QStringLiteral("Velmora - Personel İzin Takip"));
    // The controls must exist before the steps below: the record's functions read m_izid, and
    // followWorkingMonth sets the date boxes.
    buildUi();
    // Enter in any edit or box moves to the next control.
    enterMovesOn(this);
    // The record gets the key of the leave in the editor, a function that loads a leave by its
    // key, and one that empties the editor and redraws the list. The key is read from m_izid at
    // the time of the call, so it follows whatever leave is loaded.
    m_record = new EditedRecord(this, m_db,
                              {kRegisterTable, QStringLiteral("saklaBut"), [this] { return QVariant(m_izid->text()); },
                               [this](const QVariant& key) { loadRow(key.toLongLong()); },
                               [this] {
                                   clearForNew();
                                   refreshList();
                               }});
    // The payroll month starts at the working month, so a deducted leave reaches its sheet.
    // The dates and the list's range follow it too.
    connect(&session(), &Session::periodChanged, this, [this](const WorkingPeriod& p) {
        // A period that is not valid leaves the boxes on the month they show.
        if (p.isValid()) {
            m_payrollMonth->setCurrentText(p.monthName());
            followWorkingMonth(p);
        }
    });
    // The signal tells only of later changes, so a month already set is applied here. buildEditor
    // has put its name into the payroll box already.
    if (session().period().isValid())
        followWorkingMonth(session().period());
}

void TizintakipF::followWorkingMonth(const WorkingPeriod& p)
{
    const QDate day = workingDay();
    {
        // With the mark up, the handler of m_last does not push the return one day further, and
        // the handler of m_return does not take the change for the clerk's. All four boxes end on
        // the same day.
        const QScopedValueRollback setting(m_settingDates, true);
        for (QDateEdit* d : {m_processed, m_first, m_last, m_return})
            d->setDate(day);
    }
    // The return counts as untouched again, so the next change of the end date moves it to the day
    // after.
    m_returnSet = false;
    m_returnStored = false;
    m_rangeFirst->setDate(p.firstDay());
    m_rangeLast->setDate(p.lastDay());
}

// The editor must be built before the list: buildList connects to m_payrollMonth, which
// buildEditor creates.
void TizintakipF::buildUi()
{
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(buildPersonnelPanel());
    auto* right = new QVBoxLayout;
    right->addWidget(buildEditor());
    right->addWidget(buildList(), 1);
    outer->addLayout(right, 1);
}

QWidget* TizintakipF::buildPersonnelPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("PERSONEL LİSTESİ"), this);
    panel->setMaximumWidth(196);
    auto* v = new QVBoxLayout(panel);
    auto* searchRow = new QHBoxLayout;
    m_search = namedEdit("AraEdit", panel);
    auto* find = namedButton(QStringLiteral("Ara"), QStringLiteral("AramaYap"), panel);
    searchRow->addWidget(m_search);
    searchRow->addWidget(find);
    v->addLayout(searchRow);

    m_people = new QTableView(panel);
    m_people->setObjectName(QStringLiteral("ozlukizle"));
    enterMovesInGrid(m_people);
    // The filter lets eventFilter see a letter key before the table does.
    m_people->installEventFilter(this);
    v->addWidget(m_people, 1);
    m_bySurname = namedCheck("Soyadına Göre Sırala", "CheckBox5", false, panel);
    m_hideLeavers = namedCheck("İşten Çıkanları Gösterme", "CheckBox4", true, panel);
    v->addWidget(m_bySurname);
    v->addWidget(m_hideLeavers);

    if (m_personnel)
        bindFullNameGrid(m_personnel->list(), m_people);
    auto* pick = new QAction(QStringLiteral("Seç"), m_people);
    m_people->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_people->addAction(pick);
    connect(pick, &QAction::triggered, this, &TizintakipF::pickPerson);
    // The person highlighted is the one the editor holds: a click on a name, or a key that moves
    // the list (Down, Page Down, Enter, a letter), picks that person as a double click does, so
    // "Sakla" never stores the leave of one person under another.
    if (m_personnel)
        m_personnel->list().onPicked(m_people, [this](int) { pickPerson(); });
    connect(m_people, &QTableView::doubleClicked, this, &TizintakipF::pickPerson);
    connect(find, &QPushButton::clicked, this, [this] {
        if (!m_personnel)
            return;
        PersonnelList& list = m_personnel->list();
        // `row` goes in as the place to search from and comes back as the place of the match. It
        // is a copy, so a search without a match leaves the list where it stands.
        int row = list.currentRow();
        if (findNextByName(*list.model(), row, {list.column(QStringLiteral("adi")), list.column(QStringLiteral("soyadi"))},
                           m_search->text())) {
            list.setCurrentRow(row);
            pickPerson(); // the person found is the one the editor holds, as for the card's "Ara"
        }
    });
    // clicked reports the clerk's clicks but not setChecked. save() can therefore untick
    // "CheckBox4" without starting a rebuild before its other filters are lifted.
    connect(m_bySurname, &QCheckBox::clicked, this, &TizintakipF::rebuildPersonnelList);
    connect(m_hideLeavers, &QCheckBox::clicked, this, &TizintakipF::rebuildPersonnelList);
    return panel;
}

// Besides placing the boxes, this attaches the entry rules that save() checks later, and the
// connections that keep return date, day total, hours and SGK reason in step with what is typed. A
// new entry box needs its rule here, its check in save() and its place in entry(), loadRow and
// clearForNew.
QWidget* TizintakipF::buildEditor()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);

    // The person, read-only.
    auto* person = new QGroupBox(QStringLiteral("Personel"), box);
    auto* pf = new QGridLayout(person);
    m_code = namedEdit("koduEdit", person, true);
    m_name = namedEdit("AdiEdit", person, true);
    m_surname = namedEdit("soyadiEdit", person, true);
    m_hired = namedEdit("isegiristarihiEdit", person, true);
    m_left = namedEdit("istencikistarihiEdit", person, true);
    m_workplace = namedEdit("isyeriEdit", person, true);
    m_department = namedEdit("bolumuEdit", person, true);
    m_duty = namedEdit("goreviEdit", person, true);
    m_wage = namedEdit("brutEdit", person, true);
    m_wage->setAlignment(Qt::AlignRight);
    m_mobile = namedEdit("ceptelefonEdit", person, true);
    m_perno = namedEdit("pernoEdit", person, true);
    m_izid = namedEdit("kayitnoEdit", person, true);
    // These two are never shown but hold the editor's state: the number of the person and the id
    // of the stored leave. Emptying m_izid turns the next "Sakla" into a new leave.
    m_perno->hide();
    m_izid->hide();
    m_wageLabel = new QLabel(QStringLiteral("Brüt Ücreti"), person);
    m_wageLabel->setObjectName(QStringLiteral("Label6"));
    // The entry without a caption stands for m_wageLabel, a member of its own because showWage
    // changes its text between gross and net.
    const std::pair<const char*, QLineEdit*> personBoxes[] = {
        {"Kodu", m_code},          {"Adı", m_name},           {"Soyadı", m_surname},
        {"İşe Giriş Tarihi", m_hired}, {"İşten Çıkış Tarihi", m_left}, {"İşyeri", m_workplace},
        {"Bölümü", m_department},  {"Görevi", m_duty},        {nullptr, m_wage},
        {"Cep Tel.", m_mobile}};
    int i = 0;
    for (const auto& [caption, e] : personBoxes) {
        e->setMinimumWidth(74);
        // Five boxes to a column, with label and box side by side: "Görevi" has i = 7, which gives
        // row 2 and label column 2, and its box goes into column 3.
        const int r = i % 5, c = (i / 5) * 2;
        pf->addWidget(caption ? new QLabel(QString::fromUtf8(caption), person) : static_cast<QWidget*>(m_wageLabel), r, c);
        pf->addWidget(e, r, c + 1);
        ++i;
    }
    grid->addWidget(person, 0, 0, 2, 1);

    // Dates and the day and hour groups.
    auto* dates = new QGroupBox(QStringLiteral("Tarihler"), box);
    auto* df = new QFormLayout(dates);
    m_processed = namedDateEdit("islemDate", dates);
    m_first = namedDateEdit("baslamaDate", dates);
    m_last = namedDateEdit("bitisDate", dates);
    m_return = namedDateEdit("donusisebaslamaDate", dates);
    df->addRow(QStringLiteral("İşlem Tarihi"), m_processed);
    df->addRow(QStringLiteral("Baş. Tarihi"), m_first);
    df->addRow(QStringLiteral("Bitiş Tarihi"), m_last);
    df->addRow(QStringLiteral("İşe Başlama"), m_return);
    // Holds the end date as it was before the latest change. The handler below needs it to tell
    // whether the return was still simply the day after the end.
    m_endBefore = m_last->date();
    connect(m_last, &QDateEdit::dateChanged, this, [this](const QDate& last) {
        // A far year on its way in (refused when the box is left) moves nothing.
        if (!withinDateYears(last))
            return;
        // The end is remembered before the m_settingDates test, so a date set by code also becomes
        // the "before" of the clerk's next change.
        const QDate was = std::exchange(m_endBefore, last);
        if (m_settingDates)
            return;
        // A return set by the clerk to another day than the one after the end stays his; the
        // return of a stored leave the end now passes moves after it.
        if (m_returnSet && !(was.isValid() && m_return->date() == was.addDays(1))
            && !(m_returnStored && m_return->date() <= last))
            return;
        // With the end on the 10th and the return on the 11th, moving the end to the 12th gives
        // the 13th. A return the clerk put on the 15th stays. If that 15th came from a stored
        // leave and the end moves to the 16th, the return becomes the 17th. The mark keeps this
        // change from counting as the clerk's.
        const QScopedValueRollback setting(m_settingDates, true);
        m_return->setDate(last.addDays(1));
    });
    connect(m_return, &QDateEdit::dateChanged, this, [this] {
        // A change outside the mark comes from the clerk: the return is now his, and no longer the
        // one of the stored leave, so the end does not push it on when it passes it.
        if (!m_settingDates) {
            m_returnSet = true;
            m_returnStored = false;
        }
    });
    grid->addWidget(dates, 0, 1, 2, 1);

    auto* days = new QGroupBox(QStringLiteral("Günlük İzinler"), box);
    auto* dg = new QGridLayout(days);
    m_workdays = namedEdit("izingunEdit", days);
    m_restDays = namedEdit("haftatatiliEdit", days);
    m_official = namedEdit("resmitatilEdit", days);
    m_religious = namedEdit("bayramtatiliEdit", days);
    m_total = namedEdit("toplamgunEdit", days, true);
    const std::pair<const char*, QLineEdit*> dayBoxes[] = {{"İşgünü", m_workdays},
                                                           {"Hafta Tatili", m_restDays},
                                                           {"Resmi Tatil", m_official},
                                                           {"Bayram Tat.", m_religious},
                                                           {"Toplam İzinli Gün", m_total}};
    i = 0;
    for (const auto& [caption, e] : dayBoxes) {
        e->setAlignment(Qt::AlignRight);
        // Every key kept as typed ("1.5" dropped to 15 days would be another count); the box's
        // rule refuses what is no count of days, by its caption. The total is the window's sum.
        e->setMaximumWidth(44);
        if (e != m_total)
            markAmountEntry(e, QString::fromUtf8(caption), leaveDaysRule()); // days of one leave, as the field holds
        dg->addWidget(new QLabel(QString::fromUtf8(caption), days), i, 0);
        dg->addWidget(e, i, 1);
        // The total is left out because it is the result: dayTotal writes it, and only the four
        // counts may set that off.
        if (e != m_total)
            connect(e, &QLineEdit::textChanged, this, &TizintakipF::dayTotal);
        ++i;
    }
    auto* dayFind = namedButton(QStringLiteral("Gün Bul"), QStringLiteral("gunbulBut"), days);
    auto* calendar = namedButton(QStringLiteral("Tatil Takvimi"), QStringLiteral("tatiltakvimiBut"), days);
    dg->addWidget(dayFind, 0, 2);
    dg->addWidget(calendar, 1, 2);
    connect(dayFind, &QPushButton::clicked, this, &TizintakipF::findDays);
    connect(calendar, &QPushButton::clicked, this, [] { shell::Hooks::run(shell::hook::HolidayCalendar); });
    grid->addWidget(days, 0, 2, 2, 1);

    auto* hours = new QGroupBox(QStringLiteral("Saatlik İzinler"), box);
    auto* hg = new QGridLayout(hours);
    m_startTime = namedEdit("BasSaatiEdit", hours);
    m_endTime = namedEdit("BitSaatiEdit", hours);
    m_hours = namedEdit("izinsaatEdit", hours);
    m_decimal = namedEdit("izinsaatdEdit", hours, true);
    m_decimal->setAlignment(Qt::AlignRight);
    const std::pair<const char*, QLineEdit*> hourBoxes[] = {
        {"Baş. Saati", m_startTime}, {"Bitiş Saati", m_endTime}, {"İzin Saati", m_hours}, {"Süre", m_decimal}};
    i = 0;
    for (const auto& [caption, e] : hourBoxes) {
        // The decimal box gets neither a time rule nor a connection, as findHours fills it from
        // the hours.
        if (e != m_decimal) {
            makeTimeBox(e, QString::fromUtf8(caption));
            // The hours follow a start or an end once the box has taken its time.
            connect(e, &QLineEdit::editingFinished, this, [this] { findHours(false); });
        }
        e->setMinimumWidth(56);
        e->setMaximumWidth(80);
        hg->addWidget(new QLabel(QString::fromUtf8(caption), hours), i, 0);
        hg->addWidget(e, i, 1);
        ++i;
    }
    auto* hourFind = namedButton(QStringLiteral("Saat Bul"), QStringLiteral("saatbulBut"), hours);
    hg->addWidget(hourFind, 0, 2);
    connect(hourFind, &QPushButton::clicked, this, [this] { findHours(true); });
    grid->addWidget(hours, 0, 3, 2, 1);

    // Reason, SGK reason, texts, deduction and payroll month.
    auto* more = new QGroupBox(box);
    auto* mg = new QGridLayout(more);
    m_reason = new QComboBox(more);
    m_reason->setObjectName(QStringLiteral("izinnedenBox"));
    m_reason->setEditable(true);
    // A reason chosen or typed brings its own SGK missing-day reason (unpaid leave is no sick leave).
    connect(m_reason, &QComboBox::activated, this, [this] { reasonChosen(); });
    // textEdited reports typing only, not texts set by code. Without this flag, merely leaving the
    // box after loadRow would replace the stored SGK reason with the one that belongs to the
    // reason.
    connect(m_reason->lineEdit(), &QLineEdit::textEdited, this, [this] { m_reasonTyped = true; });
    connect(m_reason->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The flag is taken down as it is read, because Enter and the later loss of focus both
        // report editingFinished; the second one then does nothing.
        if (std::exchange(m_reasonTyped, false))
            reasonChosen();
    });
    auto* addReason = namedButton(QStringLiteral("Neden Ekle"), QStringLiteral("izinnedenEkle"), more);
    // The reasons window is opened by a function set from outside; without one the button does
    // nothing.
    connect(addReason, &QPushButton::clicked, this, [this] {
        if (m_showReasons)
            m_showReasons();
    });
    m_sgkReason = new QComboBox(more);
    m_sgkReason->setObjectName(QStringLiteral("sgknedenCombo"));
    m_sgkReason->setEditable(true);
    m_sgkReason->addItems(sgkReasonItems());
    m_sgkReason->setCurrentIndex(0);
    // The sheet takes the first two characters as the SGK reason code: only a code of the list.
    markCodeBox(m_sgkReason, QStringLiteral("SGK Ned."));
    m_description = namedEdit("aciklamaEdit", more);
    m_address = namedEdit("adresEdit", more);
    // The fields hold 200 and 70 characters: a longer text is refused by the caption, never cut.
    markTextEntry(m_description, QStringLiteral("Açıklama"), 200);
    markTextEntry(m_address, QStringLiteral("Adresi"), 70);
    m_phone = namedEdit("izintelefonEdit", more);
    // Written as a telephone is written ("0532 123 45 67"); a letter or a twelfth digit is refused.
    markTelephoneEntry(m_phone, QStringLiteral("Telefon"), 50);
    m_deducted = namedCheck("Ücretten Düşülecek", "UcretDusCheck", false, more);
    m_payrollMonth = new QComboBox(more);
    m_payrollMonth->setObjectName(QStringLiteral("bordroayCombo"));
    m_payrollMonth->setEditable(true);
    for (int m = 1; m <= 12; ++m)
        m_payrollMonth->addItem(WorkingPeriod::monthName(m));
    // The current calendar month stands in while no working month is set, so the box starts on a
    // month's name.
    const WorkingPeriod now = session().period().isValid() ? session().period() : WorkingPeriod::fromDate(QDate::currentDate());
    m_payrollMonth->setCurrentText(now.monthName());
    // Only a month's name reaches the sheet: "Şubatt" would never reduce a pay.
    markCodeBox(m_payrollMonth, QStringLiteral("Bordro Ay"));
    mg->addWidget(new QLabel(QStringLiteral("Nedeni"), more), 0, 0);
    mg->addWidget(m_reason, 0, 1);
    mg->addWidget(addReason, 0, 2);
    mg->addWidget(new QLabel(QStringLiteral("SGK Ned."), more), 0, 3);
    mg->addWidget(m_sgkReason, 0, 4);
    mg->addWidget(new QLabel(QStringLiteral("Açıklama"), more), 1, 0);
    mg->addWidget(m_description, 1, 1, 1, 2);
    mg->addWidget(new QLabel(QStringLiteral("Adresi"), more), 1, 3);
    mg->addWidget(m_address, 1, 4);
    mg->addWidget(new QLabel(QStringLiteral("Telefon"), more), 2, 0);
    mg->addWidget(m_phone, 2, 1);
    mg->addWidget(m_deducted, 2, 2);
    mg->addWidget(new QLabel(QStringLiteral("Bordro Ay"), more), 2, 3);
    mg->addWidget(m_payrollMonth, 2, 4);
    grid->addWidget(more, 2, 0, 1, 3);

    auto* buttons = new QGridLayout;
    auto* sakla = namedButton(QStringLiteral("Sakla"), QStringLiteral("saklaBut"), box);
    auto* yeni = namedButton(QStringLiteral("Yeni İzin Ekle"), QStringLiteral("yeniBut"), box);
    auto* duzelt = namedButton(QStringLiteral("Düzelt"), QStringLiteral("duzeltBut"), box);
    auto* sil = namedButton(QStringLiteral("Sil"), QStringLiteral("tabloyusilBut"), box);
    auto* kapat = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatBut"), box);
    auto* help = namedButton(QStringLiteral("Yardım"), QStringLiteral("tfXPButton1"), box);
    buttons->addWidget(sakla, 0, 0);
    buttons->addWidget(yeni, 0, 1);
    buttons->addWidget(duzelt, 1, 0);
    buttons->addWidget(sil, 1, 1);
    buttons->addWidget(kapat, 2, 0);
    buttons->addWidget(help, 2, 1);
    grid->addLayout(buttons, 2, 3);
    connect(sakla, &QPushButton::clicked, this, &TizintakipF::save);
    connect(yeni, &QPushButton::clicked, this, &TizintakipF::clearForNew);
    // "Düzelt" loads the leave highlighted in the list, whereas "Sil" deletes the one held in the
    // editor. Deleting the highlighted leave is left to the list's context menu.
    connect(duzelt, &QPushButton::clicked, this, &TizintakipF::loadCurrentRow);
    connect(sil, &QPushButton::clicked, this, &TizintakipF::deleteEdited);
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("yizintakip")); });
    return box;
}

QWidget* TizintakipF::buildList()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* filters = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    m_rangeFirst = namedDateEdit("ilktarihDate", box);
    // The range starts on the current calendar month; the constructor then puts the working month
    // in its place if there is one.
    m_rangeFirst->setDate(QDate(today.year(), today.month(), 1));
    m_rangeLast = namedDateEdit("sontarihDate", box);
    m_rangeLast->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    m_onePerson = namedCheck("Tek Personel İzinleri", "tekpersonelCheck", false, box);
    m_range = namedCheck("İki Tarih Arası İzinler", "ikitarihCheck", true, box);
    m_restrictMonth = namedCheck("Kısıtla", "tekayCheck", false, box);
    auto* apply = namedButton(QStringLiteral("Uygula"), QStringLiteral("uygulaBut"), box);
    filters->addWidget(new QLabel(QStringLiteral("İlk Tarih"), box));
    filters->addWidget(m_rangeFirst);
    filters->addWidget(new QLabel(QStringLiteral("Son Tarih"), box));
    filters->addWidget(m_rangeLast);
    filters->addWidget(m_onePerson);
    filters->addWidget(m_range);
    filters->addWidget(m_restrictMonth);
    filters->addWidget(apply);
    filters->addStretch(1);
    v->addLayout(filters);
    // The three filter boxes redraw the list at once. The range dates are not connected here: a
    // newly typed range takes effect with "Uygula" or the next redraw.
    for (QCheckBox* c : {m_onePerson, m_range, m_restrictMonth})
        connect(c, &QCheckBox::clicked, this, &TizintakipF::refreshList);
    connect(apply, &QPushButton::clicked, this, &TizintakipF::refreshList);
    // The month box belongs to the editor, but filter() reads it too, so a change must redraw a
    // list restricted to a month. currentTextChanged also reports texts set by code, so loading a
    // leave of another month counts as a change.
    connect(m_payrollMonth, &QComboBox::currentTextChanged, this, [this] {
        if (m_restrictMonth->isChecked())
            refreshList();
    });

    m_grid = new QTableView(box);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The number of columns comes from kGridColumns, as do the titles and the cells of
    // refreshList, so a new column needs an entry in that table alone.
    m_rows = new QStandardItemModel(0, int(std::size(kGridColumns)), m_grid);
    for (int k = 0; k < int(std::size(kGridColumns)); ++k)
        m_rows->setHeaderData(k, Qt::Horizontal, QString::fromUtf8(kGridColumns[k].title));
    m_grid->setModel(m_rows);
    setupListGrid(m_grid);
    m_grid->setWordWrap(true);
    auto* fix = new QAction(QStringLiteral("Bu Kaydı Düzelt"), m_grid);
    auto* del = new QAction(QStringLiteral("Bu Kaydı Sil"), m_grid);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->addActions({fix, del});
    connect(fix, &QAction::triggered, this, &TizintakipF::loadCurrentRow);
    connect(del, &QAction::triggered, this, &TizintakipF::deleteCurrentRow);
    v->addWidget(m_grid, 1);

    auto* totals = new QGroupBox(QStringLiteral("TOPLAMLAR"), box);
    totals->setObjectName(QStringLiteral("toplamlarPanel"));
    auto* th = new QHBoxLayout(totals);
    const char* const totalBoxes[][2] = {{"izin_isgunu_top", "İşgünü"},        {"izin_hafta_tatili_top", "HaftaTatili"},
                                         {"izin_resmi_tatil_top", "Resmi Tatil"}, {"izin_bayram_gunu_top", "Bayram Tat."},
                                         {"izin_gun_top", "Toplam Tat."},        {"izin_saat_top", "İzin Saat"}};
    // The order of these boxes is a contract with refreshList, which fills m_totals by position:
    // five day sums at 0 to 4, the hours at 5.
    for (const auto& t : totalBoxes) {
        auto* e = namedEdit(t[0], totals, true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(90);
        th->addWidget(new QLabel(QString::fromUtf8(t[1]), totals));
        th->addWidget(e);
        m_totals << e;
    }
    th->addStretch(1);
    v->addWidget(totals);

    auto* printBox = new QGroupBox(box);
    printBox->setObjectName(QStringLiteral("JvRadioGroup1"));
    auto* ph = new QHBoxLayout(printBox);
    m_printChoice = new QButtonGroup(printBox);
    const char* const choices[] = {"Ücretsiz İzin Formu", "Mazeret İzni Formu", "Saatlik İzin Formu", "İzin Liste Raporu",
                                   "Toplam İzin Raporu"};
    // The position of a choice becomes its id, and print() branches on it: 0 to 2 are forms for
    // one leave, 3 the list, 4 the totals. The first starts checked, so checkedId has an answer
    // from the beginning.
    for (int k = 0; k < 5; ++k) {
        auto* rb = new QRadioButton(QString::fromUtf8(choices[k]), printBox);
        rb->setChecked(k == 0);
        m_printChoice->addButton(rb, k);
        ph->addWidget(rb);
    }
    m_printByWorkplace = namedCheck("İşyeri Bazında Yazdır", "isyeriCheck", false, printBox);
    ph->addWidget(m_printByWorkplace);
    auto* printBut = namedButton(QStringLiteral("Yazdır"), QStringLiteral("yazdirBut"), printBox);
    auto* excelBut = namedButton(QStringLiteral("Excel"), QStringLiteral("ExcelBut"), printBox);
    connect(printBut, &QPushButton::clicked, this, &TizintakipF::print);
    connect(excelBut, &QPushButton::clicked, this, [this] { exportExcel(); });
    ph->addWidget(printBut);
    ph->addWidget(excelBut);
    ph->addStretch(1);
    v->addWidget(printBox);
    return box;
}

bool TizintakipF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_people && event->type() == QEvent::KeyPress && m_personnel) {
        // A letter moves the list to the next person whose name (or surname) begins with it.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Arrow keys and Enter carry no letter as their text, so they pass on to the table's own
        // handling.
        if (t.size() == 1 && t.at(0).isLetter()) {
            PersonnelList& list = m_personnel->list();
            int row = list.currentRow();
            // The search goes by the field the list is sorted on, so repeated presses of a letter
            // walk through neighbouring rows.
            const QString field = m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi");
            if (findNextByInitial(*list.model(), row, list.column(field), t))
                list.setCurrentRow(row);
            // The key is used up even without a match; otherwise the table would start its own
            // keyboard search with the same letter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TizintakipF::prepare()
{
    // The people come first: with "Tek Personel İzinleri" ticked, the leaves listed depend on the
    // current row of that list.
    rebuildPersonnelList();
    m_processed->setDate(workingDay());
    refreshList();
}

void TizintakipF::reasonChosen()
{
    const QString reason = m_reason->currentText().trimmed();
    if (reason.isEmpty())
        return;
    // The code is matched together with the blank behind it, so that it is compared as a whole.
    // When no entry has the code, the SGK box keeps its value.
    const QString code = sgkMissingDayCode(reason);
    for (int i = 0; i < m_sgkReason->count(); ++i)
        if (m_sgkReason->itemText(i).startsWith(code + u' ')) {
            m_sgkReason->setCurrentIndex(i);
            return;
        }
}

void TizintakipF::setReasons(const QStringList& reasons)
{
    // Clearing drops a typed reason as well, and the editor then stands on the first reason of the
    // new list, or on none if the list is empty. As code makes the change, reasonChosen does not
    // run and the SGK reason stays.
    m_reason->clear();
    m_reason->addItems(reasons);
    if (!reasons.isEmpty())
        m_reason->setCurrentIndex(0);
}

void TizintakipF::rebuildPersonnelList()
{
    if (!m_personnel)
        return;
    // Left empty, the cutoff hides nobody; it gets a date from the working period only while
    // leavers are to be hidden.
    std::optional<QDate> cutoff;
    if (m_hideLeavers->isChecked())
        cutoff = leaverCutoff(session().period());
    m_personnel->list().showOrdered(m_bySurname->isChecked() ? QStringLiteral("soyadi") : QStringLiteral("adi"), false,
                                    cutoff);
}

void TizintakipF::showWage(const QString& basis, const QVariant& gross, const QVariant& net)
{
    // "H" and "A" select the net wage and its label; other values, an empty one included, select
    // the gross wage.
    const bool isNet = basis == QStringLiteral("H") || basis == QStringLiteral("A");
    m_wageLabel->setText(isNet ? QStringLiteral("Net Ücreti") : QStringLiteral("Brüt Ücreti"));
    const QVariant v = isNet ? net : gross;
    // A wage that is null or empty leaves the box blank, so it cannot be mistaken for a wage of 0.
    m_wage->setText(v.isNull() || v.toString().isEmpty() ? QString() : formatMoney(v.toDouble()));
}

void TizintakipF::pickPerson()
{
    if (!m_personnel || m_personnel->list().rowCount() == 0 || m_personnel->list().currentRow() < 0)
        return;
    const Row p = rowOf(m_personnel->list().currentRecord());
    // Without an id the editor holds a new leave, so saving for the person just picked cannot
    // overwrite the leave loaded before.
    m_izid->clear();
    m_code->setText(p.text(QStringLiteral("pkod")));
    m_name->setText(p.text(QStringLiteral("adi")));
    m_surname->setText(p.text(QStringLiteral("soyadi")));
    m_workplace->setText(p.text(QStringLiteral("isyeri")));
    m_department->setText(p.text(QStringLiteral("calistigi_bolum")));
    m_duty->setText(p.text(QStringLiteral("gorevi")));
    m_mobile->setText(p.text(QStringLiteral("cep_tel")));
    m_perno->setText(p.text(QStringLiteral("perno")));
    m_hired->setText(dateText(p.date(QStringLiteral("giris_tarihi"))));
    m_left->setText(dateText(p.date(QStringLiteral("cikis_tarihi"))));
    // The people list and the stored leaves name their wage columns differently, so showWage takes
    // the values and leaves the lookup to its callers.
    showWage(p.text(QStringLiteral("ucret_bruttenmi")), p.value(QStringLiteral("aldigi_ucret_brut")),
             p.value(QStringLiteral("aldigi_ucret_net")));
    // Kept for findDays, which splits the range with these rest days.
    m_rest = restDaysOf(p.text(kRestDayField), p.text(QStringLiteral("izinlioldugugun2")));
    m_processed->setDate(workingDay());
    // m_total must stand after the four day boxes: emptying one of them runs dayTotal, which would
    // write "0" back into a total already cleared. The leave's dates, reason, SGK reason and
    // deduction mark are not touched, so they carry over to the next person.
    for (QLineEdit* e : {m_description, m_workdays, m_restDays, m_official, m_religious, m_total, m_startTime,
                         m_endTime, m_hours, m_decimal, m_phone, m_address})
        e->clear();
    // Needed because the list may be narrowed to the person just picked.
    refreshList();
}

void TizintakipF::dayTotal()
{
    // Sums the four counts anew at each change: 5 workdays, 1 rest day and 2 official days give 8.
    // Empty boxes add 0.
    m_total->setText(QString::number(boxInt(m_workdays) + boxInt(m_restDays) + boxInt(m_official) + boxInt(m_religious)));
}

// Replaces the four day counts by those worked out from the start and end dates, the holiday
// calendar and the person's rest days. If no split comes back, the counts typed so far stay and
// are only summed again.
void TizintakipF::findDays()
{
    const auto split = splitRange(*m_calendar, m_first->date(), m_last->date(), RestMode::One, m_rest);
    if (split) {
        m_workdays->setText(QString::number(split->workdays));
        m_restDays->setText(QString::number(split->rest));
        m_official->setText(QString::number(split->official));
        m_religious->setText(QString::number(split->religious));
        // The warning comes once the boxes are filled, so the clerk sees the counts it refers to.
        m_calendar->warnUnlisted(split->unlistedYears);
    }
    dayTotal();
}

// Derives the hours from start and end, then the decimal figure from the hours, so the order of
// the two lines matters. The text already in each box is passed in along with the times. Leaving a
// time box and saving call this with `force` false; the "Saat Bul" button calls it with true.
void TizintakipF::findHours(bool force)
{
    m_hours->setText(hoursBox(m_startTime->text(), m_endTime->text(), m_hours->text(), force));
    m_decimal->setText(decimalHoursText(m_hours->text(), m_decimal->text()));
}

// Takes a snapshot of the boxes without checking them, so save() must have settled and checked
// them first. The total of the days is not handed over, only its four parts.
LeaveEntry TizintakipF::entry() const
{
    LeaveEntry e;
    // An empty box reads as 0, which stands for a leave not stored yet.
    e.izid = m_izid->text().toLongLong();
    e.perno = m_perno->text().toInt();
    e.processed = m_processed->date();
    e.first = m_first->date();
    e.last = m_last->date();
    e.returnDay = m_return->date();
    e.workdays = boxInt(m_workdays);
    e.rest = boxInt(m_restDays);
    e.official = boxInt(m_official);
    e.religious = boxInt(m_religious);
    e.startTime = m_startTime->text();
    e.endTime = m_endTime->text();
    e.hours = m_hours->text();
    e.decimalHours = StrToMoney(m_decimal->text());
    e.phone = m_phone->text();
    e.description = m_description->text();
    e.reason = m_reason->currentText();
    // The SGK reason and the payroll month are code boxes, read through codeBoxEntry; the leave
    // reason above is free text and goes as it stands.
    e.sgkReason = codeBoxEntry(m_sgkReason);
    e.address = m_address->text();
    e.deducted = m_deducted->isChecked();
    e.payrollMonth = codeBoxEntry(m_payrollMonth);
    return e;
}

// Finds a person by number among the rows the list holds at the moment, and moves the list's
// current row there. Somebody filtered out is not found, which is why save() lifts the leaver
// filters before it comes here.
std::optional<Row> TizintakipF::listedPerson(int perno)
{
    if (!m_personnel || perno <= 0)
        return std::nullopt;
    PersonnelList& list = m_personnel->list();
    const int col = list.column(QStringLiteral("perno"));
    if (col < 0)
        return std::nullopt;
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.record(r).value(col).toInt() == perno) {
            list.setCurrentRow(r);
            return rowOf(list.record(r));
        }
    return std::nullopt;
}

void TizintakipF::save()
{
    // This comes before anything else so that a refused write changes neither the filters nor the
    // boxes.
    if (!m_record->mayWrite())
        return;
    // A leaver must be in the list to be found: every leaver filter is lifted first.
    if (!m_left->text().isEmpty() && m_personnel) {
        // Unticking the box by code does not rebuild the list; YenidenRaporla does so once, after
        // the filters of the personnel window are lifted too.
        m_hideLeavers->setChecked(false);
        m_personnel->setLeaverFilter(false, false);
        m_personnel->clearRestrictions();
        m_personnel->YenidenRaporla();
    }
    if (!amountEntriesReadable({m_workdays, m_restDays, m_official, m_religious})
        || !checkedEntriesReadable({m_sgkReason, m_payrollMonth, m_phone, m_description, m_address}))
        return;
    // A box still being typed in when the save starts takes its time, or refuses it, first.
    for (QLineEdit* box : {m_startTime, m_endTime, m_hours})
        if (!settleTimeBox(box))
            return;
    // Both results are worked out again before entry() reads the boxes, because a time settled
    // just above may have changed.
    findHours(false);
    dayTotal();
    const LeaveEntry e = entry();
    std::optional<Row> person;
    // The person is looked up only for a leave with workdays or hours. Otherwise, and when the
    // lookup fails, the register gets no person and decides what follows.
    if (e.perno > 0 && (e.workdays != 0 || holdsTime(e.hours)))
        person = listedPerson(e.perno);
    // A correction writes only the boxes changed here: another instance's save of the others stays.
    const qint64 izid = reg().save(e, person, [this](Row& row) { return m_record->othersChangesRefusal(row); });
    // Nothing was stored, so the boxes stay as typed and the clerk can correct them.
    if (izid <= 0)
        return;
    // From here on the editor holds a stored leave, and another "Sakla" corrects it instead of
    // adding a second one. The id must be in its box before begin(), since the record reads its
    // key from there.
    m_izid->setText(QString::number(izid));
    m_record->begin();
    refreshList();
}

qint64 TizintakipF::currentListId() const
{
    const QModelIndex i = m_grid->currentIndex();
    // With nothing highlighted the first row counts as chosen; an empty list gives 0. The id sits
    // in the first cell of a row, whichever column is current.
    if (!i.isValid())
        return m_rows->rowCount() > 0 ? m_rows->item(0, 0)->data(Qt::UserRole).toLongLong() : 0;
    return m_rows->item(i.row(), 0)->data(Qt::UserRole).toLongLong();
}

void TizintakipF::loadCurrentRow()
{
    if (m_rows->rowCount() == 0)
        return;
    loadRow(currentListId());
}

void TizintakipF::loadRow(qint64 izid)
{
    // The leave is read before a box is touched, so one that is no longer there leaves the editor
    // as it was.
    const auto row = reg().load(izid);
    if (!row)
        return;
    const Row& r = *row;
    // Fields read through this helper keep what the box shows when the stored value is empty;
    // those set directly are emptied by it.
    auto ifGiven = [&r](QLineEdit* e, const char* c) {
        const QString v = r.text(QString::fromLatin1(c));
        if (!v.isEmpty())
            e->setText(v);
    };
    m_izid->setText(r.text(QStringLiteral("izid")));
    // Comes after the id is set, because the record finds its key in that box.
    m_record->begin();
    m_code->setText(r.text(QStringLiteral("pkod")));
    m_name->setText(r.text(QStringLiteral("adi")));
    m_surname->setText(r.text(QStringLiteral("soyadi")));
    m_perno->setText(r.text(QStringLiteral("perno")));
    ifGiven(m_workplace, "isyeri");
    ifGiven(m_department, "calistigi_bolum");
    ifGiven(m_duty, "gorevi");
    ifGiven(m_mobile, "cep_tel");
    m_hired->setText(dateText(r.date(QStringLiteral("giris_tarihi"))));
    m_left->setText(dateText(r.date(QStringLiteral("cikis_tarihi"))));
    showWage(r.text(QStringLiteral("ucret_bruttenmi")), r.value(QStringLiteral("brut_ucreti")),
             r.value(QStringLiteral("net_ucreti")));
    const std::pair<QDateEdit*, const char*> dates[] = {{m_processed, "izin_basvuru_tarihi"},
                                                        {m_first, "izin_cikis_tarihi"},
                                                        {m_last, "izin_donus_tarihi"},
                                                        {m_return, "izin_isbasi_tarihi"}};
    {
        // The mark keeps the stored return: without it, setting the end date could move the return
        // to the day after. A date missing from the row leaves its box alone.
        const QScopedValueRollback setting(m_settingDates, true);
        for (const auto& [box, c] : dates)
            if (const QDate d = r.date(QString::fromLatin1(c)); d.isValid())
                box->setDate(d);
    }
    // A stored return counts as chosen, so changing the end does not move it as long as it lies
    // later. m_returnStored lets it give way once the end reaches or passes it.
    m_returnSet = r.date(QStringLiteral("izin_isbasi_tarihi")).isValid();
    m_returnStored = m_returnSet;
    ifGiven(m_description, "aciklama");
    ifGiven(m_address, "izin_adres_genel");
    // Setting the text by code does not run reasonChosen, so the SGK reason stored with the leave
    // stands even if the reason would suggest another.
    if (!r.isEmpty(QStringLiteral("izin_nedeni")))
        m_reason->setCurrentText(r.text(QStringLiteral("izin_nedeni")));
    if (!r.isEmpty(QStringLiteral("sgk_eksik_gun")))
        m_sgkReason->setCurrentText(r.text(QStringLiteral("sgk_eksik_gun")));
    if (!r.isEmpty(QStringLiteral("bordro_ay")))
        m_payrollMonth->setCurrentText(r.text(QStringLiteral("bordro_ay")));
    m_phone->setText(r.text(QStringLiteral("izinde_ulasilacak_telefon")));
    m_workdays->setText(intText(r, QStringLiteral("izin_isgunu")));
    m_restDays->setText(intText(r, QStringLiteral("izin_hafta_tatili")));
    m_official->setText(intText(r, QStringLiteral("izin_resmi_tatil")));
    m_religious->setText(intText(r, QStringLiteral("izin_bayram_gunu")));
    // The stored total must be set after its four parts, since each change of those writes their
    // sum into this box.
    m_total->setText(intText(r, QStringLiteral("izin_gun")));
    // setText does not report editingFinished, so findHours stays out and the stored hours appear
    // as they were saved.
    m_startTime->setText(timeText(r.value(QStringLiteral("izin_cikis_saati"))));
    m_endTime->setText(timeText(r.value(QStringLiteral("izin_donus_saati"))));
    m_hours->setText(timeText(r.value(QStringLiteral("izin_saat_sure"))));
    // Written as money is, because entry() reads the box back with StrToMoney.
    m_decimal->setText(r.isEmpty(QStringLiteral("izin_saat")) ? QString() : formatMoney(r.number(QStringLiteral("izin_saat"))));
    m_deducted->setChecked(r.flag(QStringLiteral("ucretten_dusulecek")));
}

void TizintakipF::clearForNew()
{
    // A new leave of the person already chosen: the person stays, the leave's boxes empty.
    for (QLineEdit* e : {m_izid, m_description, m_startTime, m_endTime, m_hours, m_phone, m_decimal, m_address,
                         m_workdays, m_restDays, m_official, m_religious, m_total})
        e->clear();
    m_processed->setDate(workingDay());
    // The return date is free to follow the end date again. Start, end and return keep the days
    // they show.
    m_returnSet = false;
    m_returnStored = false;
}

// Both ways of deleting end here, so neither skips the question. The list is redrawn only when the
// register reports the leave as removed.
void TizintakipF::confirmAndDelete(qint64 izid)
{
    if (prompter().yesNo(QString::fromUtf8(kMsgDeleteLeave)) != Answer::Yes)
        return;
    if (reg().remove(izid))
        refreshList();
}

void TizintakipF::deleteEdited()
{
    const qint64 izid = m_izid->text().toLongLong();
    // A leave without an id was never stored, so there is nothing to ask about: its boxes are
    // simply emptied.
    if (izid <= 0) {
        clearForNew();
        return;
    }
    confirmAndDelete(izid);
}

void TizintakipF::deleteCurrentRow()
{
    // An empty list ends here, before the question is asked, since there is no id to delete.
    if (m_rows->rowCount() == 0)
        return;
    confirmAndDelete(currentListId());
}

LeaveFilter TizintakipF::filter() const
{
    LeaveFilter f;
    f.singlePerson = m_onePerson->isChecked();
    // The person is the current row of the people list, not the one shown in the editor. Without a
    // current row `perno` keeps its default.
    if (f.singlePerson && m_personnel && m_personnel->list().currentRow() >= 0)
        f.perno = m_personnel->list().currentValue(QStringLiteral("perno")).toInt();
    f.range = m_range->isChecked();
    f.first = m_rangeFirst->date();
    f.last = m_rangeLast->date();
    f.restrictMonth = m_restrictMonth->isChecked();
    f.month = m_payrollMonth->currentText();
    return f;
}

// Rebuilds the list and its totals from one filter, so that both cover the same leaves. What was
// shown goes first: with a closed database the window is left empty instead of showing old rows.
void TizintakipF::refreshList()
{
    m_rows->removeRows(0, m_rows->rowCount());
    for (QLineEdit* t : m_totals)
        t->clear();
    if (!m_db.isOpen())
        return;
    const LeaveFilter f = filter();
    const LeaveRegister r = reg();
    for (const Row& row : r.list(f)) {
        QList<QStandardItem*> items;
        for (const GridColumn& c : kGridColumns) {
            const QString field = QString::fromLatin1(c.field);
            QString text;
            // The name of the field decides its form: "izin_cikis_tarihi" ends in "tarihi" and
            // becomes a date, "izin_saat" a number with two decimals, and the rest go in as text.
            if (field.endsWith(QStringLiteral("tarihi")))
                text = dateText(row.date(field));
            else if (field == QStringLiteral("izin_saat"))
                text = row.isEmpty(field) ? QString() : formatNumber(row.number(field), QStringLiteral("#,###.00"));
            else
                text = row.text(field);
            auto* item = new QStandardItem(text);
            if (field == QStringLiteral("izin_gun") || field == QStringLiteral("izin_saat"))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        // The id is kept unseen in the first cell, where currentListId looks for it; it has no
        // column of its own.
        items[0]->setData(row.integer(QStringLiteral("izid")), Qt::UserRole);
        m_rows->appendRow(items);
    }
    const LeaveSums s = r.totals(f);
    // The order must match the total boxes of buildList, as the values are placed by position.
    const double days[] = {s.workdays, s.rest, s.official, s.religious, s.days};
    for (int k = 0; k < 5; ++k)
        m_totals[k]->setText(formatNumber(days[k], QStringLiteral("#,###")));
    m_totals[5]->setText(formatNumber(s.hours, QStringLiteral("#,###.00")));
    // Highlighting the first row gives "Düzelt", "Bu Kaydı Sil" and the prints a leave to work on
    // at once. The highlight from before the redraw is not restored.
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, 0));
}

void TizintakipF::print()
{
    // The highlighted leave is loaded first, so the forms print what is stored and changes typed
    // but not saved are replaced. With an empty list the editor keeps its leave, or none, which
    // the test of the id below catches.
    loadCurrentRow();
    const int choice = m_printChoice->checkedId();
    const PrintCompany company = PrintCompany::current();
    const LeaveRegister r = reg();
    std::unique_ptr<reporting::Report> report;
    if (choice <= 2) {
        const qint64 izid = m_izid->text().toLongLong();
        if (izid < 1) {
            prompter().info(QString::fromUtf8(kMsgSaveFirst));
            return;
        }
        const auto leave = r.load(izid);
        if (!leave)
            return;
        // The person is read from the company file by number, so a leaver is found too.
        const QSqlDatabase companyDb = m_companyDb.isValid() ? m_companyDb : connections().db(Conn::Company);
        std::optional<Row> person;
        // A failed read is treated like a person not found: no form is made.
        try {
            person = RowStore(companyDb, QStringLiteral("pers")).first(Where(QStringLiteral("perno"), leave->integer(QStringLiteral("perno"))));
        } catch (const std::exception&) {
        }
        if (!person)
            return;
        // The workplace is taken from the editor's box, which loadRow has just filled, and only
        // when printing by workplace is ticked.
        const auto workplace = m_printByWorkplace->isChecked() ? workplaceNamed(companyDb, m_workplace->text()) : std::nullopt;
        // The button id is cast straight to the form, so the first three choices of buildList must
        // stay in the order of RequestForm.
        report = registerRequestForm(RequestForm(choice), *leave, *person, company, employerMemos(company, workplace),
                                     companyLogoFile(company.kodu));
        // The days of the leave: from the day out to the day before the return.
        const QDate out = leave->date(QStringLiteral("izin_cikis_tarihi")), back = leave->date(QStringLiteral("izin_donus_tarihi"));
        // From the 3rd with a stored end of the 6th, the period is the 3rd to the 5th. If the end
        // is missing or not later than the start, it is the first day alone.
        if (report)
            report->setFilePeriod(dateRangePeriodText(out, back.isValid() && back > out ? back.addDays(-1) : out));
    } else if (choice == 3) {
        report = registerListReport(r.list(filter()), r.totals(filter()), company);
    } else {
        refreshList();
        // The person lines, their TOPLAM line and the list on the screen hold the same leaves.
        report = registerTotalReport(r.personTotals(filter()), r.totals(filter()), company, m_rangeFirst->date(),
                                     m_rangeLast->date());
    }
    if (!report)
        return;
    // The list and the totals take their period from the filter; the request forms have been given
    // the days of their own leave above.
    if (choice > 2)
        report->setFilePeriod(filePeriod());
    // A preview function set from outside takes the place of the preview window. The report is
    // destroyed when print() returns, so that function must not keep a reference to it.
    if (m_preview)
        m_preview(*report);
    else
        report->showPreview(this);
}

QString TizintakipF::filePeriod() const
{
    // What the filter chose: the payroll month, else the two dates, else every leave there is.
    const LeaveFilter f = filter();
    // A month text that cannot be read does not end the choice here; the dates or the leaves
    // themselves are tried next.
    if (f.restrictMonth)
        if (const std::optional<WorkingPeriod> m = WorkingPeriod::fromText(f.month.trimmed()))
            return contentPeriodText({*m});
    if (f.range)
        return dateRangePeriodText(f.first, f.last);
    // Without a filter on time, the period comes from the leaves listed. Both ends count, so a
    // leave from May into June adds both months; missing dates are skipped.
    QList<WorkingPeriod> months;
    for (const Row& row : reg().list(f))
        for (const char* field : {"izin_cikis_tarihi", "izin_donus_tarihi"})
            if (const QDate d = row.date(QString::fromLatin1(field)); d.isValid())
                months << WorkingPeriod(d.year(), d.month());
    return contentPeriodText(months);
}

QString TizintakipF::exportExcel()
{
    const QDate first = m_rangeFirst->date(), last = m_rangeLast->date();
    // The workbook holds one total per person under the current filter, read anew from the
    // register, so it does not depend on the rows on the screen. The two range dates go along
    // whether or not the range filter is ticked.
    const XlsxWriter book = registerRangeBook(reg().personTotals(filter()), PrintCompany::current().firmaadi, first, last);
    return openWorkbook(book, QStringLiteral("İzin Raporu"), this, false, filePeriod());
}

// Empties only what is shown. Filters and editor stay as they are, and the next refreshList fills
// the list again.
void TizintakipF::closeTable()
{
    m_rows->removeRows(0, m_rows->rowCount());
    for (QLineEdit* t : m_totals)
        t->clear();
}

} // namespace velmora::leave
