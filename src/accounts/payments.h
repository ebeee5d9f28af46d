#pragma once
#include "accounts/payment_tables.h"
#include "accounts/posting.h"
#include "common/row_store.h"
#include "common/working_period.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace velmora::accounts {

// The payroll month lock shared by the three payment windows: once the month's payroll is
// computed (`bordroay.aciklama` = "tamam") its payments are what the payroll used.
enum class MonthState { Open, Locked, Unknown };
MonthState monthState(const QSqlDatabase& db, const WorkingPeriod& month);
// "<Ay> Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce <Ay> ayının kayıtlarını silin!"
QString monthLockMessage(const QString& monthName);
// The lock message of a month some of whose payroll rows were deleted (a deletion restricted
// to a workplace or department, a person's own deletion): the month stays computed while any
// row is left, so the message names the person acted on when he has no row, the rows that are
// left (by workplace, with their persons) and how the month is opened; the plain message when
// every person of the month has his row (or none is left).
QString monthLockRefusal(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode = {});
// The test before an action (on the person `personCode`, when one is known): true when the
// action may go on. A locked month shows monthLockRefusal; a month missing from the working
// year stops the action silently.
bool passesMonthLock(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode = {});

// Which payment table a store works on, and its key, wage and amount fields.
struct PaymentKind {
    const TableDef& (*table)();
    QString key;
    QString amount;   // the amount the payroll reads
    QString saveText; // the question's end: " avans ödeme kaydı yapılacaktır."
    QString deleteText;
    static const PaymentKind& advances();
    static const PaymentKind& insurance();
    static const PaymentKind& leavePay();
};

// The window's two sums over the month's rows: wages and payments.
struct PaymentTotals {
    double wage = 0;
    double paid = 0;
};

// What the entry edits hold when "Sakla" is pressed.
struct PaymentForm {
    QString code, firstName, surname;
    QString amountText; // the amount edit as it stands
    double amount = 0;
    std::optional<QString> daysText; // the leave-pay window's days edit
};
// The first refusal of a form ("Personel Adı Girmelisiniz!", ...), empty when it may be saved.
// An amount not above 0 is refused like an empty one: a payment of 0 pays nothing.
QString paymentFormError(const PaymentForm& form);
// The question before a save and before a delete.
QString saveQuestion(const PaymentKind& kind, const PaymentForm& form);
QString deleteQuestion(const PaymentKind& kind, const Row& row);

enum class SaveResult { Saved, Locked, Gone, PersonGone };
struct SaveOutcome {
    SaveResult result = SaveResult::Saved;
    qint64 key = 0;
    bool isNew = false;
    QString message; // Gone and PersonGone: the refusal to show (once the file is free again)
    QString note;    // Saved: what the save changed besides the row (a posting that followed it)
};

// One payment table: the month's rows and totals, saving and deleting.
class PaymentStore {
public:
    PaymentStore(const QSqlDatabase& db, const PaymentKind& kind);
    virtual ~PaymentStore() = default;

    const PaymentKind& kind() const { return m_kind; }
    RowStore& rows() { return m_rows; }
    QSqlDatabase db() const { return m_rows.db(); }

    std::vector<Row> monthRows(const QString& month) const;
    PaymentTotals totals(const QString& month) const;
    std::optional<Row> load(qint64 key) const { return m_rows.load(key); }
    // Another company or year under the same connection: the statements prepared on the
    // previous file are dropped with it.
    void reopen() { m_rows = RowStore(m_rows.db(), m_rows.table()); }

    // `recordNo` > 0 naming a stored row: that row is corrected; otherwise a new row of `month`
    // is appended. Refused, nothing written, when the month's payroll is computed (Locked), the
    // corrected row is gone (Gone) or the person's card is no longer on file (PersonGone): all
    // three read inside the save's own write transaction.
    SaveOutcome save(Row row, qint64 recordNo, const WorkingPeriod& month);
    // Deletes the payment; the account movements deleted with it go to `removed`.
    virtual bool remove(qint64 key, std::vector<AccountPoster::Removed>* removed = nullptr);
    // The delete of a payment of `month`, refused (false, `locked` set) when the month's payroll
    // is computed, the lock read inside the delete's transaction.
    bool removeUnlocked(qint64 key, const WorkingPeriod& month, bool* locked = nullptr,
                        std::vector<AccountPoster::Removed>* removed = nullptr);

protected:
    // Fields every saved row takes besides the form's; `isNew` for a row of `month` appended.
    virtual void beforeSave(Row& row, bool isNew, const WorkingPeriod& month) const;
    // Inside the save's transaction, once the row `key` is written: what follows the row
    // elsewhere is brought in line; returns what the clerk is told of it (empty: nothing).
    virtual QString afterWrite(qint64 key, bool isNew, const WorkingPeriod& month);

    const PaymentKind& m_kind;
    RowStore m_rows;
};

// Advances; each is posted to its person's current account.
class AdvanceStore : public PaymentStore {
public:
    explicit AdvanceStore(const QSqlDatabase& db);
    // Deletes the advance and the account movement posted for it, in one transaction.
    bool remove(qint64 key, std::vector<AccountPoster::Removed>* removed = nullptr) override;
    // Posts the month's advances (source "avans"): one movement per advance, found again by
    // person and advance id; `kind` goes into `muh_kodu`. Returns how many were posted.
    int postToAccounts(const WorkingPeriod& month, const QString& kind);
    // "Yarısını Öde": half the net wage to the kuruş (halves to the even kuruş); nullopt for
    // a net not above 0.
    static std::optional<double> halfOfNet(double net);
    // "<Ay> Ayı Avans Ödemesi"
    static QString defaultDescription(const WorkingPeriod& month);

protected:
    void beforeSave(Row& row, bool isNew, const WorkingPeriod& month) const override;
    // A corrected advance that was posted: its movement takes the new amount, date and person
    // in the same transaction, and the clerk is told the movement and both amounts.
    QString afterWrite(qint64 key, bool isNew, const WorkingPeriod& month) override;

private:
    // The movement "Cari Hesaba Aktar" writes for an advance, under the kind `kind`.
    Row movementOf(const Row& advance, const WorkingPeriod& month, const QString& kind) const;
};

// Private insurance payments; a save clears the pension amount.
class InsuranceStore : public PaymentStore {
public:
    explicit InsuranceStore(const QSqlDatabase& db);

protected:
    void beforeSave(Row& row, bool isNew, const WorkingPeriod& month) const override;
};

// Leave pay.
class LeavePayStore : public PaymentStore {
public:
    explicit LeavePayStore(const QSqlDatabase& db);
    // wage / 30 x days, to the kuruş.
    static double proposal(double wage, int days);
    // The rows of the month with days but no leave pay get the proposal written in, so the
    // payroll finds the amount the window shows. Returns how many were completed.
    int completeMissing(const QString& month);
};

// What the payroll run takes of the payments of one person and month.
struct PayrollPayments {
    double advances = 0;  // sum of `verilen_avans`
    double insurance = 0; // sum of `sahis_sig_odeme_tutari`
    double leavePay = 0;  // sum of `ucretli_izin_tutari` (a row without one: its proposal)
    int leaveDays = 0;    // sum of `izingun`
    bool hasLeavePay = false;
};
PayrollPayments payrollPayments(const QSqlDatabase& db, const QString& code, const QString& month);
// The same for every person of the month at once, by personnel code.
QHash<QString, PayrollPayments> payrollPaymentsOfMonth(const QSqlDatabase& db, const QString& month);

} // namespace velmora::accounts
