/*
 * Shows a form's grid for editing, then turns the edited cells into memo writes on a report and
 * previews it. A caller hands over grid, kind, report and date through present(), and they stay in
 * the members until "Hazırla" runs. That click reads the table back, builds the writes, saves Form
 * 2 values to the ini file, applies the writes and gives the report away, so one present() serves
 * one preview. The stay-on-top flag is set while the window is in use and taken off on the way
 * out.
 */
#include "documents/TekbilgiF.h"

#include "common/prompter.h"
#include "common/widget_helpers.h"
#include "documents/extra_info.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::documents {

namespace {
const QColor kOddRow(0xDF, 0xEB, 0xFF);
const QColor kEvenRow(0xF9, 0xFF, 0xE1);
} // namespace

TekbilgiF::TekbilgiF(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Velmora - Ek Bilgi Girişleri"));
    resize(820, 620);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Ek Bilgi Girişileri"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    title->setFont(f);
    v->addWidget(title);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("StringGrid1"));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->verticalHeader()->setSectionsMovable(true);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    v->addWidget(m_table, 1);
    auto* buttons = new QHBoxLayout;
    auto* prepare = namedButton(QStringLiteral("Hazırla"), QStringLiteral("saglikB"), this);
    auto* close = namedButton(QStringLiteral("Kapat"), QStringLiteral("kapatB"), this);
    buttons->addStretch(1);
    buttons->addWidget(prepare);
    buttons->addWidget(close);
    v->addLayout(buttons);
    connect(prepare, &QPushButton::clicked, this, &TekbilgiF::saglikBClick);
    connect(close, &QPushButton::clicked, this, &TekbilgiF::kapatBClick);
}

// Hides QWidget::show() by name, which is why the window itself is shown with the qualified call
// elsewhere in the class.
void TekbilgiF::show(const FormGrid& grid)
{
    m_table->clear();
    m_table->setRowCount(grid.rows());
    m_table->setColumnCount(grid.columns());
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            auto* item = new QTableWidgetItem(grid.cell(r, c));
            // Depends on m_kind, so the kind must be set before the grid is laid out; otherwise
            // cells would be locked by the rules of the previous form.
            if (!cellTypable(m_kind, r, c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (r == 0 || c == 0) {
                item->setBackground(palette().button());
            } else {
                item->setBackground(r % 2 ? kOddRow : kEvenRow);
                item->setForeground(c == 1 ? QColor(Qt::black) : QColor(Qt::blue));
            }
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    if (grid.columns() > 2)
        m_table->setColumnWidth(2, std::max(m_table->columnWidth(2), 220));
}

void TekbilgiF::present(const FormGrid& grid, ExtraKind kind, std::unique_ptr<reporting::Report> report,
                        const QDate& documentDate)
{
    m_kind = kind;
    m_report = std::move(report);
    m_documentDate = documentDate;
    show(grid);
    setStayOnTop(true);
    QWidget::show();
    raise();
    activateWindow();
}

// Reads the table, not the grid given to present(), so typed changes are included. A cell without
// an item keeps what reset() left there.
FormGrid TekbilgiF::currentGrid() const
{
    FormGrid g;
    g.reset(m_table->rowCount(), m_table->columnCount());
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.columns(); ++c)
            if (const QTableWidgetItem* item = m_table->item(r, c))
                g.setCell(r, c, item->text());
    return g;
}

void TekbilgiF::Form2Yukle()
{
    FormGrid g = currentGrid();
    loadForm2Values(g, extraInfoIniPath());
    // Only column 2 is copied back, so captions and other columns keep their text even if loading
    // touched them in g. Shorter grids stop at their last row.
    for (int r = 2; r < g.rows() && r <= 24; ++r)
        if (QTableWidgetItem* item = m_table->item(r, 2))
            item->setText(g.cell(r, 2));
}

void TekbilgiF::saglikBClick()
{
    // The report is moved out by a successful click, so a second click without a new present()
    // ends here.
    if (m_kind == ExtraKind::None || !m_report)
        return;
    const FormGrid g = currentGrid();
    MemoWrites writes;
    try {
        writes = extraInfoWrites(g, m_kind, m_documentDate);
    } catch (const PeriodCellError& e) {
        prompter().error(e.message());
        return; // the window stays open, nothing is printed
    }
    // Saving comes before the report is changed or moved: if the file cannot be written, the
    // window stays open with its report and the user can press the button again.
    if (m_kind == ExtraKind::Form2 || m_kind == ExtraKind::Form2All) {
        QString why;
        if (!saveForm2Values(g, extraInfoIniPath(), &why)) {
            prompter().error(QStringLiteral("EkBilgi.ini yazılamadı: %1").arg(why));
            return;
        }
    }
    applyWrites(*m_report, writes);
    setStayOnTop(false);
    // Taken into a local so that m_report is already empty while the preview runs, and the report
    // lives until the preview call returns.
    const std::unique_ptr<reporting::Report> report = std::move(m_report);
    hide();
    if (preview)
        preview(*report);
    else
        report->showPreview(nullptr);
}

void TekbilgiF::kapatBClick()
{
    setStayOnTop(false);
    hide();
}

void TekbilgiF::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Covers a hide that did not come from the two buttons, such as closing from the title bar.
    if (windowFlags() & Qt::WindowStaysOnTopHint)
        setStayOnTop(false);
}

void TekbilgiF::setStayOnTop(bool on)
{
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    // Must be read before the flag changes, because afterwards the window is hidden and a visible
    // window could not be told from a hidden one.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible)
        QWidget::show(); // changing the flags hides a window
}

} // namespace velmora::documents
