/*
 * Handles the leave payments of one month on top of the shared PaymentWindow: entry, a proposed
 * amount, totals, a list print and a receipt. The constructor gives the base a LeavePayStore and a
 * spec, then adds the days box and the totals line. The edit and row overrides leave the common
 * fields to the base and treat the leave fields here, so person, row and form data pass through
 * them in both directions. The store completes rows without leave pay when the window is prepared
 * and when the month changes.
 */
#include "accounts/TizinucretF.h"

#include "accounts/payment_prints.h"
#include "common/amount_text.h"
#include "common/amount_edit.h"
#include "common/number_text.h"
#include "common/session.h"
#include "personnel/picker.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::accounts {

namespace {

// The values go to the fields of PaymentWindowSpec by position, so one moved or inserted here
// shifts the meaning of those after it. Columns without a kind, such as the name and the note,
// keep the default of PaymentColumn.
PaymentWindowSpec leaveSpec()
{
    return PaymentWindowSpec{
        "izinucretF", "Velmora - İzin Ücret Ödemeleri", "İZİN ÜCRET YILI VE AY'I", pickmode::LeavePay,
        "Personele İzin Ücret Ekle", "yizin",
        {{"Adı", pay::firstName},
         {"Soyadı", pay::surname},
         {"Giriş tarihi", pay::hired, PaymentColumn::Date},
         {"Brüt Ücreti", pay::wage, PaymentColumn::Money},
         {"İzin Ödeme Gün", pay::days, PaymentColumn::Whole},
         {"Tutarı", pay::leaveAmount, PaymentColumn::Money},
         {"Tarih", pay::leaveDate, PaymentColumn::Date},
         {"Not", pay::note}},
        "Sakla", "SaklaBut", "Yeni Ekle", "YeniBut", "DuzeltBut", "SilBut", "KapatBut", "Giriş Tarihi", "Tarihi"};
}

// Wage text that cannot be read counts as 0, which makes propose() offer nothing. This helper
// hides the function of the same name in velmora, which returns an optional; propose() therefore
// qualifies that one.
double moneyOf(const QString& text)
{
    try {
        return StrToMoney(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace

TizinucretF::TizinucretF(QSqlDatabase db, QWidget* parent)
    : PaymentWindow(db, std::make_unique<LeavePayStore>(db), leaveSpec(), parent)
{
    // Kept so that personToEdits() can reword the caption between net and gross.
    m_wageLabel = m_wageCaption;
    m_days = addEdit("İzin Ücret Ödeme Gün", "izingunEdit");
    // Every key kept as typed: "-5", "1,5", "abc" or a figure too long is refused by the box's
    // rule, naming it, never taken as 5 or 15 days, dropped or cut.
    markAmountEntry(m_days, QStringLiteral("İzin Ücret Ödeme Gün"), countRule(9999)); // a whole number of days
    // Both boxes report to eventFilter(), where losing the focus leads to propose().
    m_days->installEventFilter(this);
    m_amount->installEventFilter(this);
    auto* total = addButton("Toplam Al", "ToplamBut");
    auto* print = addButton("Yazdır", "YazdirBut");
    connect(total, &QPushButton::clicked, this, [this] { toplamal(); });
    connect(print, &QPushButton::clicked, this, [this] { Yazdir(); });
    auto* receipt = gridMenu()->addAction(QStringLiteral("Ödeme Makbuz Yazdır"));
    connect(receipt, &QAction::triggered, this, [this] { MakbuzYazdir(); });
    auto* totals = new QHBoxLayout;
    m_wageTotal = new QLineEdit(this);
    m_wageTotal->setObjectName(QStringLiteral("JvDotNetEdit1"));
    m_paidTotal = new QLineEdit(this);
    m_paidTotal->setObjectName(QStringLiteral("JvDotNetEdit2"));
    for (QLineEdit* e : {m_wageTotal, m_paidTotal}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Ücret Toplamı"), this));
    totals->addWidget(m_wageTotal);
    totals->addWidget(new QLabel(QStringLiteral("İzin Ücret Ödeme Toplamı"), this));
    totals->addWidget(m_paidTotal);
    // Goes in before the last item of the right column, so that item stays at the end.
    rightColumn()->insertLayout(rightColumn()->count() - 1, totals);
}

void TizinucretF::prepare()
{
    // Rows stored without leave pay get it before anyone reads them.
    if (period().isValid() && m_db.isOpen())
        static_cast<LeavePayStore&>(store()).completeMissing(period().text());
    PaymentWindow::prepare();
}

// The cast holds because the constructor always gives the base a LeavePayStore. The rows are read
// again only when completeMissing() returns more than 0.
void TizinucretF::monthChanged()
{
    if (period().isValid() && m_db.isOpen() && static_cast<LeavePayStore&>(store()).completeMissing(period().text()) > 0)
        refresh();
}

void TizinucretF::clearEdits()
{
    clearCommonEdits();
    m_days->clear();
}

void TizinucretF::personToEdits(const QSqlRecord& p)
{
    PaymentWindow::personToEdits(p);
    // A person paid on a net wage has the leave pay worked out from the net.
    const QString basis = p.value(QStringLiteral("ucret_bruttenmi")).toString();
    // "H" and "A" take the net wage; every other value, an empty one included, takes the gross
    // wage and its caption.
    const bool net = basis == u"H" || basis == u"A";
    m_wage->setText(formatMoney(p.value(net ? QStringLiteral("aldigi_ucret_net") : QStringLiteral("aldigi_ucret_brut")).toDouble()));
    m_wageLabel->setText(net ? QStringLiteral("Net Ücreti") : QStringLiteral("Brüt Ücreti"));
    m_amount->clear();
    m_description->clear();
    m_recordNo->clear();
    m_days->clear();
}

void TizinucretF::rowToEdits(const Row& r)
{
    PaymentWindow::rowToEdits(r);
    m_amount->setText(formatMoney(r.number(pay::leaveAmount)));
    // An unset day count stays blank, so it can be told from a stored 0.
    m_days->setText(r.isEmpty(pay::days) ? QString() : QString::number(r.integer(pay::days)));
    m_description->setText(r.text(pay::note));
    if (r.date(pay::leaveDate).isValid())
        m_date->setDate(r.date(pay::leaveDate));
}

Row TizinucretF::editsToRow() const
{
    Row r = PaymentWindow::editsToRow();
    // Text refused by the box's rule becomes 0 in the row, while form() hands on the text as
    // typed.
    r.set(pay::days, int(amountFor(m_days->text(), amountRuleOf(m_days)).value_or(0)));
    r.set(pay::leaveAmount, m_amount->amount());
    r.set(pay::note, m_description->text());
    r.set(pay::leaveDate, QDateTime(m_date->date(), QTime(0, 0)));
    return r;
}

PaymentForm TizinucretF::form() const
{
    PaymentForm f = PaymentWindow::form();
    f.daysText = m_days->text();
    return f;
}

// Needs a wage and a day count above 0. With a wage of 30000, 10 days and an amount reading 0, the
// store's proposal for (30000, 10) is written; with an amount of 500 nothing changes.
void TizinucretF::propose()
{
    const double wage = moneyOf(m_wage->text());
    const int days = int(amountFor(m_days->text(), amountRuleOf(m_days)).value_or(0));
    // A typed amount is never replaced: only an empty box or one reading 0 gets the proposal (a
    // "-5" or a "1.5" stays for the box's rule to refuse).
    const std::optional<double> typed = ::velmora::moneyOf(m_amount->text());
    if (wage > 0 && days > 0 && typed && *typed == 0)
        m_amount->setText(formatMoney(LeavePayStore::proposal(wage, days)));
}

bool TizinucretF::eventFilter(QObject* watched, QEvent* event)
{
    // The base handles the event first and its answer is returned as it is, so the proposal never
    // swallows a focus change.
    if (event->type() == QEvent::FocusOut && (watched == m_days || watched == m_amount)) {
        const bool r = PaymentWindow::eventFilter(watched, event);
        propose();
        return r;
    }
    return PaymentWindow::eventFilter(watched, event);
}

PaymentTotals TizinucretF::toplamal()
{
    const PaymentTotals t = store().totals(period().text());
    m_wageTotal->setText(formatMoney(t.wage));
    m_paidTotal->setText(formatMoney(t.paid));
    return t;
}

void TizinucretF::showTotals()
{
    if (period().isValid())
        toplamal();
}

// The totals are read again before printing, so the boxes on screen and the printed list show the
// same figures.
void TizinucretF::Yazdir(const QString& pdf)
{
    const PaymentTotals t = toplamal();
    if (auto r = leavePayListReport(shownRows(), t, ReceiptCompany::fromCompanyFile(m_db), period(), session().userCode()))
        showOrExport(*r, this, pdf);
}

void TizinucretF::MakbuzYazdir(const QString& pdf)
{
    const auto row = currentRow();
    if (!row)
        return;
    if (auto r = leavePayReceipt(*row, ReceiptCompany::fromCompanyFile(m_db)))
        showOrExport(*r, this, pdf);
}

} // namespace velmora::accounts
