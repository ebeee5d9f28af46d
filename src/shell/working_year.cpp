#include "shell/working_year.h"

#include "common/database.h"
#include "common/schema.h"

#include <QSet>
#include <QSqlRecord>

namespace velmora::shell {

void WorkingYear::registerTables()
{
    TableDef t{QStringLiteral("bordroay"),
               {col::autoKey(QStringLiteral("baid")), col::integer(QStringLiteral("byili")),
                col::text(QStringLiteral("bayi"), 10), col::integer(QStringLiteral("byiliayi")),
                // Open months carry empty text, never null, so every reader agrees on one form.
                col::text(QStringLiteral("aciklama"), 30).withDefault(QString(""))},
               {QStringList{QStringLiteral("byiliayi")}},
               {IndexDef{QStringList{QStringLiteral("byili")}, false, {}}}};
    SchemaRegistry::instance().add(DbKind::Company, std::move(t));
}

namespace {
MonthRow rowFrom(const QSqlQuery& q)
{
    MonthRow r;
    r.id = q.value(0).toInt();
    r.year = q.value(1).toInt();
    r.name = q.value(2).toString();
    r.period = q.value(3).toInt();
    r.note = q.value(4).toString();
    return r;
}

const QString kSelect = QStringLiteral("SELECT baid, byili, bayi, byiliayi, aciklama FROM bordroay ");
} // namespace

QList<MonthRow> WorkingYear::months(int year) const
{
    QSqlQuery q = exec(m_db, kSelect + QStringLiteral("WHERE byili = ? ORDER BY byiliayi"), {year});
    QList<MonthRow> out;
    while (q.next())
        out << rowFrom(q);
    return out;
}

int WorkingYear::monthCount(int year) const
{
    return scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM bordroay WHERE byili = ?"), {year}).toInt();
}

int WorkingYear::addMissingMonths(int year)
{
    QSet<int> present;
    for (const MonthRow& r : months(year))
        present.insert(r.period);
    Transaction tx(m_db);
    int added = 0;
    for (int m = 1; m <= 12; ++m) {
        const WorkingPeriod p(year, m);
        if (present.contains(p.number()))
            continue;
        exec(m_db, QStringLiteral("INSERT INTO bordroay (byili, bayi, byiliayi, aciklama) VALUES (?, ?, ?, '')"),
             {year, p.monthName(), p.number()});
        ++added;
    }
    tx.commit();
    return added;
}

std::optional<WorkingPeriod> WorkingYear::firstOpenMonth(int year) const
{
    const QList<MonthRow> all = months(year);
    if (all.isEmpty())
        return std::nullopt;
    for (const MonthRow& r : all)
        if (r.note.isEmpty())
            return WorkingPeriod::fromNumber(r.period);
    return WorkingPeriod::fromNumber(all.first().period);
}

std::optional<MonthRow> WorkingYear::month(const WorkingPeriod& p) const
{
    QSqlQuery q = exec(m_db, kSelect + QStringLiteral("WHERE byiliayi = ?"), {p.number()});
    if (!q.next())
        return std::nullopt;
    return rowFrom(q);
}

bool WorkingYear::isClosed(const WorkingPeriod& p) const
{
    const auto r = month(p);
    return r && r->closed();
}

void WorkingYear::setClosed(const WorkingPeriod& p, bool closed)
{
    exec(m_db, QStringLiteral("UPDATE bordroay SET aciklama = ? WHERE byiliayi = ?"),
         {closed ? QString::fromLatin1(MonthRow::kClosedMark) : QString(""), p.number()});
}

} // namespace velmora::shell
