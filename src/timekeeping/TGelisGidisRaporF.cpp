/*
 * Shows a table of figures per person over a range of days and exports it to a workbook. launch()
 * sets the current month and refills the combos before build(), which checks the range, applies
 * the filters and stores the result in m_report. fillGrid() and exportExcel() both work from that
 * stored report, so the workbook matches the screen. A build that stops early, on a refused range
 * or a closed clock database, leaves the report, title and grid as they were.
 */
#include "timekeeping/TGelisGidisRaporF.h"

#include "common/combo_fill.h"
#include "common/export_open.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "common/widget_helpers.h"
#include "timekeeping/clock_prints.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::timekeeping {

namespace {
// Worked out from today at each call. The month's end is derived from it by adding a month and
// taking off a day: 1 February 2024 gives 1 March, then 29 February.
QDate monthStart() { const QDate t = QDate::currentDate(); return QDate(t.year(), t.month(), 1); }
} // namespace

// The databases and the monthly hours are kept as functions and asked at each use, so a build
// works with the connection returned at that moment.
TGelisGidisRaporF::TGelisGidisRaporF(std::function<QSqlDatabase()> companyDb, std::function<QSqlDatabase()> clockDb,
                                     std::function<double()> monthlyHours, QWidget* parent)
    : QWidget(parent), m_companyDb(std::move(companyDb)), m_clockDb(std::move(clockDb)),
      m_monthlyHours(std::move(monthlyHours))
{
    setObjectName(QStringLiteral("GelisGidisRaporF"));
    setWindowTitle(QStringLiteral("Velmora Geliş Gidiş Takip Raporu"));
    auto* root = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Tüm Personellere Ait Geliş Gidiş Raporu"), this);
    m_title->setObjectName(QStringLiteral("Label5"));
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    root->addWidget(m_title);
    auto* bar = new QHBoxLayout;
    m_first = namedDateEdit("ilktarihDate", this, monthStart());
    m_last = namedDateEdit("sontarihiDate", this, monthStart().addMonths(1).addDays(-1));
    m_workplace = new QComboBox(this);
    m_workplace->setObjectName(QStringLiteral("isyeriCombo"));
    m_workplaceCheck = namedCheck("Seç", "isyeriCheck", false, this);
    m_department = new QComboBox(this);
    m_department->setObjectName(QStringLiteral("bolumCombo"));
    m_departmentCheck = namedCheck("Seç", "bolumCheck", false, this);
    auto* refresh = namedButton(QStringLiteral("Raporu Yenile"), QStringLiteral("JvXPButton4"), this);
    auto* overtime = namedButton(QStringLiteral("F.Mesai Raporu"), QStringLiteral("FMesaiBut"), this);
    auto* excel = namedButton(QStringLiteral("EXCEL"), QStringLiteral("JvXPButton3"), this);
    auto* close = namedButton(QStringLiteral("KAPAT"), QStringLiteral("JvXPButton1"), this);
    bar->addWidget(new QLabel(QStringLiteral("İlk Tarihi"), this));
    bar->addWidget(m_first);
    bar->addWidget(new QLabel(QStringLiteral("Son Tarihi"), this));
    bar->addWidget(m_last);
    bar->addWidget(new QLabel(QStringLiteral("İşyeri"), this));
    bar->addWidget(m_workplace);
    bar->addWidget(m_workplaceCheck);
    bar->addWidget(new QLabel(QStringLiteral("Bölüm"), this));
    bar->addWidget(m_department);
    bar->addWidget(m_departmentCheck);
    for (QWidget* b : {refresh, overtime, excel, close})
        bar->addWidget(b);
    bar->addStretch();
    root->addLayout(bar);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("hizligir"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(255, 255, 192); }"));
    root->addWidget(m_grid, 1);

    // Refresh and the four filter controls build worked hours, so they also switch an overtime
    // report back. The date boxes are not connected: a new date counts from the next build.
    const auto worked = [this] { build(ReportMode::WorkedHours); };
    connect(refresh, &QPushButton::clicked, this, worked);
    connect(overtime, &QPushButton::clicked, this, [this] { build(ReportMode::Overtime); });
    connect(excel, &QPushButton::clicked, this, [this] { exportExcel(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // activated and clicked fire for the user's actions, not for changes made in code, so launch()
    // can refill the combos without starting extra builds.
    connect(m_workplace, &QComboBox::activated, this, worked);
    connect(m_department, &QComboBox::activated, this, worked);
    connect(m_workplaceCheck, &QCheckBox::clicked, this, worked);
    connect(m_departmentCheck, &QCheckBox::clicked, this, worked);
}

void TGelisGidisRaporF::launch(ReportMode mode)
{
    m_first->setDate(monthStart());
    m_last->setDate(monthStart().addMonths(1).addDays(-1));
    // build() reads the combo texts, so both are refilled first. The two check boxes keep their
    // state from the previous showing.
    fillWorkplaceCombo(m_workplace, m_companyDb(), true);
    fillDepartmentCombo(m_department, m_companyDb(), true);
    build(mode);
    show();
    raise();
}

void TGelisGidisRaporF::build(ReportMode mode)
{
    const QString refusal = reportRangeRefusal(m_first->date(), m_last->date());
    if (!refusal.isEmpty()) {
        prompter().info(refusal);
        return;
    }
    DayFilter f;
    f.workplaceOn = m_workplaceCheck->isChecked();
    f.workplace = m_workplace->currentText();
    f.departmentOn = m_departmentCheck->isChecked();
    f.department = m_department->currentText();
    if (!m_clockDb().isOpen())
        return;
    // An unset m_monthlyHours counts as 0.0, since calling an empty std::function would throw.
    m_report = buildDayReport(m_clockDb(), m_first->date(), m_last->date(), mode, f,
                              m_monthlyHours ? m_monthlyHours() : 0.0);
    m_title->setText(m_report->title);
    fillGrid();
}

// Needs m_report to be set, as it is dereferenced unchecked; build() assigns it just before the
// call.
void TGelisGidisRaporF::fillGrid()
{
    const DayReport& r = *m_report;
    // clear() drops the header items too, so the labels are set again below, after the column
    // count they depend on.
    m_grid->clear();
    m_grid->setColumnCount(int(r.columns.size()));
    m_grid->setRowCount(int(r.lines.size()));
    m_grid->setHorizontalHeaderLabels(dayReportTitles(r));
    const QString pattern = QStringLiteral("#,##0.00");
    for (int i = 0; i < int(r.lines.size()); ++i) {
        const DayReport::Line& l = r.lines[size_t(i)];
        m_grid->setItem(i, 0, new QTableWidgetItem(QString::number(l.perno)));
        m_grid->setItem(i, 1, new QTableWidgetItem(l.pkod));
        m_grid->setItem(i, 2, new QTableWidgetItem(l.name));
        // Columns 0 to 2 are fixed and number() advances c with each value. With 31 values in days
        // they fill 3 to 33, the total goes to 34 and the day equivalent, if present, to 35. This
        // order must match r.columns.
        int c = 3;
        const auto number = [&](double v) {
            auto* item = new QTableWidgetItem(formatNumber(v, pattern));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, c++, item);
        };
        for (double v : l.days)
            number(v);
        number(l.total);
        if (l.dayEquivalent)
            number(*l.dayEquivalent);
    }
    m_grid->setColumnHidden(0, true);
}

QString TGelisGidisRaporF::exportExcel()
{
    if (!m_report)
        return {};
    const ClockPrintHeader h = ClockPrintHeader::fromCompanyFile(m_companyDb());
    // The period comes from the stored report, not from the date boxes, which may have changed
    // since the build.
    return openWorkbook(dayReportWorkbook(*m_report, h.name.isEmpty() ? session().companyName() : h.name),
                        QStringLiteral("GelisGidisRaporu"), this, true, dateRangePeriodText(m_report->first, m_report->last));
}

} // namespace velmora::timekeeping
