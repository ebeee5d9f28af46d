/*
 * Shows one person's clock entries over a range of days beside a list of persons, and prints or
 * exports them. m_code holds whose report is shown: launch() sets it from its argument or the
 * list, while a click, a search or a refresh sets it from the list's current row through
 * reportOfListPerson(). Both ways end in rebuild(), which reads the entries into m_rows and fills
 * the labels and the grid. A list row and its person in m_persons share one index, so reloadList()
 * must fill both together.
 */
#include "timekeeping/TGelisGidisRaporTekF.h"
#include "common/prompter.h"

#include "common/export_open.h"
#include "common/number_text.h"
#include "common/session.h"
#include "common/turkish_text.h"
#include "common/widget_helpers.h"
#include "timekeeping/clock_prints.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora::timekeeping {

namespace {
QString s(const char* c) { return QString::fromLatin1(c); }
QDate monthStart() { const QDate t = QDate::currentDate(); return QDate(t.year(), t.month(), 1); }
// Both separators are added even when a field is empty, so a person without kizlik_soyadi gets a
// trailing space. arama() searches this same text.
QString fullName(const Row& r)
{
    return r.text(s("adi")) + u' ' + r.text(s("soyadi")) + u' ' + r.text(s("kizlik_soyadi"));
}
// Set to true on the cells rebuild() marks, so a mark can be read as data and not only from font
// and colour.
constexpr int kMarkRole = Qt::UserRole + 1;
} // namespace

TGelisGidisRaporTekF::TGelisGidisRaporTekF(std::function<QSqlDatabase()> companyDb, std::function<QSqlDatabase()> clockDb,
                                           QWidget* parent)
    : QWidget(parent), m_companyDb(std::move(companyDb)), m_clockDb(std::move(clockDb))
{
    setObjectName(QStringLiteral("GelisGidisRaporTekF"));
    setWindowTitle(QStringLiteral("Velmora Geliş Gidiş Takip Raporu Tek Personel"));
    auto* root = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("PERSONEL LİSTESİ"), this));
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("ozlukizle"));
    m_list->setColumnCount(1);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Adı Soyadı")});
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAlternatingRowColors(true);
    m_list->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(255, 255, 192); }"));
    side->addWidget(m_list, 1);
    auto* searchRow = new QHBoxLayout;
    m_search = namedEdit("AraEdit", this);
    auto* searchBut = namedButton(QStringLiteral("Ara"), QStringLiteral("AramaYap"), this);
    searchRow->addWidget(m_search);
    searchRow->addWidget(searchBut);
    side->addLayout(searchRow);
    m_bySurname = namedCheck("Soyadına Göre Sırala", "CheckBox5", false, this);
    m_hideLeavers = namedCheck("İşten Çıkanları Gösterme", "CheckBox4", true, this);
    side->addWidget(m_bySurname);
    side->addWidget(m_hideLeavers);
    root->addLayout(side, 1);

    auto* main = new QVBoxLayout;
    m_title = new QLabel(QStringLiteral(".................... Geliş Gidiş Raporu"), this);
    m_title->setObjectName(QStringLiteral("Label5"));
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    main->addWidget(m_title);
    auto* info = new QHBoxLayout;
    const char* captions[] = {"Giriş Tarihi", "Çıkış Tarihi", "İşyeri", "Brüt Ücreti", "Net Ücreti"};
    for (int i = 0; i < 5; ++i) {
        info->addWidget(new QLabel(QString::fromUtf8(captions[i]), this));
        // rebuild() fills these labels by index, so the order of captions must hold: 0 entry date,
        // 1 exit date, 2 workplace, 3 gross and 4 net wage. The object names count from one,
        // DBText1 to DBText5.
        m_texts[i] = new QLabel(this);
        m_texts[i]->setObjectName(QStringLiteral("DBText%1").arg(i + 1));
        info->addWidget(m_texts[i]);
    }
    info->addStretch();
    main->addLayout(info);
    auto* bar = new QHBoxLayout;
    m_first = namedDateEdit("ilktarihDate", this, monthStart());
    m_last = namedDateEdit("sontarihiDate", this, monthStart().addMonths(1).addDays(-1));
    auto* refresh = namedButton(QStringLiteral("Raporu Yenile"), QStringLiteral("JvXPButton4"), this);
    auto* print = namedButton(QStringLiteral("Yazdır"), QStringLiteral("JvXPButton2"), this);
    auto* excel = namedButton(QStringLiteral("EXCEL"), QStringLiteral("JvXPButton3"), this);
    auto* close = namedButton(QStringLiteral("KAPAT"), QStringLiteral("JvXPButton1"), this);
    bar->addWidget(new QLabel(QStringLiteral("İlk Tarihi"), this));
    bar->addWidget(m_first);
    bar->addWidget(new QLabel(QStringLiteral("Son Tarihi"), this));
    bar->addWidget(m_last);
    for (QWidget* b : {refresh, print, excel, close})
        bar->addWidget(b);
    bar->addStretch();
    main->addLayout(bar);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("hizligir"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: rgb(255, 255, 192); }"));
    // rebuild() walks the same personReportColumns() list, so cell c falls under title c. Hidden
    // columns still receive their cells.
    const auto& cols = personReportColumns();
    m_grid->setColumnCount(int(cols.size()));
    QStringList titles;
    for (const PersonColumn& c : cols)
        titles << c.caption;
    m_grid->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < int(cols.size()); ++c)
        m_grid->setColumnHidden(c, cols[size_t(c)].hidden);
    main->addWidget(m_grid, 1);
    root->addLayout(main, 4);

    // currentCellChanged covers moves by keyboard and by arama(), but is silent when the current
    // cell is clicked again. cellClicked covers that case, for instance to return to the list's
    // person after launch() showed someone else. A click on a new row rebuilds through both, with
    // the same result.
    connect(m_list, &QTableWidget::cellClicked, this, &TGelisGidisRaporTekF::reportOfListPerson);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &TGelisGidisRaporTekF::reportOfListPerson);
    connect(m_list, &QTableWidget::currentCellChanged, this, [this] { reportOfListPerson(); });
    connect(searchBut, &QPushButton::clicked, this, &TGelisGidisRaporTekF::arama);
    connect(m_bySurname, &QCheckBox::clicked, this, &TGelisGidisRaporTekF::reloadList);
    connect(m_hideLeavers, &QCheckBox::clicked, this, &TGelisGidisRaporTekF::reloadList);
    connect(refresh, &QPushButton::clicked, this, &TGelisGidisRaporTekF::reportOfListPerson);
    connect(print, &QPushButton::clicked, this, &TGelisGidisRaporTekF::yazdir);
    connect(excel, &QPushButton::clicked, this, [this] { exportExcel(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Gives an index that is valid for m_persons, or -1 when no row is current; callers must test for
// -1 before indexing.
int TGelisGidisRaporTekF::listRow() const
{
    const int r = m_list->currentRow();
    return r >= 0 && r < int(m_persons.size()) ? r : -1;
}

void TGelisGidisRaporTekF::reloadList()
{
    // Without the block, choosing the first row below would fire currentCellChanged and rebuild
    // the report. Blocked, the list changes while m_code, title and grid stay as they are.
    const QSignalBlocker block(m_list);
    m_persons = m_companyDb().isOpen()
                    ? reportPersons(m_companyDb(), m_bySurname->isChecked(), m_hideLeavers->isChecked(), session().period())
                    : std::vector<Row>{};
    m_list->setRowCount(int(m_persons.size()));
    for (int i = 0; i < int(m_persons.size()); ++i)
        m_list->setItem(i, 0, new QTableWidgetItem(fullName(m_persons[size_t(i)])));
    if (!m_persons.empty())
        m_list->setCurrentCell(0, 0);
}

void TGelisGidisRaporTekF::reportOfListPerson()
{
    const int r = listRow();
    if (r < 0)
        return;
    const Row& p = m_persons[size_t(r)];
    m_code = p.text(s("pkod"));
    m_title->setText(fullName(p) + QStringLiteral(" Geliş Gidiş Raporu"));
    rebuild();
}

// A given code wins even if the list does not hold it; without one the first person of the list is
// taken, and with an empty list a code that fits nobody. The dates and check boxes keep their
// former values.
void TGelisGidisRaporTekF::launch(const QString& code, const QString& name)
{
    reloadList();
    if (!code.isEmpty()) {
        // The list moves to the person first: the entry date and the labels are that person's.
        const QSignalBlocker block(m_list);
        // There is no break, so if several rows carried the code the last would become current. A
        // code missing from the list leaves the first row current.
        for (int i = 0; i < int(m_persons.size()); ++i)
            if (m_persons[size_t(i)].text(s("pkod")) == code)
                m_list->setCurrentCell(i, 0);
    }
    const int r = listRow();
    if (!code.isEmpty()) {
        m_code = code;
        m_title->setText(name + QStringLiteral(" Geliş Gidiş Raporu"));
    } else if (r >= 0) {
        m_code = m_persons[size_t(r)].text(s("pkod"));
        m_title->setText(fullName(m_persons[size_t(r)]) + QStringLiteral(" Geliş Gidiş Raporu"));
    } else {
        m_code = QStringLiteral("P"); // matches no person: an empty report
        m_title->setText(QStringLiteral("............. Geliş Gidiş Raporu"));
    }
    rebuild();
    show();
    raise();
}

std::optional<Row> TGelisGidisRaporTekF::reportPerson() const
{
    for (const Row& p : m_persons)
        if (p.text(s("pkod")) == m_code)
            return p;
    // A person the list hides (a leaver) is read from the whole list.
    if (m_code.isEmpty() || !m_companyDb().isOpen())
        return std::nullopt;
    // The second false lifts the leaver filter. The match is returned as a copy, because this list
    // lives only as long as the loop.
    for (const Row& p : reportPersons(m_companyDb(), false, false, session().period()))
        if (p.text(s("pkod")) == m_code)
            return p;
    return std::nullopt;
}

void TGelisGidisRaporTekF::rebuild()
{
    // A closed clock database empties the report, so the former person's rows do not stay under
    // the new title.
    m_rows = m_clockDb().isOpen() ? personReportRows(m_clockDb(), m_code, m_first->date(), m_last->date())
                                  : std::vector<Row>{};
    // The labels always belong to the report's person; none shown when that person is unknown.
    const std::optional<Row> person = reportPerson();
    // An empty Row stands in for an unknown person so that p can be read. Dates and wages still
    // test person, which leaves their labels blank instead of formatting absent values.
    const Row p = person.value_or(Row{});
    m_texts[0]->setText(person ? p.date(s("giris_tarihi")).toString(QStringLiteral("dd.MM.yyyy")) : QString());
    m_texts[1]->setText(person ? p.date(s("cikis_tarihi")).toString(QStringLiteral("dd.MM.yyyy")) : QString());
    m_texts[2]->setText(p.text(s("isyeri")));
    m_texts[3]->setText(person ? formatMoney(p.number(s("aldigi_ucret_brut"))) : QString());
    m_texts[4]->setText(person ? formatMoney(p.number(s("aldigi_ucret_net"))) : QString());
    const auto& cols = personReportColumns();
    m_grid->setRowCount(int(m_rows.size()));
    QFont bold = m_grid->font();
    bold.setBold(true);
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Row& row = m_rows[size_t(i)];
        // Judged once per row, as each result concerns two columns: the actual time and its nor_
        // counterpart. A day that is both late and early can have four red cells.
        const bool late = lateArrival(row), early = earlyExit(row);
        for (int c = 0; c < int(cols.size()); ++c) {
            const PersonColumn& pc = cols[size_t(c)];
            QString text;
            if (!row.isEmpty(pc.field)) {
                switch (pc.kind) {
                case PersonColumn::Kind::Date: text = row.date(pc.field).toString(QStringLiteral("dd.MM.yyyy")); break;
                case PersonColumn::Kind::Time: text = boxFromStored(row.value(pc.field)); break;
                case PersonColumn::Kind::Number: text = decimalText(row.number(pc.field)); break;
                case PersonColumn::Kind::Text: text = row.text(pc.field); break;
                }
            }
            // Each cell gets a new item; setItem() deletes the one it replaces, so no bold, red or
            // mark of a former report remains.
            auto* item = new QTableWidgetItem(text);
            // Late arrivals and early exits: both cells of the pair in bold red.
            const bool marked = (late && (pc.field == s("ise_gelis_saati") || pc.field == s("nor_ise_gelis_saati"))) ||
                                (early && (pc.field == s("isten_cikis_saati") || pc.field == s("nor_isten_cikis_saati")));
            if (marked) {
                item->setFont(bold);
                item->setForeground(Qt::red);
                item->setData(kMarkRole, true);
            }
            m_grid->setItem(i, c, item);
        }
    }
}

void TGelisGidisRaporTekF::arama()
{
    const int n = int(m_persons.size());
    for (int tried = 1; tried <= n; ++tried) {
        // Starts after the current row and wraps round to it: with 5 persons and row 3 current the
        // order is 4, 0, 1, 2, 3, so repeating a search steps through the matches. No current row
        // counts as row 0. With an empty list the loop does not run, which keeps the modulo from
        // dividing by zero.
        const int i = (std::max(0, m_list->currentRow()) + tried) % n;
        const Row& p = m_persons[size_t(i)];
        if (trContains(p.text(s("adi")), m_search->text()) || trContains(p.text(s("soyadi")), m_search->text()) ||
            trContains(fullName(p), m_search->text())) {
            // Signals are not blocked here, so moving to another row also shows that person's
            // report.
            m_list->setCurrentCell(i, 0);
            return;
        }
    }
}

void TGelisGidisRaporTekF::yazdir()
{
    const int r = listRow();
    if (r < 0)
        return;
    // Rebuilds first, so that m_rows belongs to row r and to the dates now in the boxes, which the
    // title prints. The rebuild leaves m_persons untouched, so r stays valid.
    reportOfListPerson();
    const Row& p = m_persons[size_t(r)];
    const QString title = fullName(p) + QStringLiteral(" İşe Geliş Gidiş Raporu - ") + p.text(s("calistigi_bolum")) +
                          QStringLiteral(" - ") + m_first->date().toString(QStringLiteral("dd.MM.yyyy")) +
                          QStringLiteral(" - ") + m_last->date().toString(QStringLiteral("dd.MM.yyyy"));
    auto report = personReport(m_rows, p, ClockPrintHeader::fromCompanyFile(m_companyDb()), title);
    if (!report)
        return;
    report->setFilePeriod(dateRangePeriodText(m_first->date(), m_last->date()));
    if (m_preview)
        m_preview(*report);
    else
        report->showPreview(this);
}

QString TGelisGidisRaporTekF::exportExcel()
{
    // The rows and the title are those last built, without the fresh read yazdir() makes. The
    // session's company name is used when the company file gives none.
    const ClockPrintHeader h = ClockPrintHeader::fromCompanyFile(m_companyDb());
    return openWorkbook(personReportWorkbook(m_rows, h.name.isEmpty() ? session().companyName() : h.name,
                                             m_title->text()),
                        QStringLiteral("GelisGidisRaporuTek"), this, true, dateRangePeriodText(m_first->date(), m_last->date()));
}

} // namespace velmora::timekeeping
