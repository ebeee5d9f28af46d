/*
 * Runs the management reports window, where six radio items choose what is read from the company
 * database. Apart from the withholding summary, a report becomes a RaporGrid that setGrid keeps in
 * m_grid with its period in m_period; the table view and the Excel export read that copy. Printing
 * runs the selected report again before it binds the results to a report layout. The withholding
 * summary has no grid: grupRAP stores it and previewWithholding opens it. m_leave holds the rows
 * behind the leave grid, so the other grid reports clear it before the detail action can use it.
 */
#include "management_reports/TRapor.h"

#include "common/combo_fill.h"
#include "common/connections.h"
#include "common/export_open.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "management_reports/grid_banding.h"
#include "personnel/personnel_list_grid.h"
#include "rates/month_params.h"
#include "shell/TRaporMemoF.h"
#include "shell/company_registry.h"
#include "shell/windows.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::management {

namespace {

const QString kWindow = QStringLiteral("TRapor");

// A null value gives an empty cell, so a missing amount or date does not appear as a zero or a
// made-up date. Text falls out of the switch to the plain conversion at the end.
QString cellText(const QVariant& v, RaporGrid::Kind kind)
{
    if (v.isNull())
        return {};
    switch (kind) {
    case RaporGrid::Kind::Date:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case RaporGrid::Kind::Money:
        return formatNumber(v.toDouble(), QStringLiteral("#,###.00"));
    case RaporGrid::Kind::Integer:
        return QString::number(v.toLongLong());
    case RaporGrid::Kind::Text:
        break;
    }
    return v.toString();
}

// Copies a grid into the dataset form the print reports bind. Columns carry the field names, not
// the captions shown on screen, and hidden columns go along too, so a report layout can use fields
// the view does not show.
std::shared_ptr<reporting::MemoryTable> tableOf(const RaporGrid& g)
{
    QStringList names;
    for (const auto& f : g.fields)
        names << f.name;
    auto t = std::make_shared<reporting::MemoryTable>(names);
    for (const QVariantList& row : g.rows)
        t->addRow(std::vector<QVariant>(row.begin(), row.end()));
    return t;
}

// The two notes the withholding summary prints under its averages: the company's `veriyolu`
// and `web` (who drew up and who approved the payroll); empty without a registry row.
std::pair<QString, QString> companyNotes()
{
    try {
        // The registry row of the current company code is tried first, then the first row in the
        // company's own database. Any standard exception on the way ends in two empty notes
        // instead of stopping the print.
        std::optional<shell::CompanyRow> row = shell::CompanyTable(connections().db(Conn::Genel)).byCode(session().companyCode());
        if (!row)
            row = shell::CompanyTable(connections().db(Conn::Company)).first();
        if (row)
            return {row->text(QStringLiteral("veriyolu")).trimmed(), row->text(QStringLiteral("web")).trimmed()};
    } catch (const std::exception&) {
        // The print goes on without the notes.
    }
    return {};
}

} // namespace

// buildUi must run before the dates are set, because it creates both date boxes. No report is run
// here; that waits for prepareOpening.
TRapor::TRapor(QSqlDatabase companyDb, QWidget* parent) : QWidget(parent, Qt::Window), m_db(std::move(companyDb))
{
    setObjectName(QStringLiteral("Rapor"));
    setWindowTitle(QStringLiteral("Velmora - Raporlama Sistemi"));
    buildUi();
    // FormCreate: the last year up to today.
    m_last->setDate(QDate::currentDate());
    m_first->setDate(QDate::currentDate().addDays(-365));
}

void TRapor::buildUi()
{
    resize(1100, 700);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    auto* dates = new QGridLayout;
    m_first = namedDateEdit("DateTimePicker2", this);
    m_last = namedDateEdit("DateTimePicker1", this);
    dates->addWidget(new QLabel(QStringLiteral("İlk Tarih"), this), 0, 0);
    dates->addWidget(m_first, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("Son Tarih"), this), 1, 0);
    dates->addWidget(m_last, 1, 1);
    m_workplace = new QComboBox(this);
    m_workplace->setObjectName(QStringLiteral("isyeriCombo"));
    m_department = new QComboBox(this);
    m_department->setObjectName(QStringLiteral("bolumCombo"));
    for (QComboBox* c : {m_workplace, m_department}) {
        // The combos are editable and are read through currentText, so a typed name counts as much
        // as one picked from the list.
        c->setEditable(true);
        c->setMinimumWidth(160);
    }
    m_workplaceCheck = namedCheck("Seç", "isyeriCheck", false, this);
    m_departmentCheck = namedCheck("Seç", "bolumCheck", false, this);
    dates->addWidget(new QLabel(QStringLiteral("İşyeri"), this), 2, 0);
    dates->addWidget(m_workplace, 2, 1);
    dates->addWidget(m_workplaceCheck, 2, 2);
    dates->addWidget(new QLabel(QStringLiteral("Bölüm"), this), 3, 0);
    dates->addWidget(m_department, 3, 1);
    dates->addWidget(m_departmentCheck, 3, 2);
    top->addLayout(dates);

    auto* box = new QGroupBox(QStringLiteral("Raporlama Seçenekleri"), this);
    box->setObjectName(QStringLiteral("yazayar"));
    auto* boxLayout = new QGridLayout(box);
    m_selector = new QButtonGroup(this);
    const char* items[] = {"Ücretli İzin Raporu", "Bolum Bazında Rapor",     "Muhtasar Raporu",
                           "Kıdem Tazminatı Raporu", "Tahakkuk ve Ödeme Rap.", "Tahakkuk ve Öd. R. İşyeri"};
    // The index k becomes the button id that selected() returns, and the item constants and the
    // names array in print() rely on the same order. Moving a caption here would attach it to
    // another report. For the layout, k = 4 lands in row 1, column 1.
    for (int k = 0; k < 6; ++k) {
        auto* r = new QRadioButton(QString::fromUtf8(items[k]), box);
        r->setObjectName(QStringLiteral("yazayar%1").arg(k));
        m_selector->addButton(r, k);
        // Two columns, filled down each column first.
        boxLayout->addWidget(r, k % 3, k / 3);
    }
    m_selector->button(Izin)->setChecked(true);
    // idClicked comes from clicks, including click() in select(), but not from setChecked.
    // Checking the first item in code therefore starts no report by itself.
    connect(m_selector, &QButtonGroup::idClicked, this, [this](int) {
        hideSeveranceTotals();
        prepareSelected();
    });
    top->addWidget(box);

    auto* buttons = new QGridLayout;
    const std::pair<const char*, const char*> buttonList[] = {{"Raporu Hazırla", "JvXPButton2"}, {"Detay Görüntüle", "JvXPButton1"},
                                                         {"Yazdır", "JvXPButton3"},         {"Excel", "JvXPButton4"},
                                                         {"Kapat", "JvXPButton5"}};
    int k = 0;
    // Five buttons fill rows 0 and 1 of a grid three wide, which leaves row 2 free for the check
    // box that spans all three columns.
    for (const auto& [caption, name] : buttonList) {
        auto* b = namedButton(QString::fromUtf8(caption), QString::fromLatin1(name), this);
        buttons->addWidget(b, k / 3, k % 3);
        ++k;
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("JvXPButton2"))
            connect(b, &QPushButton::clicked, this, [this] {
                hideSeveranceTotals();
                prepareSelected();
            });
        else if (n == QLatin1String("JvXPButton1"))
            connect(b, &QPushButton::clicked, this, &TRapor::ayrintigor);
        else if (n == QLatin1String("JvXPButton3"))
            connect(b, &QPushButton::clicked, this, &TRapor::print);
        else if (n == QLatin1String("JvXPButton4"))
            connect(b, &QPushButton::clicked, this, [this] { RaporExcel2(); });
        else
            connect(b, &QPushButton::clicked, this, &QWidget::close);
    }
    m_leaversOff = namedCheck("İşten Çıkanlara Hesaplama Yapma (İzin ve Kıdem Raporunda)", "CheckBox1", true, this);
    // Only the leave and severance reports read restriction(), which carries this box, so only
    // they are run again. With another item selected, a click changes nothing in the grid.
    connect(m_leaversOff, &QCheckBox::clicked, this, [this] {
        hideSeveranceTotals();
        if (selected() == Izin)
            izinrapor();
        else if (selected() == Kidem)
            kidemgor();
    });
    buttons->addWidget(m_leaversOff, 2, 0, 1, 3);
    top->addLayout(buttons);
    top->addStretch(1);
    v->addLayout(top);

    auto* info = new QHBoxLayout;
    m_description = new QLabel(QStringLiteral("Rapor Açıklaması"), this);
    m_description->setObjectName(QStringLiteral("Label2"));
    QFont f = m_description->font();
    f.setBold(true);
    m_description->setFont(f);
    info->addWidget(m_description, 1);
    m_brutLabel = new QLabel(QStringLiteral("Brüt Ücret Toplamı"), this);
    m_brutLabel->setObjectName(QStringLiteral("Label3"));
    m_brutTotal = namedEdit("JvDotNetEdit1", this, true);
    m_kidemLabel = new QLabel(QStringLiteral("Kıdem Toplamı"), this);
    m_kidemLabel->setObjectName(QStringLiteral("Label4"));
    m_kidemTotal = namedEdit("JvDotNetEdit2", this, true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_brutLabel, m_brutTotal, m_kidemLabel, m_kidemTotal})
        info->addWidget(w);
    v->addLayout(info);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("hizligir"));
    m_model = new QStandardItemModel(m_view);
    m_view->setModel(m_model);
    setupListGrid(m_view);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The context menu of the grid offers the same detail action as the button, so both end in
    // ayrintigor with its checks.
    auto* detail = new QAction(QStringLiteral("Detay Görüntüle"), m_view);
    connect(detail, &QAction::triggered, this, &TRapor::ayrintigor);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_view->addAction(detail);
    v->addWidget(m_view, 1);

    m_totalsPanel = new QWidget(this);
    m_totalsPanel->setObjectName(QStringLiteral("JvXPContainer2"));
    auto* tp = new QVBoxLayout(m_totalsPanel);
    tp->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("TOPLAMLAR"), m_totalsPanel);
    caption->setFont(f);
    tp->addWidget(caption);
    m_totalsView = new QTableView(m_totalsPanel);
    m_totalsView->setObjectName(QStringLiteral("JvDBGrid1"));
    m_totalsModel = new QStandardItemModel(m_totalsView);
    m_totalsView->setModel(m_totalsModel);
    setupListGrid(m_totalsView);
    m_totalsView->setMaximumHeight(60);
    tp->addWidget(m_totalsView);
    v->addWidget(m_totalsPanel);
    // The totals panel stays hidden until CARIRAPORT shows it; the other reports hide it again
    // when they start.
    m_totalsPanel->hide();
    hideSeveranceTotals();
}

void TRapor::ComboDoldurIsy() { fillWorkplaceCombo(m_workplace, m_db, false); }
void TRapor::ComboDoldurBlm() { fillDepartmentCombo(m_department, m_db, false); }

// setChecked emits no idClicked, so the leave report is called directly. The combos are filled
// afterwards, which is enough because hideEvent has already cleared their check boxes when the
// window is opened again.
void TRapor::prepareOpening()
{
    m_selector->button(Izin)->setChecked(true);
    izinrapor();
    ComboDoldurIsy();
    ComboDoldurBlm();
}

void TRapor::openFromTaskBar()
{
    shell::showWindow(this);
    prepareOpening();
}

int TRapor::selected() const { return m_selector->checkedId(); }

// Goes through click() so that the report runs just as it does for the user. An unknown id or a
// disabled item is ignored.
void TRapor::select(int item)
{
    if (auto* b = m_selector->button(item); b && b->isEnabled())
        b->click();
}

// The combo texts are passed on even when their boxes are not ticked; the flags beside them tell
// whether a text is meant to restrict.
RaporRestriction TRapor::restriction() const
{
    return RaporRestriction{m_leaversOff->isChecked(), m_workplaceCheck->isChecked(), m_workplace->currentText(),
                            m_departmentCheck->isChecked(), m_department->currentText()};
}

AccountRange TRapor::accountRange() const
{
    AccountRange r;
    r.first = m_first->date();
    r.last = m_last->date();
    r.workplaceChecked = m_workplaceCheck->isChecked();
    r.workplace = m_workplace->currentText();
    r.departmentChecked = m_departmentCheck->isChecked();
    r.department = m_department->currentText();
    return r;
}

QString TRapor::description() const { return m_description->text(); }

// A function in m_ratesDb, when set, takes the place of the program's usual rates database for the
// leave, severance and withholding reports.
QSqlDatabase TRapor::ratesDb() const { return m_ratesDb ? m_ratesDb() : rates::ratesDatabase(); }

// Rebuilds a view from a grid and serves both the main list and the totals list. Clearing the
// model drops its columns, so widths and hidden flags are set again after the rows are in. Cells
// hold formatted text, which means that code needing real values must read the RaporGrid and not
// the model.
void TRapor::showGrid(QTableView* view, QStandardItemModel* model, const RaporGrid& g)
{
    model->clear();
    model->setColumnCount(int(g.fields.size()));
    QStringList captions;
    for (const auto& f : g.fields)
        captions << f.caption;
    model->setHorizontalHeaderLabels(captions);
    for (const QVariantList& row : g.rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < int(g.fields.size()); ++c) {
            const RaporGrid::Field& f = g.fields[size_t(c)];
            // A row shorter than the field list is filled up with empty cells, so the model keeps
            // one item per column.
            auto* item = new QStandardItem(cellText(c < row.size() ? row[c] : QVariant(), f.kind));
            if (f.kind == RaporGrid::Kind::Money || f.kind == RaporGrid::Kind::Integer)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        model->appendRow(items);
    }
    bandRecords(view, model);
    for (int c = 0; c < int(g.fields.size()); ++c) {
        view->setColumnWidth(c, g.fields[size_t(c)].width);
        view->setColumnHidden(c, g.fields[size_t(c)].hidden);
    }
    if (model->rowCount() > 0)
        view->setCurrentIndex(model->index(0, 0));
}

// The period is taken together with the rows. If the user changes the dates afterwards without
// preparing again, the Excel export still carries the period of the rows it writes.
void TRapor::setGrid(const RaporGrid& g)
{
    m_grid = g;
    m_period = periodOfSelected();
    showGrid(m_view, m_model, m_grid);
}

// Chooses the period by the kind of report: leave and severance are as of one day, so the last
// date stands at both ends; the two summaries use whole months; the account reports use the dates
// as entered.
QString TRapor::periodOfSelected() const
{
    switch (selected()) {
    case Izin:
    case Kidem: return dateRangePeriodText(m_last->date(), m_last->date()); // as of the last date
    case Bolum:
    case Muhtasar: {
        const SummaryMonths months = summaryRange();
        return contentPeriodText({months.first, months.last});
    }
    default: return dateRangePeriodText(m_first->date(), m_last->date());
    }
}

// Hides the labels and boxes but keeps their texts. kidemgor shows them again once it has new
// sums.
void TRapor::hideSeveranceTotals()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_brutLabel, m_brutTotal, m_kidemLabel, m_kidemTotal})
        w->hide();
}

void TRapor::showTotalsPanel(bool on) { m_totalsPanel->setVisible(on); }

void TRapor::prepareSelected()
{
    switch (selected()) {
    case Izin:
        izinrapor();
        break;
    case Kidem:
        kidemgor();
        break;
    case Bolum:
        BOLUMRAP();
        break;
    case Muhtasar:
        // The withholding summary is printed only: its preview opens at once.
        if (grupRAP())
            previewWithholding();
        break;
    case Cari:
        CARIRAPOR();
        break;
    case CariIsyeri:
        CARIRAPORISY();
        break;
    default:
        break;
    }
}

// Fills m_leave and builds the grid from it, so that a grid row number can be used as an index
// into m_leave by ayrintigor.
void TRapor::izinrapor()
{
    showTotalsPanel(false);
    m_severance.clear();
    // The bands of the rates row of the working month.
    const auto row = ratesRowOf(ratesDb(), session().period());
    const LeaveBands bands = row ? LeaveBands::fromRates(*row) : LeaveBands{};
    m_leave = leaveReport(m_db, restriction(), m_last->date(), bands);
    setGrid(leaveGrid(m_leave));
    m_description->setText(leaveDescription(m_last->date()));
}

// The rows and the grid are emptied before the rates are loaded. If loading gives a message
// instead of parameters, the user sees the warning over an empty list and not the rows of an
// earlier report.
void TRapor::kidemgor()
{
    showTotalsPanel(false);
    m_leave.clear();
    m_severance.clear();
    setGrid(severanceGrid({}));
    // The end date's month's rates are read as a value: the working month stays where it is.
    const auto params = loadSeveranceParams(ratesDb(), m_last->date(), session().period(), rates::livePayrollOptions());
    if (const QString* message = std::get_if<QString>(&params)) {
        prompter().warning(*message);
        return;
    }
    m_severance = severanceReport(m_db, restriction(), m_last->date(), std::get<SeveranceParams>(params));
    setGrid(severanceGrid(m_severance));
    m_description->setText(severanceDescription(m_last->date()));
    m_severanceTotals = severanceTotals(m_severance);
    // The sums are kept as whole kuruş and divided by 100 only for display: 123456 becomes 1234.56
    // before formatting.
    m_brutTotal->setText(formatNumber(double(m_severanceTotals.brutKurus) / 100.0, QStringLiteral("#,##0.00")));
    m_kidemTotal->setText(formatNumber(double(m_severanceTotals.kidemKurus) / 100.0, QStringLiteral("#,##0.00")));
    for (QWidget* w : std::initializer_list<QWidget*>{m_brutLabel, m_brutTotal, m_kidemLabel, m_kidemTotal})
        w->show();
}

// Read from the date boxes at each call, so a caller that needs the same months in several queries
// should take the result once, as BOLUMRAP does.
SummaryMonths TRapor::summaryRange() const { return summaryMonths(m_first->date(), m_last->date()); }

void TRapor::clearReports()
{
    m_leave.clear();
    m_severance.clear();
}

// Leaves three results behind for printing: the department rows, the totals of the range and the
// headcount text made from those rows. previewDepartments only binds them, so this has to run
// first.
void TRapor::BOLUMRAP()
{
    showTotalsPanel(false);
    clearReports();
    const SummaryMonths months = summaryRange();
    m_departments = departmentSummary(m_db, months);
    m_rangeTotals = rangeTotals(m_db, months, false);
    m_headcount = departmentHeadcountText(m_departments);
    setGrid(departmentGrid(m_departments));
    m_description->setText(summaryPeriodText(months) + QStringLiteral("bölüm bazında rapor."));
}

// Returns true only when m_withholding holds a new summary. It is reset before the calculation, so
// after a warning previewWithholding finds nothing and opens no report. The grid and m_period are
// not touched.
bool TRapor::grupRAP()
{
    showTotalsPanel(false);
    m_withholding.reset();
    // Each month's own rates, read as values: the working month and its parameters stay.
    auto result = withholdingSummary(m_db, ratesDb(), summaryRange(), rates::livePayrollOptions());
    if (const QString* message = std::get_if<QString>(&result)) {
        prompter().warning(*message);
        return false;
    }
    m_withholding = std::move(std::get<WithholdingSummary>(result));
    return true;
}

void TRapor::previewDepartments()
{
    auto report = reporting::Report::open(kWindow, QStringLiteral("frReport6"));
    if (!report)
        return;
    report->bindDataset(QStringLiteral("ffQuery6"), m_departments.table(QStringLiteral("calis_bolum")));
    report->bindDataset(QStringLiteral("rapor2Query"), m_rangeTotals.table());
    report->setMemoText(QStringLiteral("Memo1"), description());
    report->setMemoText(QStringLiteral("Memo53"), m_headcount);
    preview(*report);
}

// Needs a successful grupRAP beforehand and does nothing without one. The months in the title come
// from the stored summary, not from the date boxes.
void TRapor::previewWithholding()
{
    if (!m_withholding)
        return;
    auto report = reporting::Report::open(kWindow, QStringLiteral("frReport5"));
    if (!report)
        return;
    const WithholdingSummary& w = *m_withholding;
    report->bindDataset(QStringLiteral("rapor4Query"), w.minimumTable().table());
    report->bindDataset(QStringLiteral("rapor3Query"), w.aboveTable().table());
    report->bindDataset(QStringLiteral("rapor2Query"), w.totals.table());
    report->setMemoText(QStringLiteral("Memo1"), summaryPeriodText(w.months) + QStringLiteral("muhtasar raporu."));
    const std::vector<double> below = w.belowLine();
    const QStringList memos = WithholdingSummary::belowMemos();
    // Memo names and values are paired by position, so belowLine must give at least as many values
    // as belowMemos has names, in the same order.
    for (int k = 0; k < memos.size(); ++k)
        report->setMemoText(memos[k], formatNumber(below[size_t(k)], QStringLiteral("#,##0.00")));
    const auto [veriyolu, web] = companyNotes();
    report->setMemoText(QStringLiteral("VeriyoluMemo"), veriyolu);
    report->setMemoText(QStringLiteral("WebMemo"), web);
    preview(*report);
}

// Shared first step of both account reports. It shows the totals panel and keeps the totals in
// m_totals, which print() later binds as a second dataset.
void TRapor::CARIRAPORT()
{
    showTotalsPanel(true);
    m_totals = movementTotalsGrid(movementTotals(m_db, accountRange()));
    showGrid(m_totalsView, m_totalsModel, m_totals);
}

// The leave and severance rows are dropped because the grid is about to show movements instead.
// The same accountRange feeds the totals, the rows and the description, so they agree with each
// other.
void TRapor::CARIRAPOR()
{
    m_leave.clear();
    m_severance.clear();
    CARIRAPORT();
    setGrid(personMovementsGrid(movementsPerPerson(m_db, accountRange())));
    m_description->setText(accountDescription(accountRange(), false));
}

void TRapor::CARIRAPORISY()
{
    m_leave.clear();
    m_severance.clear();
    CARIRAPORT();
    setGrid(workplaceMovementsGrid(movementsPerWorkplace(m_db, accountRange())));
    m_description->setText(accountDescription(accountRange(), true));
}

// Falls back to the first row when nothing is current and returns -1 for an empty grid.
int TRapor::currentGridRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : (m_model->rowCount() > 0 ? 0 : -1);
}

// Works only for the leave report and only when a memo window has been set. The row is checked
// against m_leave as well, since it is used as an index there.
void TRapor::ayrintigor()
{
    if (selected() != Izin || !m_memo)
        return;
    const int row = currentGridRow();
    if (row < 0 || row >= int(m_leave.size()))
        return;
    m_memo->memo()->setPlainText(leaveDetail(m_db, m_leave[size_t(row)], m_last->date()).join(u'\n'));
    m_memo->show();
    m_memo->raise();
}

// A single row describing the company and user of the session. The values must stay in the order
// of the column names above them.
std::shared_ptr<reporting::MemoryTable> TRapor::companyTable() const
{
    auto t = std::make_shared<reporting::MemoryTable>(
        QStringList{QStringLiteral("kodu"), QStringLiteral("firmaadi"), QStringLiteral("byili"), QStringLiteral("kullanici")});
    t->addRow({session().companyCode(), session().companyName(), session().workingYear(), session().userCode()});
    return t;
}

// Common last step of the previews: it adds the company dataset and the file period. A function in
// m_preview, when set, receives the report in place of the preview window.
void TRapor::preview(reporting::Report& report)
{
    report.bindDataset(QStringLiteral("firma"), companyTable());
    // The withholding summary has no list of its own: the boxes it was made from.
    report.setFilePeriod(selected() == Muhtasar ? periodOfSelected() : m_period);
    if (m_preview)
        m_preview(report);
    else
        report.showPreview(this);
}

// Prepares the selected report afresh, so the print follows the boxes as they are now and not the
// grid last shown. The two summaries take their own branch because their previews bind stored
// results. For the withholding summary, prepareSelected would also open the preview itself.
void TRapor::print()
{
    hideSeveranceTotals();
    const int item = selected();
    const char* names[] = {"frReport2", "frReport6", "frReport5", "frReport1", "frReport7", "frReport8"};
    // checkedId gives -1 when no item is checked. Leaving here keeps that from being used as an
    // index into names, and comes before updates are switched off.
    if (item < 0)
        return;
    // The grid stays still while the report is prepared and previewed.
    m_view->setUpdatesEnabled(false);
    if (item == Bolum || item == Muhtasar) {
        if (item == Bolum) {
            BOLUMRAP();
            previewDepartments();
        } else if (grupRAP()) {
            previewWithholding();
        }
        // Updates have to be switched on again on this early way out as well as at the end, or the
        // grid would stop repainting.
        m_view->setUpdatesEnabled(true);
        return;
    }
    prepareSelected();
    auto report = reporting::Report::open(kWindow, QString::fromLatin1(names[item]));
    if (report) {
        const QString asOf = m_last->date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" TARİHİNE GÖRE");
        switch (item) {
        case Izin:
            report->bindDataset(QStringLiteral("ffQuery1"), tableOf(m_grid));
            report->setMemoText(QStringLiteral("Memo32"), asOf);
            break;
        case Kidem:
            report->bindDataset(QStringLiteral("kidemQuery"), tableOf(m_grid));
            report->setMemoText(QStringLiteral("Memo32"), asOf);
            // The sums are taken from the boxes that kidemgor has just filled, so print and window
            // show the same text.
            report->setMemoText(QStringLiteral("Memo22"), m_brutTotal->text());
            report->setMemoText(QStringLiteral("Memo29"), m_kidemTotal->text());
            break;
        default: {
            // Both account reports print the same way apart from the dataset name and the title;
            // the totals from CARIRAPORT go in as ffQuery8.
            const bool perWorkplace = item == CariIsyeri;
            report->bindDataset(perWorkplace ? QStringLiteral("ffQuery7") : QStringLiteral("ffQuery6"), tableOf(m_grid));
            report->bindDataset(QStringLiteral("ffQuery8"), tableOf(m_totals));
            report->setMemoText(QStringLiteral("Memo32"), accountTitle(accountRange(), perWorkplace));
            report->setMemoText(QStringLiteral("Memo30"), accountPeriod(accountRange()));
            break;
        }
        }
        preview(*report);
    }
    m_view->setUpdatesEnabled(true);
}

// Exports the grid as it was last prepared, without running the report again, together with the
// period stored for it.
QString TRapor::RaporExcel2()
{
    return openWorkbook(raporExcelBook(m_grid), QStringLiteral("Raporlama Sistemi"), this, false, m_period);
}

void TRapor::hideEvent(QHideEvent* e)
{
    // The restriction boxes are cleared whenever the window hides; the combo texts stay.
    m_workplaceCheck->setChecked(false);
    m_departmentCheck->setChecked(false);
    QWidget::hideEvent(e);
}

} // namespace velmora::management
