/*
 * Shows a read-only yearly attendance table and offers it for print preview and as a workbook. The
 * constructor builds the window once and leaves it without rows or title; showMonth then loads the
 * rows, sets the title and the file period, and refills the grid. The print and Excel buttons
 * don't read the grid: they work from the rows, title and period that the last showMonth left, so
 * these three must be set together.
 */
#include "attendance/TaylikpunajRF.h"

#include "common/database.h"
#include "common/export_open.h"
#include "common/prompter.h"
#include "common/session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::attendance {

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
// Matched by position with the cells list in showMonth: a column added, dropped or moved here
// needs the same change there, and in the column numbers tested there. The grid takes its column
// count from this array.
const char* const kHeads[] = {"Kodu", "Adı Soyadı", "Normal Gün", "Tatil Gün", "Resmi Tatil Gün", "Bayram Günü",
                              "Yıllık İzin", "Eksik Gün", "Toplam Gün", "Normal Mesai Saat", "Tatil Mesai Saat",
                              "Mesai Saat Toplamı"};
} // namespace

TaylikpunajRF::TaylikpunajRF(QSqlDatabase company, QWidget* parent) : QWidget(parent), m_company(std::move(company))
{
    setObjectName(QStringLiteral("aylikpunajRF"));
    setWindowTitle(u("Velmora Puantaj Raporu"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Label5"));
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_title->setFont(f);
    auto* warn = new QLabel(u("! Kırmızı Renkli Gösterilen Personeller Yıllık Fazla Mesai Saatlerini Aşmışlardır."), this);
    warn->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    auto* hint = new QLabel(u("Yıllık fazla mesai saatini \"Vergi ve SGK\" oranları menüsünden ayarlayabilirsiniz."), this);
    auto* close = new QPushButton(u("KAPAT"), this);
    close->setObjectName(QStringLiteral("JvXPButton1"));
    auto* print = new QPushButton(u("YAZDIR"), this);
    print->setObjectName(QStringLiteral("JvXPButton2"));
    auto* excel = new QPushButton(u("EXCEL"), this);
    excel->setObjectName(QStringLiteral("JvXPButton3"));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("hizligir"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnCount(int(std::size(kHeads)));
    QStringList heads;
    for (const char* h : kHeads)
        heads << u(h);
    m_grid->setHorizontalHeaderLabels(heads);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(1, 180);
    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(print);
    top->addWidget(excel);
    top->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(warn);
    layout->addWidget(hint);
    layout->addWidget(m_grid, 1);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The members are read at the click, not when connected, so the preview follows the month last
    // shown. A null report opens nothing.
    connect(print, &QPushButton::clicked, this, [this] {
        if (auto r = yearlyReport(m_rows, title(), m_company)) {
            r->setFilePeriod(m_period);
            r->showPreview(this);
        }
    });
    connect(excel, &QPushButton::clicked, this,
            [this] {
                openWorkbook(yearlyWorkbook(m_rows, title(), session().companyName()), QStringLiteral("PuantajToplam"), this, true,
                                    m_period);
    });
    resize(1100, 600);
}

// The label is the only place the title is kept, so changing its text also changes the title
// passed to the report and the workbook.
QString TaylikpunajRF::title() const { return m_title->text(); }

void TaylikpunajRF::showMonth(const WorkingPeriod& month, double limitHours)
{
    try {
        m_rows = yearlyTotals(m_company, month);
    } catch (const DbError& e) {
        prompter().error(e.text() + QStringLiteral("\n\r") + e.driverText());
        // Without this, a failed load would leave the previous month's rows under the new month's
        // title. The code below still runs and empties the grid.
        m_rows.clear();
    }
    m_title->setText(yearlyTitle(month));
    // January to the month.
    m_period = contentPeriodText({WorkingPeriod(month.year(), 1), month});
    // Rows that remain keep their old items until setItem replaces them; the grid owns its items
    // and deletes the replaced ones.
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const YearlyRow& row = m_rows[size_t(r)];
        const QStringList cells{row.code, row.adsoyad, QString::number(row.normalGun), QString::number(row.tatilGun),
                                QString::number(row.resmiTatil), QString::number(row.bayramGunu), QString::number(row.izinGun),
                                QString::number(row.eksikGun), QString::number(row.toplamGun), hoursMinutesText(row.normalMinutes),
                                hoursMinutesText(row.tatilMinutes), hoursMinutesText(row.totalMinutes())};
        // Decided once per row, so a person over the limit is red and bold in all twelve cells.
        const bool over = overYearlyLimit(row, limitHours);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            QFont font = item->font();
            // Column 11 is the overtime total, bold in every row.
            font.setBold(row.total || over || c == 11);
            item->setFont(font);
            // Columns 0 and 1 are code and name, left at the default alignment; the figures start
            // at 2.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (over)
                item->setForeground(Qt::red);
            item->setBackground(r % 2 == 0 ? QColor(255, 255, 192) : QColor(Qt::white));
            m_grid->setItem(r, c, item);
        }
    }
}

} // namespace velmora::attendance
