#include "attendance/TaylikpunajF.h"

#include "common/date_box.h"
#include "accounts/kinds.h"
#include "attendance/TaylikpunajRF.h"
#include "attendance/TpuantajmanF.h"
#include "rates/payroll_options.h"
#include "attendance/sheet_bulk.h"
#include "attendance/sheet_excel.h"
#include "attendance/sheet_payslips.h"
#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/flow_layout.h"
#include "common/export_open.h"
#include "common/failure_text.h"
#include "attendance/sheet_prints.h"
#include "common/database.h"
#include "common/frozen_columns.h"
#include "common/session.h"
#include "reporting/logo_lookup.h"
#include "attendance/sheet_recalc.h"
#include "attendance/sheet_sources.h"
#include "common/amount_edit.h"
#include "common/combo_fill.h"
#include "common/prompter.h"
#include "common/turkish_text.h"
#include "shell/TyardimF.h"
#include "shell/hooks.h"
#include "shell/settings_file.h"

#include <QButtonGroup>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velmora::attendance {

namespace {

const QColor kOddRow(223, 235, 255);
const QColor kEvenRow(249, 255, 225);
const QColor kFixed(136, 196, 255);

const char* const kPostingCaptions[kPostingItems] = {"İlave Ücreti", "İş Riski Tutarını", "Ücret Tutarını",
                                                     "Mesai Tutarını", "Yemek Ücretini", "Prim/İkramiye",
                                                     "Yol Parasını", "Aile Yardımını", "Tüm Ücretini"};

QString u(const char* s) { return QString::fromUtf8(s); }

QPushButton* button(const char* caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(u(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// ---- model ----

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    // The grid may hold fewer rows until the next reload tells the view.
    if (!index.isValid() || index.row() >= m_grid.rowCount())
        return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (c == col::Sira && !m_grid.isTotal(r))
            return m_grid.text(r, c).isEmpty() ? QString::number(r + 1) : m_grid.text(r, c);
        return m_grid.text(r, c);
    case Qt::BackgroundRole:
        if (c == col::Sira)
            return kFixed;
        // Rows count from the grid's row 2: the first data row is even there.
        return (r % 2 == 0) ? kEvenRow : kOddRow;
    case Qt::ForegroundRole:
        return c == col::Ad ? QColor(Qt::blue) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        if (c == col::Sira)
            return int(Qt::AlignCenter);
        if (c == col::Kod || c == col::Ad)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const QString top = section < m_heads.size() && !m_heads[section].isEmpty() ? m_heads[section] : columnHead(section, 0);
        return top + QLatin1Char('\n') + columnHead(section, 1);
    }
    if (role == Qt::BackgroundRole)
        return kFixed;
    return {};
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !selectable(index.column()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SheetModel::reload()
{
    // Rows are added or taken away rather than the model reset, so the column widths stay.
    const int now = m_grid.rowCount();
    m_reloading = true;
    if (now > m_shown) {
        beginInsertRows({}, m_shown, now - 1);
        m_shown = now;
        endInsertRows();
    } else if (now < m_shown) {
        beginRemoveRows({}, now, m_shown - 1);
        m_shown = now;
        endRemoveRows();
    }
    m_reloading = false;
    emit dataChanged(index(0, 0), index(now - 1, kColumnCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

// ---- view ----

SheetView::SheetView(SheetGrid& grid, SheetModel* model, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_model(model)
{
    setObjectName(QStringLiteral("StringGrid1"));
    setModel(model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setDefaultSectionSize(40);
    horizontalHeader()->setMinimumHeight(36);
    for (int c = 0; c < kColumnCount; ++c)
        setColumnWidth(c, attendance::columnWidth(c));
    // The wages carry four and three decimals: at the program's font a wage is shown whole.
    const QFontMetrics fm(font());
    const int margins = 2 * 2 + 4;
    for (const auto& [c, widest] : {std::pair{int(col::Gucret), "99.999,9999"}, std::pair{int(col::SaatUcreti), "9.999,999"}})
        setColumnWidth(c, std::max(columnWidth(c), fm.horizontalAdvance(QString::fromLatin1(widest)) + margins));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &SheetView::followCurrent);
}

bool SheetView::typedCellReadable(bool say)
{
    if (!m_typed)
        return true;
    const QString message = cellFigureMessage(m_grid, m_grid.currentRow(), m_grid.currentColumn(), true);
    if (message.isEmpty())
        return true;
    if (say)
        prompter().warning(message);
    return false;
}

void SheetView::followCurrent(const QModelIndex& current)
{
    // However the view's cursor moved (a click on the fixed columns, the right button, a key
    // the view handles itself), the sheet's current cell follows it by its own rule.
    // Rows taken away by a new build move the cursor by themselves: the sheet's cell is set after it.
    if (m_model->reloading() || !current.isValid()
        || (current.row() == m_grid.currentRow() && current.column() == m_grid.currentColumn()))
        return;
    goTo(current.row(), current.column());
    if (m_grid.currentRow() != current.row() || m_grid.currentColumn() != current.column())
        setCurrentIndex(m_model->index(m_grid.currentRow(), m_grid.currentColumn()));
}

void SheetView::goTo(int row, int column)
{
    if (!selectable(column) || row < 0 || row >= m_grid.rowCount())
        return;
    // A typed text that is no figure is not left behind to be read as another number.
    if ((row != m_grid.currentRow() || column != m_grid.currentColumn()) && !typedCellReadable(true))
        return;
    const bool moved = row != m_grid.currentRow() || column != m_grid.currentColumn();
    // A typed figure is taken as typed, whichever way its cell is left (Enter, an arrow, a click,
    // "Sakla"): the row is recalculated with its column still current, as the arrow keys do, so a
    // typed "Toplam Ücret" sets the daily wage instead of being computed back from the old one.
    if (moved && m_typed)
        rowRecalculation(m_grid);
    moveTo(m_grid, row, column);
    m_grid.setCurrent(row, column);
    // A click on the cell typed into starts its text anew at the next key; what it held before
    // the keys stays what Escape gives back, and the typed text is checked when the cursor leaves.
    m_fresh = true;
    if (moved)
        m_typed = false;
    m_model->reload();
    setCurrentIndex(m_model->index(row, column));
    if (moved)
        emit sheetChanged();
}

void SheetView::keyPressEvent(QKeyEvent* e)
{
    const int r = m_grid.currentRow(), c = m_grid.currentColumn();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on: to the next column, from the deduction amount to the next row's wage.
        if (c < col::KesintiTutar)
            goTo(r, c + 1);
        else if (c == col::KesintiTutar && r + 1 < m_grid.rowCount())
            goTo(r + 1, col::Gucret);
        return;
    case Qt::Key_Up:
        goTo(r - 1, c);
        return;
    case Qt::Key_Down:
        goTo(r + 1, c);
        return;
    case Qt::Key_Left:
        if (c > col::Kod)
            goTo(r, c - 1);
        return;
    case Qt::Key_Right:
        if (c + 1 < col::HakedisToplami)
            goTo(r, c + 1);
        return;
    case Qt::Key_Escape:
        // What is being typed is taken back: the cell shows what it held before the first key.
        if (m_typed) {
            m_grid.setText(r, c, m_before, m_beforeNumber);
            m_typed = false;
            m_fresh = true;
            m_model->reload();
            setCurrentIndex(m_model->index(r, c));
        }
        return;
    case Qt::Key_Backspace:
        if (acceptsKey(m_grid, r, c, QChar(8))) {
            if (!m_typed)
                rememberBefore(r, c);
            QString t = m_grid.text(r, c);
            t.chop(1);
            m_grid.setText(r, c, t);
            m_fresh = false;
            m_typed = true;
            m_model->reload();
            setCurrentIndex(m_model->index(r, c));
            emit cellTyped();
        }
        return;
    default:
        break;
    }
    const QString typed = e->text();
    if (typed.size() != 1) {
        QTableView::keyPressEvent(e);
        return;
    }
    const QChar k = typed.at(0);
    if (!acceptsKey(m_grid, r, c, k))
        return;
    if (!m_typed)
        rememberBefore(r, c);
    m_grid.setText(r, c, (m_fresh ? QString() : m_grid.text(r, c)) + k);
    m_fresh = false;
    m_typed = true;
    m_model->reload();
    setCurrentIndex(m_model->index(r, c));
    emit cellTyped();
}

bool SheetView::takesTypedText() const
{
    return acceptsKey(m_grid, m_grid.currentRow(), m_grid.currentColumn(), QLatin1Char('0'));
}

QString SheetView::keptOfTyped(const QString& typed) const
{
    QString kept;
    for (const QChar k : typed)
        if (acceptsKey(m_grid, m_grid.currentRow(), m_grid.currentColumn(), k))
            kept += k;
    return kept;
}

void SheetView::putTyped(const QString& typed)
{
    const int r = m_grid.currentRow(), c = m_grid.currentColumn();
    if (!m_typed)
        rememberBefore(r, c);
    // Key by key: each one typed balances the row's days as its release does.
    m_typed = true;
    for (const QChar k : keptOfTyped(typed)) {
        m_grid.setText(r, c, (m_fresh ? QString() : m_grid.text(r, c)) + k);
        m_fresh = false;
        if (typedCellReadable(false))
            dayBalance(m_grid);
    }
    m_model->reload();
    setCurrentIndex(m_model->index(r, c));
    emit cellTyped();
}

QString SheetView::typedTextCaption() const
{
    const int c = m_grid.currentColumn();
    return (columnHead(c, 0) + QLatin1Char(' ') + columnHead(c, 1)).simplified();
}

void SheetView::rememberBefore(int row, int column)
{
    // The figure too, not only its text: a saved figure shown rounded (an hourly wage of four
    // decimals shown with three) comes back whole.
    m_before = m_grid.text(row, column);
    m_beforeNumber = m_grid.number(row, column);
}

void SheetView::keyReleaseEvent(QKeyEvent* e)
{
    // Every key release balances the current row's days; a typed text that is no figure is not
    // read as another number to balance them (it is refused when the cell is left).
    if (typedCellReadable(false))
        dayBalance(m_grid);
    m_model->reload();
    setCurrentIndex(m_model->index(m_grid.currentRow(), m_grid.currentColumn()));
    QTableView::keyReleaseEvent(e);
}

void SheetView::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid()) {
        const int r = m_grid.currentRow(), c = m_grid.currentColumn();
        goTo(i.row(), i.column());
        // A refused move (a typed text that is no figure) keeps the cell, and the press goes no further.
        if ((r != i.row() || c != i.column()) && m_grid.currentRow() == r && m_grid.currentColumn() == c)
            return;
        // A cell shown in part is brought out whole by the move, which scrolls the sheet: the
        // view's press is on that cell where it now stands, not on the one scrolled under the mouse.
        if (const QRect now = visualRect(i); !now.contains(e->position().toPoint())) {
            QMouseEvent moved(e->type(), QPointF(now.center()), e->scenePosition(), e->globalPosition(), e->button(),
                              e->buttons(), e->modifiers(), e->pointingDevice());
            QTableView::mousePressEvent(&moved);
            return;
        }
    }
    // The view sees the press too, so that a second one is its double click.
    QTableView::mousePressEvent(e);
}

void SheetView::focusOutEvent(QFocusEvent* e)
{
    // Leaving the grid runs the row recalculation; a typed text that is no figure is left as
    // typed (the recalculation would rewrite it as another number) until the save refuses it.
    if (typedCellReadable(false)) {
        rowRecalculation(m_grid);
        m_model->reload();
    }
    QTableView::focusOutEvent(e);
}

// ---- window ----

TaylikpunajF::TaylikpunajF(QSqlDatabase company, QSqlDatabase leaveDb, const leave::HolidayCalendar& calendar,
                           SheetBuilder::CardUpdate cardUpdate, QWidget* parent)
    : QWidget(parent), m_company(company),
      m_sheet(std::make_unique<MonthSheet>(company, leaveDb, calendar, std::move(cardUpdate))),
      m_rates([](const WorkingPeriod& m) { return loadSheetRates(m); })
{
    setObjectName(QStringLiteral("aylikpunajF"));
    setWindowTitle(u("Velmora - Puantaj İşlemleri"));
    m_model = new SheetModel(m_grid, this);
    m_view = new SheetView(m_grid, m_model, this);
    // The correction window is made with the sheet, so that it goes with it.
    m_correction = std::make_unique<TpuantajmanF>(m_sheet->store());
    connect(m_correction.get(), &TpuantajmanF::gridChanged, this, &TaylikpunajF::afterChange);
    connect(m_correction.get(), &TpuantajmanF::rowWritten, this,
            [this](const SheetRow& before, const SheetRow& after) { rowCorrected(before, after); });
    connect(m_correction.get(), &TpuantajmanF::rowDeleted, this,
            [this](const SheetRow& row) { rowCorrected(row, std::nullopt); });
    connect(m_correction.get(), &TpuantajmanF::aboutToWrite, this, &TaylikpunajF::rowCorrecting);
    // Number, code and name stay in place while the days scroll sideways.
    (new FrozenColumns(m_view))->setCount(3);

    auto* top = new QHBoxLayout;
    m_head = named(new QLabel(u("AYLIK PUANTAJ İŞLEMLERİ"), this), "JvNavPanelHeader1");
    QFont hf = m_head->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    m_head->setFont(hf);
    top->addWidget(m_head, 1);
    auto* help = button("?", "tfXPButton1", this);
    auto* calendarBut = button("Tatil Takvimi", "tatiltakvimiBut", this);
    auto* close = button("Kapat", "JvXPButton3", this);
    top->addWidget(calendarBut);
    top->addWidget(help);
    top->addWidget(close);

    // Filters and search.
    auto* filters = new QHBoxLayout;
    m_byName = named(new QCheckBox(u("Personeli Adına Göre Sırala"), this), "adagoreCheck");
    filters->addWidget(m_byName);
    filters->addWidget(new QLabel(u("İşyeri"), this));
    m_workplace = named(new QComboBox(this), "isyeriCombo");
    m_workplaceOn = named(new QCheckBox(u("Seç"), this), "isyeriCheck");
    filters->addWidget(m_workplace);
    filters->addWidget(m_workplaceOn);
    filters->addWidget(new QLabel(u("Bölüm"), this));
    m_department = named(new QComboBox(this), "bolumCombo");
    m_departmentOn = named(new QCheckBox(u("Seç"), this), "bolumCheck");
    filters->addWidget(m_department);
    filters->addWidget(m_departmentOn);
    m_singleOn = named(new QCheckBox(u("Seç"), this), "tekpersonelCheck");
    m_singleLabel = named(new QLabel(u("Tek Personel Puantaj Hesapla"), this), "Label18");
    auto* pick = button("...", "tekpersonelBut", this);
    filters->addWidget(m_singleOn);
    filters->addWidget(m_singleLabel);
    filters->addWidget(pick);
    filters->addStretch();
    filters->addWidget(new QLabel(u("Puantajda Personel Ara"), this));
    m_search = named(new QLineEdit(this), "AraEdit");
    auto* searchBut = button("Ara", "AramaYap", this);
    filters->addWidget(m_search);
    filters->addWidget(searchBut);

    // Data sources.
    auto* sourcesRow = new FlowLayout;
    auto* sources = named(new QComboBox(this), "yazayar");
    for (const SheetSourceItem& item : kSheetSources)
        sources->addItem(u(item.caption));
    // Time keeping's sources are offered once it handles them.
    if (auto* items = qobject_cast<QStandardItemModel*>(sources->model()))
        for (int i = 0; i < sources->count(); ++i)
            if (kSheetSources[size_t(i)].timekeeping)
                items->item(i)->setEnabled(shell::Hooks::has(shell::hook::SheetTimekeepingSource));
    auto* fetch = button("Veri Al", "verialButton", this);
    auto* excelIn = button("Excel'den Veri Al", "excelalButton", this);
    excelIn->setEnabled(shell::Hooks::has(shell::hook::SheetExcelImport));
    auto* weekend = named(new QCheckBox(u("Saatlik Puantaj Hafta Sonu Otomatik"), this), "SaatlikHaftaSonuCheck");
    sourcesRow->addWidget(sources);
    sourcesRow->addWidget(fetch);
    sourcesRow->addWidget(excelIn);
    sourcesRow->addWidget(weekend);
    m_monthDays = named(new QLineEdit(QStringLiteral("30"), this), "JvDotNetEdit1");
    m_monthDays->setReadOnly(true);
    m_monthDays->setMaximumWidth(40);
    m_dailyHours = named(new QLineEdit(QStringLiteral("8"), this), "JvDotNetEdit2");
    m_dailyHours->setReadOnly(true);
    m_dailyHours->setMaximumWidth(40);
    sourcesRow->addWidget(new QLabel(u("Aydaki Gün"), this));
    sourcesRow->addWidget(m_monthDays);
    sourcesRow->addWidget(new QLabel(u("G.Çalış.Saati"), this));
    sourcesRow->addWidget(m_dailyHours);
    m_monthDaysAllowed = named(new QCheckBox(u("Aydaki günü uygulamaya izin ver"), this), "aygunalCheck");
    sourcesRow->addWidget(m_monthDaysAllowed);
    sourcesRow->addStretch();
    auto* hint = named(new QLabel(u("Saat girişleri saat, dakika olarak girilecektir. Örn. 1,5 saat 1,30 olarak girilecek."), this), "Label11");
    hint->setStyleSheet(QStringLiteral("color: red"));
    sourcesRow->addWidget(hint);

    // Bottom panel: reasons, bulk entries, save and delete, postings, prints.
    auto* bottom = new QHBoxLayout;
    auto* reasonBox = new QGroupBox(u("Eksik Gün Nedeni Seç"), this);
    auto* rl = new QVBoxLayout(reasonBox);
    m_reasons = named(new QListWidget(reasonBox), "JvPlaylist1");
    m_reasons->addItems(missingDayReasons());
    m_reasons->setContextMenuPolicy(Qt::CustomContextMenu);
    rl->addWidget(m_reasons);
    bottom->addWidget(reasonBox, 2);

    auto* bulkBox = new QGroupBox(this);
    auto* bl = new QGridLayout(bulkBox);
    bl->addWidget(new QLabel(u("Tüm Pers. Eksik Gün"), bulkBox), 0, 0);
    m_bulkDays = named(new QLineEdit(QStringLiteral("15"), bulkBox), "JvDotNetEdit3");
    // A count of days: every key kept as typed ("1.5" dropped to 15 days would be another count),
    // a text outside the box's rule refused by its caption.
    m_bulkDays->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bl->addWidget(m_bulkDays, 0, 1);
    auto* bulkDaysBut = button("Eksik Gün Gir", "eksikgunButton", bulkBox);
    bl->addWidget(bulkDaysBut, 0, 2);
    m_bulkBonus = named(new AmountEdit(bulkBox, u("Prim/İkramiye")), "JvDotNetEdit4");
    // Shown plainly while typed into, as an amount once left.
    m_bulkBonus->setFormatOnFocus(true);
    m_bulkBonus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bl->addWidget(m_bulkBonus, 1, 1);
    // What the two bulk boxes take: a figure outside it is refused by the box's caption. Their
    // buttons read them, the save does not.
    setBulkRules();
    markCommandEntry(m_bulkDays);
    markCommandEntry(m_bulkBonus);
    auto* bulkBonusBut = button("Prim/İkramiye Gir", "primikramiyeBut", bulkBox);
    bl->addWidget(bulkBonusBut, 1, 2);
    bl->addWidget(new QLabel(u("Normal"), bulkBox), 2, 0);
    auto* normalEdit = named(new QLineEdit(QStringLiteral("1,5"), bulkBox), "normalEdit");
    bl->addWidget(normalEdit, 2, 1);
    bl->addWidget(new QLabel(u("Pazar"), bulkBox), 3, 0);
    auto* pazarEdit = named(new QLineEdit(QStringLiteral("2"), bulkBox), "pazarEdit");
    bl->addWidget(pazarEdit, 3, 1);
    // Every key kept as typed: "1.5" or "-5" is refused by the box's caption, never taken as 15 or 5.
    markAmountEntry(normalEdit, u("Normal"));
    markAmountEntry(pazarEdit, u("Pazar"));
    auto* save = button("Sakla", "sakla", bulkBox);
    auto* del = button("Sil", "silBut", bulkBox);
    bl->addWidget(save, 4, 0);
    bl->addWidget(del, 4, 1);
    bottom->addWidget(bulkBox, 2);

    auto* postBox = named(new QGroupBox(u("Cari Hesaplara Aktar"), this), "perscariRadio");
    auto* pl = new QGridLayout(postBox);
    m_postingItems = new QButtonGroup(postBox);
    for (int i = 0; i < kPostingItems; ++i) {
        auto* rb = new QRadioButton(u(kPostingCaptions[i]), postBox);
        rb->setObjectName(QStringLiteral("perscariRadio%1").arg(i));
        m_postingItems->addButton(rb, i);
        pl->addWidget(rb, i % 3, i / 3);
    }
    m_postingItems->button(0)->setChecked(true);
    pl->addWidget(new QLabel(u("Tarihi"), postBox), 3, 0);
    m_date = named(new DateBox(QDate::currentDate(), postBox), "DateTimePicker1");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy")); // the program's one form of a date
    pl->addWidget(m_date, 3, 1);
    // The postings are of the month the sheet shows: the date moves with the month opened
    // (openMonth), not with a working month changed elsewhere while this one is shown.
    pl->addWidget(new QLabel(u("Türü"), postBox), 4, 0);
    m_kind = named(new QComboBox(postBox), "ComboBox1");
    m_kind->addItems(accounts::KindList::load());
    pl->addWidget(m_kind, 4, 1);
    pl->addWidget(new QLabel(u("PB"), postBox), 3, 2);
    m_currency = named(new QComboBox(postBox), "dovizBox");
    m_currency->addItems({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO")});
    pl->addWidget(m_currency, 4, 2);
    auto* accrue = button("Tahakkuk Et", "ilavecariButton", postBox);
    auto* pay = button("Ödeme Yap", "JvXPButton1", postBox);
    pl->addWidget(accrue, 5, 0);
    pl->addWidget(pay, 5, 1);
    bottom->addWidget(postBox, 4);

    auto* printBox = named(new QGroupBox(u("Raporlama"), this), "yazdirRadio");
    auto* prl = new QVBoxLayout(printBox);
    for (const char* c : {"Hakediş Raporu", "Detaylı Rapor", "Excel Raporu"})
        prl->addWidget(new QRadioButton(u(c), printBox));
    auto* printBut = button("Yazdır", "yazBut", printBox);
    auto* slip = button("Pusula Yazdır", "PusulaButton", printBox);
    auto* slip2 = named(new QCheckBox(u("Pusula 2 Olarak"), printBox), "pusula2Check");
    auto* yearly = button("Saat-Gün Toplamları ", "raporBut", printBox);
    m_printChoice = new QButtonGroup(printBox);
    for (int i = 0; i < 3; ++i)
        m_printChoice->addButton(qobject_cast<QRadioButton*>(prl->itemAt(i)->widget()), i);
    m_printChoice->button(0)->setChecked(true);
    prl->addWidget(printBut);
    prl->addWidget(slip);
    prl->addWidget(slip2);
    m_secondSlip = slip2;
    prl->addWidget(yearly);
    bottom->addWidget(printBox, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(filters);
    layout->addLayout(sourcesRow);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);

    buildPopup();
    m_monthDaysAllowed->setChecked(readMonthDaysPermission());

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { velmora::showHelpFile(QStringLiteral("yapuantaj")); });
    connect(calendarBut, &QPushButton::clicked, this, [] { shell::Hooks::run(shell::hook::HolidayCalendar); });
    connect(searchBut, &QPushButton::clicked, this, &TaylikpunajF::search);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // Every control that builds the sheet anew asks first about cells typed and not saved;
    // Cancel leaves the sheet and the control as they were.
    connect(m_byName, &QCheckBox::toggled, this, [this](bool on) {
        if (m_opening || !m_month.isValid())
            return;
        if (mayRebuild([this, on] {
                const QSignalBlocker block(m_byName);
                m_byName->setChecked(!on);
            }))
            PersonelVerileriniAl();
    });
    // A restriction box: with "Hepsi" chosen it only clears itself; otherwise it rebuilds unless
    // the last build was already restricted by it and it is still ticked.
    const auto restrictionBox = [this](QCheckBox* box, QComboBox* combo, bool SheetGrid::*restricted) {
        connect(box, &QCheckBox::toggled, this, [this, box, combo, restricted](bool on) {
            if (m_opening || !m_month.isValid())
                return;
            if (combo->currentText() == kAll || combo->currentText().isEmpty()) {
                const QSignalBlocker block(box);
                box->setChecked(false);
                return;
            }
            if ((!(m_grid.*restricted) || !on) && mayRebuild([box, on] {
                    const QSignalBlocker block(box);
                    box->setChecked(!on);
                }))
                PersonelVerileriniAl();
        });
    };
    restrictionBox(m_workplaceOn, m_workplace, &SheetGrid::workplaceRestricted);
    restrictionBox(m_departmentOn, m_department, &SheetGrid::departmentRestricted);
    // Either combo's change rebuilds while the workplace box is ticked.
    for (QComboBox* combo : {m_workplace, m_department})
        connect(combo, &QComboBox::currentTextChanged, this, [this, combo](const QString& now) {
            const QString before = m_filterTexts.value(combo);
            m_filterTexts[combo] = now;
            if (!m_workplaceOn->isChecked() || m_opening || !m_month.isValid())
                return;
            if (mayRebuild([this, combo, before] {
                    const QSignalBlocker block(combo);
                    combo->setCurrentText(before);
                    m_filterTexts[combo] = before;
                }))
                PersonelVerileriniAl();
        });
    connect(m_singleOn, &QCheckBox::toggled, this, [this](bool on) {
        if (m_opening || !m_month.isValid())
            return;
        if (on && (m_grid.singlePerno <= 0 || m_grid.singlePkod.isEmpty())) {
            emit pickPersonRequested();
        } else if (!on && m_grid.singlePersonRestricted) {
            if (!mayRebuild([this] {
                    const QSignalBlocker block(m_singleOn);
                    m_singleOn->setChecked(true);
                }))
                return;
            m_grid.singlePerno = 0;
            m_grid.singlePkod.clear();
            m_singleLabel->setText(u("Tek Personel Puantaj Hesapla"));
            PersonelVerileriniAl();
        }
    });
    connect(pick, &QPushButton::clicked, this, &TaylikpunajF::pickPersonRequested);
    connect(fetch, &QPushButton::clicked, this, [this, sources] {
        const std::optional<SheetSourceItem> item = sheetSourceAt(sources->currentIndex());
        if (!item || !typedCellReadable())
            return;
        // The saved rows and the build take the place of the cells shown.
        if ((item->source == SheetSource::Saved || item->source == SheetSource::Rebuild) && !mayRebuild())
            return;
        switch (item->source) {
        case SheetSource::Saved:
            // A month never saved leaves the grid.
            if (m_sheet->loadSaved(m_grid, m_month, m_byName->isChecked())) {
                markClean();
                m_view->startAnew();
            }
            break;
        case SheetSource::Rebuild:
            PersonelVerileriniAl();
            break;
        case SheetSource::Leave:
            m_sheet->feedLeave(m_grid, m_month);
            m_unsaved = true;
            break;
        default:
            shell::Hooks::run(shell::hook::SheetTimekeepingSource, QString::fromLatin1(item->key));
            break;
        }
        afterChange();
    });
    connect(excelIn, &QPushButton::clicked, this, [] { shell::Hooks::run(shell::hook::SheetExcelImport); });
    connect(m_reasons, &QListWidget::itemDoubleClicked, this, &TaylikpunajF::pickReasonClicked);
    connect(m_reasons, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(m_reasons);
        menu.setObjectName(QStringLiteral("PopupMenu2"));
        const QString name = m_grid.text(m_grid.currentRow(), col::Ad);
        menu.addAction(u("Seç (") + name + QLatin1Char(')'), this, &TaylikpunajF::pickReasonClicked);
        menu.exec(m_reasons->mapToGlobal(at));
    });
    connect(bulkDaysBut, &QPushButton::clicked, this, [this] {
        if (!amountEntriesReadable({m_bulkDays}) || !typedCellReadable())
            return;
        QString typed = m_bulkDays->text().trimmed();
        const QString item = m_reasons->currentItem() ? m_reasons->currentItem()->text() : QString();
        if (bulkMissingDays(m_grid, typed, item)) {
            m_unsaved = true;
            afterChange();
        }
    });
    connect(bulkBonusBut, &QPushButton::clicked, this, [this] {
        if (!amountEntriesReadable({m_bulkBonus}) || !typedCellReadable())
            return;
        if (bulkBonus(m_grid, m_bulkBonus->text())) {
            m_unsaved = true;
            afterChange();
        }
    });
    connect(m_view, &SheetView::cellTyped, this, [this] { m_unsaved = true; });
    connect(m_monthDaysAllowed, &QCheckBox::clicked, this, [](bool on) { writeMonthDaysPermission(on); });
    connect(save, &QPushButton::clicked, this, &TaylikpunajF::saveSheetClicked);
    connect(del, &QPushButton::clicked, this, &TaylikpunajF::deleteSheetClicked);
    connect(printBut, &QPushButton::clicked, this, &TaylikpunajF::printClicked);
    connect(yearly, &QPushButton::clicked, this, &TaylikpunajF::openYearlyTotals);
    connect(slip, &QPushButton::clicked, this, [this] {
        if (auto report = payslips()) {
            report->setFilePeriod(contentPeriodText({m_month}));
            report->showPreview(this);
        }
    });
    connect(accrue, &QPushButton::clicked, this, [this] { post(PostingSide::Accrual); });
    connect(pay, &QPushButton::clicked, this, [this] { post(PostingSide::Payment); });
    // A double click on any cell of a row opens that row's correction (the press made it current).
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.row() == m_grid.currentRow())
            openCorrectionAt(i.row());
    });

    m_model->reload();
}

void TaylikpunajF::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu's save item is hidden; a hidden action takes no shortcut, so Ctrl+S is the
    // window's own action beside it.
    auto* hiddenSave = m_popup->addAction(u("Puantajı Sakla"), this, &TaylikpunajF::saveSheetClicked);
    hiddenSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    hiddenSave->setVisible(false);
    auto* saveAct = new QAction(u("Puantajı Sakla"), this);
    saveAct->setObjectName(QStringLiteral("PuantajiSakla"));
    saveAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAct, &QAction::triggered, this, &TaylikpunajF::saveSheetClicked);
    auto* delAct = m_popup->addAction(u("Puantajı Sil"), this, &TaylikpunajF::deleteSheetClicked);
    delAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    auto* printAct = m_popup->addAction(u("Puantajı Yazdır"), this, &TaylikpunajF::printClicked);
    printAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_popup->addAction(u("Manuel Puantajını Değiştir"), this, [this] { openCorrectionAt(m_grid.currentRow()); });
    m_popup->addAction(u("Aydaki Günü Uygula"), this, [this] {
        if (typedCellReadable() && applyMonthDays(m_grid, m_monthDaysAllowed->isChecked())) {
            m_unsaved = true;
            afterChange();
        }
    });
    m_popup->addAction(u("Aydaki Günü Geri Al"), this, [this] {
        if (!typedCellReadable())
            return;
        revertMonthDays(m_grid);
        m_unsaved = true;
        afterChange();
    });
    // The wage is set on the current row, and the cursor stays on it after the recalculation.
    auto* half = m_popup->addAction(u("%50 Ücret Ayarla"), this, [this] { keepingCursor([] { shell::Hooks::run(shell::hook::SheetHalfWage); }); });
    auto* full = m_popup->addAction(u("Tam Ücreti Tekrar Ayarla"), this, [this] { keepingCursor([] { shell::Hooks::run(shell::hook::SheetFullWage); }); });
    half->setEnabled(shell::Hooks::has(shell::hook::SheetHalfWage));
    full->setEnabled(shell::Hooks::has(shell::hook::SheetFullWage));
    for (QAction* a : {saveAct, delAct, printAct})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut), addAction(a);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popup->exec(m_view->viewport()->mapToGlobal(at)); });
}

BuildFilter TaylikpunajF::filter() const
{
    BuildFilter f;
    f.workplace = m_workplace->currentText();
    f.workplaceOn = m_workplaceOn->isChecked();
    f.department = m_department->currentText();
    f.departmentOn = m_departmentOn->isChecked();
    f.singleOn = m_singleOn->isChecked();
    f.singlePerno = m_grid.singlePerno;
    f.singlePkod = m_grid.singlePkod;
    f.byName = m_byName->isChecked();
    return f;
}

void TaylikpunajF::refillCombos()
{
    // The ticked restrictions survive the refill.
    const QString wp = m_workplace->currentText(), dep = m_department->currentText();
    fillWorkplaceCombo(m_workplace, m_company, true);
    fillDepartmentCombo(m_department, m_company, true);
    if (!wp.isEmpty())
        m_workplace->setCurrentText(wp);
    if (!dep.isEmpty())
        m_department->setCurrentText(dep);
    // A box whose list shows "Hepsi" (chosen so, or its name no longer listed) restricts nothing:
    // it comes back unticked.
    for (auto [box, combo] : {std::pair{m_workplaceOn, m_workplace}, std::pair{m_departmentOn, m_department}})
        if (combo->currentText() == kAll || combo->currentText().isEmpty()) {
            const QSignalBlocker block(box);
            box->setChecked(false);
        }
}

void TaylikpunajF::openMonth(const WorkingPeriod& month)
{
    m_month = month;
    m_opening = true;
    m_head->setText(u("AYLIK PUANTAJ İŞLEMLERİ ") + QString::number(month.year()) + QStringLiteral("  ") + month.monthName());
    const SheetPeriod period = sheetPeriod(month, shell::workingSettings());
    const RatesOutcome rates = m_rates(month);
    if (rates.rates)
        MonthSheet::applyRates(m_grid, period, *rates.rates);
    m_monthDays->setText(QString::number(m_grid.monthLength));
    m_dailyHours->setText(QString::number(m_grid.dailyHours).replace(QLatin1Char('.'), QLatin1Char(',')));
    // The postings are dated in the working month, on its last day, as the payroll window's.
    m_date->setDate(month.lastDay());
    refillCombos();
    m_monthDaysAllowed->setChecked(readMonthDaysPermission());
    setBulkRules();
    PersonelVerileriniAl();
    m_opening = false;
}

void TaylikpunajF::setBulkRules()
{
    // Missing days for everybody: a whole count within the month's calendar days; the bonus
    // for everybody: an amount, never below zero.
    markAmountEntry(m_bulkDays, u("Tüm Pers. Eksik Gün"), unsignedRule(m_grid.calendarDays, true));
    markAmountEntry(m_bulkBonus, u("Prim/İkramiye"), unsignedRule());
}

void TaylikpunajF::PersonelVerileriniAl()
{
    if (!m_month.isValid())
        return;
    const SheetPeriod period = sheetPeriod(m_month, shell::workingSettings());
    if (m_singleOn->isChecked() && m_grid.singlePerno > 0 && !m_grid.singlePkod.isEmpty()) {
        // One person's sheet ignores the workplace and department.
        const QSignalBlocker b1(m_workplaceOn), b2(m_departmentOn);
        m_workplaceOn->setChecked(false);
        m_departmentOn->setChecked(false);
    }
    const BuildFilter f = filter();
    if (m_sheet->build(m_grid, period, f, m_rates(m_month))) {
        markClean();
        m_view->startAnew();
    }
    m_grid.workplaceRestricted = f.workplaceApplies();
    m_grid.departmentRestricted = f.departmentApplies();
    m_grid.singlePersonRestricted = f.singleApplies();
    afterChange();
}

bool TaylikpunajF::mayRebuild(const std::function<void()>& undo)
{
    if (mayDropTypedCells(kMsgSheetRebuildNotSaved))
        return true;
    if (undo)
        undo();
    return false;
}

void TaylikpunajF::resetRestrictions()
{
    m_opening = true;
    m_workplaceOn->setChecked(false);
    m_departmentOn->setChecked(false);
    m_singleOn->setChecked(false);
    m_grid.singlePerno = 0;
    m_grid.singlePkod.clear();
    m_singleLabel->setText(u("Tek Personel Puantaj Hesapla"));
    m_opening = false;
}

void TaylikpunajF::takeSinglePerson(const QString& pkod, int perno, const QString& name)
{
    if (m_singleOn->isChecked() && !mayRebuild()) {
        // The sheet stays as it is: with nobody picked before, it restricts to nobody either.
        if (m_grid.singlePerno <= 0 || m_grid.singlePkod.isEmpty()) {
            const QSignalBlocker block(m_singleOn);
            m_singleOn->setChecked(false);
        }
        return;
    }
    m_grid.singlePkod = pkod;
    m_grid.singlePerno = perno;
    m_singleLabel->setText(name);
    if (m_singleOn->isChecked())
        PersonelVerileriniAl();
}

void TaylikpunajF::relabel(const QHash<QString, QString>& texts)
{
    QStringList heads;
    for (int c = 0; c < kColumnCount; ++c)
        heads << texts.value(QStringLiteral("StringGrid1:%1,0").arg(c));
    m_model->setHeads(heads);
}

void TaylikpunajF::setPostingChoices(const QStringList& captions)
{
    if (captions.size() != kPostingItems)
        return;
    for (int i = 0; i < kPostingItems; ++i)
        m_postingItems->button(i)->setText(captions[i]);
}

bool TaylikpunajF::restDaysPaid() const
{
    const auto* box = findChild<QCheckBox*>(QStringLiteral("SaatlikHaftaSonuCheck"));
    return box && box->isChecked();
}

void TaylikpunajF::feedDone(bool recalculate)
{
    if (recalculate)
        recalcSheet(m_grid);
    m_unsaved = true;
    afterChange();
}

void TaylikpunajF::keepingCursor(const std::function<void()>& work)
{
    // The whole-sheet recalculation ends on the first row; the clerk's row and column stay current.
    const int row = m_grid.currentRow(), column = m_grid.currentColumn();
    const int rows = m_grid.rowCount();
    work();
    if (m_grid.rowCount() != rows || row < 0 || row >= m_grid.rowCount())
        return;
    if (m_grid.currentRow() != row || m_grid.currentColumn() != column) {
        m_grid.setCurrent(row, column);
        afterChange();
    }
}

void TaylikpunajF::afterChange()
{
    m_model->reload();
    const int r = std::min(m_grid.currentRow(), m_grid.rowCount() - 1);
    m_view->setCurrentIndex(m_model->index(r, m_grid.currentColumn()));
}

void TaylikpunajF::search()
{
    const QString wanted = TrLowerCase(m_search->text());
    if (wanted.isEmpty())
        return;
    const int n = m_grid.rowCount();
    int r = m_grid.currentRow();
    for (int step = 0; step < n; ++step) {
        r = (r + 1) % n;
        if (TrLowerCase(m_grid.text(r, col::Ad)).contains(wanted)) {
            m_view->goTo(r, m_grid.currentColumn());
            m_view->setFocus();
            return;
        }
    }
}

bool TaylikpunajF::closeClicked()
{
    if (!mayClose())
        return false;
    hide();
    return true;
}

bool TaylikpunajF::mayClose() { return mayDropTypedCells(kMsgSheetNotSaved); }

bool TaylikpunajF::mayDropTypedCells(const QString& question)
{
    if (m_unsaved) {
        switch (prompter().yesNoCancel(question)) {
        case Answer::Yes:
            saveSheetClicked();
            if (m_unsaved)
                return false; // refused or declined: the window stays with the cells
            break;
        case Answer::No:
            // Thrown away, also from the screen: what follows (a load of the saved values merges
            // into the rows shown) never takes a typed cell for a saved one.
            dropTypedCells();
            break;
        case Answer::Cancel:
            return false;
        }
    }
    return true;
}

void TaylikpunajF::markClean()
{
    m_unsaved = false;
    m_clean = m_grid;
}

void TaylikpunajF::dropTypedCells()
{
    m_grid.takeRows(m_clean);
    m_unsaved = false;
    m_view->startAnew();
    afterChange();
}

void TaylikpunajF::closeEvent(QCloseEvent* e)
{
    if (isVisible() && !closeClicked()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TaylikpunajF::saveSheetClicked()
{
    // The overtime figures of its boxes are the sheet's too.
    if (!amountEntriesReadable(
            {findChild<QLineEdit*>(QStringLiteral("normalEdit")), findChild<QLineEdit*>(QStringLiteral("pazarEdit"))})
        || !typedCellReadable())
        return;
    SaveOutcome out = SaveOutcome::Refused;
    QStringList changedByOthers, writtenAgain, followedCard, sourcesChanged;
    SheetWriteNotes notes;
    keepingCursor([&] {
        out = m_sheet->save(m_grid, m_month, &changedByOthers, &writtenAgain, &followedCard, &sourcesChanged, &notes);
    });
    if (out != SaveOutcome::Refused)
        afterChange();
    if (out == SaveOutcome::Saved) {
        markClean();
        // Figures held back stay typed, and unsaved, while the clerk decides.
        m_unsaved = !notes.heldBack.isEmpty();
        prompter().info(sheetSavedMessage(changedByOthers, writtenAgain, followedCard, sourcesChanged, notes));
        // Postings made from earlier figures are named, unless the save comes before a posting.
        if (!m_postingNow) {
            QString stale;
            try {
                stale = staleSheetPostingsText(m_month.monthName(), staleSheetPostings(m_company, m_month));
            } catch (const DbError&) {
                // The save stands; the accounts are looked at again at the next save or run.
            }
            if (!stale.isEmpty())
                prompter().warning(stale);
        }
    }
}

void TaylikpunajF::rowCorrecting(const SheetRow& row)
{
    if (row.bordro_ay == m_month.text())
        m_sheet->correcting(m_grid, row);
}

void TaylikpunajF::rowCorrected(const SheetRow& before, const std::optional<SheetRow>& after)
{
    if (before.bordro_ay != m_month.text())
        return;
    // A deleted row leaves the grid, as it left the file.
    m_sheet->corrected(m_grid, before, after);
    writeTotals(m_grid);
    // The rows kept for dropping typed cells follow the file too: dropping them never brings back
    // a deleted row or figures the correction replaced.
    if (const int kept = m_clean.findRow(before.personel_kodu); kept >= 0) {
        if (!after)
            m_clean.removeRow(kept);
        else
            m_clean.copyRow(m_grid, m_grid.findRow(before.personel_kodu), kept);
        writeTotals(m_clean);
    }
    afterChange();
}

void TaylikpunajF::deleteSheetClicked()
{
    const SheetPeriod period = sheetPeriod(m_month, shell::workingSettings());
    if (m_sheet->remove(m_grid, period, filter(), m_rates(m_month)))
        afterChange();
}

std::unique_ptr<reporting::Report> TaylikpunajF::printReport(int layout)
{
    return sheetReport(SheetPrint(layout), m_sheet->store().month(m_month), m_grid, m_month,
                       accounts::PrintHeading::fromCompanyFile(m_company));
}

std::unique_ptr<reporting::Report> TaylikpunajF::payslips()
{
    try {
        return payslipReport(payslipRows(m_company, m_month), m_secondSlip->isChecked(), m_month,
                             reporting::findLogo(session().companyCode()));
    } catch (const DbError& e) {
        prompter().error(e.text() + QStringLiteral("\n\r") + e.driverText());
        return nullptr;
    }
}

void TaylikpunajF::openYearlyTotals()
{
    if (!m_yearly) {
        m_yearly = new TaylikpunajRF(m_company, this);
        m_yearly->setWindowFlag(Qt::Window);
    }
    m_yearly->showMonth(m_month, rates::readPayrollOptions().yillikMesSaatValue());
    if (m_yearly->isMinimized())
        m_yearly->showMaximized();
    else
        m_yearly->show();
}

void TaylikpunajF::printClicked()
{
    const int choice = m_printChoice->checkedId();
    if (choice == 2) {
        QStringList heads;
        for (int c = 0; c < kColumnCount; ++c)
            heads << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().section(QLatin1Char('\n'), 0, 0);
        openWorkbook(sheetWorkbook(m_grid, m_month, session().companyName(), heads), QStringLiteral("Puantaj"), this, true,
                     contentPeriodText({m_month}));
        return;
    }
    if (auto report = printReport(choice)) {
        // The sheet's month.
        report->setFilePeriod(contentPeriodText({m_month}));
        report->showPreview(this);
    }
}

void TaylikpunajF::pickReasonClicked()
{
    if (auto* item = m_reasons->currentItem(); item && typedCellReadable() && pickReason(m_grid, item->text())) {
        m_unsaved = true;
        afterChange();
    }
}

PostingPanel TaylikpunajF::postingPanel() const
{
    const shell::WorkingSettings& s = shell::workingSettings();
    PostingPanel p;
    p.date = m_date->date();
    p.kind = m_kind->currentText();
    p.currency = m_currency->currentText();
    p.monthName = m_month.monthName();
    p.extraWageName = s.extraWageApplies ? s.extraWageName : shell::kDefaultExtraWageName;
    p.workRiskName = s.workRiskApplies ? s.workRiskName : shell::kDefaultWorkRiskName;
    return p;
}

void TaylikpunajF::post(PostingSide side)
{
    if (!typedCellReadable())
        return;
    // What is posted is what the file holds: typed cells are saved first when the clerk says so.
    SheetPostingWindow window;
    window.typed = m_unsaved;
    window.saveFirst = [this] {
        // The grid holds what the file does not: it stays so unless the save goes through.
        m_unsaved = true;
        m_postingNow = true;
        try {
            saveSheetClicked();
        } catch (const DbError& e) {
            // The save failed: nothing is posted, and the clerk reads which file and why.
            m_postingNow = false;
            prompter().error(caughtFailureText(u("Puantaj kayıt edilemedi, cari hesaba aktarma yapılmadı"), e));
            return false;
        }
        m_postingNow = false;
        return !m_unsaved;
    };
    postSheet(m_company, m_grid, m_month, m_postingItems->checkedId(), side, postingPanel(), true, window);
}

TaylikpunajF::~TaylikpunajF()
{
    // The grid's view and model and the correction and yearly windows read the grid and the
    // sheet held here, which are freed before the base class closes a shown window and frees
    // its children. The window closes and they go first, while what they read is still there.
    hide();
    m_correction.reset();
    delete m_yearly;
    delete m_view;
    delete m_model;
}

bool TaylikpunajF::correctionMayOpen(const QString& pkod)
{
    // The window shows and writes the file's row, and its copy into the grid would put the
    // file's figures over the typed ones: the sheet's own save writes them first, or the window
    // stays closed.
    if (!m_unsaved || !m_sheet->rowUnsaved(m_grid, m_month, pkod))
        return true;
    const int row = m_grid.findRow(pkod);
    const QString who = (pkod + QLatin1Char(' ') + (row >= 0 ? m_grid.text(row, col::Ad) : QString())).simplified();
    if (prompter().yesNo(QString::fromUtf8(kMsgCorrectionOfTypedRow).arg(who)) != Answer::Yes)
        return false;
    saveSheetClicked();
    return !m_unsaved; // refused or declined: the typed figures stay in the grid
}

void TaylikpunajF::openCorrectionAt(int row)
{
    if (row < 0 || m_grid.isTotal(row) || !typedCellReadable())
        return;
    const QString pkod = m_grid.text(row, col::Kod);
    if (!correctionMayOpen(pkod))
        return;
    auto saved = openCorrection(m_sheet->store(), m_month, pkod, (pkod + QLatin1Char(' ') + m_grid.text(row, col::Ad)).simplified());
    if (!saved)
        return;
    if (!m_correction->open(*saved, correctionContext(m_grid, row), &m_grid))
        return;
    m_correction->show();
    m_correction->raise();
    emit correctionRequested(*saved);
}

} // namespace velmora::attendance
