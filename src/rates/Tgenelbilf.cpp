/*
 * Builds and drives the window of tax and social security rates, where two kinds of data are
 * edited side by side. The rates of the chosen period live in m_editor, and typing, leaving a box
 * or ticking a flag passes the value on to it. The payroll options live only in their boxes until
 * options() collects them. Builders register each box in a map by field or control name, and
 * showing, collecting and captions work through those maps. Saving writes the options first and
 * the rates row after them, once every figure can be read.
 */
#include "rates/Tgenelbilf.h"

#include "common/enter_moves.h"
#include "common/amount_text.h"
#include "common/date_text.h"
#include "common/edited_record.h"
#include "common/record_edit.h"
#include "common/widget_helpers.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/session.h"
#include "rates/month_params.h"
#include "rates/vergi_schema.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Returning a reference to the pointer lets the constructor set it and the destructor clear it
// through the same function that genelbilf() reads.
Tgenelbilf*& instance()
{
    static Tgenelbilf* w = nullptr;
    return w;
}

// Used for the period boxes and the grid alike, so a date looks the same in both; the placeholder
// "gg.aa.yyyy" tells the user the same order.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Turns a stored value into the text of its box, the way back from typed(). An unknown column and
// a null value both give an empty text, so a rate that was not entered does not look like a zero.
QString shown(const QString& field, const QVariant& v)
{
    const ColumnDef* f = rates::vergiColumn(field);
    if (!f || v.isNull() || !v.isValid())
        return {};
    switch (f->type) {
    case ColumnType::Date: return v.toDate().toString(kDateFormat);
    case ColumnType::Money: return formatMoney(v.toDouble());
    // The four places after the point are optional: 14 shows as "14" and 0.759 as "0.759".
    case ColumnType::Real: return formatNumber(v.toDouble(), QStringLiteral("0.####"));
    case ColumnType::Integer: return QString::number(v.toInt());
    default: return v.toString();
    }
}

// Both the marking of a box and the reading of its text take the rule from here, so a box cannot
// accept a figure that typed() then refuses.
AmountRule fieldRule(const QString& field) { return rates::vergiFieldDomain(field); }

// The caption of the label last put beside a box, which names the boxes after it.
QString& lastCaption()
{
    // Written by caption() and read by fieldEdit(), so the order in which a tab creates its labels
    // and boxes decides the name a box gets in messages.
    static QString c;
    return c;
}

// What was typed, as the field stores it; nullopt when it is no value of the field.
std::optional<QVariant> typed(const QString& field, const QString& text)
{
    // Three outcomes have to be told apart: a value, a null value for an emptied box, and nullopt
    // for a text the field cannot hold. Callers write the first two to the row and leave the row
    // alone on the third.
    const ColumnDef* f = rates::vergiColumn(field);
    if (!f)
        return std::nullopt;
    // An emptied box is a valid entry that clears the field, so this test comes before the date
    // and figure readings, which would have no value to give.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (f->type == ColumnType::Date) {
        const std::optional<QDate> d = dateOf(text);
        return d ? std::optional<QVariant>(*d) : std::nullopt;
    }
    // Text is stored as typed, spaces included; the trim above serves only to find an empty entry.
    if (f->type == ColumnType::Text || f->type == ColumnType::Flag)
        return QVariant(text);
    const std::optional<double> v = amountFor(text, fieldRule(field));
    if (!v)
        return std::nullopt;
    if (f->type == ColumnType::Integer)
        return QVariant(static_cast<int>(*v));
    return QVariant(f->type == ColumnType::Money ? R2(*v) : R4(*v));
}

// Besides making the label it records the text for the boxes that follow. Headings and notes go
// through here too, so a box created after one of them needs its own label or an explicit caption.
QLabel* caption(const QString& text, QWidget* parent)
{
    lastCaption() = text;
    return new QLabel(text, parent);
}

// Hands the label back so that it can be named inside an addWidget call.
QLabel* named(QLabel* label, const char* objectName)
{
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// Keys an option edit takes: every key, a point, a minus or a letter kept as typed ("1.5"
// dropped to 15 would be another figure); the box's rule refuses what is no figure of it, by its
// caption, and nothing is saved from it.
bool keyAllowed(const QKeyEvent*, bool) { return true; }

} // namespace

// Gives nullptr before the window is built and after it is destroyed, so callers have to test the
// result.
Tgenelbilf* genelbilf() { return instance(); }

// The tabs have to be built before the options are set, because setOptions() looks up each box by
// name and uses the pointer untested. FormHide() comes last and fills the grid and the boxes from
// the session's period.
Tgenelbilf::Tgenelbilf(QSqlDatabase ratesDb, QWidget* parent) : QWidget(parent), m_editor(ratesDb)
{
    setObjectName(QStringLiteral("genelbilf"));
    setWindowTitle(QStringLiteral("Velmora - Vergi ve SGK Oranları"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    m_tabs->addTab(buildBrackets(), QStringLiteral("VERGİ DİLİMLERİ"));
    m_tabs->addTab(buildPremiums(), QStringLiteral("SGK ORANLARI"));
    m_tabs->addTab(buildAllowances(), QStringLiteral("EK YARDIMLAR"));
    m_tabs->addTab(buildLabourLaw(), QStringLiteral("İŞ KANUNU VE DİĞER ORANLAR"));
    m_tabs->setCurrentIndex(0);
    layout->addWidget(scrollingArea(m_tabs, this), 1); // the buttons below stay in sight
    layout->addWidget(buildButtons());
    // Wide enough for the widest tab's rows of rates, so that none scrolls sideways.
    resize(1200, 740);

    // Kept as the state of the file at reading time; saving compares the boxes with it to find
    // which options were changed here.
    m_loadedOptions = rates::readPayrollOptions();
    setOptions(m_loadedOptions);
    // Lets the editor name a field by the label the user sees instead of by its column name.
    m_editor.fieldCaption = [this](const QString& field) { return captionOf(field); };
    // From here on a reader of the live options gets what the boxes show, saved or not. The
    // function holds this window's pointer, so the destructor has to withdraw it.
    rates::setLivePayrollOptionsSource([this] { return options(); });
    instance() = this;
    FormHide();
}

Tgenelbilf::~Tgenelbilf()
{
    // A box losing the focus while the window is taken down must not reach the editor,
    // which is gone by then.
    for (QLineEdit* e : std::as_const(m_edits))
        e->disconnect(this);
    // The option boxes need the same: optionLeft() would otherwise run on a half-destroyed window.
    for (QLineEdit* e : std::as_const(m_optionEdits))
        e->disconnect(this);
    // Should a second window have registered itself since, its pointer and its options source stay
    // in place.
    if (instance() == this) {
        instance() = nullptr;
        rates::setLivePayrollOptionsSource({});
    }
}

// ---- building ----

QLineEdit* Tgenelbilf::fieldEdit(const QString& field, const QString& objectName, const QString& caption)
{
    // Creates the box of one rates column and ties it to the editor. Without an object name it
    // takes the column's name, and without a caption it takes the last label made, so the label
    // has to be created just before the box.
    auto* e = new QLineEdit(this);
    e->setObjectName(objectName.isEmpty() ? field : objectName);
    const ColumnDef* f = rates::vergiColumn(field);
    // A figure is read by the one reading: a text that is no figure of the field is refused
    // with the message and stays, and the row keeps its value.
    if (f && f->type != ColumnType::Date && f->type != ColumnType::Text && f->type != ColumnType::Flag)
        markAmountEntry(e, (caption.isEmpty() ? lastCaption() : caption).simplified(), fieldRule(field));
    // Flags are right-aligned along with the figures, though they were left out of the figure rule
    // above.
    if (f && f->type != ColumnType::Date && f->type != ColumnType::Text)
        e->setAlignment(Qt::AlignRight);
    // Stops the typing at the column's width, so a longer text cannot be entered by hand.
    if (f && f->type == ColumnType::Text && f->width > 0)
        e->setMaxLength(f->width);
    e->setMaximumWidth(f && f->type == ColumnType::Integer ? 60 : 130);
    m_edits.insert(field, e);
    e->installEventFilter(this);
    // textEdited comes only from the user's typing, not from setText(), so filling the boxes in
    // showRow() does not write back to the editor or start an edit.
    connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) { fieldTyped(field, t); });
    // The two period dates take their own path, since the editor can refuse a date on leaving and
    // a start date can bring a proposed end date with it.
    connect(e, &QLineEdit::editingFinished, this, [this, field, e] {
        if (field == rates::kStart || field == rates::kEnd)
            dateLeft(field, e);
        else
            fieldLeft(field, e);
    });
    enterMovesOn(e); // Enter moves to the next control, Shift+Enter to the previous one
    return e;
}

// The flag is stored as "E" or "H". The clicked signal is used because setChecked() does not raise
// it, so showRow() can tick the boxes without changing the row.
QCheckBox* Tgenelbilf::flagBox(const QString& field, const QString& text)
{
    auto* c = new QCheckBox(text, this);
    c->setObjectName(field);
    m_flags.insert(field, c);
    connect(c, &QCheckBox::clicked, this, [this, field](bool on) {
        m_editor.setValue(field, on ? QStringLiteral("E") : QStringLiteral("H"));
    });
    return c;
}

// The object name does several jobs: it selects the rule, is the key in m_optionEdits, and is the
// name by which options() and setOptions() find the box. Renaming one means changing every one of
// these places.
QLineEdit* Tgenelbilf::optionEdit(const QString& objectName, const QString& caption)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(objectName);
    const AmountRule domain = rates::payrollOptionDomain(objectName);
    const bool wholeNumber = domain.whole;
    markAmountEntry(e, caption, domain);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    // Remembered on the box for optionLeft(), which must not turn a whole number into a money
    // text.
    e->setProperty("wholeNumber", wholeNumber);
    e->installEventFilter(this);
    m_optionEdits.insert(objectName, e);
    connect(e, &QLineEdit::editingFinished, this, [this, e] { optionLeft(e); });
    enterMovesOn(e); // Enter moves to the next control, Shift+Enter to the previous one
    return e;
}

// No signal is connected: a tick changes nothing until options() is asked, either by a reader of
// the live options or by saving.
QCheckBox* Tgenelbilf::optionBox(const QString& objectName, const QString& text)
{
    auto* c = new QCheckBox(text, this);
    c->setObjectName(objectName);
    m_optionBoxes.insert(objectName, c);
    return c;
}

QWidget* Tgenelbilf::buildHeader()
{
    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    // The shared title is just the starting text; setRatesSource() replaces it when a company
    // keeps its own rates.
    m_title = new QLabel(rates::kTitleShared, panel);
    m_title->setObjectName(QStringLiteral("Label102"));
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    m_title->setFont(f);
    g->addWidget(m_title, 0, 0, 1, 4);

    m_grid = new QTableWidget(0, 2, panel);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Başlangıç Tarihi"), QStringLiteral("Bitiş Tarihi")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Low enough that the window with its tallest tab fits a 1280x800 screen; the grid scrolls.
    m_grid->setMinimumHeight(100);
    m_grid->setMaximumHeight(120);
    m_grid->setMinimumWidth(260);
    // Filling the grid moves the current cell as well. Without the m_showing test that would lead
    // back into gridRowChosen() and from there into showGrid() again. A move between the two
    // columns of one row is passed over too.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev, int) {
        if (!m_showing && row != prev)
            gridRowChosen(row);
    });
    g->addWidget(m_grid, 1, 0, 4, 1);

    g->addWidget(caption(QStringLiteral("Başlangıç Tarihi"), panel), 1, 1);
    // fieldEdit() puts no figure rule on a date column, so markDateEntry() below adds the date
    // check, under its own caption.
    m_start = fieldEdit(rates::kStart, QStringLiteral("JvDBDateEdit3"));
    m_start->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    markDateEntry(m_start, QStringLiteral("Başlangıç Tarihi"));
    g->addWidget(m_start, 1, 2);
    g->addWidget(caption(QStringLiteral("Bitiş Tarihi"), panel), 2, 1);
    m_end = fieldEdit(rates::kEnd, QStringLiteral("JvDBDateEdit2"));
    m_end->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    markDateEntry(m_end, QStringLiteral("Bitiş Tarihi"));
    g->addWidget(m_end, 2, 2);
    g->addWidget(caption(QStringLiteral("Asgari Ücret"), panel), 3, 1);
    // The minimum wage has another box on the first tab, which carries the plain column name, so
    // this one gets an object name of its own.
    g->addWidget(fieldEdit(QStringLiteral("asgariucret"), QStringLiteral("asgariucretUst")), 3, 2);

    auto button = [this, panel](const char* name, const char* text, void (Tgenelbilf::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), panel);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(button("JvXPButton4", "Yeni Oranlar İçin Dönem Ekle", &Tgenelbilf::JvXPButton4Click));
    buttons->addWidget(button("JvXPButton5", "Tüm Tarihleri Göster", &Tgenelbilf::JvXPButton5Click));
    buttons->addWidget(button("JvXPButton7", "İnternetten Güncelle", &Tgenelbilf::JvXPButton7Click));
    buttons->addStretch();
    g->addLayout(buttons, 1, 3, 4, 1);
    g->setColumnStretch(4, 1);
    return panel;
}

QWidget* Tgenelbilf::buildBrackets()
{
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // The row counter moves on in the last cell of each line, so a cell added at the end of a line
    // has to take over the increment.
    int r = 0;
    g->addWidget(caption(QStringLiteral("Asgari Ücret"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("asgariucret")), r++, 1);
    g->addWidget(caption(QStringLiteral("Oran"), page), r, 1);
    g->addWidget(caption(QStringLiteral("Başlangıç Tutarı"), page), r, 2);
    g->addWidget(caption(QStringLiteral("Bitiş Tutarı"), page), r++, 3);
    // Three boxes share one row label here, so each is given its own caption; otherwise a message
    // about the rate or the end amount would name the start amount.
    for (int k = 1; k <= rates::kBrackets; ++k, ++r) {
        g->addWidget(caption(QStringLiteral("%1.Dilim Başlangıç Tutarı").arg(k), page), r, 0);
        g->addWidget(fieldEdit(rates::bracketRate(k), {}, QStringLiteral("%1.Dilim Oran").arg(k)), r, 1);
        g->addWidget(fieldEdit(rates::bracketStart(k), {}, QStringLiteral("%1.Dilim Başlangıç Tutarı").arg(k)), r, 2);
        g->addWidget(fieldEdit(rates::bracketEnd(k), {}, QStringLiteral("%1.Dilim Bitiş Tutarı").arg(k)), r, 3);
    }

    auto* side = new QGridLayout;
    int s = 0;
    side->addWidget(caption(QStringLiteral("SAKATLIK İNDİRİMİ"), page), s++, 0, 1, 2);
    // After the heading s is 1, so "sakat1" to "sakat3" fill rows 1 to 3 and the line after them
    // starts at row 4. These boxes take their name from the label just made.
    for (int k = 1; k <= 3; ++k, ++s) {
        side->addWidget(caption(QStringLiteral("%1.Derece").arg(k), page), s, 0);
        side->addWidget(fieldEdit(QStringLiteral("sakat%1").arg(k)), s, 1);
    }
    side->addWidget(caption(QStringLiteral("Asgari Ücret İstisnası"), page), s, 0);
    side->addWidget(fieldEdit(QStringLiteral("ozelindirim")), s++, 1);
    side->addWidget(caption(QStringLiteral("DAMGA VERGİSİ (Binde)"), page), s, 0);
    side->addWidget(fieldEdit(QStringLiteral("dv")), s++, 1);
    // By now r is the number of brackets plus 2, for the minimum wage line and the headings. The
    // side column spans exactly those rows, and the group box below starts at row r.
    g->addLayout(side, 0, 5, r, 1);

    auto* agi = new QGroupBox(QStringLiteral("Asgari Geçim İndirimi"), page);
    auto* a = new QGridLayout(agi);
    a->addWidget(flagBox(QStringLiteral("asgarigecimind"), QStringLiteral("Asgari Geçim İndirimi Uygulansın")), 0, 0, 1, 4);
    a->addWidget(caption(QStringLiteral("İndirim Tutarı (Aylık)"), agi), 1, 0);
    a->addWidget(fieldEdit(QStringLiteral("agimax")), 1, 1);
    a->addWidget(caption(QStringLiteral("Uygulanacak yılın başındaki asgari ücret tüm yıl için geçerlidir."), agi), 1, 2, 1, 3);
    a->addWidget(caption(QStringLiteral("Kendisi İçin Oran"), agi), 2, 0);
    a->addWidget(fieldEdit(QStringLiteral("agimukkendisi")), 2, 1);
    a->addWidget(caption(QStringLiteral("Eşi İçin Oran"), agi), 3, 0);
    a->addWidget(fieldEdit(QStringLiteral("agiesi")), 3, 1);
    a->addWidget(caption(QStringLiteral("Oran1"), agi), 4, 0);
    a->addWidget(fieldEdit(QStringLiteral("agicocuk1")), 4, 1);
    a->addWidget(caption(QStringLiteral("Çocuk Sayısı"), agi), 4, 2);
    a->addWidget(fieldEdit(QStringLiteral("agicocuk1say")), 4, 3);
    a->addWidget(caption(QStringLiteral("Oran2"), agi), 5, 0);
    a->addWidget(fieldEdit(QStringLiteral("agicocuk2")), 5, 1);
    a->addWidget(caption(QStringLiteral("Çocuk Sayısı"), agi), 5, 2);
    a->addWidget(fieldEdit(QStringLiteral("agicocuk2say")), 5, 3);
    a->addWidget(caption(QStringLiteral("2015 Yılı Mayıs ayından sonra 3.Çocuk oranı otomatik olarak 10 olarak "
                                        "uygulanacaktır. Oran 2'yi değiştirmeyiniz."), agi), 6, 0, 1, 5);
    a->setColumnStretch(5, 1);
    // Hidden, but still in m_flags: showRow() keeps it in step with the row, while the user has no
    // way to click it and so change the field from here.
    QCheckBox* gv = flagBox(QStringLiteral("gv_var"), QStringLiteral("Gelir Vergisi Hesaplansın"));
    gv->hide();
    a->addWidget(gv, 7, 0);
    g->addWidget(agi, r, 0, 1, 7);
    g->setRowStretch(r + 1, 1);
    g->setColumnStretch(6, 1);
    return page;
}

QWidget* Tgenelbilf::buildPremiums()
{
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    g->addWidget(caption(QStringLiteral("İşçi"), page), 0, 1);
    g->addWidget(caption(QStringLiteral("İşveren"), page), 0, 2);
    // Each entry is the stem of two column names: "sskhasta" gives "sskhastaisci" for the worker
    // and "sskhastaisv" for the employer. The label is shared, so the side is added to the caption
    // of each box.
    const std::pair<const char*, const char*> parts[] = {
        {"sskiskaza", "İş kazaları ile meslek hastalık.sigortası primi"},
        {"sskhasta", "Genel Sağlık Sigortası"},
        {"sskana", "Analık sigortası primi (506 Sayılı Kanun)"},
        {"sskyasli", "Malüllük, Yaşlılık ve Ölüm Sigortaları primi"},
    };
    int r = 1;
    for (const auto& [stem, text] : parts) {
        g->addWidget(caption(QString::fromUtf8(text), page), r, 0);
        g->addWidget(fieldEdit(QString::fromLatin1(stem) + QStringLiteral("isci"), {}, QString::fromUtf8(text) + QStringLiteral(" (İşçi)")), r, 1);
        g->addWidget(fieldEdit(QString::fromLatin1(stem) + QStringLiteral("isv"), {}, QString::fromUtf8(text) + QStringLiteral(" (İşveren)")), r++, 2);
    }
    // The totals are ordinary edit boxes of their own columns; nothing in this window adds up the
    // lines above them.
    g->addWidget(caption(QStringLiteral("TOPLAM PRİMLER"), page), r, 0);
    g->addWidget(fieldEdit(rates::kEmployeeTotal, {}, QStringLiteral("TOPLAM PRİMLER (İşçi)")), r, 1);
    g->addWidget(fieldEdit(rates::kEmployerTotal, {}, QStringLiteral("TOPLAM PRİMLER (İşveren)")), r++, 2);
    g->addWidget(caption(QStringLiteral("İŞSİZLİK"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("issiziscipr"), {}, QStringLiteral("İŞSİZLİK (İşçi)")), r, 1);
    g->addWidget(fieldEdit(QStringLiteral("issizisverenpr"), {}, QStringLiteral("İŞSİZLİK (İşveren)")), r++, 2);
    g->addWidget(caption(QStringLiteral("S.G. Destekleme Primi"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("sgdpisci"), {}, QStringLiteral("S.G. Destekleme Primi (İşçi)")), r, 1);
    g->addWidget(fieldEdit(QStringLiteral("sgdpisveren"), {}, QStringLiteral("S.G. Destekleme Primi (İşveren)")), r++, 2);
    // From here to the reduction points each line has a single box, which takes its caption from
    // the label before it.
    g->addWidget(caption(QStringLiteral("SGK TABAN"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("ssktaban")), r++, 1);
    g->addWidget(caption(QStringLiteral("SGK TAVAN"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("ssktavan")), r++, 1);
    g->addWidget(caption(QStringLiteral("SGK GÜN"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("sskgun")), r++, 1);
    // The employer's pension-share reduction by sector; an empty edit means 5 points.
    g->addWidget(caption(QStringLiteral("5510 İndirim Puanı (İmalat Dışı)"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("tesvikpuan")), r++, 1);
    g->addWidget(caption(QStringLiteral("5510 İndirim Puanı (İmalat)"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("tesvikpuanimalat")), r++, 1);
    g->addWidget(flagBox(QStringLiteral("iskaza_SGK_dusme"), QStringLiteral("Yıllık izin süresini iş kazalarından düşme")),
                 r++, 0, 1, 3);

    auto* hazards = new QGroupBox(QStringLiteral("Tehlike Dereceleri"), page);
    auto* h = new QGridLayout(hazards);
    // Twelve boxes in two blocks of six rows. For k = 8 the row is 7 % 6 = 1 and the block 7 / 6 =
    // 1, so the label stands in column 2 and the box in column 3.
    for (int k = 1; k <= 12; ++k) {
        h->addWidget(caption(QStringLiteral("%1.").arg(k), hazards), (k - 1) % 6, ((k - 1) / 6) * 2);
        h->addWidget(fieldEdit(QStringLiteral("ssktehlike%1").arg(k), {}, QStringLiteral("Tehlike Derecesi %1").arg(k)), (k - 1) % 6, ((k - 1) / 6) * 2 + 1);
    }
    // Placed last because r is then the number of rows on the left, 14 with the headings, and the
    // group spans them all.
    g->addWidget(hazards, 0, 4, r, 1);
    g->setRowStretch(r, 1);
    g->setColumnStretch(5, 1);
    return page;
}

QWidget* Tgenelbilf::buildAllowances()
{
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // The headings stand over columns 1 to 5, column 0 being left to the row labels; the numbers
    // in brackets refer to the notes on the right.
    const char* heads[] = {"Tutar", "(1) SGK", "(2) VERGİ", "(3)", "(4)"};
    for (int c = 0; c < 5; ++c)
        g->addWidget(caption(QString::fromUtf8(heads[c]), page), 0, c + 1);
    // The row labels of the allowances carry the names the working settings relabel them by.
    struct Row { const char* stem; const char* text; bool limits; const char* label; };
    // The stem is the column of the amount, and the flags add a suffix to it: "aile_yardimi" gives
    // "aile_yardimi_ssk", "_vergi" and "_gunluk". The third member says whether the row also has
    // an "_asgari" flag in the last column.
    const Row rows[] = {{"aile_yardimi", "Aile yardımı", true, "Label37"},
                        {"yol_parasi", "Yol parası", false, "Label70"},
                        {"yakacak_parasi", "Yakacak parası", false, "Label71"},
                        {"cocuk_parasi", "Çocuk parası", true, nullptr},
                        {"diger_yardim", "Eğitim yardımı", true, nullptr}};
    int r = 1;
    for (const auto& row : rows) {
        const QString stem = QString::fromLatin1(row.stem);
        // Made before the amount box below, which is given no caption and so is named by this
        // label.
        QLabel* label = caption(QString::fromUtf8(row.text), page);
        g->addWidget(row.label ? named(label, row.label) : label, r, 0);
        g->addWidget(fieldEdit(stem), r, 1);
        g->addWidget(flagBox(stem + QStringLiteral("_ssk"), {}), r, 2);
        g->addWidget(flagBox(stem + QStringLiteral("_vergi"), {}), r, 3);
        g->addWidget(flagBox(stem + QStringLiteral("_gunluk"), {}), r, 4);
        // Travel and fuel money have no such column in the table above, so their last cell stays
        // empty.
        if (row.limits)
            g->addWidget(flagBox(stem + QStringLiteral("_asgari"), {}), r, 5);
        ++r;
    }
    // The meal row keeps its days in column (3) and its exemption box in column (4).
    g->addWidget(named(caption(QStringLiteral("Yemek yardımı"), page), "Label100"), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("yemek_yardimi")), r, 1);
    g->addWidget(flagBox(QStringLiteral("yemek_yardimi_ssk"), {}), r, 2);
    g->addWidget(flagBox(QStringLiteral("yemek_yardimi_vergi"), {}), r, 3);
    auto* days = new QHBoxLayout;
    days->addWidget(caption(QStringLiteral("Gün"), page));
    // The label beside it is just "Gün", which would say little in a message, so the caption names
    // the allowance as well.
    days->addWidget(fieldEdit(QStringLiteral("yemekgun"), {}, QStringLiteral("Yemek yardımı Gün")));
    g->addLayout(days, r, 4);
    // In the rows above, the "_gunluk" flag stands under heading (3); here the same suffix stands
    // under (4), because the days take up column (3).
    g->addWidget(flagBox(QStringLiteral("yemek_yardimi_gunluk"), {}), r++, 5);

    g->addWidget(named(caption(QStringLiteral("İş Riski"), page), "Label84"), r, 0);
    // The first two ticks of this row belong to the rates row and the third to the options, so
    // they are stored by different steps of the saving. The next row consists of option boxes
    // alone.
    g->addWidget(flagBox(QStringLiteral("is_riski_ssk"), {}), r, 2);
    g->addWidget(flagBox(QStringLiteral("is_riski_vergi"), {}), r, 3);
    g->addWidget(optionBox(QStringLiteral("CheckBox6"), QStringLiteral("DV")), r++, 4);
    g->addWidget(named(caption(QStringLiteral("İlave Ücret"), page), "Label108"), r, 0);
    g->addWidget(optionBox(QStringLiteral("CheckBox3"), {}), r, 2);
    g->addWidget(optionBox(QStringLiteral("CheckBox4"), {}), r, 3);
    g->addWidget(optionBox(QStringLiteral("CheckBox7"), QStringLiteral("DV")), r++, 4);

    g->addWidget(caption(QStringLiteral("Çocuk Yardımı En Fazla Çocuk Sayısı"), page), r, 0);
    g->addWidget(fieldEdit(QStringLiteral("cocuk_yard_cocuk_say")), r++, 1);
    g->addWidget(caption(QStringLiteral("6 Yaş Çocuk GV İstisna Tutarı"), page), r, 0);
    // Unlike the child count above, this amount is an option: it does not change with the period
    // chosen in the grid.
    g->addWidget(optionEdit(QStringLiteral("yas6GVistisnaEdit"), QStringLiteral("6 Yaş Çocuk GV İstisna Tutarı")), r++, 1);
    g->addWidget(caption(QStringLiteral("Diğer Çocuklar GV İstisna Tutarı"), page), r, 0);
    g->addWidget(optionEdit(QStringLiteral("digeryasGVistisnaEdit"), QStringLiteral("Diğer Çocuklar GV İstisna Tutarı")), r++, 1);
    g->addWidget(optionBox(QStringLiteral("CocukParaAlCheck"), QStringLiteral("Çocuk Parası İstisna Rakamlarından Al")),
                 r++, 0, 1, 3);

    auto* notes = new QVBoxLayout;
    for (const char* t : {"(1) SGK matrahına dahil edilsinmi?", "(2) Vergi matrahına dahil edilsinmi?",
                          "(3) Tutarlar günlük olarak mı verilmiştir?",
                          "(4) Yasal sınırlamalarda SGK ve GV istisnası yapılsın mı?",
                          "(SGK ve VERGİ hesaplanmasın seçilirse istisna edilen tutarları geçenlere SGK ve VERGİ uygulanır)",
                          "Kutucuk işaretlenirse ilgili başlık hesaplama matrahına dahil edilir.",
                          "Kutucuk işaretlenmezse ilgili başlık hesaplama matrahına dahil edilmez."})
        notes->addWidget(caption(QString::fromUtf8(t), page));
    notes->addStretch();
    // The notes span the 13 rows used so far, so r has to have its final value here.
    g->addLayout(notes, 0, 7, r, 1);
    g->setColumnStretch(7, 1);
    g->setRowStretch(r, 1);
    return page;
}

QWidget* Tgenelbilf::buildLabourLaw()
{
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    auto* sev = new QGroupBox(QStringLiteral("KIDEM TAZMİNATI ORANLARI"), page);
    auto* s = new QGridLayout(sev);
    int r = 0;
    // The box is an argument and therefore exists before the label is made in here. It cannot pick
    // up its caption from the label, which is why the callers pass the text twice.
    auto row = [&](QGridLayout* l, int& at, const char* text, QWidget* w) {
        l->addWidget(caption(QString::fromUtf8(text), l->parentWidget()), at, 0);
        l->addWidget(w, at++, 1);
    };
    // The boxes of the rows below are named by their row's caption.
    const auto rowEdit = [this](const char* field, const char* text) {
        return fieldEdit(QString::fromLatin1(field), {}, QString::fromUtf8(text));
    };
    row(s, r, "KIDEM TAZMİNATI TAVANI", rowEdit("kidemtavan", "KIDEM TAZMİNATI TAVANI"));
    row(s, r, "Damga Vergisi (Binde)", rowEdit("ktdv", "Damga Vergisi (Binde)"));
    row(s, r, "Günlük Yemek Bedeli", rowEdit("yemekgunluk", "Günlük Yemek Bedeli"));
    row(s, r, "Diğer Günlük", rowEdit("digergunluk", "Diğer Günlük"));
    // The row label is only "Gün", so the caption given to the box is fuller than the text beside
    // it.
    row(s, r, "Gün", rowEdit("digergun", "Diğer Günlük Gün"));
    row(s, r, "Günlük Çalışma Saati", rowEdit("gunluk_calisma_saati", "Günlük Çalışma Saati"));
    row(s, r, "Cumartesi Çalışma Saati", rowEdit("cumartesi_cal_saati", "Cumartesi Çalışma Saati"));
    row(s, r, "Aylık Çalışma Saati", rowEdit("aylik_calisma_saati", "Aylık Çalışma Saati"));
    s->addWidget(flagBox(QStringLiteral("aydakigunuygula"), QStringLiteral("Aydaki gün sayısını 30 gün olarak uygula")),
                 r++, 0, 1, 2);
    s->addWidget(flagBox(QStringLiteral("sendika_yap"), QStringLiteral("Sendika kesintilerini yap")), r++, 0, 1, 2);
    g->addWidget(sev, 0, 0);

    auto* leave = new QGroupBox(QStringLiteral("YILLIK ÜCRETLİ İZİN SÜRELERİ"), page);
    auto* l = new QGridLayout(leave);
    l->addWidget(caption(QStringLiteral("(Sırasıyla uygulanacak yıl sayısı ve izin günü)"), leave), 0, 0, 1, 3);
    // Counting from 1 leaves row 0 to the note; each line pairs a number of years with the days of
    // leave, for instance "yillik_izin2yil" and "yillik_izin2gun".
    for (int k = 1; k <= 4; ++k) {
        l->addWidget(caption(QStringLiteral("%1.").arg(k), leave), k, 0);
        l->addWidget(fieldEdit(QStringLiteral("yillik_izin%1yil").arg(k), {}, QStringLiteral("Yıllık İzin %1. Yıl Sayısı").arg(k)), k, 1);
        l->addWidget(fieldEdit(QStringLiteral("yillik_izin%1gun").arg(k), {}, QStringLiteral("Yıllık İzin %1. İzin Günü").arg(k)), k, 2);
    }
    g->addWidget(leave, 1, 0);

    // Everything in this group is a payroll option, kept apart from the period's rates shown in
    // the other two groups.
    auto* opts = new QGroupBox(QStringLiteral("Bordro Seçenekleri"), page);
    auto* o = new QGridLayout(opts);
    int q = 0;
    row(o, q, "Yıllık Fazla Mesai Saat", optionEdit(QStringLiteral("mesaisaatEdit"), QStringLiteral("Yıllık Fazla Mesai Saat")));
    row(o, q, "Muhtasar Beyanname D.V.", optionEdit(QStringLiteral("MuhbeyanDVEdit"), QStringLiteral("Muhtasar Beyanname D.V.")));
    row(o, q, "SGK Beyanname D.V.", optionEdit(QStringLiteral("SGKbeyanDVEdit"), QStringLiteral("SGK Beyanname D.V.")));
    row(o, q, "SGK+Muh. Beyann. D.V.", optionEdit(QStringLiteral("SGKMuhtsararDVBeyanEdit"), QStringLiteral("SGK+Muh. Beyann. D.V.")));
    row(o, q, "BES Standart Kesinti Oranı", optionEdit(QStringLiteral("BESOranEdit"), QStringLiteral("BES Standart Kesinti Oranı")));
    // These object names are the keys options() and setOptions() look up. A box left out or
    // renamed here would give them a null pointer.
    for (const auto& [name, text] :
         {std::pair{"CheckBox2", "Fazla Mesai Saat Ücretini Aylık Çalışma Saatinden Al"},
          std::pair{"CheckBox1", "İcra kesintisine \"Asgari Geçim İndirimi\" ödeme tutarını da dahil et"},
          std::pair{"CheckBox5", "Net ücreti asgari ücret altına düşenleri AGİ ile tamamla (2016,2017 ve 2018 sonrası için)"},
          std::pair{"icraBESharicCheck", "İcra kesintisi hesaplarken BES tutarını düş"}})
        o->addWidget(optionBox(QString::fromLatin1(name), QString::fromUtf8(text)), q++, 0, 1, 2);
    g->addWidget(opts, 0, 1, 2, 1);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
    return page;
}

QWidget* Tgenelbilf::buildButtons()
{
    auto* panel = new QWidget(this);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    auto* help = new QPushButton(QStringLiteral("?"), panel);
    help->setObjectName(QStringLiteral("tfXPButton1"));
    help->setFixedSize(36, 36);
    help->setCursor(Qt::PointingHandCursor);
    connect(help, &QPushButton::clicked, this, &Tgenelbilf::tfXPButton1Click);
    h->addWidget(help);
    // The stretch keeps the help button at the left and pushes the buttons added after it to the
    // right edge, in the order they are created.
    h->addStretch();
    auto button = [this, panel, h](const char* name, const char* text, void (Tgenelbilf::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(110);
        connect(b, &QPushButton::clicked, this, slot);
        h->addWidget(b);
    };
    button("JvXPButton6", "Kaydı Sil", &Tgenelbilf::JvXPButton6Click);
    button("JvXPButton2", "Vazgeç", &Tgenelbilf::JvXPButton2Click);
    button("JvXPButton1", "Sakla", &Tgenelbilf::JvXPButton1Click);
    button("JvXPButton3", "Kapat", &Tgenelbilf::JvXPButton3Click);
    return panel;
}

// ---- showing ----

void Tgenelbilf::showRow()
{
    // Copies the editor's current row into the boxes. During an edit it passes over the box being
    // typed in and a box whose text is no figure, so that neither loses what the user typed;
    // outside an edit each box is refreshed.
    const rates::RatesRow& row = m_editor.current();
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        if (!m_editor.isEditing() || (!it.value()->hasFocus() && amountEntryPasses(it.value())))
            it.value()->setText(shown(it.key(), row.value(it.key())));
    // An empty flag shows unchecked; the month's loader gives it its own default.
    for (auto it = m_flags.begin(); it != m_flags.end(); ++it)
        it.value()->setChecked(row.value(it.key()).toString() == QLatin1String("E"));
}

// Redraws the grid from the editor's rows, selects the editor's current row and then shows it in
// the boxes. It is called after a step that may have changed the list or the current row.
void Tgenelbilf::showGrid()
{
    // Silences the grid's signal while rows are replaced and the current cell moves; the boxes are
    // then filled once, at the end.
    m_showing = true;
    const auto& rows = m_editor.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QString texts[2] = {rows[i].start.toString(kDateFormat), rows[i].end.toString(kDateFormat)};
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Every other record in light yellow, counted from the first.
            item->setBackground(i % 2 == 0 ? QColor(255, 255, 192) : QColor(Qt::white));
            m_grid->setItem(i, c, item);
        }
    }
    // With no current row the index is negative and the selection is left alone.
    if (m_editor.currentIndex() >= 0)
        m_grid->setCurrentCell(m_editor.currentIndex(), 0);
    m_showing = false;
    showRow();
}

void Tgenelbilf::gridRowChosen(int row)
{
    // Another row saves the one edited: not while a box holds a text that is no figure.
    if (m_editor.isEditing() && !figuresReadable()) {
        // The grid has already moved its selection by the time this runs, so it is put back on the
        // row still being edited, with the signal silenced to avoid coming back here.
        m_showing = true;
        m_grid->setCurrentCell(m_editor.currentIndex(), 0);
        m_showing = false;
        return;
    }
    // The redraw follows the editor's own index instead of the clicked row, so grid and boxes
    // agree with the editor whatever it did with the row being left.
    m_editor.setCurrentIndex(row);
    showGrid();
}

// ---- editing ----

void Tgenelbilf::fieldTyped(const QString& field, const QString& text)
{
    // Runs at each keystroke. A text that cannot be read yet is not passed on, so the row keeps
    // the last readable value while the user is still typing.
    if (const auto v = typed(field, text))
        m_editor.setValue(field, *v);
}

void Tgenelbilf::fieldLeft(const QString& field, QLineEdit* edit)
{
    // A text that is no figure of the field keeps its box (the entry has said so); the row is
    // not saved while it stays.
    const auto v = typed(field, edit->text());
    if (!v)
        return;
    // The value goes in before leave() is called, so the editor reacts to what the box holds now.
    // The boxes are read back from the row afterwards, which shows anything leave() changed in
    // other fields and puts this text in its stored form.
    m_editor.setValue(field, *v);
    m_editor.leave(field);
    const rates::RatesRow& row = m_editor.current();
    // A box holding a text that is no figure keeps it until it is mended.
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        if ((it.value() == edit || !it.value()->hasFocus()) && amountEntryPasses(it.value()))
            it.value()->setText(shown(it.key(), row.value(it.key())));
}

void Tgenelbilf::dateLeft(const QString& field, QLineEdit* edit)
{
    // A text that is no date keeps its box (the date entry has said so); the row keeps its date.
    if (!isDateText(edit->text()))
        return;
    // An emptied date passes as a null value if isDateText() accepts the empty text, so the date
    // can be cleared.
    if (const auto v = typed(field, edit->text()))
        m_editor.setValue(field, *v);
    // leaveDate() answers with a text when it refuses the date. The whole grid is then redrawn, so
    // that the list and the boxes show the state the editor kept.
    const bool refused = !m_editor.leaveDate(field).isEmpty();
    if (refused) {
        showGrid();
        return;
    }
    // showRow() skips the focused box during an edit, and on leaving the start date that is often
    // the end box, hence the separate step below.
    showRow();
    // The proposed end shows even when the focus has just moved into its box.
    if (field == rates::kStart && m_end->text().trimmed().isEmpty())
        m_end->setText(shown(rates::kEnd, m_editor.current().value(rates::kEnd)));
}

void Tgenelbilf::optionLeft(QLineEdit* edit)
{
    // The yearly overtime hours are kept as text, so a whole number stays as typed; money
    // formatting would change the string that options() hands on.
    if (edit->property("wholeNumber").toBool())
        return;
    // A text that is no figure stays as typed (the entry has said so).
    const std::optional<double> typedValue = amountFor(edit->text(), amountRuleOf(edit));
    if (!typedValue)
        return;
    // The box is rewritten in the form setOptions() uses, so an amount looks the same after typing
    // as after loading.
    edit->setText(formatMoney(R2(*typedValue)));
}

// Tells whether the figures in both sets of boxes can be read, and stops at the first that cannot,
// so one box is reported at a time. It guards each step that would save or leave the edited row.
bool Tgenelbilf::figuresReadable() const
{
    // Date and text boxes carry no figure mark and are passed over; saving checks the dates
    // separately.
    for (const QLineEdit* e : std::as_const(m_edits))
        if (e->property(kAmountEntryProperty).isValid() && !amountEntriesReadable({e}))
            return false;
    // No test for the mark is needed here, since optionEdit() puts it on each box it makes.
    for (const QLineEdit* e : std::as_const(m_optionEdits))
        if (!amountEntriesReadable({e}))
            return false;
    return true;
}

bool Tgenelbilf::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on rates and option boxes alike, but only an option box is found in
    // m_optionEdits under its name and asks keyAllowed(). Returning true would swallow the key; as
    // every key is allowed, the result is false and the box receives it.
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && m_optionEdits.value(edit->objectName()) == edit)
            return !keyAllowed(k, !edit->property("wholeNumber").toBool());
    }
    return QWidget::eventFilter(watched, event);
}

// ---- options ----

rates::PayrollOptions Tgenelbilf::options() const
{
    // A box holding no figure gives the value it showed before: the payroll never reads a
    // figure other than one shown.
    auto number = [this](const char* name, double before) {
        // The name has to be one that optionEdit() registered, as the pointer is used untested. If
        // the box last showed 3 and now holds a text its rule refuses, the result is 3.
        const QLineEdit* e = m_optionEdits.value(QString::fromLatin1(name));
        return amountFor(e->text(), amountRuleOf(e)).value_or(before);
    };
    auto on = [this](const char* name) { return m_optionBoxes.value(QString::fromLatin1(name))->isChecked(); };
    rates::PayrollOptions o;
    const QLineEdit* hours = m_optionEdits.value(QStringLiteral("mesaisaatEdit"));
    // Handed on as the text itself, without conversion to a number, and with the same fallback to
    // the value last shown.
    o.yillikMesSaat = isAmountFor(hours->text(), amountRuleOf(hours)) ? hours->text() : m_shownOptions.yillikMesSaat;
    o.beyanMuhDV = number("MuhbeyanDVEdit", m_shownOptions.beyanMuhDV);
    o.beyanSGKDV = number("SGKbeyanDVEdit", m_shownOptions.beyanSGKDV);
    o.beyanSGKMuhDV = number("SGKMuhtsararDVBeyanEdit", m_shownOptions.beyanSGKMuhDV);
    o.besOran = number("BESOranEdit", m_shownOptions.besOran);
    o.cocukIstisna6 = number("yas6GVistisnaEdit", m_shownOptions.cocukIstisna6);
    o.cocukIstisnaDiger = number("digeryasGVistisnaEdit", m_shownOptions.cocukIstisnaDiger);
    o.mesaiAylikSaattenAl = on("CheckBox2");
    o.icraAgiDahil = on("CheckBox1");
    o.ilaveUcretSgk = on("CheckBox3");
    o.ilaveUcretVergi = on("CheckBox4");
    o.isRiskiDv = on("CheckBox6");
    o.ilaveUcretDv = on("CheckBox7");
    o.agiTamamla = on("CheckBox5");
    o.icraBesHaric = on("icraBESharicCheck");
    o.cocukParaAl = on("CocukParaAlCheck");
    return o;
}

void Tgenelbilf::setOptions(const rates::PayrollOptions& o)
{
    // Recorded as the fallback for options(). It differs from m_loadedOptions, which stands for
    // the file: this one follows what was put in the boxes, even where the file holds something
    // else.
    m_shownOptions = o;
    auto set = [this](const char* name, double v) { m_optionEdits.value(QString::fromLatin1(name))->setText(formatMoney(v)); };
    m_optionEdits.value(QStringLiteral("mesaisaatEdit"))->setText(o.yillikMesSaat);
    set("MuhbeyanDVEdit", o.beyanMuhDV);
    set("SGKbeyanDVEdit", o.beyanSGKDV);
    set("SGKMuhtsararDVBeyanEdit", o.beyanSGKMuhDV);
    set("BESOranEdit", o.besOran);
    set("yas6GVistisnaEdit", o.cocukIstisna6);
    set("digeryasGVistisnaEdit", o.cocukIstisnaDiger);
    // Option boxes have no handler, so ticking them from here sets off nothing.
    auto check = [this](const char* name, bool on) { m_optionBoxes.value(QString::fromLatin1(name))->setChecked(on); };
    check("CheckBox2", o.mesaiAylikSaattenAl);
    check("CheckBox1", o.icraAgiDahil);
    check("CheckBox3", o.ilaveUcretSgk);
    check("CheckBox4", o.ilaveUcretVergi);
    check("CheckBox6", o.isRiskiDv);
    check("CheckBox7", o.ilaveUcretDv);
    check("CheckBox5", o.agiTamamla);
    check("icraBESharicCheck", o.icraBesHaric);
    check("CocukParaAlCheck", o.cocukParaAl);
}

// Reads the options again from the file into the open window, except four: the combined
// declaration's stamp duty, the BES rate and the two child exemptions. Those keep what the boxes
// hold, so an unsaved entry in them survives.
void Tgenelbilf::DVlerAl()
{
    const rates::PayrollOptions file = rates::readPayrollOptions();
    rates::PayrollOptions o = options();
    o.yillikMesSaat = file.yillikMesSaat;
    o.beyanMuhDV = file.beyanMuhDV;
    o.beyanSGKDV = file.beyanSGKDV;
    o.mesaiAylikSaattenAl = file.mesaiAylikSaattenAl;
    o.icraAgiDahil = file.icraAgiDahil;
    o.ilaveUcretSgk = file.ilaveUcretSgk;
    o.ilaveUcretVergi = file.ilaveUcretVergi;
    o.isRiskiDv = file.isRiskiDv;
    o.ilaveUcretDv = file.ilaveUcretDv;
    o.agiTamamla = file.agiTamamla;
    o.icraBesHaric = file.icraBesHaric;
    o.cocukParaAl = file.cocukParaAl;
    // Must come after the copying, as it overwrites the boxes that options() was read from.
    setOptions(o);
    // What was read is what the file holds: the options not read again stay as they were shown.
    rates::PayrollOptions seen = m_loadedOptions;
    // The same fields as above have to be listed here. If the BES rate was 3 in the file and the
    // box says 4, the box keeps 4 and m_loadedOptions keeps 3, so the next saving still sees a
    // change. A field copied in one list but not in the other would upset that comparison.
    seen.yillikMesSaat = file.yillikMesSaat;
    seen.beyanMuhDV = file.beyanMuhDV;
    seen.beyanSGKDV = file.beyanSGKDV;
    seen.mesaiAylikSaattenAl = file.mesaiAylikSaattenAl;
    seen.icraAgiDahil = file.icraAgiDahil;
    seen.ilaveUcretSgk = file.ilaveUcretSgk;
    seen.ilaveUcretVergi = file.ilaveUcretVergi;
    seen.isRiskiDv = file.isRiskiDv;
    seen.ilaveUcretDv = file.ilaveUcretDv;
    seen.agiTamamla = file.agiTamamla;
    seen.icraBesHaric = file.icraBesHaric;
    seen.cocukParaAl = file.cocukParaAl;
    m_loadedOptions = seen;
}

// Finds the user's name for a column or an option control, trying the four maps in turn. It serves
// the editor's messages and the list of options changed meanwhile.
QString Tgenelbilf::captionOf(const QString& fieldOrControl) const
{
    QWidget* w = m_edits.value(fieldOrControl);
    if (!w)
        w = m_flags.value(fieldOrControl);
    if (!w)
        w = m_optionEdits.value(fieldOrControl);
    if (!w)
        w = m_optionBoxes.value(fieldOrControl);
    // A tick box with a text is its own caption. Those in the allowances table have none and go on
    // to the general search, and if that finds nothing the name itself is returned.
    if (auto* box = qobject_cast<QCheckBox*>(w); box && !box->text().isEmpty())
        return box->text();
    const QString caption = EditedRecord::captionOf(w);
    return caption.isEmpty() ? fieldOrControl : caption;
}

// ---- source and view ----

void Tgenelbilf::setRatesSource(QSqlDatabase db, const QString& ownRatesCompanyCode)
{
    // An empty company code means the shared rates; otherwise the code stands in front of the
    // suffix for a company's own rates.
    m_title->setText(ownRatesCompanyCode.isEmpty() ? rates::kTitleShared : ownRatesCompanyCode + rates::kTitleOwnSuffix);
    m_editor.setDatabase(std::move(db));
    // The filter has to be applied after the database is changed, so that the rows shown come from
    // the new source.
    FormHide();
}

void Tgenelbilf::FormHide()
{
    // Limits the rows to the session's period. Despite its name it also runs at construction and
    // after a change of source, wherever the window needs its starting view.
    m_editor.filterTo(session().boundsStart(), session().boundsEnd());
    showGrid();
}

void Tgenelbilf::showLastRow()
{
    m_editor.filterTo(session().boundsStart(), session().boundsEnd());
    // Chosen between filtering and drawing: the last row is that of the filtered list, and
    // showGrid() selects the row the editor stands on.
    m_editor.last();
    showGrid();
}

void Tgenelbilf::hideEvent(QHideEvent* e)
{
    // Going back to the session's period on hiding means that a list widened to all dates does not
    // carry over to the next opening.
    QWidget::hideEvent(e);
    FormHide();
}

// ---- buttons ----

void Tgenelbilf::JvXPButton1Click()
{
    // A figure that cannot be read is refused with its message; neither the options nor the
    // rates row are written.
    if (!figuresReadable())
        return;
    // Brings each option into its shown form before it is collected, also when the box has not
    // lost the focus yet.
    for (auto* e : m_optionEdits)
        optionLeft(e);
    // Only the options changed here, into the file as another instance may have left it.
    const rates::OptionsSave saved = rates::writeChangedPayrollOptions(m_loadedOptions, options());
    // The outcome decides whether the rates row is still saved. After a failed write the message
    // is shown and the saving goes on; when another instance changed the same options it stops
    // here, before the row is touched.
    switch (saved.outcome) {
    case rates::OptionsSave::Outcome::Failed:
        prompter().error(saved.error);
        break;
    // The fields come back as control names and are turned into captions, so the warning uses the
    // words seen on the window.
    case rates::OptionsSave::Outcome::ChangedMeanwhile: {
        QStringList names;
        for (const QString& control : saved.fields)
            names << captionOf(control);
        prompter().warning(changedMeanwhileMessage(names));
        return;
    }
    case rates::OptionsSave::Outcome::Written:
    case rates::OptionsSave::Outcome::Unchanged:
        // The other instance's options show from now on, with this one's.
        m_loadedOptions = saved.stored;
        // m_loadedOptions and the boxes are set from the same stored values, so saving again
        // without a change finds no difference.
        setOptions(saved.stored);
        break;
    }
    // A period date that cannot be read is refused with its message; the rates row is not written.
    if (!dateEntriesReadable({m_start, m_end}))
        return;
    // A box that still has the focus may not have sent editingFinished, so its text is handed to
    // the editor now. An option box has no key in m_edits, which gives an empty name and skips
    // this.
    if (auto* f = qobject_cast<QLineEdit*>(focusWidget()); f && m_edits.key(f).size())
        fieldLeft(m_edits.key(f), f);
    m_editor.save();
    // The saved row's dates may differ from those listed, so the grid is drawn again as well.
    showGrid();
}

void Tgenelbilf::JvXPButton2Click()
{
    // The boxes are redrawn only if the editor did cancel; otherwise they stay as the user left
    // them.
    if (m_editor.cancel())
        showGrid();
}

// Closing hides the window, so hideEvent() runs and resets the view.
void Tgenelbilf::JvXPButton3Click() { close(); }

void Tgenelbilf::JvXPButton4Click()
{
    // Only the boxes are refreshed; the grid keeps its lines until the next showGrid(). The focus
    // goes to the start date because leaving that box is what brings up the proposed end date.
    m_editor.append();
    showRow();
    m_start->setFocus();
}

void Tgenelbilf::JvXPButton5Click()
{
    // Widening the list leaves the edited row, so the same condition holds as for choosing another
    // row in the grid.
    if (m_editor.isEditing() && !figuresReadable())
        return;
    m_editor.showAll();
    showGrid();
}

void Tgenelbilf::JvXPButton6Click()
{
    // Redrawn only when the editor reports that the row was removed, so a refused deletion leaves
    // the window as it is.
    if (m_editor.remove())
        showGrid();
}

void Tgenelbilf::JvXPButton7Click()
{
    // The work is done by a function supplied from outside the window; until one is set the button
    // has no effect.
    if (m_download)
        m_download();
}

void Tgenelbilf::tfXPButton1Click()
{
    if (m_help)
        m_help();
}

} // namespace velmora
