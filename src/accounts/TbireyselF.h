#pragma once
#include "accounts/payment_window.h"

namespace velmora::accounts {

// The private insurance window `bireyselF`: the month's insurance payments the payroll adds.
class TbireyselF : public PaymentWindow {
    Q_OBJECT
public:
    explicit TbireyselF(QSqlDatabase db, QWidget* parent = nullptr);

protected:
    void clearEdits() override;
    void rowToEdits(const Row& row) override;
    Row editsToRow() const override;

private:
    QLineEdit* m_firm = nullptr;
};

} // namespace velmora::accounts
