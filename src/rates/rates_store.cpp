#include "rates/rates_store.h"

#include "common/database.h"
#include "rates/vergi_schema.h"

#include <QSqlQuery>

namespace velmora::rates {

namespace {

QVariant readValue(const VergiField& f, const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    switch (f.kind) {
    case FieldKind::Key: return v.toLongLong();
    case FieldKind::Date: {
        const QDate d = dateFrom(v);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::Amount:
    case FieldKind::Rate: return v.toDouble();
    case FieldKind::Count: return v.toInt();
    case FieldKind::Flag:
    case FieldKind::Text: return v.toString();
    }
    return v;
}

RatesPeriod periodFrom(const QSqlQuery& q)
{
    return RatesPeriod{q.value(0).toLongLong(), dateFrom(q.value(1)), dateFrom(q.value(2))};
}

} // namespace

QVariant RatesStore::stored(const QString& field, const QVariant& value) const
{
    const VergiField* f = vergiField(field);
    if (!f || value.isNull() || !value.isValid())
        return QVariant();
    switch (f->kind) {
    case FieldKind::Key: return value.toLongLong();
    case FieldKind::Date: return dateValue(value.toDate());
    case FieldKind::Amount: return moneyValue(value.toDouble());
    case FieldKind::Rate: return value.toDouble();
    case FieldKind::Count: return value.toInt();
    case FieldKind::Flag: {
        const QString s = value.toString().trimmed();
        return s.isEmpty() ? QVariant() : QVariant(s.left(1));
    }
    case FieldKind::Text: return value.toString().left(50);
    }
    return QVariant();
}

QList<RatesPeriod> RatesStore::periods() const
{
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %2, %1")
                                 .arg(quoteIdent(kKey), quoteIdent(kStart), quoteIdent(kEnd),
                                      tableName(m_db, kVergiTable)));
    QList<RatesPeriod> out;
    while (q.next())
        out << periodFrom(q);
    return out;
}

QList<RatesPeriod> RatesStore::periodsCovering(const QDate& first, const QDate& last) const
{
    QSqlQuery q = exec(m_db,
                       QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %2 <= ? AND %3 >= ? ORDER BY %2, %1")
                           .arg(quoteIdent(kKey), quoteIdent(kStart), quoteIdent(kEnd), tableName(m_db, kVergiTable)),
                       {dateValue(first), dateValue(last)});
    QList<RatesPeriod> out;
    while (q.next())
        out << periodFrom(q);
    return out;
}

RatesRow RatesStore::row(qint64 key) const
{
    QStringList cols;
    for (const auto& f : vergiFields())
        cols << quoteIdent(f.name);
    QSqlQuery q = exec(m_db,
                       QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(cols.join(QStringLiteral(", ")), tableName(m_db, kVergiTable), quoteIdent(kKey)),
                       {key});
    RatesRow out;
    if (!q.next())
        return out;
    int i = 0;
    for (const auto& f : vergiFields())
        out.insert(f.name, readValue(f, q.value(i++)));
    return out;
}

qint64 RatesStore::insert(const RatesRow& row)
{
    QStringList cols, marks;
    QVariantList values;
    for (const auto& f : vergiFields()) {
        if (f.kind == FieldKind::Key)
            continue;
        cols << quoteIdent(f.name);
        marks << QStringLiteral("?");
        values << stored(f.name, row.value(f.name));
    }
    QSqlQuery q = exec(m_db,
                       QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(tableName(m_db, kVergiTable), cols.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", "))),
                       values);
    return q.lastInsertId().toLongLong();
}

void RatesStore::update(qint64 key, const RatesRow& row)
{
    QStringList sets;
    QVariantList values;
    for (const auto& f : vergiFields()) {
        if (f.kind == FieldKind::Key)
            continue;
        sets << quoteIdent(f.name) + QStringLiteral(" = ?");
        values << stored(f.name, row.value(f.name));
    }
    values << key;
    exec(m_db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                   .arg(tableName(m_db, kVergiTable), sets.join(QStringLiteral(", ")), quoteIdent(kKey)),
         values);
}

void RatesStore::remove(qint64 key)
{
    exec(m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tableName(m_db, kVergiTable), quoteIdent(kKey)),
         {key});
}

void RatesStore::insertAll(const QList<RatesRow>& rows)
{
    Transaction t(m_db);
    for (const auto& r : rows)
        insert(r);
    t.commit();
}

bool RatesStore::neverFilled() const
{
    if (scalar(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(tableName(m_db, kVergiTable))).toInt() > 0)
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

} // namespace velmora::rates
