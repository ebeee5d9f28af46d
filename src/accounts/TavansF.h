#pragma once
#include "accounts/payment_window.h"

class QComboBox;

namespace velmora::accounts {

// The advance window `avansF`: the month's advances, "Yarısını Öde", the posting of the
// month's advances to the current accounts, the list print and the receipt.
class TavansF : public PaymentWindow {
    Q_OBJECT
public:
    explicit TavansF(QSqlDatabase db, QWidget* parent = nullptr);

    // "Yarısını Öde".
    void YarisiniOde();
    // "Cari Hesaba Aktar": every person found, a question, then the posting; the persons whose
    // advance the payroll's payment posting has debited too are named.
    void CariHesabaAktar();
    // `toplamal`: the month's totals into the two totals edits.
    PaymentTotals toplamal();
    // "Yazdır" and "Avans Makbuzu Yazdır" (a PDF path instead of the preview for tests).
    void Yazdir(const QString& pdf = {});
    void MakbuzYazdir(const QString& pdf = {});

protected:
    void clearEdits() override;
    void personToEdits(const QSqlRecord& person) override;
    void rowToEdits(const Row& row) override;
    Row editsToRow() const override;
    void showTotals() override;

private:
    QLineEdit* m_net = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_wageTotal = nullptr;
    QLineEdit* m_paidTotal = nullptr;
};

} // namespace velmora::accounts
