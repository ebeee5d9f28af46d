#pragma once
#include "common/row_store.h"
#include "rates/rate_rules.h"

#include <QList>
#include <QSqlDatabase>

namespace velmora::rates {

// Reads and writes `vergi` on one open connection (the shared rates file or a company file
// that keeps its own rates). Throws DbError on database failures.
class RatesStore {
public:
    explicit RatesStore(QSqlDatabase db);
    QSqlDatabase db() const { return m_db; }

    // Every period, ordered by start date.
    QList<RatesPeriod> periods() const;
    // The periods covering every day from `first` to `last`; a row without an end never does.
    QList<RatesPeriod> periodsCovering(const QDate& first, const QDate& last) const;
    // The whole row; empty when the key is unknown.
    RatesRow row(qint64 key) const;
    // Inserts a row (its `void` is ignored) and returns the new key.
    qint64 insert(const RatesRow& row);
    void update(qint64 key, const RatesRow& row);
    void remove(qint64 key);
    // Inserts several rows in one transaction.
    void insertAll(const QList<RatesRow>& rows);

    // True while the table has never held a row (a file just made): the auto number has
    // not been used yet, so a table the user emptied on purpose is not refilled.
    bool neverFilled() const;

private:
    QSqlDatabase m_db;
    RowStore m_rows;
};

// The legal periods shipped with the program (2024 and 2025, two half-years each).
QList<RatesRow> shippedRates();

// Fills a rates table that has never held a row: the shared file gets the shipped periods;
// a company switching to its own rates starts from the shared rows (the shipped ones when
// there are none). Returns the number of rows written.
int fillNewRatesTable(QSqlDatabase db, const QSqlDatabase& shared = QSqlDatabase());

// `aylik_calisma_saati` of the one rates row covering the month; 0 when the file is not open,
// or none or several rows cover it.
double monthlyWorkingHours(const QSqlDatabase& ratesDb, const WorkingPeriod& month);

} // namespace velmora::rates
