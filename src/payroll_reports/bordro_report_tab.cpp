/*
 * Shows the payroll report choices on a tab and prints the chosen one. A choice is known
 * throughout by its number, the position of its caption. A click sends that number either to a
 * handler registered for it or to the payroll and group prints, which get the month, restriction
 * and options gathered afresh by settings(). Gathering can also change boxes in the window, and it
 * stops the print when the month's parameters fail to load. The two single-person commands of the
 * grid gather the same settings but use no choice.
 */
#include "payroll_reports/bordro_report_tab.h"

#include "common/date_box.h"
#include "common/database.h"
#include "common/prompter.h"
#include "common/session.h"
#include "payroll_reports/group_prints.h"
#include "payroll_reports/special_report_tab.h"
#include "reporting/report.h"
#include "shell/settings_file.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora::payroll_reports {

// The position of a caption is its item number, which the availability checks, the registered
// handlers and the click code rely on. Moving or inserting a caption shifts the numbers after it:
// "Bordro İlave+ Raporu" is 6 only because six captions stand before it.
const QStringList& BordroReportTab::itemCaptions()
{
    static const QStringList c{
        QStringLiteral("Bordro Raporu"), QStringLiteral("Excel Bordro Raporu"), QStringLiteral("Bordro Maliyet Raporu"),
        QStringLiteral("Excel Detay Raporu"), QStringLiteral("Mesai Bordro Raporu"), QStringLiteral("Muhtasar Raporu"),
        QStringLiteral("Bordro İlave+ Raporu"), QStringLiteral("Ücret Pusulası"), QStringLiteral("Ücret Pusulası Puantaj"),
        QStringLiteral("Ücret Pusulası 2"), QStringLiteral("Ücret Pusulası 2 Puan."), QStringLiteral("Ücret Pus. Sürekli Frm"),
        QStringLiteral("Ücret Pus. Sürekli Frm2"), QStringLiteral("Ücret Zarfı Basımı"), QStringLiteral("Bordro Özel Raporu"),
        QStringLiteral("Özel Maliyet Raporu"), QStringLiteral("Bordro Özel Rapor 2"), QStringLiteral("Tazminatlı Bordro Rap."),
        QStringLiteral("Detay Bordro Raporu"), QStringLiteral("Detay Bordro Raporu 2"), QStringLiteral("Bölüm Bazında Bordro"),
        QStringLiteral("İşyeri Bazında Bordro"), QStringLiteral("Asgari Geçim İnd."), QStringLiteral("Excele Bordroyu Aktar"),
        QStringLiteral("Bölüm Bazında Rapor"), QStringLiteral("Bölüm Bazında Detay"), QStringLiteral("İşyeri Bazında Detay"),
        QStringLiteral("Banka Ödeme Raporu"), QStringLiteral("Banka Detay Ödeme"), QStringLiteral("Banka/BES Excel Detay"),
        QStringLiteral("Asgari Geçim İndirimi"), QStringLiteral("SGK Ayrıntılı Raporu"), QStringLiteral("SGK Özet Raporu"),
        QStringLiteral("Aylık Sig.Bildirimi (Ek9)"), QStringLiteral("Eksik Gün Bild. (Ek10)")};
    return c;
}

BordroReportTab::BordroReportTab(payroll::BordroWindowAccess& window, QWidget* parent)
    : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("BordroReportTab"));
    auto* layout = new QVBoxLayout(this);
    m_items = new ItemRadioGroup(QStringLiteral("yazayar"), QStringLiteral("Bordro Raporlama Seçenekleri"), itemCaptions(), 5, this);
    // Whether a button is on is decided once, here. A handler registered after the tab is built
    // leaves its button off.
    for (QAbstractButton* b : m_items->buttons()->buttons())
        // Items of other subsystems stay off until their prints are wired here.
        b->setEnabled(payrollItemAvailable(m_items->buttons()->id(b)) || groupItemAvailable(m_items->buttons()->id(b))
                      || bool(payroll::bordroTabItem(payroll::ReportTab, m_items->buttons()->id(b))));
    // Gives the group a choice from the start; with no button checked the item number would be -1.
    m_items->setItemIndex(0);
    layout->addWidget(m_items);

    auto* row = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("Yazdır"), this);
    m_print->setObjectName(QStringLiteral("yazdir"));
    row->addWidget(m_print);
    row->addWidget(new QLabel(QStringLiteral("Rapor Tarihi"), this));
    m_date = new DateBox(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    row->addWidget(m_date);
    m_preparer = new QCheckBox(QStringLiteral("Bordroyu Düzenleyen ve Onaylayanı Yazdır"), this);
    m_preparer->setObjectName(QStringLiteral("CheckBox3"));
    row->addWidget(m_preparer);
    m_minusOne = new QCheckBox(QStringLiteral("Pusulada eksik günü 1 eksilt"), this);
    m_minusOne->setObjectName(QStringLiteral("pusula1eksiltCheck"));
    row->addWidget(m_minusOne);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_print, &QPushButton::clicked, this, &BordroReportTab::yazdirClick);

    // These are called at each print instead of being kept as values, so settings changed while
    // the window is open count at the next print.
    m_preview = [this](const reporting::Report& r) { r.showPreview(m_window.window()); };
    m_params = [](const WorkingPeriod& m) { return rates::loadPayrollParams(m); };
    m_options = [] { return rates::livePayrollOptions(); };
    m_caption = [] {
        const auto s = shell::WorkingSettings::load();
        return deductionCaption(s.garnishmentApplies, s.garnishmentName);
    };
    m_companyCode = [] { return session().companyCode(); };
}

int BordroReportTab::chosenItem() const { return m_items->itemIndex(); }

void BordroReportTab::chooseItem(int item) { m_items->setItemIndex(item); }

ItemRadioGroup::ItemRadioGroup(const QString& name, const QString& title, const QStringList& captions, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    // Rounded up so that leftover captions still get a row. The buttons run down each column
    // first: 35 captions in 5 columns make 7 rows, and item 9 sits in row 2 of column 1, both
    // counted from zero.
    const int rows = (int(captions.size()) + columns - 1) / columns;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        b->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        m_buttons->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
}

int ItemRadioGroup::itemIndex() const { return m_buttons->checkedId(); }

// A number without a button leaves the choice as it was. A switched-off button can still be chosen
// this way, so the click tests availability again.
void ItemRadioGroup::setItemIndex(int index)
{
    if (auto* b = m_buttons->button(index))
        b->setChecked(true);
}

// Besides gathering values, this writes to the window: it may reset the computation tab and untick
// the workplace box. An empty result means the user has already been warned, so callers just
// return.
std::optional<PrintSettings> BordroReportTab::settings(bool resetComputation)
{
    // The computation tab's restrictions go back to every workplace and department.
    QWidget* w = m_window.window();
    if (resetComputation) {
        for (const char* name : {"isyerihesapComboBox", "bolumhesapComboBox"})
            if (auto* combo = w->findChild<QComboBox*>(QString::fromLatin1(name))) {
                // An empty list has no entry 0, so it gets -1. The text is set after the index,
                // because changing the index of an editable box overwrites its text.
                combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
                if (combo->isEditable())
                    combo->setEditText(QStringLiteral("Hepsi"));
            }
        for (const char* name : {"isyerihesapCheck", "bolumhesapCheck"})
            if (auto* box = w->findChild<QCheckBox*>(QString::fromLatin1(name)))
                box->setChecked(false);
    }
    PrintSettings s;
    s.db = m_window.db();
    s.month = m_window.month();
    // A workplace text of fewer than two characters switches its box off.
    payroll::BordroRestriction r = m_window.restriction();
    // The window is told as well, so its tick agrees with what is printed; the local copy carries
    // the same change into the settings.
    if (r.workplace.size() < 2 && r.workplaceChecked) {
        r.workplaceChecked = false;
        m_window.setRestriction(r);
    }
    s.restriction = r;
    const rates::MonthParams params = m_params(s.month);
    if (!params.ok()) {
        prompter().warning(params.failure().message());
        return std::nullopt;
    }
    const rates::PayrollOptions options = m_options();
    s.muhtasarDV = options.beyanMuhDV;
    s.sgkDV = options.beyanSGKDV;
    s.minimumWage = params->asgariucret;
    s.points = incentivePoints(*params);
    s.reportDate = m_date->date();
    s.showPreparer = m_preparer->isChecked();
    s.payslipMinusOne = m_minusOne->isChecked();
    // This box is not one the tab creates, so it is looked up by name; when it is not found,
    // byName keeps its default.
    if (auto* byName = m_window.window()->findChild<QCheckBox*>(QStringLiteral("adagoreCheck")))
        s.byName = byName->isChecked();
    s.deductionCaption = m_caption();
    s.companyCode = m_companyCode();
    return s;
}

// A message takes the place of the report, even when both are set; with neither, nothing is shown.
void BordroReportTab::show(const PreparedPrint& print)
{
    if (!print.message.isEmpty()) {
        prompter().info(print.message);
        return;
    }
    if (print.report)
        m_preview(*print.report);
}

void BordroReportTab::yazdirClick()
{
    const int item = chosenItem();
    // A registered handler wins over the prints below and gets the window alone: no boxes are
    // cleared and no settings gathered for it.
    if (const auto external = payroll::bordroTabItem(payroll::ReportTab, item)) {
        external(m_window);
        return;
    }
    if (!payrollItemAvailable(item) && !groupItemAvailable(item))
        return;
    // The lists of the whole company switch the workplace, department and retired boxes off.
    if (itemClearsRestrictions(item)) {
        // This has to come before settings(), which copies the window's restriction for the print.
        const payroll::BordroRestriction r = m_window.restriction();
        if (r.workplaceChecked || r.departmentChecked || r.retiredChecked)
            m_window.setRestriction(clearedRestriction(r));
    }
    const auto s = settings();
    if (!s)
        return;
    try {
        // A number that both kinds of print offer goes to the group prints. A DbError here or in
        // the two steps after it ends in the error text.
        const PreparedPrint print = groupItemAvailable(item) ? prepareGroupItem(item, *s) : preparePayrollItem(item, *s);
        // These items read the payroll table afresh before they print, as the grid shows it.
        if (item == 6 || item == 14 || item == 16)
            m_window.reopenRows();
        show(print);
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

// Without a row or a person code it ends before settings(), so no box in the window changes.
void BordroReportTab::printSinglePayslip()
{
    const auto row = m_window.currentRow();
    if (!row || row->text(QStringLiteral("personel_kodu")).isEmpty())
        return;
    const auto s = settings();
    if (!s)
        return;
    try {
        show(prepareSinglePayslip(*row, *s));
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void BordroReportTab::printOnePersonPayroll()
{
    // The row is not tested here: the preparation receives it even when there is none.
    const auto s = settings();
    if (!s)
        return;
    try {
        show(prepareOnePersonPayroll(m_window.currentRow(), *s));
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void registerPayrollReportParts()
{
    followRelabelledCaptions();
    payroll::addBordroWindowPart([](payroll::BordroWindowAccess& window) {
        QWidget* page = window.tabPage(payroll::ReportTab);
        // A window without this page gets neither the tab nor the two grid actions.
        if (!page)
            return;
        auto* tab = new BordroReportTab(window, page);
        // A widget holds only one layout, so a new one is made only when the page has none.
        if (!page->layout())
            new QVBoxLayout(page);
        page->layout()->addWidget(tab);
        // The tab is the parent of both actions, so they and their connections go when it does.
        auto* single = new QAction(QStringLiteral("Ücret Pusulası (Tek Personel)"), tab);
        single->setObjectName(QStringLiteral("cretPusulas1"));
        single->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QObject::connect(single, &QAction::triggered, tab, &BordroReportTab::printSinglePayslip);
        window.addGridAction(single, true);
        auto* onePerson = new QAction(QStringLiteral("Tek Kişi Bordro (Tek Personel)"), tab);
        onePerson->setObjectName(QStringLiteral("ekKiiBordro1"));
        onePerson->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
        QObject::connect(onePerson, &QAction::triggered, tab, &BordroReportTab::ekKiiBordro1Click);
        window.addGridAction(onePerson, false);
    });
    registerSpecialReportTab();
}

} // namespace velmora::payroll_reports
