#include "declarations/TMuhtasarF.h"

#include "common/enter_moves.h"
#include "common/edited_record.h"

#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/pasted_text.h"
#include "common/connections.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/unsaved_work.h"
#include "common/widget_helpers.h"
#include "declarations/TMuhtasarKodlarF.h"
#include "declarations/amounts.h"
#include "declarations/checks.h"
#include "declarations/declaration_xml.h"
#include "declarations/editing.h"
#include "declarations/work_files.h"
#include "declarations/workplace_rows.h"
#include "personnel/workplace.h"
#include "rates/payroll_options.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <optional>
#include <utility>

namespace velmora::declarations {

namespace {

enum class Kind { Fixed, Free, Digits, Money, Picked, Date, Accrual, Combo, DigitsDot, FreeAmount, NoticeCount, NoticeAmount };

struct ColumnRule {
    Kind kind = Kind::Free;
    int length = 0;
    QStringList items = {};
    CodeTable table = CodeTable::IncomeTypes;
};

bool exitFormatted(Kind k) { return k == Kind::Money || k == Kind::FreeAmount || k == Kind::NoticeAmount; }
bool liveGrouped(Kind k) { return k == Kind::Money || k == Kind::NoticeCount; }

ColumnRule digits(int n) { return {Kind::Digits, n}; }
ColumnRule combo(QStringList items) { return {Kind::Combo, 0, std::move(items)}; }
ColumnRule picked(CodeTable t) { return {Kind::Picked, 0, {}, t}; }

QList<ColumnRule> rulesOf(TMuhtasarF::GridId g)
{
    using G = TMuhtasarF::GridId;
    const ColumnRule fixed{Kind::Fixed}, free{Kind::Free}, money{Kind::Money};
    const QStringList yesNo{QStringLiteral("Evet"), QStringLiteral("Hayır")};
    switch (g) {
    case G::Payments:
        return {fixed, free, free, free, digits(11), digits(10), picked(CodeTable::IncomeTypes), money,
                picked(CodeTable::DocumentKinds), {Kind::Date, 10}, free, money, picked(CodeTable::VatWithholding),
                digits(10), digits(3)};
    case G::Taxable: return {picked(CodeTable::IncomeTypesFull), money, money};
    case G::Sgk: {
        QList<ColumnRule> r{fixed, combo({QStringLiteral("Asıl"), QStringLiteral("Ek"), QStringLiteral("İptal")}),
                            digits(2), digits(5), digits(2), digits(2), digits(7), digits(3), digits(3), digits(13),
                            digits(11), free, free, digits(2), digits(2), money, money};
        for (int c = 17; c <= 23; ++c)
            r << digits(2);
        r << ColumnRule{Kind::DigitsDot} << combo(yesNo) << ColumnRule{Kind::Accrual} << digits(2) << digits(4)
          << combo(yesNo) << money << money << money << money << ColumnRule{Kind::FreeAmount}
          << ColumnRule{Kind::FreeAmount} << ColumnRule{Kind::FreeAmount};
        return r;
    }
    case G::TaxNotice: {
        QList<ColumnRule> r{fixed};
        for (int c = 1; c <= 3; ++c)
            r << ColumnRule{Kind::NoticeCount};
        for (int c = 4; c <= 8; ++c)
            r << ColumnRule{Kind::NoticeAmount};
        return r;
    }
    case G::Workplaces:
        return {combo(kWorkplaceKinds), digits(10), free, picked(CodeTable::RegistryOffices), digits(6), free,
                digits(10), combo(kOwnershipKinds),
                digits(2), digits(2), digits(7), digits(5), digits(3), money, money, money, digits(5)};
    }
    return {};
}

} // namespace

// How one grid of the window is bound to its model grid.
// The grid owns its binding, so both go with the window.
struct TMuhtasarF::Binding : QObject {
    Binding(GridId g, QTableWidget* grid, QList<ColumnRule> columnRules)
        : QObject(grid), id(g), view(grid), rules(std::move(columnRules))
    {
        setObjectName(QStringLiteral("binding"));
    }
    GridId id;
    Grid Declaration::*member = nullptr;
    QTableWidget* view = nullptr;
    QList<ColumnRule> rules;
    int firstColumn = 1; // where Enter goes on the next row
    ColumnRule rule(int c) const { return c >= 0 && c < rules.size() ? rules[c] : ColumnRule{}; }
};

namespace {

// A grid that hands its keys to the window first and moves on after an edit closed by Enter.
class DeclGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    std::function<bool(int key, const QString& text)> onKey;
    std::function<void()> onEnterAfterEdit;

    // Set by the delegate when it refused the text its editor handed over: the editor closes
    // with the cursor kept on the cell, whatever key ended the text (Enter, Tab).
    bool refusedEdit = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (state() != EditingState && onKey && onKey(e->key(), e->text()))
            return;
        QTableWidget::keyPressEvent(e);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (std::exchange(refusedEdit, false)) {
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
        QTableWidget::closeEditor(editor, hint);
        if (hint == QAbstractItemDelegate::SubmitModelCache && onEnterAfterEdit)
            onEnterAfterEdit();
    }
};

// The caption of a text that a typed column does not take (empty when it takes it): a key the
// column's rule would drop (a sign, a point, a letter, a digit past its length) is kept in the
// text and the text refused, never read as another figure or code ("1.5" as 15, "-5" as 5).
QString typedCellProblem(const ColumnRule& r, const QString& caption, const QString& text)
{
    switch (r.kind) {
    case Kind::Money:
    case Kind::FreeAmount:
    case Kind::NoticeCount:
    case Kind::NoticeAmount:
        // No amount of the declaration is below 0.
        return isAmountFor(text, unsignedRule()) ? QString() : amountRuleMessage(caption, text, unsignedRule());
    case Kind::Digits: {
        static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
        return digits.match(text).hasMatch() && text.size() <= r.length ? QString() : digitsCellMessage(caption, text, r.length);
    }
    case Kind::Accrual:
        // One letter of the list, as the keys take it: a text put in whole (pasted, dropped) too,
        // never cut to its first character on leaving.
        return text.isEmpty() || (text.size() == 1 && isAccrualLetter(text.at(0)))
            ? QString()
            : QStringLiteral("\"%1\" alanına girilen \"%2\" kabul edilemez:\n\r").arg(caption, text.trimmed()) + kMsgAccrualLetter
                + QStringLiteral("\n\rKayıt yapılmadı.");
    case Kind::DigitsDot: {
        static const QRegularExpression code(QStringLiteral("^[0-9.]*$"));
        return code.match(text).hasMatch() ? QString() : codeCellMessage(caption, text);
    }
    case Kind::Date: {
        static const QRegularExpression date(QStringLiteral("^[0-9 ./]{0,10}$"));
        return date.match(text).hasMatch() ? QString() : dateCellMessage(caption, text);
    }
    default: return {};
    }
}

// Cell editors by the column's rule: in-cell lists as combo boxes, no editor at all for picked
// codes; a typed text the column does not take is refused when the editor hands it over.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(std::function<ColumnRule(int)> rule, int headerRows, QObject* keyFilter, QObject* parent,
                 std::function<QString(const QAbstractItemModel*, int)> rowName = {}, bool insured = false)
        : QStyledItemDelegate(parent), m_rule(std::move(rule)), m_headerRows(headerRows), m_keyFilter(keyFilter),
          m_rowName(std::move(rowName)), m_insured(insured)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() < m_headerRows)
            return nullptr;
        const ColumnRule r = m_rule(index.column());
        if (r.kind == Kind::Fixed || r.kind == Kind::Picked)
            return nullptr;
        if (r.kind == Kind::Combo) {
            auto* box = new QComboBox(parent);
            box->addItems(r.items);
            return box;
        }
        auto* edit = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!edit)
            return nullptr;
        // Named in messages by the column's title rows, as the refusals of the commit name it.
        QStringList caption;
        for (int r = 0; r < m_headerRows && r < index.model()->rowCount(); ++r)
            caption << index.model()->index(r, index.column()).data().toString();
        edit->setProperty(kBoxCaptionProperty, caption.join(u' ').simplified());
        if (r.kind == Kind::Accrual) {
            edit->setProperty("accrualCell", true);
            edit->installEventFilter(m_keyFilter);
        }
        if (liveGrouped(r.kind)) {
            // Whole amounts are grouped while typed; the decimals come with the exit formatting.
            // A point, a sign or a letter the clerk typed stops the grouping: the text stays as
            // typed for the column to refuse ("1.5" is no 15, "1.2.3" no 123).
            edit->setProperty(kTypedOther, false);
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
                // Only a key typed is grouped: a text put in whole (pasted by keys or the menu,
                // dropped) stays as it stands, for the column to take or refuse ("2500.00" is no
                // 250.000), whatever its length.
                const bool key = edit->property(kOneKey).toBool();
                edit->setProperty(kOneKey, false);
                static const QRegularExpression grouped(QStringLiteral("^[0-9.]*$"));
                if (!key || edit->property(kTypedOther).toBool() || t.contains(u',') || t.size() <= 2 || !grouped.match(t).hasMatch())
                    return;
                edit->setText(formatNumber(amountOf(t), QStringLiteral("#,##0")));
            });
        }
        return edit;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key the grouping does not make (a point, a minus, a letter) typed into a grouped cell.
        // A key's text change comes while it is pressed: a text put in after its release (a drop
        // on an editor a key left as it was) is none of its.
        if (event->type() == QEvent::KeyRelease && watched->property(kTypedOther).isValid())
            watched->setProperty(kOneKey, false);
        if (event->type() == QEvent::KeyPress && watched->property(kTypedOther).isValid()) {
            const auto* k = static_cast<QKeyEvent*>(event);
            const QString t = k->text();
            const bool command = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            const bool printed = !command && t.size() == 1 && t.at(0).isPrint();
            // The text this key changes is what one key typed makes: grouped again.
            watched->setProperty(kOneKey, printed || (!command && (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)));
            if (printed && !t.at(0).isDigit() && t.at(0) != u',')
                watched->setProperty(kTypedOther, true);
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // A typed cell takes what its column takes; the column is named by its title rows and the
        // row by what names it (the insured person's name), told once the editor has closed.
        if (const auto* e = qobject_cast<QLineEdit*>(editor)) {
            QStringList caption;
            for (int r = 0; r < m_headerRows && r < model->rowCount(); ++r)
                caption << model->index(r, index.column()).data().toString();
            if (const QString problem = typedCellProblem(m_rule(index.column()), caption.join(u' ').simplified(), e->text());
                !problem.isEmpty()) {
                if (auto* grid = dynamic_cast<DeclGrid*>(parent()))
                    grid->refusedEdit = true; // the cursor stays on the cell, which keeps its text
                tellAfterCellEdit(cellRowMessage(m_rowName ? m_rowName(model, index.row()) : QString(), m_insured, problem));
                return;
            }
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    static constexpr char kTypedOther[] = "velmoraTypedOther";
    static constexpr char kOneKey[] = "velmoraOneKey";
    std::function<ColumnRule(int)> m_rule;
    int m_headerRows;
    QObject* m_keyFilter;
    std::function<QString(const QAbstractItemModel*, int)> m_rowName;
    bool m_insured;
};

const QColor kHeaderColour(0xD0, 0xB5, 0x9F);
const QColor kOddColour(0xDF, 0xEB, 0xFF);
const QColor kEvenColour(0xF9, 0xFF, 0xE1);

} // namespace

TMuhtasarF::TMuhtasarF(TMuhtasarKodlarF* codes, QWidget* parent)
    : QWidget(parent), m_codes(codes ? codes : new TMuhtasarKodlarF(this))
{
    asksAboutOwnWork(this); // its close asks about its boxes too
    setObjectName(QStringLiteral("MuhtasarF"));
    setWindowTitle(QStringLiteral("Velmora - Muhtasar ve SGK Beyanname Hazırlama"));
    today = [] { return QDate::currentDate(); };
    workplaceSource = [] {
        const QSqlDatabase db = connections().db(Conn::Company);
        return db.isOpen() ? readWorkplaces(db) : QList<QVariantMap>{};
    };
    chooseSavePath = [](const QString& title, const QString& proposed, const QString& filter, const QString& suffix) {
        // The declaration files start in the data root's `Muhtasar` folder.
        QString name = QFileInfo(proposed).fileName();
        if (!suffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += u'.' + suffix;
        return prompter().saveFileName(QDir(Paths::data(QStringLiteral("Muhtasar"))).filePath(name), filter, title).value_or(QString());
    };
    m_codes->onPick = [this](CodeTable t, const QStringList& row) { onPick(t, row); };
    // The month whose declaration the window holds: its outputs, lists and edits act only
    // while it is the working month (the buttons and menu items go through it).
    m_shownMonth = new ShownMonth(this);

    auto* layout = new QVBoxLayout(this);
    buildTopBar(layout);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    const struct { const char* name; const char* caption; } tabs[] = {
        {"TabSheet1", "Genel Bilgiler"}, {"TabSheet2", "Ödemeler"}, {"TabSheet3", "Vergiye Tabi İşlemler"},
        {"TabSheet4", "SGK Bildirimleri"}, {"TabSheet5", "Vergi Bildirimi ve İşyeri Bilgileri"}};
    QList<QWidget*> pages{buildGeneralTab(), buildGridTab(GridId::Payments), buildGridTab(GridId::Taxable),
                          buildGridTab(GridId::Sgk), buildGridTab(GridId::TaxNotice)};
    for (int i = 0; i < 5; ++i) {
        pages[i]->setObjectName(QString::fromLatin1(tabs[i].name));
        m_tabs->addTab(pages[i], QString::fromUtf8(tabs[i].caption));
    }
    layout->addWidget(scrollingArea(m_tabs, this), 1); // the buttons above stay in sight
    m_tabs->setCurrentIndex(0);
    // Enter moves on in the typed edits, the combos and the filing-party radios.
    for (QLineEdit* e : std::as_const(m_edits)) {
        e->installEventFilter(this);
        enterMovesOn(e);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_periodType, m_month, m_radios.value(QStringLiteral("RadioButton1")),
                                                     m_radios.value(QStringLiteral("RadioButton2"))}) {
        w->installEventFilter(this);
        enterMovesOn(w);
    }
    for (Binding* b : std::as_const(m_bindings))
        b->view->installEventFilter(this);
    showDeclaration();
    rememberLoaded();
    // The labels name the month whose declaration is held: the working month when the window
    // is opened or reads a month's files; while it is open on a month, that month.
    const auto showMonth = [this](const WorkingPeriod& month) {
        m_yearLabel->setText(month.isValid() ? QString::number(month.year()) : QString());
        m_monthLabel->setText(month.monthName());
    };
    connect(m_shownMonth, &ShownMonth::remembered, this, showMonth);
    connect(&session(), &Session::periodChanged, this, [this, showMonth] {
        if (!isVisible())
            showMonth(session().period());
    });
    connect(&session(), &Session::companyChanged, this, [this](const CompanyInfo& c) {
        setWindowTitle(QStringLiteral("Velmora - Muhtasar ve SGK Beyanname Hazırlama - ") + c.name);
    });
    resize(1280, 760);
}

void TMuhtasarF::buildTopBar(QVBoxLayout* layout)
{
    auto* strip = new QHBoxLayout;
    QFont big = font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    m_yearLabel = new QLabel(session().period().isValid() ? QString::number(session().period().year()) : QString(), this);
    m_yearLabel->setObjectName(QStringLiteral("yilLabel"));
    m_monthLabel = new QLabel(session().monthName(), this);
    m_monthLabel->setObjectName(QStringLiteral("ayLabel"));
    auto* kind = new QLabel(QStringLiteral("Aylık Beyanname"), this);
    kind->setObjectName(QStringLiteral("beyannameTuruLabel"));
    for (QLabel* l : {m_yearLabel, m_monthLabel, kind}) {
        l->setFont(big);
        strip->addWidget(l);
    }
    auto* codesHint = new QLabel(QStringLiteral("İşlem kodları girişi için Fare ile sağ tıklayın veya kod üzerinde çift "
                                                "tıklama yapınız."), this);
    codesHint->setWordWrap(true); // the buttons beside it stay on a small screen
    strip->addWidget(codesHint, 1);
    const struct { const char* caption; const char* name; void (TMuhtasarF::*slot)(); } buttons[] = {
        {"Kaydet", "saklaBut", &TMuhtasarF::saklaButClick},
        {"Kayıt'tan Aç", "acButton", &TMuhtasarF::acButtonClick},
        {"Kontrol Raporu", "kontrolButton", &TMuhtasarF::kontrolButtonClick},
        {"EBYN XML Hazırla", "EBYNAktarButton", &TMuhtasarF::EBYNAktarButtonClick},
        {"Beyanname Paket Hazırla", "PaketHazirlaButton", &TMuhtasarF::PaketHazirlaButtonClick},
    };
    for (const auto& b : buttons) {
        auto* button = namedButton(QString::fromUtf8(b.caption), QString::fromLatin1(b.name), this);
        // "Kayıt'tan Aç" reads the working month's files; "Kaydet" refuses with its own message.
        if (b.slot == &TMuhtasarF::acButtonClick || b.slot == &TMuhtasarF::saklaButClick)
            connect(button, &QPushButton::clicked, this, b.slot);
        else
            connect(button, &QPushButton::clicked, this, m_shownMonth->guarded([this, slot = b.slot] { (this->*slot)(); }));
        strip->addWidget(button);
    }
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatButton"), this);
    connect(close, &QPushButton::clicked, this, &TMuhtasarF::kapatButtonClick);
    strip->addWidget(close);
    layout->addLayout(strip);

    auto* schema = new QHBoxLayout;
    schema->addWidget(new QLabel(QStringLiteral("EBYN Sürümünü Seçin"), this));
    auto* group = new QButtonGroup(this);
    const struct { const char* caption; const char* name; Schema schema; } radios[] = {
        {"SGK'lı EBYN (MUHSGK_15)", "sgkRadio", Schema::Muhsgk15},
        {"EBYN (MUHSGK2_7)", "ebynMUHSGK2Radio", Schema::Muhsgk2_7},
        {"EBYN (MUH_36)", "ebynmuhRadio", Schema::Muh36},
        {"EBYN ", "ebyndigerRadio", Schema::Other},
    };
    m_schemaEdit = namedEdit("ebynversEdit", this, true);
    m_schemaEdit->setText(QStringLiteral("MUHSGK_15"));
    m_schemaEdit->setEnabled(false);
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(QString::fromUtf8(r.caption), this);
        radio->setObjectName(QString::fromLatin1(r.name));
        group->addButton(radio);
        m_radios.insert(radio->objectName(), radio);
        schema->addWidget(radio);
        const Schema s = r.schema;
        connect(radio, &QRadioButton::toggled, this, [this, s](bool on) {
            if (!on)
                return;
            m_decl.schema = s;
            m_schemaEdit->setEnabled(s == Schema::Other);
            m_schemaEdit->setReadOnly(s != Schema::Other);
        });
    }
    schema->addWidget(m_schemaEdit);
    m_sgkVar = namedCheck("SGK Liste Dahil Edilsin", "SGKVarCheck", true, this);
    schema->addWidget(m_sgkVar);
    schema->addStretch(1);
    layout->addLayout(schema);
}

QWidget* TMuhtasarF::buildGeneralTab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    const struct { const char* prefix; const char* title; } groups[] = {
        {"VS_", "Vergi Sorumlusunun"}, {"BD_", "Beyannameyi Düzenleyen"},
        {"BDVS_", "Beyannameyi Düzenleyen - Vergi Sorumlusunun"}};
    const struct { const char* suffix; const char* label; int max; } fields[] = {
        {"TC_Edit", "TC Kimlik No", 11}, {"Vergi_Edit", "Vergi Kimlik No", 10}, {"soyadiEdit", "Soyadı (Ünvanı)", 0},
        {"adiEdit", "Adı (Ünvanı Devamı)", 0}, {"Ticaret_SicilEdit", "Ticaret Sicil No", 0},
        {"epostaEdit", "E-Posta Adresi", 0}, {"telefonEdit", "İrtibat Telefon No", 10}};
    const auto digitsOnly = [](QLineEdit* e, int max, const QString& caption) {
        // A telephone is typed as it is written ("(0212) 555 12 34"); leaving the box keeps its
        // ten digits (a leading 0 typed drops). A letter or a digit too many is refused by name.
        // A text that is no such telephone ("-5", a few digits) is refused by name, and no save
        // writes it.
        if (e->objectName().endsWith(u"telefonEdit"))
            markPatternEntry(e, caption, QStringLiteral("\\(?0?[0-9]{3}\\)?-?[0-9]{3}-?[0-9]{2}-?[0-9]{2}"),
                             QStringLiteral("alan koduyla 10 haneli telefon (212 555 12 34)"));
        else
            markDigitsEntry(e, caption, max);
    };
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(groups[g].title), page);
        auto* form = new QGridLayout(box);
        for (int f = 0; f < 7; ++f) {
            const QByteArray name = QByteArray(groups[g].prefix) + fields[f].suffix;
            auto* edit = namedEdit(name.constData(), box);
            if (fields[f].max > 0)
                digitsOnly(edit, fields[f].max, QString::fromUtf8(fields[f].label));
            edit->installEventFilter(this);
            m_edits.insert(edit->objectName(), edit);
            form->addWidget(new QLabel(QString::fromUtf8(fields[f].label), box), f, 0);
            form->addWidget(edit, f, 1);
        }
        form->addWidget(new QLabel(QStringLiteral("Telefon no'yu başına 0 koymadan alan koduyla beraber yazın."), box), 7, 0, 1, 2);
        if (g == 2) {
            auto* own = new QRadioButton(QStringLiteral("Vergi Sorumlusu"), box);
            own->setObjectName(QStringLiteral("RadioButton1"));
            own->setChecked(true);
            auto* other = new QRadioButton(QStringLiteral("Diğer"), box);
            other->setObjectName(QStringLiteral("RadioButton2"));
            m_radios.insert(own->objectName(), own);
            m_radios.insert(other->objectName(), other);
            form->addWidget(own, 8, 0);
            form->addWidget(other, 8, 1);
        }
        grid->addWidget(box, g / 2, g % 2);
    }
    auto* admin = new QGroupBox(QStringLiteral("İdari Bilgiler"), page);
    auto* form = new QGridLayout(admin);
    int row = 0;
    const auto add = [&](const char* label, QWidget* w) {
        form->addWidget(new QLabel(QString::fromUtf8(label), admin), row, 0);
        form->addWidget(w, row++, 1);
    };
    // Picked from the tax office list or typed (an office missing from the list).
    for (const auto& [name, label] : {std::pair{"vergidairesiadiEdit", "Vergi Dairesi"},
                                      std::pair{"vergidairesikoduEdit", "Vergi D. Kodu"}, std::pair{"iliEdit", "İli"}}) {
        auto* e = namedEdit(name, admin);
        e->installEventFilter(this);
        m_edits.insert(e->objectName(), e);
        add(label, e);
    }
    auto* find = namedButton(QStringLiteral("Vergi Dairesi Bul"), QStringLiteral("vergidairebulButton"), admin);
    connect(find, &QPushButton::clicked, this, [this] { openCodes(CodeTable::TaxOffices); });
    form->addWidget(find, row++, 1);
    m_periodType = new QComboBox(admin);
    m_periodType->setObjectName(QStringLiteral("donemtipiCombo"));
    m_periodType->addItems(kPeriodTypes);
    m_periodType->setEnabled(false);
    add("Dönemi Tipi", m_periodType);
    m_month = new QComboBox(admin);
    m_month->setObjectName(QStringLiteral("ayCombo"));
    m_month->addItems(kMonthNames);
    m_month->setEnabled(false);
    add("Ay", m_month);
    auto* year = namedEdit("yiliEdit", admin, true);
    year->setEnabled(false);
    m_edits.insert(year->objectName(), year);
    add("Yılı", year);
    auto* branch = namedEdit("subeEdit", admin);
    digitsOnly(branch, 4, QStringLiteral("Şube No"));
    branch->setToolTip(QStringLiteral("Merkez için 0 yazın"));
    m_edits.insert(branch->objectName(), branch);
    add("Şube No", branch);
    form->addWidget(new QLabel(QStringLiteral("Bundan Sonraki Ay/Aylarda Beyanım"), admin), row++, 0, 1, 2);
    auto* yes = new QRadioButton(QStringLiteral("Var"), admin);
    yes->setObjectName(QStringLiteral("varRadio"));
    yes->setChecked(true);
    auto* no = new QRadioButton(QStringLiteral("Yok"), admin);
    no->setObjectName(QStringLiteral("yokRadio"));
    m_radios.insert(yes->objectName(), yes);
    m_radios.insert(no->objectName(), no);
    form->addWidget(yes, row, 0);
    form->addWidget(no, row, 1);
    grid->addWidget(admin, 1, 1);
    return page;
}

QTableWidget* TMuhtasarF::makeGrid(GridId g, const char* name)
{
    auto* view = new DeclGrid(this);
    view->setObjectName(QString::fromLatin1(name));
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    auto* b = new Binding(g, view, rulesOf(g));
    switch (g) {
    case GridId::Payments: b->member = &Declaration::payments; break;
    case GridId::Taxable: b->member = &Declaration::taxable; b->firstColumn = 0; break;
    case GridId::Sgk: b->member = &Declaration::sgk; break;
    case GridId::TaxNotice: b->member = &Declaration::taxNotice; break;
    case GridId::Workplaces: b->member = &Declaration::workplaces; b->firstColumn = 0; break;
    }
    m_bindings.append(b);
    const int headerRows = (m_decl.*(b->member)).headerRows();
    // What names a row in a refusal: the insured person, the payee, the workplace, the code or
    // the month's class of employees.
    const auto cellOf = [](const QAbstractItemModel* m, int row, int column) { return m->index(row, column).data().toString(); };
    std::function<QString(const QAbstractItemModel*, int)> rowName;
    switch (g) {
    case GridId::Sgk:
        rowName = [cellOf](const QAbstractItemModel* m, int row) {
            return cellOf(m, row, col::SgkFirstName) + u' ' + cellOf(m, row, col::SgkSurname);
        };
        break;
    case GridId::Payments:
        rowName = [cellOf](const QAbstractItemModel* m, int row) { return cellOf(m, row, 2) + u' ' + cellOf(m, row, 1); };
        break;
    case GridId::Workplaces:
        rowName = [cellOf](const QAbstractItemModel* m, int row) { return cellOf(m, row, 5); };
        break;
    case GridId::Taxable:
    case GridId::TaxNotice:
        rowName = [cellOf](const QAbstractItemModel* m, int row) { return cellOf(m, row, 0); };
        break;
    }
    view->setItemDelegate(new GridDelegate([b](int c) { return b->rule(c); }, headerRows, this, view, rowName, g == GridId::Sgk));
    QList<int> amounts;
    for (int c = 0; c < b->rules.size(); ++c)
        if (exitFormatted(b->rule(c).kind))
            amounts << c;
    recordAmountColumns(view, amounts);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                          | QAbstractItemView::EditKeyPressed);
    view->onKey = [this, g](int key, const QString& text) { return gridKey(g, key, text); };
    view->onEnterAfterEdit = [this, g] { gridKey(g, Qt::Key_Return, QString()); };
    connect(view, &QTableWidget::itemChanged, this, [this, b](QTableWidgetItem* item) {
        if (m_pushing)
            return;
        Grid& model = m_decl.*(b->member);
        if (b->id == GridId::Payments && item->column() == col::PayDate && !m_payDateBefore.contains(item->row()))
            m_payDateBefore.insert(item->row(), model.cell(item->row(), col::PayDate));
        model.setCell(item->row(), item->column(), item->text());
    });
    connect(view, &QTableWidget::currentCellChanged, this, [this, g](int row, int column, int prevRow, int prevColumn) {
        if (m_pushing || prevRow < 0)
            return;
        Q_UNUSED(row);
        Q_UNUSED(column);
        if (!leaveCell(g, prevRow, prevColumn)) {
            QSignalBlocker block(grid(g));
            grid(g)->setCurrentCell(prevRow, prevColumn);
        }
    });
    connect(view, &QTableWidget::cellDoubleClicked, this, [this, g](int row, int column) {
        if (row < (m_decl.*(binding(g).member)).headerRows() && g != GridId::Taxable)
            return;
        if (g == GridId::Payments) {
            if (column == col::PayCode)
                openCodes(CodeTable::IncomeTypes);
            else if (column == col::PayDocKind)
                openCodes(CodeTable::DocumentKinds);
            else if (column == col::PayVat)
                openCodes(CodeTable::VatWithholding);
            else if (column == col::PayCountry)
                openCodes(CodeTable::Countries);
        } else if (g == GridId::Taxable) {
            openCodes(CodeTable::IncomeTypesFull, QStringLiteral("Vergi"));
        } else if (g == GridId::Workplaces && column == col::WorkplaceRegistryOffice) {
            openCodes(CodeTable::RegistryOffices);
        }
    });
    const auto action = [&](const char* caption, const char* objName, std::function<void()> run) {
        auto* a = new QAction(QString::fromUtf8(caption), view);
        a->setObjectName(QString::fromLatin1(objName));
        connect(a, &QAction::triggered, this, std::move(run));
        view->addAction(a);
    };
    if (g == GridId::Payments) {
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        action("Tür Kodu Girişi", "TurKoduGirisi1", [this] { openCodes(CodeTable::IncomeTypes); });
        action("Belge Türü Girişi", "BelgeTuruGirisi1", [this] { openCodes(CodeTable::DocumentKinds); });
        action("KDV Tevkifatı Girişi", "KDVTevkifatiGirisi1", [this] { openCodes(CodeTable::VatWithholding); });
        action("Full Tür Kodu Girişi", "FullTurKoduGirisi1",
               [this] { openCodes(CodeTable::IncomeTypesFull, QStringLiteral("Odemeler")); });
        action("Ülke Kodu Girişi", "UlkeKoduGirisi1", [this] { openCodes(CodeTable::Countries); });
        action("Satır Sil", "SatirSil1", m_shownMonth->guarded([this] { deleteCurrentRow(GridId::Payments); }));
    } else if (g == GridId::Taxable) {
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        action("Tür Kodu Girişi", "TurKoduGirisi2", [this] { openCodes(CodeTable::IncomeTypesFull, QStringLiteral("Vergi")); });
        action("Satır Sil", "SatirSil2", m_shownMonth->guarded([this] { deleteCurrentRow(GridId::Taxable); }));
    } else if (g == GridId::Workplaces) {
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        action("Ticaret Sicil Memurluğu Girişi", "TicaretSicilGirisi1", [this] { openCodes(CodeTable::RegistryOffices); });
        action("Satır Sil", "SatirSil3", m_shownMonth->guarded([this] { deleteCurrentRow(GridId::Workplaces); }));
    }
    return view;
}

QWidget* TMuhtasarF::buildGridTab(GridId g)
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* caption, const char* name, std::function<void()> run) {
        auto* b = namedButton(QString::fromUtf8(caption), QString::fromLatin1(name), page);
        connect(b, &QPushButton::clicked, this, m_shownMonth->guarded(std::move(run)));
        buttons->addWidget(b);
    };
    const auto title = [&](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), page);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        v->addWidget(l);
    };
    switch (g) {
    case GridId::Payments:
        title("Tevkifat'a Tabi Ödemelere Ait Bildirim (Ücret ve Ücret Sayılan Ödemeler Hariç)");
        button("Listeyi Boşalt", "bosaltButton", [this] { declaration().clearPayments(); showDeclaration(); });
        button("Vergiye Tabi İşlemler'e Aktar", "vergiyeaktarButton", [this] { OdemeleriAktar(); });
        button("EBYN Ödemeler Listesi", "EBYNodemelerButton", [this] { writeListOf(ListKind::Payments); });
        button("Başlıkları Güncelle", "BasliklarGuncelleBut", [this] { declaration().resetPaymentHeaders(); showDeclaration(); });
        v->addLayout(buttons);
        v->addWidget(makeGrid(g, "odemelerGrid"), 1);
        break;
    case GridId::Taxable: {
        title("Vergiye Tabi İşlemler");
        button("Listeyi Boşalt", "vergibosaltButton", [this] { declaration().clearTaxable(); showDeclaration(); });
        button("EBYN Liste", "EBYNvergiyetabiButton", [this] { writeListOf(ListKind::Taxable); });
        button("Toplam Al", "vergitoplamButton", [this] { VergiTopla(); });
        v->addLayout(buttons);
        auto* h = new QHBoxLayout;
        h->addWidget(makeGrid(g, "vergiyetabiGrid"), 1);
        auto* form = new QGridLayout;
        const struct { const char* name; const char* label; bool typed; } sums[] = {
            {"OGSTEdit", "Ödemelerin Gayrisafi Tutarı Toplamı", false}, {"VKTTEdit", "Vergi Kesinti Tutarı Toplamı", false},
            {"TerkinSonrasiEdit", "Terkin Sonrası Gelir Vergisi", false}, {"METVEdit", "Mahsup Edilecek Toplam Vergi", false},
            {"TIDVEdit", "Tevkifata İlişkin Damga Vergisi", true}, {"NetGVEdit", "Net Ödenecek Gelir Vergisi", false},
            {"BeyanDVEdit", "Beyanname Damga Vergisi", false}, {"ToplamMuhEdit", "Toplam Muhtasar Ödenecek Tutar", false},
            {"UCRETDVEdit", "011-012 DV", true}, {"TAZMINATDVEdit", "013-015 DV", true}};
        int r = 0;
        for (const auto& s : sums) {
            auto* e = namedEdit(s.name, page, !s.typed);
            e->setAlignment(Qt::AlignRight);
            // The declaration's field takes eleven characters (99999999,99): a larger figure
            // typed is refused by the box's name, never cut; a computed total is shown whole.
            if (s.typed) {
                markAmountEntry(e, QString::fromUtf8(s.label), unsignedRule(99999999.99));
                e->installEventFilter(this);
            }
            m_edits.insert(e->objectName(), e);
            form->addWidget(new QLabel(QString::fromUtf8(s.label), page), r, 0);
            form->addWidget(e, r++, 1);
        }
        form->setRowStretch(r, 1);
        h->addLayout(form);
        v->addLayout(h, 1);
        break;
    }
    case GridId::Sgk:
        title("SİGORTALI ÇALIŞAN BİLGİLERİ");
        button("Listeyi Boşalt", "sgkbosaltButton", [this] { declaration().clearSgk(); showDeclaration(); });
        button("EBYN Sigortalı Listesi", "EBYNSGKButton", [this] { writeListOf(ListKind::Sgk); });
        v->addLayout(buttons);
        v->addWidget(new QLabel(QStringLiteral("Aşağıdaki kutucuk sadece düzeltme beyannamelerinde işaretlenmelidir."), page));
        m_sameAsBefore = namedCheck("Bu beyannamede önceden beyan edilen sigortalı çalışan bilgileri aşağıdaki tabloda "
                                    "yer alan ekleme ve değişiklikler dışında aynıdır.", "CheckBox2", false, page);
        v->addWidget(m_sameAsBefore);
        {
            auto* allow = namedCheck("Değişikliklere İzin Ver", "CheckBox1", true, page);
            allow->hide();
        }
        v->addWidget(makeGrid(g, "SGKGrid"), 1);
        break;
    case GridId::TaxNotice:
        title("VERGİ BİLDİRİMİ");
        button("Vergi Bildirim Bilgilerini Sil", "VergiBildirimBosaltButton",
               [this] { declaration().clearTaxNotice(); showDeclaration(); });
        button("Vergi Bildirim Bilgilerini Getir", "VergiBildirimiGetirButton", [this] {
            if (refillTaxNotice)
                refillTaxNotice();
        });
        v->addLayout(buttons);
        v->addWidget(makeGrid(g, "VergiBildirimiGrid"));
        {
            auto* wp = new QHBoxLayout;
            const auto wbutton = [&](const char* caption, const char* name, std::function<void()> run) {
                auto* b = namedButton(QString::fromUtf8(caption), QString::fromLatin1(name), page);
                connect(b, &QPushButton::clicked, this, m_shownMonth->guarded(std::move(run)));
                wp->addWidget(b);
            };
            title("İŞYERİ BİLGİLERİ");
            wbutton("İşyeri Bilgilerini Sil", "calisanButton", [this] { declaration().clearWorkplaces(); showDeclaration(); });
            wbutton("İşyeri Bilgilerini Getir", "isyeriverialButton", [this] {
                DoldurIsyeri();
                IsyerineBilgiVer();
            });
            wbutton("EBYN İşyeri Bilgileri Listesi Oluştur", "IsyeriSGKliButton", [this] { writeListOf(ListKind::Workplaces); });
            v->addLayout(wp);
            v->addWidget(makeGrid(GridId::Workplaces, "IsyeriBilgileriGrid"), 1);
        }
        break;
    case GridId::Workplaces: break;
    }
    return page;
}

TMuhtasarF::Binding& TMuhtasarF::binding(GridId g)
{
    for (Binding* b : m_bindings)
        if (b->id == g)
            return *b;
    return *m_bindings.first();
}

QTableWidget* TMuhtasarF::grid(GridId g) const
{
    for (Binding* b : m_bindings)
        if (b->id == g)
            return b->view;
    return nullptr;
}

void TMuhtasarF::pushGrid(GridId g)
{
    Binding& b = binding(g);
    const Grid& model = m_decl.*(b.member);
    QTableWidget* v = b.view;
    m_pushing = true;
    if (g == GridId::Payments)
        m_payDateBefore.clear();
    v->setRowCount(model.rowCount());
    v->setColumnCount(model.columnCount());
    const bool fixedFirst = b.rule(0).kind == Kind::Fixed;
    for (int r = 0; r < model.rowCount(); ++r) {
        const bool header = r < model.headerRows();
        for (int c = 0; c < model.columnCount(); ++c) {
            auto* item = new QTableWidgetItem(model.cell(r, c));
            const Kind k = b.rule(c).kind;
            if (header || (c == 0 && fixedFirst)) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setBackground(kHeaderColour);
                item->setTextAlignment(header || g == GridId::Sgk ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            } else {
                item->setBackground(r % 2 ? kOddColour : kEvenColour);
                item->setTextAlignment(exitFormatted(k) || k == Kind::NoticeCount
                                           ? Qt::AlignRight | Qt::AlignVCenter
                                       : (k == Kind::Free && g != GridId::Workplaces) ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                       : Qt::AlignCenter);
                if (c == 2)
                    item->setForeground(Qt::blue);
            }
            v->setItem(r, c, item);
        }
    }
    m_pushing = false;
}

void TMuhtasarF::pushEdits()
{
    const auto set = [this](const QString& name, const QString& text) {
        if (QLineEdit* e = m_edits.value(name))
            e->setText(text);
    };
    const struct { const char* prefix; PersonGroup Declaration::*group; } groups[] = {
        {"VS_", &Declaration::vs}, {"BD_", &Declaration::bd}, {"BDVS_", &Declaration::bdvs}};
    for (const auto& g : groups) {
        const PersonGroup& p = m_decl.*(g.group);
        const QString pre = QString::fromLatin1(g.prefix);
        set(pre + QStringLiteral("TC_Edit"), p.tc);
        set(pre + QStringLiteral("Vergi_Edit"), p.vergi);
        set(pre + QStringLiteral("soyadiEdit"), p.soyadi);
        set(pre + QStringLiteral("adiEdit"), p.adi);
        set(pre + QStringLiteral("Ticaret_SicilEdit"), p.ticaretSicil);
        set(pre + QStringLiteral("epostaEdit"), p.eposta);
        set(pre + QStringLiteral("telefonEdit"), p.telefon);
    }
    set(QStringLiteral("vergidairesiadiEdit"), m_decl.taxOfficeName);
    set(QStringLiteral("vergidairesikoduEdit"), m_decl.taxOfficeCode);
    set(QStringLiteral("iliEdit"), m_decl.taxOfficeProvince);
    set(QStringLiteral("yiliEdit"), m_decl.year);
    set(QStringLiteral("subeEdit"), m_decl.branch);
    const struct { const char* name; QString Declaration::*field; } sums[] = {
        {"OGSTEdit", &Declaration::ogst}, {"VKTTEdit", &Declaration::vktt},
        {"TerkinSonrasiEdit", &Declaration::terkinSonrasi}, {"METVEdit", &Declaration::metv},
        {"TIDVEdit", &Declaration::tidv}, {"NetGVEdit", &Declaration::netGv}, {"BeyanDVEdit", &Declaration::beyanDv},
        {"ToplamMuhEdit", &Declaration::toplamMuh}, {"UCRETDVEdit", &Declaration::ucretDv},
        {"TAZMINATDVEdit", &Declaration::tazminatDv}};
    for (const auto& s : sums)
        set(QString::fromLatin1(s.name), m_decl.*(s.field));
    m_radios.value(QStringLiteral("RadioButton2"))->setChecked(m_decl.filerOther);
    m_radios.value(QStringLiteral("RadioButton1"))->setChecked(!m_decl.filerOther);
    m_radios.value(QStringLiteral("yokRadio"))->setChecked(m_decl.noFurther);
    m_radios.value(QStringLiteral("varRadio"))->setChecked(!m_decl.noFurther);
    m_periodType->setCurrentText(m_decl.periodType);
    m_month->setCurrentText(m_decl.month);
    const char* schemaRadio = m_decl.schema == Schema::Muhsgk15    ? "sgkRadio"
                              : m_decl.schema == Schema::Muhsgk2_7 ? "ebynMUHSGK2Radio"
                              : m_decl.schema == Schema::Muh36     ? "ebynmuhRadio"
                                                                   : "ebyndigerRadio";
    m_radios.value(QString::fromLatin1(schemaRadio))->setChecked(true);
    m_schemaEdit->setText(m_decl.otherSchema);
    m_sgkVar->setChecked(m_decl.includeSgk);
    m_sameAsBefore->setChecked(m_decl.sgkSameAsBefore);
}

void TMuhtasarF::pullEdits()
{
    const auto get = [this](const QString& name) {
        const QLineEdit* e = m_edits.value(name);
        return e ? e->text() : QString();
    };
    const struct { const char* prefix; PersonGroup Declaration::*group; } groups[] = {
        {"VS_", &Declaration::vs}, {"BD_", &Declaration::bd}, {"BDVS_", &Declaration::bdvs}};
    for (const auto& g : groups) {
        PersonGroup& p = m_decl.*(g.group);
        const QString pre = QString::fromLatin1(g.prefix);
        p.tc = get(pre + QStringLiteral("TC_Edit"));
        p.vergi = get(pre + QStringLiteral("Vergi_Edit"));
        p.soyadi = get(pre + QStringLiteral("soyadiEdit"));
        p.adi = get(pre + QStringLiteral("adiEdit"));
        p.ticaretSicil = get(pre + QStringLiteral("Ticaret_SicilEdit"));
        p.eposta = get(pre + QStringLiteral("epostaEdit"));
        p.telefon = get(pre + QStringLiteral("telefonEdit"));
    }
    m_decl.taxOfficeName = get(QStringLiteral("vergidairesiadiEdit"));
    m_decl.taxOfficeCode = get(QStringLiteral("vergidairesikoduEdit"));
    m_decl.taxOfficeProvince = get(QStringLiteral("iliEdit"));
    m_decl.year = get(QStringLiteral("yiliEdit"));
    m_decl.branch = get(QStringLiteral("subeEdit"));
    const struct { const char* name; QString Declaration::*field; } sums[] = {
        {"OGSTEdit", &Declaration::ogst}, {"VKTTEdit", &Declaration::vktt},
        {"TerkinSonrasiEdit", &Declaration::terkinSonrasi}, {"METVEdit", &Declaration::metv},
        {"TIDVEdit", &Declaration::tidv}, {"NetGVEdit", &Declaration::netGv}, {"BeyanDVEdit", &Declaration::beyanDv},
        {"ToplamMuhEdit", &Declaration::toplamMuh}, {"UCRETDVEdit", &Declaration::ucretDv},
        {"TAZMINATDVEdit", &Declaration::tazminatDv}};
    for (const auto& s : sums)
        m_decl.*(s.field) = get(QString::fromLatin1(s.name));
    m_decl.filerOther = m_radios.value(QStringLiteral("RadioButton2"))->isChecked();
    m_decl.noFurther = m_radios.value(QStringLiteral("yokRadio"))->isChecked();
    m_decl.periodType = m_periodType->currentText();
    m_decl.month = m_month->currentText();
    m_decl.otherSchema = m_schemaEdit->text();
    m_decl.includeSgk = m_sgkVar->isChecked();
    m_decl.sgkSameAsBefore = m_sameAsBefore->isChecked();
}

Declaration& TMuhtasarF::declaration()
{
    pullEdits();
    return m_decl;
}

void TMuhtasarF::showDeclaration()
{
    pushEdits();
    for (Binding* b : m_bindings)
        pushGrid(b->id);
}

QString TMuhtasarF::stampDutyOfDeclaration() const
{
    return formatMoney(rates::readPayrollOptions().beyanMuhDV);
}

OutputContext TMuhtasarF::outputContext() const
{
    return {session().companyCode(), session().companyName(), session().periodText()};
}

void TMuhtasarF::saklaButClick()
{
    // A declaration of another month never replaces the working month's files.
    if (!m_shownMonth->mayWrite() || !typedBoxesReadable())
        return;
    // Only what the clerk changed since the window loaded is written, never over another copy's
    // change; when the files keep such changes the window reads them back.
    const WorkFiles files(session().companyCode(), session().periodText());
    bool keptOthers = false;
    if (files.save(declaration(), &m_loaded, &keptOthers).isEmpty() && keptOthers) {
        files.reload(declaration(), workplaceSource, &m_loaded);
        holdWorkingMonth();
        showDeclaration();
        rememberLoaded();
    }
}

void TMuhtasarF::acButtonClick()
{
    WorkFiles(session().companyCode(), session().periodText()).reload(declaration(), workplaceSource, &m_loaded);
    holdWorkingMonth();
    showDeclaration();
    rememberLoaded();
}

void TMuhtasarF::VerileriAC2()
{
    WorkFiles(session().companyCode(), session().periodText()).reloadForPrefill(declaration(), workplaceSource, &m_loaded);
    holdWorkingMonth();
    showDeclaration();
    rememberLoaded();
}

void TMuhtasarF::rememberLoaded()
{
    WorkFiles(session().companyCode(), session().periodText()).remember(m_loaded, declaration());
}

void TMuhtasarF::holdWorkingMonth()
{
    // What was read is the working month's declaration, whatever month the company's general
    // file (read when the month has none) names: its period is the working month, and the
    // window shows it also when opened again in another month.
    const WorkingPeriod month = session().period();
    if (month.isValid()) {
        m_decl.month = month.monthName();
        m_decl.year = QString::number(month.year());
    }
    m_shownMonth->hold(month);
}

void TMuhtasarF::kontrolButtonClick() { KontrolEt(declaration(), CheckMode::Report); }

QString TMuhtasarF::savePath(bool package, const QString& proposed)
{
    // The withholding declaration's file, not an SGK one.
    const QString title = QStringLiteral("Velmora Muhtasar XML Dosyası Hazırlama");
    return package ? chooseSavePath(title, proposed, QString(), QString())
                   : chooseSavePath(title, proposed, QStringLiteral("XML (*.xml)"), QStringLiteral("xml"));
}

bool TMuhtasarF::typedBoxesReadable() const
{
    // A number or an amount the box refused is never written: its message comes again instead.
    for (QLineEdit* e : m_edits) {
        const bool amount = e->property(kAmountEntryProperty).isValid() && !e->isReadOnly();
        if (!(amount ? amountEntriesReadable({e}) : checkedEntriesReadable({e})))
            return false;
    }
    return true;
}

bool TMuhtasarF::refuseXml()
{
    if (!typedBoxesReadable())
        return true;
    const QString rejected = rejectedFindings(declaration());
    if (rejected.isEmpty())
        return false;
    prompter().error(kMsgXmlRefused + rejected);
    return true;
}

void TMuhtasarF::EBYNAktarButtonClick()
{
    if (refuseXml())
        return;
    KontrolEt(declaration(), CheckMode::Report);
    writeXmlFile(m_decl, outputContext(), [this](const QString& p) { return savePath(false, p); });
}

void TMuhtasarF::PaketHazirlaButtonClick()
{
    if (refuseXml())
        return;
    KontrolEt(declaration(), CheckMode::Report);
    writePackage(m_decl, outputContext(), [this](const QString& p) { return savePath(true, p); }, beyannameInfFolder());
}

void TMuhtasarF::writeListOf(ListKind kind)
{
    writeList(listLines(declaration(), kind), kind, outputContext(), [this](const QString& p) {
        return chooseSavePath(QStringLiteral("Velmora Muhtasar Dosyası Hazırlama"), p, QStringLiteral("Txt (*.txt)"),
                              QStringLiteral("txt"));
    });
}

void TMuhtasarF::OdemeleriAktar()
{
    transferPayments(declaration(), stampDutyOfDeclaration());
    showDeclaration();
}

void TMuhtasarF::VergiTopla()
{
    computeTaxTotals(declaration(), stampDutyOfDeclaration());
    showDeclaration();
}

void TMuhtasarF::DoldurIsyeri()
{
    fillWorkplaceRows(declaration(), workplaceSource ? workplaceSource() : QList<QVariantMap>{});
    showDeclaration();
}

void TMuhtasarF::IsyerineBilgiVer()
{
    sumWorkplaceRows(declaration());
    showDeclaration();
}

void TMuhtasarF::deleteCurrentRow(GridId g)
{
    Binding& b = binding(g);
    Grid& model = m_decl.*(b.member);
    const int row = b.view->currentRow();
    if (row < model.headerRows()) // titles are never deleted
        return;
    if (!model.cell(row, 1).isEmpty()) {
        if (prompter().yesNoCancel(kMsgDeleteRow) != Answer::Yes)
            return;
        model.deleteRow(row);
    }
    if (row < model.rowCount() && model.cell(row, 1).isEmpty())
        model.deleteRow(row);
    if (g == GridId::Payments)
        model.numberRows();
    pushGrid(g);
    b.view->setCurrentCell(std::min(row, model.rowCount() - 1), 1);
}

void TMuhtasarF::openCodes(CodeTable t, const QString& fullTarget)
{
    if (t == CodeTable::IncomeTypesFull)
        m_fullTarget = fullTarget;
    // The lists read from files are there even before a prefill read them.
    if (QTableWidget* list = m_codes->list(t); list && list->rowCount() == 0)
        m_codes->VergiDaireTurKodlariAC();
    m_codes->showPage(t);
}

void TMuhtasarF::onPick(CodeTable t, const QStringList& row)
{
    const auto write = [this](GridId g, int column, const QString& text) {
        Binding& b = binding(g);
        Grid& model = m_decl.*(b.member);
        const int r = b.view->currentRow();
        if (r < model.headerRows())
            return;
        model.setCell(r, column, text);
        pushGrid(g);
        b.view->setCurrentCell(r, column);
    };
    const QString code = row.value(0);
    switch (t) {
    case CodeTable::IncomeTypes: write(GridId::Payments, col::PayCode, code); break;
    case CodeTable::DocumentKinds: write(GridId::Payments, col::PayDocKind, code); break;
    case CodeTable::VatWithholding: write(GridId::Payments, col::PayVat, code); break;
    case CodeTable::Countries: write(GridId::Payments, col::PayCountry, code); break;
    case CodeTable::RegistryOffices: write(GridId::Workplaces, col::WorkplaceRegistryOffice, code); break;
    case CodeTable::IncomeTypesFull:
        if (m_fullTarget == u"Odemeler")
            write(GridId::Payments, col::PayCode, code);
        else if (m_fullTarget == u"Vergi")
            write(GridId::Taxable, 0, code);
        m_fullTarget.clear();
        break;
    case CodeTable::TaxOffices:
        m_edits.value(QStringLiteral("vergidairesiadiEdit"))->setText(row.value(0));
        m_edits.value(QStringLiteral("iliEdit"))->setText(row.value(1));
        m_edits.value(QStringLiteral("vergidairesikoduEdit"))->setText(row.value(2));
        pullEdits();
        break;
    }
}

void TMuhtasarF::leaveEdit(QLineEdit* edit)
{
    const QString name = edit->objectName();
    // A letter or a digit too many: the box's own refusal names it, as typed.
    if (!checkedEntryPasses(edit)) {
        pullEdits();
        return;
    }
    if (name.endsWith(u"TC_Edit")) {
        if (const QString m = identityEditProblem(edit->text()); !m.isEmpty())
            prompter().error(m);
    } else if (name.endsWith(u"Vergi_Edit")) {
        if (const QString m = taxNumberEditProblem(edit->text()); !m.isEmpty())
            prompter().error(m);
    } else if (name.endsWith(u"telefonEdit")) {
        const TelephoneLeave r = leaveTelephone(edit->text());
        // A number that cannot be read stays as typed, with the message.
        if (r.message.isEmpty())
            edit->setText(r.text);
        else
            prompter().error(r.message);
    } else if (name == u"vergidairesiadiEdit" || name == u"vergidairesikoduEdit" || name == u"iliEdit") {
        leaveTaxOfficeEdit(edit);
    } else if ((name == u"TIDVEdit" || name == u"UCRETDVEdit" || name == u"TAZMINATDVEdit") && amountEntryPasses(edit)) {
        // A text that is no amount stays as typed, with its message.
        edit->setText(stampEditOnLeave(edit->text()));
    }
    pullEdits();
}

void TMuhtasarF::leaveTaxOfficeEdit(QLineEdit* edit)
{
    QLineEdit* name = m_edits.value(QStringLiteral("vergidairesiadiEdit"));
    QLineEdit* province = m_edits.value(QStringLiteral("iliEdit"));
    QLineEdit* code = m_edits.value(QStringLiteral("vergidairesikoduEdit"));
    const TaxOfficeEdit left = edit == code ? TaxOfficeEdit::Code : edit == name ? TaxOfficeEdit::Name : TaxOfficeEdit::Province;
    // Unchanged since the declaration last took it: nothing was typed.
    const QString& earlier = left == TaxOfficeEdit::Code ? m_decl.taxOfficeCode
                             : left == TaxOfficeEdit::Name ? m_decl.taxOfficeName : m_decl.taxOfficeProvince;
    if (edit->text() == earlier)
        return;
    // The offices the picker offers (read from their file when no prefill has read them yet).
    if (QTableWidget* list = m_codes->list(CodeTable::TaxOffices); list && list->rowCount() == 0)
        m_codes->VergiDaireTurKodlariAC();
    const TaxOfficeLeave r = leaveTaxOffice(m_codes->rows(CodeTable::TaxOffices), left, TaxOffice{name->text(), province->text(), code->text()});
    if (!r.message.isEmpty()) {
        edit->setText(earlier);
        prompter().error(r.message);
    } else if (r.office) {
        name->setText(r.office->name);
        province->setText(r.office->province);
        code->setText(r.office->code);
    }
}

void TMuhtasarF::formatRowMoney(GridId g, int row)
{
    Binding& b = binding(g);
    Grid& model = m_decl.*(b.member);
    if (row < model.headerRows())
        return;
    m_pushing = true;
    for (int c = 0; c < model.columnCount(); ++c) {
        if (!exitFormatted(b.rule(c).kind) || model.cell(row, c).isEmpty())
            continue;
        model.setCell(row, c, formatMoney(amountOf(model.cell(row, c))));
        if (QTableWidgetItem* item = b.view->item(row, c))
            item->setText(model.cell(row, c));
    }
    m_pushing = false;
}

bool TMuhtasarF::leaveCell(GridId g, int row, int column)
{
    Binding& b = binding(g);
    Grid& model = m_decl.*(b.member);
    if (row < model.headerRows())
        return true;
    const auto setText = [&](int c, const QString& text) {
        model.setCell(row, c, text);
        m_pushing = true;
        if (QTableWidgetItem* item = b.view->item(row, c))
            item->setText(text);
        m_pushing = false;
    };
    if (g == GridId::Payments) {
        for (const QString& m : paymentCellProblems(model, row, column))
            prompter().info(m);
        if (column == col::PayDate) {
            const std::optional<QString> earlier =
                m_payDateBefore.contains(row) ? std::optional<QString>(m_payDateBefore.take(row)) : std::nullopt;
            const DateLeave d = normalisePaymentDate(model.cell(row, col::PayDate), today());
            if (d.changed)
                setText(col::PayDate, d.text);
            if (!d.message.isEmpty()) {
                // A refused date typed over another gives back what the cell held before it.
                if (earlier)
                    setText(col::PayDate, *earlier);
                // Named by the row's payee and the column, as every refusal of the grid is.
                const QString caption = (model.cell(0, col::PayDate) + u' ' + model.cell(1, col::PayDate)).simplified();
                prompter().info(cellRowMessage(model.cell(row, 2) + u' ' + model.cell(row, 1), false,
                                               u'"' + caption + QStringLiteral("\" alanında ") + d.message));
                return false;
            }
        }
    }
    if (g == GridId::Sgk && column == col::SgkAccrual)
        setText(col::SgkAccrual, accrualCellOnLeave(model.cell(row, col::SgkAccrual)));
    formatRowMoney(g, row);
    return true;
}

bool TMuhtasarF::gridKey(GridId g, int key, const QString& text)
{
    Binding& b = binding(g);
    Grid& model = m_decl.*(b.member);
    QTableWidget* v = b.view;
    const int row = v->currentRow(), column = v->currentColumn();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const CellPos to = enterMove(model, row, column, b.firstColumn);
        v->setCurrentCell(to.row, to.column);
        return true;
    }
    if (row < model.headerRows())
        return false;
    const bool typing = !text.isEmpty() && text[0].isPrint();
    // A key in the last row may add one, as typing continues the list.
    if (typing || key == Qt::Key_Backspace) {
        bool grown = false;
        if (g == GridId::Payments)
            grown = growPaymentsOnKey(model, row, column);
        else if (g == GridId::Taxable)
            grown = growTaxableOnKey(model, row);
        else if (g == GridId::Sgk)
            grown = growSgkOnKey(model, row);
        if (grown) {
            pushGrid(g);
            v->setCurrentCell(row, column);
        }
    }
    const ColumnRule r = b.rule(column);
    if (r.kind == Kind::Picked && key != Qt::Key_Backspace) {
        if (typing || g == GridId::Taxable || g == GridId::Workplaces) {
            openCodes(r.table, r.table == CodeTable::IncomeTypesFull ? QStringLiteral("Vergi") : QString());
            // The key typed is the first of the code looked for in the list, never lost.
            if (typing) {
                QStringList caption;
                for (int h = 0; h < model.headerRows(); ++h)
                    caption << model.cell(h, column);
                m_codes->typed(text, caption.join(u' ').simplified());
            }
            return true;
        }
    }
    if (r.kind == Kind::Accrual && typing && !isAccrualLetter(text[0])) {
        prompter().info(kMsgAccrualLetter);
        return true;
    }
    return false;
}

bool TMuhtasarF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->property("accrualCell").toBool()) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (!k->text().isEmpty() && k->text()[0].isPrint() && !isAccrualLetter(k->text()[0])) {
            prompter().info(kMsgAccrualLetter);
            return true;
        }
    }
    // Leaving a grid (not for its own cell editor) checks and formats the current row.
    if (event->type() == QEvent::FocusOut) {
        for (Binding* b : std::as_const(m_bindings)) {
            if (watched != b->view)
                continue;
            const QWidget* next = QApplication::focusWidget();
            if (!next || !b->view->isAncestorOf(next))
                leaveCell(b->id, b->view->currentRow(), b->view->currentColumn());
        }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        const QString name = edit->objectName();
        const bool stamp = name == u"TIDVEdit" || name == u"UCRETDVEdit" || name == u"TAZMINATDVEdit";
        if (event->type() == QEvent::FocusIn && stamp)
            edit->setText(stampEditOnEnter(edit->text()));
        else if (event->type() == QEvent::FocusOut)
            leaveEdit(edit);
        else if (event->type() == QEvent::MouseButtonDblClick
                 && (name == u"vergidairesiadiEdit" || name == u"vergidairesikoduEdit" || name == u"iliEdit"))
            openCodes(CodeTable::TaxOffices);
    }
    return QWidget::eventFilter(watched, event);
}

bool TMuhtasarF::hasUnsavedEdits()
{
    const WorkingPeriod month = m_shownMonth->month().isValid() ? m_shownMonth->month() : session().period();
    const WorkFiles files(session().companyCode(), month.text());
    if (!files.usable() || !m_loaded.holds(files.paths()))
        return false;
    const QList<QStringList> now = files.linesOf(declaration());
    return now != m_loaded.shown && now != m_givenUp;
}

bool TMuhtasarF::mayDropEdits(const QString& before)
{
    if (!hasUnsavedEdits())
        return true;
    const WorkingPeriod month = m_shownMonth->month().isValid() ? m_shownMonth->month() : session().period();
    const QString where = QStringLiteral("Beyannamede (%1)").arg(ShownMonth::name(month));
    return askAboutUnsavedWork(
        unsavedWorkQuestion(where, before),
        [this] {
            saklaButClick();
            return !hasUnsavedEdits();
        },
        [this, month] { m_givenUp = WorkFiles(session().companyCode(), month.text()).linesOf(declaration()); });
}

void TMuhtasarF::kapatButtonClick()
{
    if (mayDropEdits())
        hide();
}

void TMuhtasarF::closeEvent(QCloseEvent* e)
{
    // The title bar's close asks as "Kapat" does.
    if (isVisible() && !mayDropEdits()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TMuhtasarF::hideEvent(QHideEvent* e)
{
    m_codes->hide();
    QWidget::hideEvent(e);
}

} // namespace velmora::declarations
