#include "timekeeping/TsaatPuantajF.h"

#include "accounts/account_prints.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_store.h"
#include "common/checked_entry.h"
#include "common/amount_text.h"
#include "common/enter_moves.h"
#include "common/flow_layout.h"
#include "common/frozen_columns.h"
#include "common/combo_fill.h"
#include "common/database.h"
#include "common/failure_text.h"
#include "common/enter_moves.h"
#include "common/export_open.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "shell/TyardimF.h"
#include "shell/working_year.h"
#include "timekeeping/hourly_outputs.h"

#include <QBrush>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::timekeeping {

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// The heading rows and the fixed cells.
const QColor kFixedColour(0x9C, 0xD8, 0xFA);
constexpr int kFixedColumns = 6;
} // namespace

QVariant HourlyModel::data(const QModelIndex& index, int role) const
{
    const int r = index.row() + 2, c = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_sheet.text(r, c);
    if (role == Qt::TextAlignmentRole)
        return int((c == 0 ? Qt::AlignHCenter : c <= 4 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && c == 2)
        return QBrush(Qt::blue);
    if (role == Qt::BackgroundRole) {
        if (c >= m_sheet.dayColumn(1) && c <= m_sheet.dayColumn(m_sheet.days())) {
            const QDate d(m_sheet.month().year(), m_sheet.month().month(), c - 6);
            if (d.dayOfWeek() == 6)
                return QBrush(QColor(0xF5, 0xBE, 0x96));
            if (d.dayOfWeek() == 7)
                return QBrush(QColor(0xF0, 0x9E, 0x62));
        }
        if (c < kFixedColumns)
            return QBrush(kFixedColour);
        if (m_sheet.isNormalRow(r))
            return QBrush(QColor(0xF9, 0xFF, 0xE1));
        if (m_sheet.isOvertimeRow(r))
            return QBrush(QColor(0xDF, 0xEB, 0xFF));
        return QBrush(kFixedColour);
    }
    return {};
}

QVariant HourlyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::BackgroundRole && orientation == Qt::Horizontal)
        return QBrush(kFixedColour);
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || m_sheet.rowCount() < 2)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_sheet.text(0, section) + QLatin1Char('\n') + m_sheet.text(1, section);
}

Qt::ItemFlags HourlyModel::flags(const QModelIndex& index) const
{
    const int r = index.row() + 2, c = index.column();
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Amounts, totals and the total rows are the sheet's own.
    const bool typed = (c >= m_sheet.dayColumn(1) && c <= m_sheet.dayColumn(m_sheet.days())) || c == m_sheet.colOtherFactor()
                       || c == m_sheet.colRestFactor() || (c == 6 && m_sheet.isNormalRow(r));
    if (m_sheet.isPersonRow(r) && typed)
        f |= Qt::ItemIsEditable;
    return f;
}

AmountRule HourlyModel::ruleOf(int column) const
{
    // Hours, wages and multipliers are never below 0; a day holds at most 24 hours.
    const bool day = column >= m_sheet.dayColumn(1) && column <= m_sheet.dayColumn(m_sheet.days());
    return unsignedRule(day ? std::optional<double>(24) : std::nullopt);
}

QList<int> HourlyModel::typedColumns() const
{
    QList<int> out{6};
    for (int d = 1; d <= m_sheet.days(); ++d)
        out << m_sheet.dayColumn(d);
    out << m_sheet.colOtherFactor() << m_sheet.colRestFactor();
    return out;
}

QString hourlyCellRefusal(const HourlySheet& sheet, int row, const QString& caption, const QString& text, const AmountRule& rule)
{
    return QStringLiteral("%1 %2 isimli personelin %3 satırında: ")
               .arg(sheet.text(row, 1), sheet.text(row, 2), sheet.isOvertimeRow(row) ? u("Fazla") : u("Normal"))
           + amountRuleMessage(caption, text, rule);
}

void HourlyCellEdit::keyPressEvent(QKeyEvent* e)
{
    // Every key as a line edit takes it: nothing typed is dropped unseen.
    QLineEdit::keyPressEvent(e);
}

QWidget* HourlyCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* e = new HourlyCellEdit(parent);
    e->setFrame(false);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

void HourlyCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        return;
    const QString text = e->text().trimmed();
    const auto* hourly = qobject_cast<const HourlyModel*>(model);
    const AmountRule rule = hourly ? hourly->ruleOf(index.column()) : unsignedRule();
    if (!isAmountFor(text, rule)) {
        // Told naming the person, his row and the column; the cell keeps what it held and the
        // cursor comes back to it once the key that handed it over has moved on.
        const QString caption = model->headerData(index.column(), Qt::Horizontal).toString().simplified();
        tellAfterCellEdit(hourly ? hourlyCellRefusal(hourly->sheet(), index.row() + 2, caption, text, rule)
                                 : amountRuleMessage(caption, text, rule));
        keepCursorOnRefusedCell(parent(), index);
        return;
    }
    model->setData(index, text, Qt::EditRole);
}

bool HourlyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().trimmed();
    if (!acceptsText(text, index.column()))
        return false;
    const int r = index.row() + 2;
    m_sheet.setText(r, index.column(), text);
    // Leaving a cell recalculates its row and the total rows. The cells change, the rows stay:
    // a reset here would take away the editor the view is still committing.
    m_sheet.recalcRow(r);
    // What changed: the typed cell, the row's totals and amounts, the person's total amount (on
    // the "Normal" row) and the same columns of the two total rows; not the rest of the sheet.
    const int row = index.row(), column = index.column();
    const int totals = m_sheet.firstTotalRow() - 2;
    const int hours = m_sheet.colOtherTotal(), amounts = m_sheet.colOtherAmount(), personTotal = m_sheet.colPersonTotal();
    emit dataChanged(index, index);
    emit dataChanged(this->index(row, hours), this->index(row, m_sheet.colAllTotal()));
    emit dataChanged(this->index(row, amounts), this->index(row, personTotal));
    if (m_sheet.isOvertimeRow(r))
        emit dataChanged(this->index(row - 1, personTotal), this->index(row - 1, personTotal));
    emit dataChanged(this->index(totals, column), this->index(totals + 1, column));
    emit dataChanged(this->index(totals, hours), this->index(totals + 1, m_sheet.colAllTotal()));
    emit dataChanged(this->index(totals, amounts), this->index(totals + 1, personTotal));
    return true;
}

void HourlyModel::reload()
{
    beginResetModel();
    endResetModel();
}

TsaatPuantajF::TsaatPuantajF(QSqlDatabase company, QWidget* parent)
    : QWidget(parent), m_db(std::move(company)), m_rates([](const WorkingPeriod& m) { return attendance::loadSheetRates(m); })
{
    setObjectName(QStringLiteral("saatPuantajF"));
    setWindowTitle(u("Velmora - Saat Puantaj ve Mesai Girişleri"));
    m_title = new QLabel(u("SAAT PUANTAJ GİRİŞLERİ"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_title->setFont(big);

    m_model = new HourlyModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("StringGrid1"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new HourlyCellDelegate(m_view));
    m_view->verticalHeader()->setDefaultSectionSize(20);
    m_view->horizontalHeader()->setDefaultSectionSize(44);
    recordAmountColumns(m_view, m_model->typedColumns());
    // Number, code, name, duty, dates and the row's kind stay in place while the days scroll.
    (new FrozenColumns(m_view))->setCount(kFixedColumns);
    // The model's cells change only by a typed cell: the sheet then holds work not saved.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { m_unsaved = true; });
    // Every column as wide as its widest text: measured over the whole sheet when it is loaded,
    // over the cells a typed hour changed (its own, its person's totals and the total rows).
    m_fit = new ColumnFit(m_view);
    // Enter, also while a cell is being typed, hands the cell over and moves to the next column
    // shown; Shift+Enter to the previous one; past the row's end to the next or previous row.
    enterMovesInGrid(m_view, GridWrap::NextRow);

    m_normal = namedEdit("normalEdit", this);
    m_normal->setText(QStringLiteral("1,5"));
    m_rest = namedEdit("pazarEdit", this);
    m_rest->setText(QStringLiteral("2"));
    m_days = namedEdit("JvDotNetEdit1", this, true);
    m_days->setText(QStringLiteral("30"));
    m_dailyHours = namedEdit("JvDotNetEdit2", this, true);
    m_dailyHours->setText(QStringLiteral("8"));
    m_search = namedEdit("AraEdit", this);
    m_overtime = namedEdit("FazlaEkleEdit", this);
    m_overtime->setText(QStringLiteral("2,30"));
    // Overtime multipliers: a wage is multiplied by at most 10.
    markAmountEntry(m_normal, u("Normal"), unsignedRule(10));
    markAmountEntry(m_rest, u("Pazar"), unsignedRule(10));
    markAmountEntry(m_days, u("Aydaki Gün"), unsignedRule(31, true));
    markAmountEntry(m_dailyHours, u("Günlük Saat"), unsignedRule(24));
    // Put into a day of each row: at most a day's hours.
    markAmountEntry(m_overtime, u("Fazla Mesai"), unsignedRule(24));
    m_workplace = new QComboBox(this);
    m_workplace->setObjectName(QStringLiteral("JvDBLookupCombo3"));
    m_department = new QComboBox(this);
    m_department->setObjectName(QStringLiteral("JvDBLookupCombo2"));
    m_workplaceOn = namedCheck("Kısıtla", "isyeriCheck", false, this);
    m_departmentOn = namedCheck("Kısıtla", "bolumCheck", false, this);
    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("dovizBox"));
    m_currency->setEditable(true);
    m_currency->addItems({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO")});
    // The currency posted to the accounts is one of the list: another text is refused by name.
    markCodeBox(m_currency, QStringLiteral("Para Birimi"));

    auto* close = namedButton(u("Kapat"), QStringLiteral("JvXPButton4"), this);
    auto* find = namedButton(u("Ara"), QStringLiteral("AramaYap"), this);
    auto* factors = namedButton(u("Çarpanları Güncelle"), QStringLiteral("JvXPButton5"), this);
    auto* clear = namedButton(u("Girişleri Temizle"), QStringLiteral("JvXPButton1"), this);
    auto* saveBut = namedButton(u("Sakla"), QStringLiteral("sakla"), this);
    auto* del = namedButton(u("Tamamen\nSil"), QStringLiteral("sil"), this);
    auto* wages = namedButton(u("Ücretleri Yenile"), QStringLiteral("JvXPButton8"), this);
    auto* all = namedButton(u("Tümünü Yenile"), QStringLiteral("JvXPButton6"), this);
    auto* recalc = namedButton(u("Yeniden Hesapla"), QStringLiteral("YenidenHesaplaBut"), this);
    auto* clock = namedButton(u("Günlük Geliş Gidiş'ten Veri AL"), QStringLiteral("GunlukGelGitVeriAlBut"), this);
    auto* fill = namedButton(u("Fazla Mesai Ekle"), QStringLiteral("FazlaMesaiEkleButton"), this);
    auto* postBut = namedButton(u("Cari Hesaba Aktar"), QStringLiteral("JvXPButton7"), this);
    auto* printBut = namedButton(u("Yazdır"), QStringLiteral("yazBut"), this);
    auto* excel = namedButton(QStringLiteral("Excel"), QStringLiteral("JvXPButton3"), this);
    auto* help = namedButton(QStringLiteral("?"), QStringLiteral("tfXPButton1"), this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(u("Çalışma saatleri saat,  dakika olarak girilecektir. Örn. 1,5 saat 1,30 olarak girilecek."), this), 0, 0, 1, 6);
    top->addWidget(new QLabel(u("Fazla Mesai Çarpanları"), this), 1, 0);
    top->addWidget(m_normal, 1, 1);
    top->addWidget(m_rest, 1, 2);
    top->addWidget(new QLabel(u("Aydaki Gün Sayısı"), this), 1, 3);
    top->addWidget(m_days, 1, 4);
    top->addWidget(new QLabel(u("Günlük Çalış.Saati"), this), 1, 5);
    top->addWidget(m_dailyHours, 1, 6);
    top->addWidget(new QLabel(u("İşyeri"), this), 2, 0);
    top->addWidget(m_workplace, 2, 1, 1, 2);
    top->addWidget(m_workplaceOn, 2, 3);
    top->addWidget(new QLabel(u("Bölüm"), this), 2, 4);
    top->addWidget(m_department, 2, 5);
    top->addWidget(m_departmentOn, 2, 6);
    top->addWidget(new QLabel(u("Aramak istediğiniz ad ve soyadı giriniz"), this), 3, 0, 1, 2);
    top->addWidget(m_search, 3, 2, 1, 3);
    top->addWidget(find, 3, 5);
    top->addWidget(new QLabel(u("Para Birimi"), this), 1, 7);
    top->addWidget(m_currency, 1, 8);
    top->addWidget(m_overtime, 2, 7);
    top->addWidget(new QLabel(QStringLiteral("Saat"), this), 2, 8);
    auto* buttons = new FlowLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{wages, all, recalc, factors, clear, clock, fill, saveBut, del, postBut, printBut, excel, help, close})
        buttons->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_title);
    lay->addLayout(top);
    lay->addWidget(m_view, 1);
    lay->addLayout(buttons);
    lay->addWidget(new QLabel(u("Personel kartlarında yapılan ücret değişiklikleri kayıtlı puantaja ancak \"Ücretleri Yenile\" ile yansır."), this));

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(find, &QPushButton::clicked, this, &TsaatPuantajF::search);
    connect(factors, &QPushButton::clicked, this, &TsaatPuantajF::updateFactors);
    connect(clear, &QPushButton::clicked, this, &TsaatPuantajF::clearEntries);
    connect(saveBut, &QPushButton::clicked, this, &TsaatPuantajF::save);
    connect(del, &QPushButton::clicked, this, &TsaatPuantajF::removeMonth);
    connect(wages, &QPushButton::clicked, this, [this] {
        m_loadAll = false;
        bilgileriyukle();
    });
    connect(all, &QPushButton::clicked, this, [this] {
        m_loadAll = true;
        bilgileriyukle();
    });
    connect(recalc, &QPushButton::clicked, this, [this] {
        sheet().recalcAll();
        refresh();
    });
    connect(clock, &QPushButton::clicked, this, &TsaatPuantajF::takeClock);
    connect(fill, &QPushButton::clicked, this, &TsaatPuantajF::fillOvertime);
    connect(postBut, &QPushButton::clicked, this, &TsaatPuantajF::post);
    connect(printBut, &QPushButton::clicked, this, &TsaatPuantajF::print);
    connect(excel, &QPushButton::clicked, this, &TsaatPuantajF::exportExcel);
    connect(help, &QPushButton::clicked, this, [] { showHelpFile(QStringLiteral("yspuantaj")); });
    // Enter in any edit or box moves to the next control (Shift+Enter to the previous one).
    enterMovesOn(this);
}

void TsaatPuantajF::openMonth(const WorkingPeriod& month)
{
    m_month = month;
    m_title->setText(u("SAAT PUANTAJ GİRİŞLERİ - ") + QString::number(month.year()) + QStringLiteral("  ") + month.monthName());
    fillWorkplaceCombo(m_workplace, m_db, false);
    fillDepartmentCombo(m_department, m_db, false);
    const attendance::RatesOutcome rates = m_rates(month);
    if (rates.rates) {
        const auto& r = *rates.rates;
        m_days->setText(QString::number(attendance::monthLengthFromRates(r, month.firstDay().daysInMonth(), int(StrToMoney(m_days->text())))));
        m_dailyHours->setText(r.gunluk_calisma_saati > 0 ? numberText(r.gunluk_calisma_saati) : QStringLiteral("8"));
        m_monthlyHours = r.aylik_calisma_saati;
    } else {
        prompter().warning(rates.refusal);
        m_monthlyHours = 0;
    }
    m_loadAll = false;
    bilgileriyukle();
}

HourlyHours TsaatPuantajF::hours() const
{
    return HourlyHours{int(StrToMoney(m_days->text())), StrToMoney(m_dailyHours->text()), m_monthlyHours};
}

HourlyRestriction TsaatPuantajF::restriction() const
{
    HourlyRestriction r;
    if (m_workplaceOn->isChecked())
        r.workplace = m_workplace->currentText();
    if (m_departmentOn->isChecked())
        r.department = m_department->currentText();
    return r;
}

TsaatPuantajF::~TsaatPuantajF()
{
    // A cell being edited is committed when a shown window closes, which the base class does
    // after this part of the window is gone: the window closes while it is still whole, and
    // the model no longer calls back into it.
    hide();
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
}

void TsaatPuantajF::refresh()
{
    const QModelIndex at = m_view->currentIndex();
    m_model->reload();
    m_fit->fitNow();
    if (at.isValid())
        m_view->setCurrentIndex(m_model->index(std::min(at.row(), m_model->rowCount() - 1), at.column()));
}

void TsaatPuantajF::bilgileriyukle()
{
    const HourlyHours h = hours();
    // A wage is the card's monthly wage over hours the rates must give.
    if (const QString missing = missingHoursMessage(h); !missing.isEmpty()) {
        prompter().warning(missing);
        return;
    }
    const HourlyRestriction r = restriction();
    HourlyStore store(m_db);
    m_model->sheet() = HourlySheet(m_month);
    m_model->sheet().build(store.persons(m_month, r.workplace, r.department, h));
    m_title->setText(r.title(u("SAAT PUANTAJ GİRİŞLERİ"), m_month));
    const std::vector<Row> saved = store.saved(m_month);
    m_model->sheet().loadSaved(saved, m_loadAll);
    HourlyStore::rememberLoaded(m_loaded, saved, sheet().rowsToSave(h.monthDays, h.dailyHours));
    m_unsaved = false;
    recordAmountColumns(m_view, m_model->typedColumns());
    refresh();
}

bool TsaatPuantajF::mayClose()
{
    if (!m_unsaved)
        return true;
    switch (prompter().yesNoCancel(attendance::kMsgSheetNotSaved)) {
    case Answer::Yes:
        save();
        return !m_unsaved; // refused or declined: the window stays with the cells
    case Answer::No:
        m_unsaved = false; // thrown away: never asked about again nor kept at the next opening
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool TsaatPuantajF::closeClicked()
{
    if (!mayClose())
        return false;
    hide();
    return true;
}

void TsaatPuantajF::closeEvent(QCloseEvent* e)
{
    if (isVisible() && !closeClicked()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TsaatPuantajF::save()
{
    // A month outside the company's working year is never written, nor figures of a box holding
    // a text it refused.
    if (!shell::WorkingYear(m_db).month(m_month)
        || !amountEntriesReadable({m_normal, m_rest, m_days, m_dailyHours, m_overtime}))
        return;
    const HourlyHours h = hours();
    if (h.dailyHours <= 0) {
        prompter().warning(QString::fromUtf8(kMsgNoDailyHours));
        return;
    }
    // A month whose payroll is computed is written only when the user agrees, as on the monthly
    // sheet; the lock is read again inside the write, which takes only what was changed here.
    try {
        bool recalculated = false;
        std::vector<Row> rows;
        const attendance::SaveOutcome out = attendance::saveUnderMonthLock(m_db, m_month, [&](bool lockAgreed) {
            if (!recalculated) {
                recalculated = true;
                sheet().recalcAll();
                rows = sheet().rowsToSave(h.monthDays, h.dailyHours);
            }
            return HourlyStore(m_db).saveChanged(rows, m_month, m_loaded, lockAgreed);
        });
        if (out == attendance::SaveOutcome::Declined)
            return;
        if (out == attendance::SaveOutcome::Saved)
            m_unsaved = false;
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Saatlik puantaj kaydedilemedi"), e));
    }
    refresh();
}

void TsaatPuantajF::removeMonth()
{
    if (prompter().yesNo(u("Tamamen silmek istediğinizden eminmisiniz?\nBu verilere tekrar ulaşmanız mümkün olmayacaktır!"), Icon::Warning, QStringLiteral("Velmora")) != Answer::Yes)
        return;
    if (prompter().yesNo(u("Silme işlemini durdurmak istermisiniz?")) != Answer::No)
        return;
    try {
        HourlyStore(m_db).removeMonth(m_month);
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Saatlik puantaj silinemedi"), e));
        return;
    }
    bilgileriyukle();
}

void TsaatPuantajF::clearEntries()
{
    if (prompter().yesNo(u("Dosyayı Boşaltmak istediğinizden eminmisiniz?\nÇalışma günleri dışındaki mesai saatleri bölümleri sıfırlanacaktır!")) != Answer::Yes)
        return;
    sheet().clearEntries();
    m_unsaved = true;
    refresh();
}

void TsaatPuantajF::updateFactors()
{
    if (!amountEntriesReadable({m_normal, m_rest}))
        return;
    sheet().setOvertimeFactors(amountFor(m_normal->text(), amountRuleOf(m_normal)).value_or(0),
                               amountFor(m_rest->text(), amountRuleOf(m_rest)).value_or(0));
    m_unsaved = true;
    refresh();
}

void TsaatPuantajF::fillOvertime()
{
    if (!amountEntriesReadable({m_overtime}))
        return;
    sheet().fillOvertime(m_overtime->text());
    m_unsaved = true;
    refresh();
}

void TsaatPuantajF::takeClock()
{
    if (m_clock)
        sheet().takeClockDays(m_clock(m_month));
    else
        sheet().recalcAll();
    m_unsaved = true;
    refresh();
}

void TsaatPuantajF::post()
{
    if (!checkedEntriesReadable({m_currency}))
        return;
    if (prompter().yesNo(u("Personel tutarları cari hesaba aktarılacaktır, devam edilsinmi?")) != Answer::Yes)
        return;
    try {
        HourlyStore(m_db).post(m_month, codeBoxEntry(m_currency));
    } catch (const DbError& e) {
        prompter().error(caughtFailureText(QStringLiteral("Saatlik puantaj cari hesaba aktarılamadı"), e));
        return;
    }
    prompter().info(u("Saat ücret mesai tutarının personel cari hesabına aktarma işlemi tamamlandı."));
}

void TsaatPuantajF::print()
{
    sheet().recalcAll();
    refresh();
    if (auto report = hourlyReport(sheet(), HourlyStore(m_db).saved(m_month), restriction(), accounts::PrintHeading::fromCompanyFile(m_db))) {
        report->setFilePeriod(contentPeriodText({m_month}));
        report->showPreview(this);
    }
}

void TsaatPuantajF::exportExcel()
{
    openWorkbook(hourlyWorkbook(sheet(), session().companyName(), restriction()), QStringLiteral("SaatPuantaj"), this, false,
                 contentPeriodText({m_month}));
}

void TsaatPuantajF::search()
{
    const int current = m_view->currentIndex().isValid() ? m_view->currentIndex().row() + 2 : 1;
    const int found = sheet().search(m_search->text(), current);
    if (found < 0)
        return;
    m_view->setCurrentIndex(m_model->index(found - 2, 2));
    m_view->setFocus();
}

} // namespace velmora::timekeeping
