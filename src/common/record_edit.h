#pragma once
#include "common/row_store.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velmora {

class Transaction;

// A window that saves a record it loaded writes only what its user changed, and never over a
// change another instance (or another window) made to the same fields after the load:
// two users on one card, one raising the gross and one changing a telephone number, both keep
// their change; two changing the same field get a refusal naming it instead of a silent undo.

// Columns of the table whose value in `current` differs from `loaded` (stored forms compared;
// an empty text and a null are the same). Columns `current` does not hold are not changed.
QStringList changedColumns(const TableDef& table, const Row& loaded, const Row& current);
// Of `columns`, those whose value in `stored` (the file now) differs from `loaded`.
QStringList changedSince(const TableDef& table, const Row& loaded, const Row& stored, const QStringList& columns);

struct LoadedSave {
    enum class Outcome { Written, Unchanged, ChangedMeanwhile, NotFound };
    Outcome outcome = Outcome::Unchanged;
    QStringList columns; // written (Written) or changed by another meanwhile (ChangedMeanwhile)
};

// In one transaction: reads the row with `current`'s key as the file holds it now, refuses
// when one of the columns the user changed has changed in the file since `loaded`, and
// otherwise writes those columns alone. `beforeWrite`, when given, runs inside the same
// transaction after the checks (further writes that must go with this one).
LoadedSave saveLoadedRecord(RowStore& store, const Row& loaded, const Row& current,
                            const std::function<void(const Row& stored)>& beforeWrite = {});

// "…alanları siz kaydı açtıktan sonra başka bir kullanıcı/program tarafından değiştirildi…",
// with the fields' names as the window shows them.
QString changedMeanwhileMessage(const QStringList& fieldNames);

// A save of a row for a person (a payment, a movement, a sheet row) checks, inside its own
// write transaction, that the person's card is still in the company file `db` (table `pers`,
// code `pkod`): a card deleted by another copy meanwhile refuses the save, naming the person.
// Empty when the card is there (or the file holds no personnel table).
QString personGoneRefusal(const QSqlDatabase& db, const QString& code, const QString& name = {});
// "P0007 Ali Kaya kodlu personelin kartı artık dosyada yok (başka bir kullanıcı/program
// silmiş); kayıt yapılmadı."
QString personGoneMessage(const QString& code, const QString& name);

// A write into a file kept beside the company file (the leave file, the time-clock file).
// What decides it, the person's card and the month's lock, is in the company file: its write
// transaction (BEGIN IMMEDIATE) is taken first and held through the file's own until both
// commit, so another copy's deletion of a card or payroll run either lands before the checks
// made inside (the save is refused or asks) or waits until after the write. The company file
// always first, so two copies never each hold one file while waiting for the other. No
// question or message is shown while it is held: ask before, check inside, tell after.
// Without an open company file (a file used on its own) only the file's own transaction.
class BesideCompanyWrite {
public:
    // `company` given (open), or else the company file of the program's leave and time-clock
    // connections (companyOf). Throws DbError.
    explicit BesideCompanyWrite(const QSqlDatabase& file, const QSqlDatabase& company = {});
    ~BesideCompanyWrite(); // what is not committed is rolled back, the file's first
    BesideCompanyWrite(const BesideCompanyWrite&) = delete;
    BesideCompanyWrite& operator=(const BesideCompanyWrite&) = delete;

    // personGoneRefusal on the company file, read inside the write.
    QString personGone(const QString& code, const QString& name = {}) const;
    void commit(); // the file's write, then the company file's; throws DbError

    // The open company file of the program's connection `file` is (leave, time clock); none otherwise.
    static QSqlDatabase companyOf(const QSqlDatabase& file);

private:
    QSqlDatabase m_company;
    std::unique_ptr<Transaction> m_companyWrite; // none without a company file
    std::unique_ptr<Transaction> m_write;
};

} // namespace velmora
