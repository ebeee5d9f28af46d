/*
 * Sets up the shared payment window for private insurance payments: a spec supplies its captions,
 * columns and button names, an InsuranceStore is handed over for storage, and one more edit holds
 * the paid firm. The overrides let the base class handle the common edits first and then put the
 * insurance fields on top.
 */
#include "accounts/TbireyselF.h"

#include "common/amount_edit.h"
#include "common/number_text.h"
#include "personnel/picker.h"

#include <QDateEdit>
#include <QLineEdit>

namespace velmora::accounts {

namespace {

PaymentWindowSpec insuranceSpec()
{
    return PaymentWindowSpec{
        "bireyselF", "Velmora - Şahıs Sigorta Ödemeleri", "SİGORTA YILI VE AY'I", QStringLiteral("bireysel"),
        "Personele Sigorta Ekle", "yemeklilik",
        {{"Adı", pay::firstName},
         {"Soyadı", pay::surname},
         {"Giriş tarihi", pay::hired, PaymentColumn::Date},
         {"Brüt Ücreti", pay::wage, PaymentColumn::Money},
         {"Tarih", pay::paidOn, PaymentColumn::Date},
         {"Dekont Açıklama", pay::receiptText},
         {"Şah.Sig.Tut.", pay::insuranceAmount, PaymentColumn::Money}},
        "Şahıs Sigortası Ödemesi Gir", "JvXPButton4", "Yeni Ekle", "JvXPButton2", "JvXPButton3", "tabloyusil", "kapat", "Giriş Tarihi", "Tarih"};
}

} // namespace

TbireyselF::TbireyselF(QSqlDatabase db, QWidget* parent)
    : PaymentWindow(db, std::make_unique<InsuranceStore>(db), insuranceSpec(), parent)
{
    m_firm = addEdit("Ödenen Firma", "odenenfirmaEdit");
}

void TbireyselF::clearEdits()
{
    clearCommonEdits();
    m_firm->clear();
}

void TbireyselF::rowToEdits(const Row& r)
{
    // The base runs first, because the lines below overwrite the amount, description and date it
    // may have set. An invalid payment date leaves the date box as the base left it.
    PaymentWindow::rowToEdits(r);
    // A pension row shows its pension amount; saving it turns it into insurance.
    if (r.number(pay::pension) > 0)
        m_amount->setText(formatMoney(r.number(pay::pension)));
    // Tested after the pension, so insurance wins when a row holds both: a pension of 100 and
    // insurance of 250 show 250.
    if (r.number(pay::insuranceAmount) > 0)
        m_amount->setText(formatMoney(r.number(pay::insuranceAmount)));
    m_description->setText(r.text(pay::receiptText));
    if (r.date(pay::paidOn).isValid())
        m_date->setDate(r.date(pay::paidOn));
    m_firm->setText(r.text(pay::pensionFirm));
}

Row TbireyselF::editsToRow() const
{
    Row r = PaymentWindow::editsToRow();
    r.set(pay::insuranceAmount, m_amount->amount());
    r.set(pay::receiptText, m_description->text());
    r.set(pay::pensionFirm, m_firm->text());
    r.set(pay::paidOn, QDateTime(m_date->date(), QTime(0, 0)));
    return r;
}

} // namespace velmora::accounts
