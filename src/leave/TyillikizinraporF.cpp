/*
 * Builds a window of filter boxes over a read-only grid and fills the grid with annual leave lines
 * on request. RaporYenile is the one place that runs the query: it turns the boxes into a filter,
 * keeps the result in m_lines and derives the grid, the title and the file period from that same
 * filter. Printing and the Excel export read those kept values and not the boxes, so they give
 * what was last refreshed even if a box has changed since. Hiding the window drops the lines, so a
 * refresh is needed before there is anything to print or export again.
 */
#include "leave/TyillikizinraporF.h"

#include "common/date_box.h"
#include "common/combo_fill.h"
#include "common/export_open.h"
#include "common/widget_helpers.h"
#include "leave/leave_prints.h"
#include "reporting/row_source.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::leave {

namespace {

// A missing date gives an empty cell. Passing it through toString without the check would rest on
// how Qt prints an invalid date.
QString dayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
// Keeps "no value" apart from zero: an empty optional gives a blank cell, while a stored 0 is
// shown as "0".
QString numberText(const std::optional<int>& v) { return v ? QString::number(*v) : QString(); }

} // namespace

// Builds the widgets and their default filter but runs no query, so the grid stays empty until the
// first RaporYenile. The two database handles are only stored here.
TyillikizinraporF::TyillikizinraporF(QSqlDatabase companyDb, QSqlDatabase leaveDb, QWidget* parent)
    : QWidget(parent), m_company(std::move(companyDb)), m_leave(std::move(leaveDb))
{
    setObjectName(QStringLiteral("yillikizinraporF"));
    setWindowTitle(QStringLiteral("Velmora - Personel Yıllık İzin Takip Rapor"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Read once, so the defaults belong to the year in which the window was built. Built in 2025,
    // the year boxes run from 2011 to 2025 and the date boxes from 01.01.2011 to 31.12.2025.
    const int year = QDate::currentDate().year();
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    m_firstYear = combo("ilkyilCombo");
    m_lastYear = combo("sonyilCombo");
    for (QComboBox* c : {m_firstYear, m_lastYear}) {
        c->setEditable(true);
        c->addItems(annualReportYears(year));
    }
    m_firstYear->setCurrentText(QStringLiteral("2011"));
    m_lastYear->setCurrentText(QString::number(year));
    m_first = new DateBox(QDate(2011, 1, 1), this);
    m_first->setObjectName(QStringLiteral("ilkDate"));
    m_last = new DateBox(QDate(year, 12, 31), this);
    m_last->setObjectName(QStringLiteral("sonDate"));
    for (QDateEdit* d : {m_first, m_last}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    // Choosing a radio button refreshes the report at once. The connection is to clicked, which Qt
    // emits for the user's action and not for setChecked, so the default set below cannot start
    // RaporYenile before m_rows and m_title exist. Captions hold Turkish letters and go through
    // fromUtf8; the object names are plain ASCII.
    const auto radio = [this](const char* caption, const char* name) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), this);
        r->setObjectName(QString::fromLatin1(name));
        connect(r, &QRadioButton::clicked, this, &TyillikizinraporF::RaporYenile);
        return r;
    };
    m_byYear = radio("Yıla Göre", "RadioButton1");
    m_byDate = radio("Tarihe Göre", "RadioButton2");
    m_all = radio("Tümü", "RadioButton3");
    m_byDate->setChecked(true);
    // Unlike the radio buttons, these boxes have no connection; a change takes effect at the next
    // refresh.
    const auto check = [this](const char* caption, const char* name, bool on) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        return c;
    };
    m_onlyRemaining = check("Sadece İzni Kalanlar", "CheckBox1", true);
    m_hideLeavers = check("Çıkanları Gösterme", "CheckBox3", true);
    m_totals = check("Personel Toplamları", "CheckBox2", false);
    m_workplace = combo("isyeriCombo");
    m_department = combo("bolumCombo");
    // Gives both lists a current text from the start, so filter() has a choice to read even before
    // fillCombos has run.
    m_workplace->addItem(QStringLiteral("Hepsi"));
    m_department->addItem(QStringLiteral("Hepsi"));

    g->addWidget(new QLabel(QStringLiteral("İzin Yılı Başla"), this), 0, 0);
    g->addWidget(m_firstYear, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("İzin Yılı Bitiş"), this), 0, 2);
    g->addWidget(m_lastYear, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("İzin H.ediş Başlagıç"), this), 1, 0);
    g->addWidget(m_first, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("İzin H.ediş Bitiş"), this), 1, 2);
    g->addWidget(m_last, 1, 3);
    g->addWidget(m_byYear, 0, 4);
    g->addWidget(m_byDate, 1, 4);
    g->addWidget(m_all, 2, 4);
    g->addWidget(m_onlyRemaining, 0, 5);
    g->addWidget(m_hideLeavers, 1, 5);
    g->addWidget(m_totals, 2, 5);
    g->addWidget(new QLabel(QStringLiteral("İşyeri"), this), 0, 6);
    g->addWidget(m_workplace, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("Bölüm"), this), 1, 6);
    g->addWidget(m_department, 1, 7);
    // Columns 0 to 7 hold the filters. The four buttons take 8 to 11, which leaves col at 12 for
    // the stretch column that absorbs the spare width.
    int col = 8;
    const std::pair<const char*, const char*> buttons[] = {
        {"Yenile", "yenileButton"}, {"Yazdır", "yazdirButton"}, {"Excel", "ExcelButton"}, {"Kapat", "kapatButton"}};
    for (const auto& [caption, name] : buttons) {
        auto* b = namedButton(QString::fromUtf8(caption), QString::fromLatin1(name), this);
        g->addWidget(b, 0, col++);
        const QString n = QString::fromLatin1(name);
        // The object name selects the action, and any name not tested here falls to the last
        // branch and closes the window. A new button therefore needs its own test before that
        // branch.
        if (n == QLatin1String("yenileButton"))
            connect(b, &QPushButton::clicked, this, &TyillikizinraporF::RaporYenile);
        else if (n == QLatin1String("yazdirButton"))
            connect(b, &QPushButton::clicked, this, &TyillikizinraporF::print);
        else if (n == QLatin1String("ExcelButton"))
            connect(b, &QPushButton::clicked, this, [this] { exportExcel(); });
        else
            connect(b, &QPushButton::clicked, this, &QWidget::close);
    }
    g->setColumnStretch(col, 1);
    v->addLayout(g);

    m_title = new QLabel(QStringLiteral("Yıllık İzin Takip Raporu"), this);
    m_title->setObjectName(QStringLiteral("Label5"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    m_title->setFont(f);
    v->addWidget(m_title);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The column count and the headers come from the same list, so they agree with each other; the
    // cells built in RaporYenile must follow that order too.
    m_rows = new QStandardItemModel(0, int(annualReportColumns().size()), m_grid);
    m_rows->setHorizontalHeaderLabels(annualReportColumns());
    m_grid->setModel(m_rows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_grid, 1);
}

void TyillikizinraporF::fillCombos()
{
    fillWorkplaceCombo(m_workplace, m_company, true);
    fillDepartmentCombo(m_department, m_company, true);
}

// Takes a snapshot of all the boxes, whichever mode is chosen: both the years and the dates are
// filled in, and f.by tells which selection applies.
AnnualReportFilter TyillikizinraporF::filter() const
{
    AnnualReportFilter f;
    // Date is the fallback when neither of the other two buttons is checked, which matches the
    // button checked at the start.
    f.by = m_byYear->isChecked() ? AnnualReportFilter::By::Year
           : m_all->isChecked()  ? AnnualReportFilter::By::All
                                 : AnnualReportFilter::By::Date;
    // The year boxes are editable, so this is whatever text was typed, passed on without a check
    // that it is a number.
    f.firstYear = m_firstYear->currentText();
    f.lastYear = m_lastYear->currentText();
    f.first = m_first->date();
    f.last = m_last->date();
    f.onlyRemaining = m_onlyRemaining->isChecked();
    f.hideLeavers = m_hideLeavers->isChecked();
    f.personTotals = m_totals->isChecked();
    f.workplace = m_workplace->currentText();
    f.department = m_department->currentText();
    return f;
}

QString TyillikizinraporF::title() const { return m_title->text(); }

// Replaces the lines, the grid, the title and the period together, from one filter read at the
// start. Anything that changes one of them alone would let a printout carry a heading that does
// not fit its rows.
void TyillikizinraporF::RaporYenile()
{
    const AnnualReportFilter f = filter();
    // With the leave database closed the result is an empty report, not an error, and the old
    // lines are still replaced.
    m_lines = m_leave.isOpen() ? annualLeaveReport(m_leave, f) : std::vector<AnnualReportLine>{};
    // Removing the rows keeps the header labels, which clear() on the model would also delete.
    m_rows->removeRows(0, m_rows->rowCount());
    for (const AnnualReportLine& l : m_lines) {
        // The order here is the column order of the grid. Dates and optional numbers may be blank,
        // while izin_suresi and kalan() always show a number.
        const QString cells[] = {l.pkod,           l.adi,         l.soyadi,       dayText(l.giris_tarihi),
                                 numberText(l.izin_yili), dayText(l.izin_kazandigi_tarih), numberText(l.isyeri_kidemi),
                                 QString::number(l.izin_suresi), numberText(l.izin_isgunu), QString::number(l.kalan()),
                                 l.kullan_detay, l.aciklama};
        QList<QStandardItem*> items;
        for (const QString& c : cells) {
            auto* item = new QStandardItem(c);
            if (l.isTotal()) {
                QFont bold;
                bold.setBold(true);
                item->setFont(bold);
            }
            items << item;
        }
        // The model takes ownership of the items and deletes them when their rows are removed.
        m_rows->appendRow(items);
    }
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, 0));
    m_title->setText(annualReportTitle(f));
    // Kept for the names of the printed and exported files, so that they describe the lines shown
    // even after the boxes change.
    m_period = annualReportPeriod(f, m_lines);
}

// Prints m_lines as they stand, without a new query. If the report form cannot be opened, it
// returns before the grid is touched.
void TyillikizinraporF::print()
{
    auto report = reporting::Report::open(QStringLiteral("TyillikizinraporF"), QStringLiteral("frReport23"));
    if (!report)
        return;
    const PrintCompany company = PrintCompany::current();
    auto firma = std::make_shared<reporting::MemoryTable>(
        QStringList{QStringLiteral("firmaadi"), QStringLiteral("adres"), QStringLiteral("ilce"), QStringLiteral("il")});
    firma->addRow({company.firmaadi, company.adres, company.ilce, company.il});
    // Each row added below must give its values in exactly this order. The last column, toplam, is
    // 1 for a total line and 0 for a person's entitlement line, so the form can tell them apart.
    auto rows = std::make_shared<reporting::MemoryTable>(
        QStringList{QStringLiteral("adi"), QStringLiteral("soyadi"), QStringLiteral("giris_tarihi"), QStringLiteral("izin_yili"),
                    QStringLiteral("izin_kazandigi_tarih"), QStringLiteral("izin_suresi"), QStringLiteral("izin_isgunu"),
                    QStringLiteral("kalan"), QStringLiteral("kullan_detay"), QStringLiteral("toplam")});
    // Missing dates and numbers go in as an invalid QVariant, so they stay distinct from a real 0.
    for (const AnnualReportLine& l : m_lines)
        rows->addRow({l.adi, l.soyadi, l.giris_tarihi.isValid() ? QVariant(l.giris_tarihi) : QVariant(),
                      l.izin_yili ? QVariant(*l.izin_yili) : QVariant(),
                      l.izin_kazandigi_tarih.isValid() ? QVariant(l.izin_kazandigi_tarih) : QVariant(), l.izin_suresi,
                      l.izin_isgunu ? QVariant(*l.izin_isgunu) : QVariant(), l.kalan(), l.kullan_detay,
                      l.isTotal() ? 1 : 0});
    report->bindDataset(QStringLiteral("firma"), firma);
    report->bindDataset(QStringLiteral("yillikizinraporQuery"), rows);
    report->setMemoText(QStringLiteral("Memo1"), m_title->text());
    report->setFilePeriod(m_period);
    // The grid stays still while the preview is open and starts again from its first row.
    m_grid->setUpdatesEnabled(false);
    // A handler given through setPreview takes the place of the built-in preview and receives the
    // fully bound report.
    if (m_preview)
        m_preview(*report);
    else
        report->showPreview(this);
    m_grid->setUpdatesEnabled(true);
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, 0));
}

// Writes the lines last refreshed under the title shown, then puts the grid back on its first row.
// The return value is the file name that openWorkbook gives.
QString TyillikizinraporF::exportExcel()
{
    const XlsxWriter book = annualReportBook(m_lines, PrintCompany::current().firmaadi, m_title->text());
    const QString file = openWorkbook(book, QStringLiteral("Yıllık İzin Takip Raporu"), this, false, m_period);
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentIndex(m_rows->index(0, 0));
    return file;
}

void TyillikizinraporF::hideEvent(QHideEvent* e)
{
    // Hiding closes the query; the filters keep their settings.
    m_lines.clear();
    // Cleared together with m_lines so that the grid never shows rows that print and export no
    // longer have. The title and the period keep their last values until the next refresh.
    m_rows->removeRows(0, m_rows->rowCount());
    QWidget::hideEvent(e);
}

} // namespace velmora::leave
