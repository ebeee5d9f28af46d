/*
 * Lets the user define work shifts: a form of boxes edits one shift and a grid below it lists the
 * stored ones. The boxes and ShiftStore exchange data through a ShiftEditor, which editor()
 * gathers and showEditor() spreads back, while the hidden m_key box carries the record's izid. The
 * grid's menu actions find their shift by the key kept in the first cell of the current row.
 * showEditor() begins m_record anew, and sakla() asks that record before it writes. A login with
 * an open database refills the grid and the shift lists that other windows offer.
 */
#include "timekeeping/TvardiyaF.h"

#include "common/checked_entry.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "personnel/card_fields.h"
#include "shell/status_bar.h"
#include "shell/windows.h"
#include "timekeeping/clock_box.h"
#include "timekeeping/clock_time.h"
#include "timekeeping/timeclock_schema.h"

#include <QComboBox>
#include <QHash>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::timekeeping {

namespace {
QComboBox* dayCombo(const char* name, const QString& initial, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true); // a typed word is stored as typed
    c->addItem(kNoDay);
    c->addItems(weekdayNames());
    // The box has to be editable by now: only then does setCurrentText() take a text that is not
    // in the list. A fixed list would ignore it.
    c->setCurrentText(initial);
    return c;
}

// Pairs of database field and column heading, in grid order. refreshGrid() picks the format from
// the field name: the two "cal_saat" fields are decimals, "vardiya_adi" and the "tatil" fields
// plain text, and whatever is left is read as a clock time. A field of another kind added here
// needs its own branch there.
const char* const kGridColumns[][2] = {
    {"vardiya_adi", "Vardiya Adı"},         {"gunluk_ise_gelis_saati", "İşbaşı Saati"},
    {"gunluk_isten_cikis_saati", "Çıkış Saati"}, {"yemek_saat_sure", "Yemek Saati"},
    {"gunluk_cal_saat", "Çalışma S."},      {"yarim_gun_ise_gelis", "Y.G.İşbaşı S."},
    {"yarim_gun_isten_cikis", "Y.G.Çıkış S."}, {"yarim_gun_cal_saat", "YG Çal.SS"},
    {"tatil_gun1", "Tam Gün Tatil1"},       {"tatil_gun2", "Tam Gün Tatil2"},
    {"tatil_gun_yarim", "Yarım Gün Tatil"}};
} // namespace

// Either combo may be null and is then skipped, so a caller can pass just the list it has. With
// the database closed the standard shift is the one item offered.
void fillShiftLists(const QSqlDatabase& clockDb, QComboBox* clockFilter, QComboBox* cardCombo)
{
    const QStringList items = clockDb.isOpen() ? ShiftStore(clockDb).listItems() : QStringList{kStandardShift};
    if (clockFilter) {
        clockFilter->clear();
        clockFilter->addItems(items);
    }
    if (cardCombo) {
        // The card keeps showing the person's shift when it is still offered.
        const QVariant current = cardCombo->currentData();
        // The person's shift was read before this line because clear() drops it. After refilling,
        // findData() gives -1 for a shift that is no longer in the list, and the card then shows
        // no choice instead of someone else's shift. The -1 is also set when nothing was chosen
        // before, since a combo may select its first item by itself while it is filled.
        cardCombo->clear();
        for (const QString& n : items)
            cardCombo->addItem(n, n);
        cardCombo->setCurrentIndex(current.isValid() ? cardCombo->findData(current) : -1);
    }
}

// The database comes as a function, not as a connection: each action calls m_db() afresh, so the
// window can stay open while the company or year changes.
TvardiyaF::TvardiyaF(std::function<QSqlDatabase()> clockDb, QWidget* parent) : QWidget(parent), m_db(std::move(clockDb))
{
    setObjectName(QStringLiteral("vardiyaF"));
    setWindowTitle(QStringLiteral("Velmora - Vardiya Tanımlamaları"));
    auto* root = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Çalışma Saatleri (Vardiya) Tanımlamaları"), this);
    header->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    root->addWidget(header);

    auto* editors = new QHBoxLayout;
    auto* full = new QFormLayout;
    m_name = namedEdit("vardiyaadiEdit", this);
    // The name's field holds 15 characters: a longer name is refused by the caption, never cut.
    markTextEntry(m_name, QStringLiteral("Vardiya Adı"), 15);
    m_start = makeClockBox("GelisSaatiEdit", this);
    m_end = makeClockBox("CikisSaatiEdit", this);
    m_meal = makeClockBox("yemekEdit", this, QStringLiteral("01:00"));
    // The worked time has two boxes, a clock time here and a decimal number in m_decimal.
    // saatibul() fills both from one result so that they agree; the half day has the same pair.
    m_worked = makeClockBox("CalisSureSaatEdit", this);
    m_decimal = namedEdit("calismanumberEdit", this, true);
    full->addRow(QStringLiteral("Vardiya Adı"), m_name);
    full->addRow(QStringLiteral("İşe Geliş Saati"), m_start);
    full->addRow(QStringLiteral("İşten Çıkış Saati"), m_end);
    full->addRow(QStringLiteral("Yemek Saati Süresi"), m_meal);
    full->addRow(QStringLiteral("Çalışma Saat"), m_worked);
    full->addRow(QStringLiteral("Çalışma Süresi"), m_decimal);
    auto* half = new QFormLayout;
    m_rest1 = dayCombo("tamtatil1ComboBox", QStringLiteral("Pazar"), this);
    m_rest2 = dayCombo("tamtatil2ComboBox", kNoDay, this);
    m_half = dayCombo("yarimtatilComboBox", kNoDay, this);
    m_halfStart = makeClockBox("YGGelisSaatiEdit", this);
    m_halfEnd = makeClockBox("YGCikisSaatiEdit", this);
    m_halfWorked = makeClockBox("YGCalisSureSaatEdit", this);
    m_halfDecimal = namedEdit("YGcalismanumberEdit", this, true);
    m_key = namedEdit("kayitnoEdit", this, true);
    // Hidden but in use: editor() takes the izid from this box, and m_record reads it as the key
    // of the record being edited.
    m_key->hide();
    half->addRow(QStringLiteral("Tam Gün Tatil Günü1"), m_rest1);
    half->addRow(QStringLiteral("Tam Gün Tatil Günü2"), m_rest2);
    half->addRow(QStringLiteral("Yarım Gün Tatil Günü"), m_half);
    half->addRow(QStringLiteral("Y.G. İşe Geliş Saati"), m_halfStart);
    half->addRow(QStringLiteral("Y.G. İşten Çıkış Saati"), m_halfEnd);
    half->addRow(QStringLiteral("Y.G. Çalışma Saat"), m_halfWorked);
    half->addRow(QStringLiteral("Y.G. Çalışma Süresi"), m_halfDecimal);
    editors->addLayout(full);
    editors->addLayout(half);
    auto* buttons = new QVBoxLayout;
    auto* find = namedButton(QStringLiteral("Saat Bul"), QStringLiteral("saatbulBut"), this);
    auto* save = namedButton(QStringLiteral("Sakla"), QStringLiteral("sakla"), this);
    auto* copy = namedButton(QStringLiteral("Kayıtları Başka Firma/Yıla Eklemek İçin Panoya Kopyala"),
                             QStringLiteral("JvXPButton33"), this);
    auto* paste = namedButton(QStringLiteral("Başka Firma/Yıldaki Panoya Kopyalanmış Kayıtları Ekle"),
                              QStringLiteral("JvXPButton34"), this);
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("JvXPButton3"), this);
    for (QWidget* b : {find, save, copy, paste, close})
        buttons->addWidget(b);
    buttons->addStretch();
    editors->addLayout(buttons);
    editors->addStretch();
    root->addLayout(editors);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("gorevgrid"));
    m_grid->setColumnCount(int(std::size(kGridColumns)));
    QStringList titles;
    for (const auto& c : kGridColumns)
        titles << QString::fromUtf8(c[1]);
    m_grid->setHorizontalHeaderLabels(titles);
    // Cells are for display, so a shift changes through the boxes alone. Whole-row, single
    // selection makes the current row stand for one shift, which currentKey() relies on.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(m_grid);
    menu->addAction(QStringLiteral("Değşitir"), this, &TvardiyaF::Yukle)->setObjectName(QStringLiteral("Deitir1"));
    menu->addAction(QStringLiteral("Sil"), this, &TvardiyaF::Sil)->setObjectName(QStringLiteral("Sil1"));
    // The point arrives in viewport coordinates. Mapping it from the grid itself would shift the
    // menu by the size of the headers.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    root->addWidget(m_grid, 1);
    m_status = new shell::PanelStatusBar(this);
    root->addWidget(m_status);
    // Enter moves to the next control in the editor's boxes.
    for (QWidget* box : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box))
            enterMovesOn(box);

    connect(find, &QPushButton::clicked, this, &TvardiyaF::saatibul);
    connect(save, &QPushButton::clicked, this, &TvardiyaF::sakla);
    connect(copy, &QPushButton::clicked, this, &TvardiyaF::copyShifts);
    connect(paste, &QPushButton::clicked, this, &TvardiyaF::pasteShifts);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Another company or year: the shift in the editor is forgotten, and the lists offer that
    // file's shifts (not the previous file's).
    m_record = new EditedRecord(this, m_db,
                                {shiftTableDef().name, QStringLiteral("sakla"), [this] { return QVariant(m_key->text()); },
                                 [this](const QVariant& key) { showEditor(ShiftStore(m_db()).load(key.toLongLong())); },
                                 [this] {
                                     // The grid is emptied here and not read again; the loggedIn
                                     // handler below fills it once the new database is open.
                                     Bosalt();
                                     m_grid->setRowCount(0);
                                 }});
    // Translates a database field into the caption of its box. Mind the near twins: the names
    // ending in "_tarih" belong to the clock boxes, those without it to the decimal boxes. A field
    // missing from the table yields a null widget for captionOf().
    m_record->setCaptions([this](const QString& field) {
        const QHash<QString, QWidget*> boxes{{QStringLiteral("vardiya_adi"), m_name},
                                             {QStringLiteral("gunluk_ise_gelis_saati"), m_start},
                                             {QStringLiteral("gunluk_isten_cikis_saati"), m_end},
                                             {QStringLiteral("yemek_saat_sure"), m_meal},
                                             {QStringLiteral("gunluk_cal_saat_tarih"), m_worked},
                                             {QStringLiteral("gunluk_cal_saat"), m_decimal},
                                             {QStringLiteral("tatil_gun1"), m_rest1},
                                             {QStringLiteral("tatil_gun2"), m_rest2},
                                             {QStringLiteral("tatil_gun_yarim"), m_half},
                                             {QStringLiteral("yarim_gun_ise_gelis"), m_halfStart},
                                             {QStringLiteral("yarim_gun_isten_cikis"), m_halfEnd},
                                             {QStringLiteral("yarim_gun_cal_saat_tarih"), m_halfWorked},
                                             {QStringLiteral("yarim_gun_cal_saat"), m_halfDecimal}};
        return EditedRecord::captionOf(boxes.value(field));
    });
    connect(&session(), &Session::loggedIn, this, [this] {
        if (m_db().isOpen()) {
            VardiyaAyarla();
            refreshGrid();
        }
    });
}

// Either window may be absent, and its combo then stays null, which fillShiftLists() accepts.
void TvardiyaF::VardiyaAyarla()
{
    QComboBox* filter = nullptr;
    QComboBox* card = nullptr;
    // The windows open now; one made later is filled when it is made.
    if (QWidget* clock = shell::WindowRegistry::existing(QStringLiteral("GelisGidisF")))
        filter = clock->findChild<QComboBox*>(QStringLiteral("vardiyaCombo"));
    if (QWidget* ozluk = shell::WindowRegistry::existing(QStringLiteral("ozluk")))
        card = ozluk->findChild<QComboBox*>(QStringLiteral("JvDBComboBox20"));
    fillShiftLists(m_db(), filter, card);
    m_loaded = true;
}

// Takes the boxes as they stand, without judging them. An empty key box converts to 0, so a shift
// without a record has izid 0.
ShiftEditor TvardiyaF::editor() const
{
    ShiftEditor e;
    e.izid = m_key->text().toLongLong();
    e.name = m_name->text();
    e.start = clockText(m_start);
    e.end = clockText(m_end);
    e.meal = clockText(m_meal);
    e.worked = clockText(m_worked);
    e.decimal = m_decimal->text();
    e.restDay1 = m_rest1->currentText();
    e.restDay2 = m_rest2->currentText();
    e.halfDay = m_half->currentText();
    e.halfStart = clockText(m_halfStart);
    e.halfEnd = clockText(m_halfEnd);
    e.halfWorked = clockText(m_halfWorked);
    e.halfDecimal = m_halfDecimal->text();
    return e;
}

// Loading, clearing and a reload asked for by m_record all pass through here. The key mirrors
// editor(): an izid of 7 is written as "7" and read back as 7, while 0 becomes an empty box and
// reads as 0 again.
void TvardiyaF::showEditor(const ShiftEditor& e)
{
    m_key->setText(e.izid > 0 ? QString::number(e.izid) : QString());
    m_name->setText(e.name);
    setClockText(m_start, e.start);
    setClockText(m_end, e.end);
    setClockText(m_meal, e.meal);
    setClockText(m_worked, e.worked);
    m_decimal->setText(e.decimal);
    m_rest1->setCurrentText(e.restDay1);
    m_rest2->setCurrentText(e.restDay2);
    m_half->setCurrentText(e.halfDay);
    setClockText(m_halfStart, e.halfStart);
    setClockText(m_halfEnd, e.halfEnd);
    setClockText(m_halfWorked, e.halfWorked);
    m_halfDecimal->setText(e.halfDecimal);
    // Comes last, when the boxes hold all of e; begun earlier, the record would start from a
    // half-filled editor.
    if (m_record)
        m_record->begin();
}

// Works on the boxes alone and stores nothing. computeShift() gets all five times before a box is
// written, so a refusal leaves the typed values in place.
void TvardiyaF::saatibul()
{
    try {
        const ShiftResult r = computeShift({clockText(m_start), clockText(m_end), clockText(m_meal),
                                            clockText(m_halfStart), clockText(m_halfEnd)});
        if (!r.refusal.isEmpty()) {
            prompter().info(r.refusal);
            return;
        }
        setClockText(m_start, r.boxes.start);
        setClockText(m_halfStart, r.boxes.halfStart);
        // The worked time is replaced only if an end time is present. With the full day's end
        // filled and the half day's end blank, m_worked and m_decimal are renewed while the two
        // half-day results keep what they showed.
        if (holdsTime(clockText(m_end))) {
            setClockText(m_worked, r.worked);
            m_decimal->setText(r.workedDecimal);
        }
        if (holdsTime(clockText(m_halfEnd))) {
            setClockText(m_halfWorked, r.halfWorked);
            m_halfDecimal->setText(r.halfDecimal);
        }
    } catch (const ClockTimeError& e) {
        prompter().info(e.message());
    }
}

// An unreadable name or a record that may not be written stops the save before the store is
// touched. A refusal can come back as text or as a ClockTimeError; both end in the same message,
// and the editor keeps its contents so the user can correct them.
void TvardiyaF::sakla()
{
    if (!checkedEntriesReadable({m_name}) || !m_record->mayWrite())
        return;
    ShiftEditor e = editor();
    QString refusal;
    try {
        // Only the boxes changed here: another instance's save of the others stays.
        refusal = ShiftStore(m_db()).save(e, [this](Row& row) { return m_record->othersChangesRefusal(row); });
    } catch (const ClockTimeError& err) {
        refusal = err.message();
    }
    if (!refusal.isEmpty()) {
        prompter().info(refusal);
        return;
    }
    m_key->setText(QString::number(e.izid));
    Bosalt();
    refreshGrid();
    // The flag stays down until VardiyaAyarla() has refilled the lists, as raising it is that
    // method's last step.
    m_loaded = false;
    VardiyaAyarla();
}

// Gives 0 when no row is current or its first cell is missing; Yukle() and Sil() take that as
// nothing to do.
qint64 TvardiyaF::currentKey() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || !m_grid->item(row, 0))
        return 0;
    return m_grid->item(row, 0)->data(Qt::UserRole).toLongLong();
}

// Reads the shift from the store again instead of copying the grid's texts, because the grid has
// no columns for the two "_tarih" fields.
void TvardiyaF::Yukle()
{
    const qint64 key = currentKey();
    if (key > 0)
        showEditor(ShiftStore(m_db()).load(key));
}

void TvardiyaF::Sil()
{
    // Read once, before the question, so the shift removed and the one compared with the editor
    // are the same. An editor without a record has key 0, never equals a key above 0, and so keeps
    // its typed text.
    const qint64 key = currentKey();
    if (key <= 0)
        return;
    if (prompter().yesNo(kMsgShiftDelete, Icon::Question, QStringLiteral("Velmora")) == Answer::No)
        return;
    ShiftStore(m_db()).remove(key);
    // The editor holding the shift deleted here lets go of it: its save would find it gone.
    if (m_key->text().toLongLong() == key)
        Bosalt();
    refreshGrid();
}

// Copying and pasting share shiftBuffer(), and each asks m_db() when pressed, so the two can run
// against different databases.
void TvardiyaF::copyShifts() { ShiftStore(m_db()).copy(shiftBuffer()); }

void TvardiyaF::pasteShifts()
{
    ShiftStore(m_db()).paste(shiftBuffer());
    refreshGrid();
}

// Starts from the current contents, so whatever clearShiftEditor() leaves alone returns to its box
// unchanged. Passing through showEditor() also begins m_record again.
void TvardiyaF::Bosalt()
{
    ShiftEditor e = editor();
    clearShiftEditor(e);
    showEditor(e);
}

void TvardiyaF::refreshGrid()
{
    // Emptied before the check, so a closed database shows no rows instead of the previous ones.
    m_grid->setRowCount(0);
    if (!m_db().isOpen())
        return;
    const std::vector<Row> rows = ShiftStore(m_db()).store().list({}, {{QStringLiteral("izid")}});
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(std::size(kGridColumns)); ++c) {
            const QString field = QString::fromLatin1(kGridColumns[c][0]);
            QString text;
            // An empty field gives a blank cell, where number() alone could suggest a stored zero.
            // For example, "gunluk_cal_saat" goes through decimalText(), but "yemek_saat_sure"
            // falls to the last branch and is shown as a time.
            if (field.endsWith(QLatin1String("_saat")) && (field == QLatin1String("gunluk_cal_saat") || field == QLatin1String("yarim_gun_cal_saat")))
                text = rows[size_t(r)].isEmpty(field) ? QString() : decimalText(rows[size_t(r)].number(field));
            else if (field.startsWith(QLatin1String("tatil")) || field == QLatin1String("vardiya_adi"))
                text = rows[size_t(r)].text(field);
            else
                text = rows[size_t(r)].isEmpty(field) ? QString() : boxFromStored(rows[size_t(r)].value(field));
            auto* item = new QTableWidgetItem(text);
            // The first column carries the izid for currentKey(), whichever field is shown there;
            // without it the menu actions would find key 0 and do nothing.
            if (c == 0)
                item->setData(Qt::UserRole, rows[size_t(r)].integer(QStringLiteral("izid")));
            // Odd records light yellow, the others white.
            item->setBackground(r % 2 == 0 ? QColor(255, 255, 192) : QColor(Qt::white));
            // The grid takes ownership of the item and deletes it when the next refresh drops the
            // rows.
            m_grid->setItem(r, c, item);
        }
    }
    m_grid->resizeColumnsToContents();
}

} // namespace velmora::timekeeping
