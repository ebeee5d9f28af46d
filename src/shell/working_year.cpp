/*
 * Keeps a company's payroll months in the `bordroay` table, where the note text alone tells an
 * open month from a closed one. Reads turn table rows into MonthRow values through one shared
 * field map, and addMissingMonths writes through the same map. It fills the gaps of a year and
 * consults the payroll table, so a month restored beside its payroll comes back closed. The
 * lookups build on months and month, so they share one ordering and one period key.
 */
#include "shell/working_year.h"

#include "common/database.h"
#include "common/row_fields.h"

#include <QSet>
#include <QSqlQuery>

namespace velmora::shell {

namespace {

// Built on the first call and shared after that, so registration and every RowStore here work from
// one definition.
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

// Maps columns to members in both directions: monthFrom reads by it and addMissingMonths writes by
// it, so a new column needs an entry here as well as in the table definition.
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
    // Periods are year * 100 + month, so sorting by number gives calendar order: 202401 up to
    // 202412.
    for (const Row& r : RowStore(m_db, bordroayTable()).list(Where(kYear, year), {Order{kPeriod}}))
        out << monthFrom(r);
    return out;
}

int WorkingYear::monthCount(int year) const { return RowStore(m_db, bordroayTable()).count(Where(kYear, year)); }

int WorkingYear::addMissingMonths(int year)
{
    Transaction tx(m_db); // a writer from here: the months and payrolls read stay so until the commit
    QSet<int> present;
    for (const MonthRow& r : months(year))
        present.insert(r.period);
    // The months the file holds a payroll of (their rows deleted under it by another copy):
    // made again as computed, never as open beside the payroll.
    QSet<QString> computed;
    // The company file may have no `bordro` table, and selecting from a missing table would fail.
    // NOCASE follows SQLite, which ignores case in table names.
    if (scalar(m_db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'bordro' COLLATE NOCASE"))
            .toInt()
        > 0) {
        QSqlQuery q = exec(m_db, QStringLiteral("SELECT DISTINCT bordro_ay FROM bordro WHERE bordro_ay LIKE ?"),
                           {QString::number(year) + QLatin1Char('%')});
        // Cut to six characters to be comparable with the period text tested below.
        while (q.next())
            computed.insert(q.value(0).toString().left(6));
    }
    RowStore store(m_db, bordroayTable());
    int added = 0;
    // With 202401 to 202403 present, the loop skips those three, adds nine rows and returns 9; a
    // complete year returns 0.
    for (int m = 1; m <= 12; ++m) {
        const WorkingPeriod p(year, m);
        if (present.contains(p.number()))
            continue;
        const QString note = computed.contains(p.text()) ? QString::fromLatin1(MonthRow::kClosedMark) : QString();
        store.insert(toRow(MonthRow{0, year, p.monthName(), p.number(), note}, kMonthFields));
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
    // Any text in the note counts as not open, not just the closed mark. With 202401 and 202402
    // marked and 202403 empty, the result is 202403.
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

// A month without a row counts as not closed.
bool WorkingYear::isClosed(const WorkingPeriod& p) const
{
    const auto r = month(p);
    return r && r->closed();
}

// Opening a month writes the empty text that firstOpenMonth looks for.
void WorkingYear::setClosed(const WorkingPeriod& p, bool closed)
{
    RowStore(m_db, bordroayTable())
        .updateWhere(Where(kPeriod, p.number()), Row{{QStringLiteral("aciklama"), closed ? QString::fromLatin1(MonthRow::kClosedMark) : QString()}});
}

QString monthDeletedText(const WorkingPeriod& p)
{
    return QStringLiteral("%1 %2 ayı, siz programı açtıktan sonra başka bir kullanıcı/program tarafından çalışma yılıyla "
                          "birlikte silinmiş.")
        .arg(p.year())
        .arg(p.monthName());
}

} // namespace velmora::shell
