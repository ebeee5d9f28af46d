#include "rates/rates_store.h"

#include "rates/rate_rules.h"

#include "common/database.h"
#include "rates/vergi_schema.h"

namespace velmora::rates {

namespace {

std::vector<Order> byStart() { return {Order{kStart}, Order{kKey}}; }

QList<RatesPeriod> periodsOf(const std::vector<Row>& rows)
{
    QList<RatesPeriod> out;
    for (const Row& r : rows)
        out << RatesPeriod{r.integer(kKey), r.date(kStart), r.date(kEnd)};
    return out;
}

// Every field of the table from the row, an absent one empty: a saved period is written whole.
Row wholeRow(const RatesRow& row)
{
    Row out;
    for (const ColumnDef& c : vergiTable().columns)
        if (!c.primaryKey)
            out.set(c.name, row.value(c.name));
    return out;
}

} // namespace

RatesStore::RatesStore(QSqlDatabase db) : m_db(std::move(db)), m_rows(m_db, vergiTable()) {}

QList<RatesPeriod> RatesStore::periods() const { return periodsOf(m_rows.list({}, byStart())); }

QList<RatesPeriod> RatesStore::periodsCovering(const QDate& first, const QDate& last) const
{
    return periodsOf(m_rows.list(Where(kStart, Cmp::Le, first).and_(kEnd, Cmp::Ge, last), byStart()));
}

RatesRow RatesStore::row(qint64 key) const
{
    const std::optional<Row> r = m_rows.load(key);
    return r ? r->toMap() : RatesRow();
}

qint64 RatesStore::insert(const RatesRow& row) { return m_rows.insert(wholeRow(row)); }

void RatesStore::update(qint64 key, const RatesRow& row)
{
    Row r = wholeRow(row);
    r.set(kKey, key);
    m_rows.update(r);
}

void RatesStore::remove(qint64 key) { m_rows.remove(key); }

void RatesStore::insertAll(const QList<RatesRow>& rows)
{
    Transaction t(m_db);
    for (const auto& r : rows)
        insert(r);
    t.commit();
}

bool RatesStore::neverFilled() const
{
    if (m_rows.count() > 0)
        return false;
    // The auto number of a table declared AUTOINCREMENT is kept in sqlite_sequence from its
    // first insert on, even after every row was deleted.
    if (scalar(m_db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")).toInt() == 0)
        return true;
    return scalar(m_db, QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = ?"), {kVergiTable}).toInt() ==
           0;
}

int fillNewRatesTable(QSqlDatabase db, const QSqlDatabase& shared)
{
    RatesStore store(db);
    if (!store.neverFilled())
        return 0;
    QList<RatesRow> rows;
    if (shared.isValid() && shared.isOpen() && shared.connectionName() != db.connectionName()) {
        RatesStore from(shared);
        for (const auto& p : from.periods()) {
            RatesRow r = from.row(p.key);
            r.remove(kKey);
            rows << r;
        }
    }
    if (rows.isEmpty())
        rows = shippedRates();
    store.insertAll(rows);
    return int(rows.size());
}

double monthlyWorkingHours(const QSqlDatabase& ratesDb, const WorkingPeriod& month)
{
    if (!ratesDb.isOpen() || !month.isValid())
        return 0;
    try {
        const RatesStore store(ratesDb);
        const QList<RatesPeriod> covering = store.periodsCovering(month.firstDay(), month.lastDay());
        if (covering.size() != 1)
            return 0;
        return numberOf(store.row(covering.front().key), QStringLiteral("aylik_calisma_saati"));
    } catch (const std::exception&) {
        // A rates file that cannot be read gives no hours: the reports leave what needs them empty.
        return 0;
    }
}

} // namespace velmora::rates
