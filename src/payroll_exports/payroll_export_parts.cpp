/*
 * Adds the export and posting controls to the payroll window's tabs. registerPayrollExportParts
 * hands the window three functions that build controls on its pages, plus the numbered report
 * items; the controls later call the export actions or runPayrollPosting with the state of that
 * moment. The company picker answers through a hook instead of a return value, so the edit that
 * receives the code is kept in a shared pointer set by the postings tab. The controls hold the
 * window by reference, so it must outlive them.
 */
#include "payroll_exports/payroll_export_parts.h"

#include "common/session.h"
#include "common/widget_helpers.h"
#include "payroll_exports/payroll_export_actions.h"
#include "shell/TgirisRF.h"
#include "shell/hooks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora::payroll_exports {

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The page's own layout, which the window leaves for the parts; one is made when it has none.
QLayout* pageLayout(QWidget* page)
{
    // A layout constructed with a widget installs itself on it and belongs to it, so the pointer
    // needs no keeping and page->layout() is non-null afterwards.
    if (!page->layout())
        new QVBoxLayout(page);
    return page->layout();
}

// The `digerfirmaEdit` of the payroll window that is open, for the company list's answer.
QPointer<QLineEdit>& otherCompanyEdit()
{
    // QPointer turns null when the edit is destroyed, so an answer arriving after the window has
    // closed finds no edit instead of a dangling pointer. There is one slot: the postings tab
    // built last receives the answer.
    static QPointer<QLineEdit> edit;
    return edit;
}

// The postings tab: its controls, the two postings and the choice of the other company.
class PostingTab : public QGroupBox {
public:
    PostingTab(payroll::BordroWindowAccess& window, QWidget* parent)
        : QGroupBox(S("Cari Hesaba Aktarma İşlemleri"), parent), m_window(window)
    {
        setObjectName(QStringLiteral("cariAktarmaBox"));
        auto* grid = new QGridLayout(this);
        // A label and its control share a row, so the counter advances with the second of the two.
        int row = 0;
        m_year = new QLabel(this);
        m_year->setObjectName(QStringLiteral("byili"));
        m_month = new QLabel(this);
        m_month->setObjectName(QStringLiteral("bayi"));
        grid->addWidget(new QLabel(S("Bordro Dönemi"), this), row, 0);
        auto* period = new QHBoxLayout;
        period->addWidget(m_year);
        period->addWidget(m_month);
        period->addStretch();
        grid->addLayout(period, row++, 1);

        m_date = namedDateEdit("DateTimePicker2", this);
        grid->addWidget(new QLabel(S("Tarihi"), this), row, 0);
        grid->addWidget(m_date, row++, 1);
        m_currency = new QComboBox(this);
        m_currency->setObjectName(QStringLiteral("dovizBox"));
        m_currency->addItems({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO")});
        grid->addWidget(new QLabel(S("PB"), this), row, 0);
        grid->addWidget(m_currency, row++, 1);

        // The five payment parts start switched on, while the transfer to another company further
        // down starts off and has to be chosen.
        m_bank = namedCheck("Net Ücreti", "NetUcretCheck", true, this);
        m_advance = namedCheck("Avans Ödemesini", "AvansCheck", true, this);
        m_pension = namedCheck("BES Ödemesini", "BESCheck", true, this);
        m_quarter = namedCheck("İcra (1/4 Tutarını)", "IcraKes1Check", true, this);
        m_fixed = namedCheck("İcra Sabit Tutarını", "IcraKes2Check", true, this);
        for (QCheckBox* c : {m_bank, m_advance, m_pension, m_quarter, m_fixed})
            grid->addWidget(c, row++, 1);

        m_otherEdit = namedEdit("digerfirmaEdit", this, true);
        // QLineEdit has no double-click signal, so the tab watches the edit's events in
        // eventFilter to open the company list.
        m_otherEdit->installEventFilter(this);
        // Registers this edit as the one the picker's answer is written to; without it the chosen
        // code would reach no control.
        otherCompanyEdit() = m_otherEdit;
        grid->addWidget(new QLabel(S("Aktarılacak Firma"), this), row, 0);
        auto* other = new QHBoxLayout;
        other->addWidget(m_otherEdit);
        auto* pick = namedButton(S("Firmayı Seç"), QStringLiteral("baskafirmasecButton"), this);
        auto* drop = namedButton(S("Firmayı Sil"), QStringLiteral("baskafirmasilButton"), this);
        other->addWidget(pick);
        other->addWidget(drop);
        grid->addLayout(other, row++, 1);
        // Separate from the company code: picking a company does not tick this box, and clearing
        // the code does not untick it. Both values go into the PostingTarget.
        m_other = namedCheck("Üstteki Firmaya Aktar", "digerfirmaCheck", false, this);
        grid->addWidget(m_other, row++, 1);

        auto* net = namedButton(S("Net Ücreti Cari Hesaba Aktar (*) "), QStringLiteral("JvXPButton7"), this);
        auto* payments = namedButton(S("Ödemeleri Cari Hesaba Aktar (**) "), QStringLiteral("JvXPButton11"), this);
        grid->addWidget(net, row++, 1);
        grid->addWidget(payments, row++, 1);
        auto* note1 = new QLabel(S("(*) Net ücret, personelin cari hesabına ALACAK olarak aktarılır."), this);
        auto* note2 = new QLabel(S("(**) Banka ödemesi, BES, icra ve borç kesintileri girilen tarihte BORÇ olarak aktarılır."), this);
        grid->addWidget(note1, row++, 0, 1, 2);
        grid->addWidget(note2, row++, 0, 1, 2);
        // `row` now stands one past the last note, so the stretch gathers spare height below the
        // controls instead of between them.
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(2, 1);

        connect(pick, &QPushButton::clicked, this, [] { BaskaFirmaSec(); });
        connect(drop, &QPushButton::clicked, m_otherEdit, &QLineEdit::clear);
        connect(net, &QPushButton::clicked, this, [this] { post(PayrollPosting::NetAccrual); });
        connect(payments, &QPushButton::clicked, this, [this] { post(PayrollPosting::Payments); });
        // Fills the labels at once; later changes arrive through the session's signal, showEvent
        // and post.
        showPeriod();
        // The payroll window follows the working month (its own month list changes it too): the
        // period names the month the postings act on.
        connect(&session(), &Session::periodChanged, this, [this] { showPeriod(); });
    }

    // The company list in the mode that picks the posting target.
    static void BaskaFirmaSec() { TgirisRF::openPicker(shell::CompanyPickerMode::PayrollOther); }

protected:
    // Returning true ends the double-click here, so the edit does not also select a word; other
    // events go on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_otherEdit && event->type() == QEvent::MouseButtonDblClick) {
            BaskaFirmaSec();
            return true;
        }
        return QGroupBox::eventFilter(watched, event);
    }
    // Brings the period up to date whenever the tab is shown, before the base class handles the
    // event.
    void showEvent(QShowEvent* event) override
    {
        showPeriod();
        QGroupBox::showEvent(event);
    }

private:
    // Without a valid period both labels are emptied, and the month name is not looked up.
    void showPeriod()
    {
        const WorkingPeriod p = m_window.month();
        m_year->setText(p.isValid() ? QString::number(p.year()) : QString());
        m_month->setText(p.isValid() ? PayrollMonth::storedMonthName(m_window.db(), p) : QString());
    }

    // A copy of the controls as they stand at the click, so the posting works on plain values and
    // not on widgets.
    PostingPanel panel() const
    {
        PostingPanel p;
        p.date = m_date->date();
        // The entry's text is itself the value passed on, so rewording a list entry changes what
        // the posting receives.
        p.currency = m_currency->currentText();
        p.bank = m_bank->isChecked();
        p.advance = m_advance->isChecked();
        p.pension = m_pension->isChecked();
        p.quarterEnforcement = m_quarter->isChecked();
        p.fixedEnforcement = m_fixed->isChecked();
        return p;
    }

    // The labels are refreshed first, so the period on screen is the one payrollMonthOf reads from
    // the same window right after.
    void post(PayrollPosting which)
    {
        showPeriod();
        runPayrollPosting(which, payrollMonthOf(m_window), panel(), PostingTarget{m_other->isChecked(), m_otherEdit->text()});
    }

    // Not owned; the window must outlive this tab. The controls below are children of the group
    // box and are deleted with it by Qt.
    payroll::BordroWindowAccess& m_window;
    QLabel* m_year;
    QLabel* m_month;
    QDateEdit* m_date;
    QComboBox* m_currency;
    QCheckBox *m_bank, *m_advance, *m_pension, *m_quarter, *m_fixed, *m_other;
    QLineEdit* m_otherEdit;
};

} // namespace

void addPostingTab(payroll::BordroWindowAccess& w)
{
    // When the window has no such page, the part adds nothing; the two functions below do the
    // same.
    QWidget* page = w.tabPage(payroll::PostingTab);
    if (!page)
        return;
    pageLayout(page)->addWidget(new PostingTab(w, page));
}

void addBankListControls(payroll::BordroWindowAccess& w)
{
    QWidget* page = w.tabPage(payroll::SpecialReportTab);
    if (!page)
        return;
    auto* holder = new QWidget(page);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(S("Bordro Özel Banka Raporlama"), holder);
    box->setObjectName(QStringLiteral("JvRadioGroup1"));
    auto* items = new QVBoxLayout(box);
    // The ids given to the buttons are the `item` numbers excelBankList switches on, so the order
    // of the captions must match its cases: the third button has id 2 and writes the IBAN list.
    auto* group = new QButtonGroup(box);
    const char* captions[] = {"Banka Excel Toplam", "Banka Excel Ücret", "Banka Excel Yeni"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(S(captions[i]), box);
        r->setObjectName(QStringLiteral("JvRadioGroup1Item%1").arg(i));
        // One button is checked from the start and the group is exclusive, so checkedId() finds a
        // choice on every click.
        r->setChecked(i == 0);
        group->addButton(r, i);
        items->addWidget(r);
    }
    auto* panel = new QWidget(holder);
    auto* form = new QFormLayout(panel);
    QLineEdit* description = namedEdit("Edit1", panel);
    // Announces the text paymentDescription puts in when the field is left empty.
    description->setPlaceholderText(S("Boş bırakılırsa: Yıl-Ay MAAŞ ÖDEMESİ"));
    form->addRow(S("Ödeme Açıklaması"), description);
    auto* send = namedButton(S("Raporu Excel'e Gönder"), QStringLiteral("ozelexcleBut"), panel);
    form->addRow(QString(), send);
    column->addWidget(box);
    column->addWidget(panel);
    column->addStretch();
    pageLayout(page)->addWidget(holder);
    // `panel` is the context object, so the connection ends with it. The button group and the edit
    // are read at the click, not when the controls are built.
    QObject::connect(send, &QPushButton::clicked, panel, [&w, group, description] {
        excelBankList(w, group->checkedId(), description->text());
    });
}

void addComputationButtons(payroll::BordroWindowAccess& w)
{
    QWidget* page = w.tabPage(payroll::ComputationTab);
    if (!page)
        return;
    auto* panel = new QWidget(page);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* postings = namedButton(S("Cari Hesaba Aktarma"), QStringLiteral("carisekmeButton"), panel);
    auto* incentives = namedButton(S("Teşvik Excel Rapor"), QStringLiteral("TesvikExcelButton"), panel);
    row->addWidget(postings);
    row->addWidget(incentives);
    row->addStretch();
    pageLayout(page)->addWidget(panel);
    // Only switches the window's pages to the postings tab.
    QObject::connect(postings, &QPushButton::clicked, panel, [&w] {
        // The page is looked up at the click, so this button works whichever of the parts is added
        // to the window first.
        QWidget* target = w.tabPage(payroll::PostingTab);
        // QTabWidget keeps its pages in an inner stacked widget, so the page's direct parent is
        // not the tab widget; the loop climbs until it meets one. With no postings page it does
        // not run at all.
        for (QWidget* p = target ? target->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
                tabs->setCurrentWidget(target);
                return;
            }
    });
    QObject::connect(incentives, &QPushButton::clicked, panel, [&w] { excelIncentiveSheet(w); });
}

void registerOtherCompanyPick()
{
    // The hook receives the company code the picker chose. If no postings tab exists any more, the
    // code is dropped.
    shell::Hooks::add(shell::hook::PayrollOtherCompany, [](const QString& code) {
        if (QLineEdit* edit = otherCompanyEdit())
            edit->setText(code);
    });
}

void registerPayrollExportParts()
{
    payroll::addBordroWindowPart(addComputationButtons);
    payroll::addBordroWindowPart(addPostingTab);
    payroll::addBordroWindowPart(addBankListControls);
    // The report tab's Excel items.
    payroll::addBordroTabItem(payroll::ReportTab, 1, [](payroll::BordroWindowAccess& w) { excelPayrollReport(w); });
    // The number is the item's place in the report tab's print list and must match the entry it
    // serves. The lambdas discard the returned file path, which the tab item has no use for.
    payroll::addBordroTabItem(payroll::ReportTab, 3, [](payroll::BordroWindowAccess& w) { excelDetailReport(w); });
    payroll::addBordroTabItem(payroll::ReportTab, 23, [](payroll::BordroWindowAccess& w) { excelGridTransfer(w); });
    payroll::addBordroTabItem(payroll::ReportTab, 29, [](payroll::BordroWindowAccess& w) { excelBankDetail(w); });
    registerOtherCompanyPick();
}

} // namespace velmora::payroll_exports
