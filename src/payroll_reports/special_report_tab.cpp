/*
 * Runs the special reports page of the payroll window: the user picks an item, and the print
 * button either starts an action registered elsewhere or prepares a report and shows it. Date and
 * print settings come from the report tab, found in the same window at each press, while the month
 * and restrictions belong to the window itself. Rates, working hours and the preview go through
 * replaceable functions set in the constructor. registerSpecialReportTab adds the page's controls
 * when a payroll window is built.
 */
#include "payroll_reports/special_report_tab.h"

#include "common/database.h"
#include "common/prompter.h"
#include "common/session.h"
#include "payroll_reports/bordro_report_tab.h"
#include "rates/rates_store.h"
#include "reporting/report.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora::payroll_reports {

SpecialReportTab::SpecialReportTab(payroll::BordroWindowAccess& window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("SpecialReportTab"));
    auto* layout = new QVBoxLayout(this);
    auto* period = new QHBoxLayout;
    // Creates a read-only box with its label and adds both to the period row, so the order of
    // calls is the order on screen.
    auto readOnly = [this, period](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setMaximumWidth(90);
        period->addWidget(new QLabel(label, this));
        period->addWidget(e);
        return e;
    };
    m_yearBox = readOnly("byili", QStringLiteral("Yıl"));
    m_monthBox = readOnly("bayi", QStringLiteral("Ay"));
    showMonth();
    // The payroll window follows the working month (its own month list changes it too): the
    // boxes name the month "Yazdır" prints.
    connect(&session(), &Session::periodChanged, this, &SpecialReportTab::showMonth);
    period->addStretch(1);
    layout->addLayout(period);

    m_items = new ItemRadioGroup(QStringLiteral("yazayar2"), QStringLiteral("Bordro Özel Raporlama Seçenekleri"), specialItemCaptions(), 2,
                                 this);
    for (QAbstractButton* b : m_items->buttons()->buttons()) {
        // Button ids are the item numbers used by the print code. Availability is read once, here,
        // so an action registered after the tab is built leaves its button off.
        const int i = m_items->buttons()->id(b);
        // Items printed elsewhere in the program stay off until they are registered.
        b->setEnabled(specialItemAvailable(i) || bool(payroll::bordroTabItem(payroll::SpecialReportTab, i)));
    }
    m_items->setItemIndex(0);
    layout->addWidget(m_items);
    m_print = new QPushButton(QStringLiteral("Yazdır"), this);
    m_print->setObjectName(QStringLiteral("DENEMEJvXPButton"));
    m_print->setToolTip(QStringLiteral("Yazdır"));
    layout->addWidget(m_print, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(m_print, &QPushButton::clicked, this, &SpecialReportTab::DENEMEJvXPButtonClick);

    // The window is asked for at print time, not now. These three defaults stay in force until a
    // setter replaces them.
    m_preview = [this](const reporting::Report& r) { r.showPreview(m_window.window()); };
    m_params = [](const WorkingPeriod& m) { return rates::loadPayrollParams(m); };
    m_hours = [](const WorkingPeriod& m) { return rates::monthlyWorkingHours(rates::ratesDatabase(), m); };
}

// An invalid month empties both boxes instead of leaving the previous month on show.
void SpecialReportTab::showMonth()
{
    const WorkingPeriod month = m_window.month();
    m_yearBox->setText(month.isValid() ? QString::number(month.year()) : QString());
    m_monthBox->setText(month.isValid() ? month.monthName() : QString());
}

// Refreshes on each showing too, which covers a month that changed without the session's signal.
void SpecialReportTab::showEvent(QShowEvent* e)
{
    showMonth();
    QWidget::showEvent(e);
}

int SpecialReportTab::chosenItem() const { return m_items->itemIndex(); }

void SpecialReportTab::chooseItem(int item) { m_items->setItemIndex(item); }

// Looked up on demand, so no pointer is held to a widget this tab does not own. The const_cast is
// needed because window() is not a const method. Null means no window or no report tab.
BordroReportTab* SpecialReportTab::reportTab() const
{
    QWidget* w = const_cast<payroll::BordroWindowAccess&>(m_window).window();
    return w ? w->findChild<BordroReportTab*>() : nullptr;
}

void SpecialReportTab::DENEMEJvXPButtonClick()
{
    const int item = chosenItem();
    // A workplace text of fewer than two characters switches its box off before anything else.
    payroll::BordroRestriction r = m_window.restriction();
    if (r.workplaceChecked && r.workplace.size() < 2) {
        r.workplaceChecked = false;
        // Written back before any item runs, since a registered action receives the window and not
        // this local copy.
        m_window.setRestriction(r);
    }
    // A registered action takes precedence over this module's own report for the same item.
    if (const auto external = payroll::bordroTabItem(payroll::SpecialReportTab, item)) {
        external(m_window);
        return;
    }
    // The disabled button alone is not enough, because chooseItem can select an item that is off.
    if (!specialItemAvailable(item))
        return;
    // The lists of the whole company switch the workplace, department and retired boxes off.
    if (specialItemClearsRestrictions(item) && (r.workplaceChecked || r.departmentChecked || r.retiredChecked))
        m_window.setRestriction(clearedRestriction(r));
    BordroReportTab* tab = reportTab();
    if (!tab)
        return;
    // No settings means there is nothing to print with, so the press ends without a message here.
    const auto s = tab->printSettings();
    if (!s)
        return;
    SpecialInputs in;
    const rates::MonthParams params = m_params(s->month);
    // When the rates cannot be loaded, the three rates keep their SpecialInputs defaults and
    // printing goes on.
    if (params.ok()) {
        in.employerSgkRate = params->sskisverentoplam;
        in.employerUnemploymentRate = params->issizisverenpr;
        in.employeeSgkRate = params->sskisci;
    }
    in.monthlyHours = m_hours(s->month);
    // Caught here because an exception must not leave a slot and enter Qt's event loop. An item
    // that yields no report opens no preview.
    try {
        const PreparedPrint print = prepareSpecialItem(item, *s, in);
        if (print.report)
            m_preview(*print.report);
    } catch (const DbError& e) {
        prompter().error(QString::fromUtf8(e.what()));
    }
}

void registerSpecialReportTab()
{
    payroll::addBordroWindowPart([](payroll::BordroWindowAccess& window) {
        QWidget* page = window.tabPage(payroll::SpecialReportTab);
        if (!page)
            return;
        // The page is the Qt parent and deletes the tab with itself.
        auto* tab = new SpecialReportTab(window, page);
        // Beside the bank-list controls already on the page.
        if (!page->layout())
            new QHBoxLayout(page);
        // The page has a layout by now in either case: a QHBoxLayout constructed with a widget
        // installs itself on it.
        page->layout()->addWidget(tab);
    });
}

} // namespace velmora::payroll_reports
