/*
 * Lets the user enter, total, print and post wage advances for a period, as a specialisation of
 * PaymentWindow. The base gets a description of the window and an AdvanceStore; the overrides here
 * add the net wage, the amount, the note and the advance date to what it moves between edits and
 * rows. A chosen person starts a fresh entry, a chosen row shows a stored one, and editsToRow
 * turns the edits back into a row. Totals come from the store for the period and are read again
 * before the list is printed. Posting first checks the kind, then asks, then posts and warns of
 * advances posted twice.
 */
#include "accounts/TavansF.h"

#include "accounts/payment_prints.h"
#include "accounts/posting_notes.h"
#include "common/checked_entry.h"
#include "common/amount_edit.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/session.h"
#include "personnel/TozlukraporF.h"
#include "personnel/picker.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::accounts {

namespace {

// The members are filled by position, so a text added or left out shifts the meaning of those
// after it. Columns without a kind take the default of PaymentColumn.
PaymentWindowSpec advanceSpec()
{
    return PaymentWindowSpec{
        "avansF", "Velmora - Avans İşlemleri", "AVANSIN YILI VE AY'I", pickmode::Advance, "Personele Avans Ekle", "yavans",
        {{"Adı", pay::firstName},
         {"Soyadı", pay::surname},
         {"Giriş Tarihi", pay::hired, PaymentColumn::Date},
         {"Brüt Ücreti", pay::wage, PaymentColumn::Money},
         {"Avans Tarihi", pay::advanceDate, PaymentColumn::Date},
         {"Avans", pay::advance, PaymentColumn::Money},
         {"Not", pay::note}},
        "Sakla", "SaklaBut", "Yeni", "YeniBut", "DuzeltBut", "SilBut", "KapatBut", "Giriş", "Avans Tarihi"};
}

QLineEdit* totalEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// The store handed to the base must be an AdvanceStore: CariHesabaAktar casts store() back to that
// type without a check.
TavansF::TavansF(QSqlDatabase db, QWidget* parent)
    : PaymentWindow(db, std::make_unique<AdvanceStore>(db), advanceSpec(), parent)
{
    m_net = addEdit("Net Ücreti", "NetEdit", true);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("ComboBox1"));
    m_kind->setEditable(true);
    // Its own kinds: the kinds list does not refill this combo.
    m_kind->addItems({QStringLiteral("AVANS"), QStringLiteral("MAAŞ"), QStringLiteral("AGİ"), QStringLiteral("TALİMAT"),
                      QStringLiteral("MESAİ"), QStringLiteral("BES"), QStringLiteral("BANKAYA YATAN"),
                      QStringLiteral("GECE PARASI"), QStringLiteral("RÇALIŞMA")});
    m_kind->setCurrentIndex(0);
    addRow("Cari Türü", m_kind);
    // The kind posted to the accounts is one of the list: another text is refused by name.
    markCodeBox(m_kind, QStringLiteral("Cari Türü"));
    auto* half = addButton("Yarısını Öde", "YarisiniBut");
    auto* total = addButton("Toplam Al", "ToplamBut");
    auto* post = addButton("Cari Hesaba Aktar", "CariBut");
    auto* print = addButton("Yazdır", "YazdirBut");
    connect(half, &QPushButton::clicked, this, &TavansF::YarisiniOde);
    connect(total, &QPushButton::clicked, this, [this] { toplamal(); });
    connect(post, &QPushButton::clicked, this, &TavansF::CariHesabaAktar);
    // The lambda drops the checked flag of the click, which could not be passed as the pdf path,
    // and leaves that argument at its default.
    connect(print, &QPushButton::clicked, this, [this] { Yazdir(); });
    auto* receipt = gridMenu()->addAction(QStringLiteral("Avans Makbuzu Yazdır"));
    connect(receipt, &QAction::triggered, this, [this] { MakbuzYazdir(); });

    auto* totals = new QHBoxLayout;
    m_wageTotal = totalEdit("JvDotNetEdit1", this);
    m_paidTotal = totalEdit("JvDotNetEdit2", this);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Brüt Ücret Toplamı"), this));
    totals->addWidget(m_wageTotal);
    totals->addWidget(new QLabel(QStringLiteral("Avans Toplamı"), this));
    totals->addWidget(m_paidTotal);
    // The totals go in before the last item of the column, which stays last: with four items the
    // index is 3.
    rightColumn()->insertLayout(rightColumn()->count() - 1, totals);
}

void TavansF::clearEdits()
{
    clearCommonEdits();
    m_net->clear();
}

// The base fills the common edits first. Amount and record number are then emptied, so that
// nothing of a row shown before carries over into the new entry.
void TavansF::personToEdits(const QSqlRecord& p)
{
    PaymentWindow::personToEdits(p);
    m_net->setText(formatMoney(p.value(QStringLiteral("aldigi_ucret_net")).toDouble()));
    m_amount->clear();
    m_recordNo->clear();
    m_description->setText(AdvanceStore::defaultDescription(period()));
}

void TavansF::rowToEdits(const Row& r)
{
    PaymentWindow::rowToEdits(r);
    m_amount->setText(formatMoney(r.number(pay::advance)));
    m_description->setText(r.text(pay::note));
    if (r.date(pay::advanceDate).isValid())
        m_date->setDate(r.date(pay::advanceDate));
    // The net wage of the person as the list holds it.
    m_net->clear();
    // The list is searched by person code. Without a list, or when the person is not among its
    // rows, the net wage stays empty rather than showing the previous person's.
    if (m_personnel) {
        PersonnelList& list = m_personnel->list();
        for (int k = 0; k < list.rowCount(); ++k)
            if (list.record(k).value(QStringLiteral("pkod")).toString() == r.text(pay::code)) {
                m_net->setText(formatMoney(list.record(k).value(QStringLiteral("aldigi_ucret_net")).toDouble()));
                break;
            }
    }
}

Row TavansF::editsToRow() const
{
    Row r = PaymentWindow::editsToRow();
    r.set(pay::advance, m_amount->amount());
    r.set(pay::note, m_description->text());
    // The day is stored with the time 00:00, so two advances of the same day carry equal values.
    r.set(pay::advanceDate, QDateTime(m_date->date(), QTime(0, 0)));
    return r;
}

void TavansF::YarisiniOde()
{
    // An unreadable net wage leaves this at 0. When halfOfNet gives no value, the amount already
    // entered is kept; the description is reset in either case.
    double net = 0;
    try {
        net = StrToMoney(m_net->text());
    } catch (const ConversionError&) {
    }
    if (const auto half = AdvanceStore::halfOfNet(net))
        m_amount->setText(formatMoney(*half));
    m_description->setText(AdvanceStore::defaultDescription(period()));
}

void TavansF::CariHesabaAktar()
{
    // Checked first, so a kind outside the list stops the posting before the personnel list is
    // touched or a question is asked.
    if (!checkedEntriesReadable({m_kind}))
        return;
    if (m_personnel) {
        // Every person, leavers included, so that every advance finds its person.
        m_personnel->setLeaverFilter(false, false);
        m_personnel->clearRestrictions();
        // The list is loaded again only after the filter and the restrictions are lifted, so the
        // reload works with the wider selection.
        m_personnel->YenidenRaporla();
    }
    // The list has been widened by now, so any answer but Yes posts nothing yet leaves it without
    // its filters.
    if (prompter().yesNo(QStringLiteral("Personel avans tutarları cari hesaba aktarılacaktır, devam edilsinmi?"), Icon::Question,
                         QStringLiteral("Velmora")) != Answer::Yes)
        return;
    static_cast<AdvanceStore&>(store()).postToAccounts(period(), codeBoxEntry(m_kind));
    // Looked up after the posting, so the advances just posted are included. The warning only
    // informs; it takes nothing back.
    if (const QString twice = advancesPostedTwiceText(m_db, period()); !twice.isEmpty())
        prompter().warning(twice);
}

// Returns the totals it has just shown, so that Yazdir prints the same figures without a second
// query.
PaymentTotals TavansF::toplamal()
{
    const PaymentTotals t = store().totals(period().text());
    m_wageTotal->setText(formatMoney(t.wage));
    m_paidTotal->setText(formatMoney(t.paid));
    return t;
}

void TavansF::showTotals()
{
    // Without a valid period the store is not asked and the two totals keep their last text.
    if (period().isValid())
        toplamal();
}

void TavansF::Yazdir(const QString& pdf)
{
    const PaymentTotals t = toplamal();
    // The rows are those shown in the grid, while the totals are the store's for the period. If no
    // report comes back, nothing is shown or exported.
    if (auto r = advanceListReport(shownRows(), t, ReceiptCompany::fromCompanyFile(m_db), period(), session().userCode()))
        showOrExport(*r, this, pdf);
}

void TavansF::MakbuzYazdir(const QString& pdf)
{
    // With no current row there is nothing to print, and the call ends without a message.
    const auto row = currentRow();
    if (!row)
        return;
    if (auto r = advanceReceipt(*row, ReceiptCompany::fromCompanyFile(m_db)))
        showOrExport(*r, this, pdf);
}

} // namespace velmora::accounts
