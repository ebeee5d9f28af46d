#include "shell/working_year.h"

#include "common/database.h"
#include "common/row_fields.h"

#include <QSet>

namespace velmora::shell {

namespace {

const TableDef& bordroayTable()
{
    static const TableDef t{QStringLiteral("bordroay"),
                            {col::autoKey(QStringLiteral("baid")), col::integer(QStringLiteral("byili")),
                             col::text(QStringLiteral("bayi"), 10), col::integer(QStringLiteral("byiliayi")),
                             // Open months carry empty text, never null, so every reader agrees on one form.
                             col::text(QStringLiteral("aciklama"), 30).withDefault(QString(""))},
                            {QStringList{QStringLiteral("byiliayi")}},
                            {IndexDef{QStringList{QStringLiteral("byili")}, false, {}}}};
    return t;
}

const QString kYear = QStringLiteral("byili");
const QString kPeriod = QStringLiteral("byiliayi");

const Field<MonthRow> kMonthFields[] = {{"baid", &MonthRow::id},
                                         {"byili", &MonthRow::year},
                                         {"bayi", &MonthRow::name},
                                         {"byiliayi", &MonthRow::period},
                                         {"aciklama", &MonthRow::note}};

MonthRow monthFrom(const Row& r) { return fromRow<MonthRow>(r, kMonthFields); }

} // namespace

void WorkingYear::registerTables() { SchemaRegistry::instance().add(DbKind::Company, bordroayTable()); }

QList<MonthRow> WorkingYear::months(int year) const
{
    QList<MonthRow> out;
    for (const Row& r : RowStore(m_db, bordroayTable()).list(Where(kYear, year), {Order{kPeriod}}))
        out << monthFrom(r);
    return out;
}

int WorkingYear::monthCount(int year) const { return RowStore(m_db, bordroayTable()).count(Where(kYear, year)); }

int WorkingYear::addMissingMonths(int year)
{
    QSet<int> present;
    for (const MonthRow& r : months(year))
        present.insert(r.period);
    Transaction tx(m_db);
    RowStore store(m_db, bordroayTable());
    int added = 0;
    for (int m = 1; m <= 12; ++m) {
        const WorkingPeriod p(year, m);
        if (present.contains(p.number()))
            continue;
        store.insert(toRow(MonthRow{0, year, p.monthName(), p.number(), QString()}, kMonthFields));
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
    const std::optional<Row> r = RowStore(m_db, bordroayTable()).first(Where(kPeriod, p.number()));
    return r ? std::optional<MonthRow>(monthFrom(*r)) : std::nullopt;
}

bool WorkingYear::isClosed(const WorkingPeriod& p) const
{
    const auto r = month(p);
    return r && r->closed();
}

void WorkingYear::setClosed(const WorkingPeriod& p, bool closed)
{
    RowStore(m_db, bordroayTable())
        .updateWhere(Where(kPeriod, p.number()), Row{{QStringLiteral("aciklama"), closed ? QString::fromLatin1(MonthRow::kClosedMark) : QString()}});
}

} // namespace velmora::shell
