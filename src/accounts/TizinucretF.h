#pragma once
#include "accounts/payment_window.h"

class QLabel;

namespace velmora::accounts {

// The leave-pay window `izinucretF`: the month's leave payments, proposed from the wage and
// the days, with the list print and the receipt.
class TizinucretF : public PaymentWindow {
    Q_OBJECT
public:
    explicit TizinucretF(QSqlDatabase db, QWidget* parent = nullptr);

    void prepare() override;
    PaymentTotals toplamal();
    // Leaving the days or the amount edit: the proposal when the amount is still 0.
    void propose();
    void Yazdir(const QString& pdf = {});
    void MakbuzYazdir(const QString& pdf = {});

protected:
    void clearEdits() override;
    void personToEdits(const QSqlRecord& person) override;
    void rowToEdits(const Row& row) override;
    Row editsToRow() const override;
    PaymentForm form() const override;
    void showTotals() override;
    void monthChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_wageLabel = nullptr;
    QLineEdit* m_days = nullptr;
    QLineEdit* m_wageTotal = nullptr;
    QLineEdit* m_paidTotal = nullptr;
};

} // namespace velmora::accounts
