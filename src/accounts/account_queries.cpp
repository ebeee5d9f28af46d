#include "accounts/account_queries.h"

#include "accounts/perscari_table.h"
#include "common/database.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/working_period.h"
#include "personnel/pers_schema.h"

#include <QSqlQuery>

namespace velmora::accounts {

namespace {

bool restricts(const QString& v)
{
    return !v.isEmpty() && v != QLatin1String("Hepsi");
}

// Names reach the statements only through the declarations.
QString c(const QString& column)
{
    return QStringLiteral("c.") + declaredColumn(DbKind::Company, cari::table, column);
}
QString p(const QString& column)
{
    return QStringLiteral("p.") + declaredColumn(DbKind::Company, pers::table, column);
}

// Conditions joined by AND, each with its bound value in the stored form of its column.
struct Conditions {
    QStringList parts;
    QVariantList values;

    void add(const QString& sql, const QVariant& v)
    {
        parts << sql + QStringLiteral(" = ?");
        values << v;
    }
    void dates(const AccountFilter& f)
    {
        if (!f.hasDates())
            return;
        // Stored date-times are ISO text: from midnight of the first day to before midnight
        // after the last, so a time of day on the last day still counts.
        parts << c(cari::date) + QStringLiteral(" >= ?") << c(cari::date) + QStringLiteral(" < ?");
        values << dateTimeValue(QDateTime(f.first, QTime(0, 0))) << dateTimeValue(QDateTime(f.last.addDays(1), QTime(0, 0)));
    }
    QString sql() const
    {
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
};

// The conditions of the balance list and the pivot: the person's workplace and department,
// month, year and dates.
Conditions personConditions(const AccountFilter& f)
{
    Conditions w;
    if (!f.workplace.isEmpty())
        w.add(p(QStringLiteral("isyeri")), f.workplace);
    if (!f.department.isEmpty())
        w.add(p(QStringLiteral("calistigi_bolum")), f.department);
    if (restricts(f.month))
        w.add(c(cari::month), f.month);
    if (f.year > 0)
        w.add(c(cari::year), double(f.year));
    w.dates(f);
    return w;
}

QString joinSql()
{
    return QStringLiteral(" FROM %1 c JOIN %2 p ON %3 = %4")
        .arg(declaredTable(DbKind::Company, cari::table), declaredTable(DbKind::Company, pers::table), c(cari::code),
             p(QStringLiteral("pkod")));
}

QString groupSql()
{
    return QStringLiteral(" GROUP BY %1, %2, %3, %4, %5")
        .arg(c(cari::code), p(QStringLiteral("adi")), p(QStringLiteral("soyadi")), p(QStringLiteral("calistigi_bolum")),
             p(QStringLiteral("isyeri")));
}

QString personOrderSql(const AccountFilter& f)
{
    return f.byCode ? QStringLiteral(" ORDER BY %1 COLLATE TR").arg(c(cari::code))
                    : QStringLiteral(" ORDER BY %1 COLLATE TR, %2 COLLATE TR").arg(p(QStringLiteral("adi")), p(QStringLiteral("soyadi")));
}

qint64 kurusAbove0(double v)
{
    return v > 0 ? toKurus(v) : 0;
}

} // namespace

QString totalText(qint64 kurus)
{
    return formatNumber(double(kurus) / 100.0, QStringLiteral("#,###.00"));
}

QString monthNameOf(const QString& bordroAy)
{
    const QString tail = bordroAy.right(2);
    if (bordroAy.size() < 2 || !tail.at(0).isDigit() || !tail.at(1).isDigit())
        return {};
    return WorkingPeriod::monthName(tail.toInt());
}

qint64 BalanceRow::balanceKurus() const
{
    return toKurus(debit) - toKurus(credit);
}

std::vector<BalanceRow> balanceList(const QSqlDatabase& db, const AccountFilter& f)
{
    const Conditions w = personConditions(f);
    const QString sql = QStringLiteral("SELECT %1, %2, %3, SUM(%4), SUM(%5), %6, %7")
                            .arg(c(cari::code), p(QStringLiteral("adi")), p(QStringLiteral("soyadi")), c(cari::debit),
                                 c(cari::credit), p(QStringLiteral("isyeri")), p(QStringLiteral("calistigi_bolum"))) +
                        joinSql() + w.sql() + groupSql() + personOrderSql(f);
    QSqlQuery q = exec(db, sql, w.values);
    std::vector<BalanceRow> out;
    while (q.next()) {
        BalanceRow r{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(5).toString(),
                     q.value(6).toString(), q.value(3).toDouble(), q.value(4).toDouble()};
        // Compared in whole kuruş: debits and credits that cancel are a zero balance, whatever
        // the floating sums left over.
        if (f.hideZero && r.balanceKurus() == 0)
            continue;
        out.push_back(std::move(r));
    }
    return out;
}

Totals balanceTotals(const std::vector<BalanceRow>& rows)
{
    Totals t;
    for (const auto& r : rows) {
        t.debit += kurusAbove0(r.debit);
        t.credit += kurusAbove0(r.credit);
    }
    return t;
}

std::vector<KindTotal> kindTotals(const QSqlDatabase& db, const AccountFilter& f)
{
    Conditions w;
    if (restricts(f.month))
        w.add(c(cari::month), f.month);
    if (!f.workplace.isEmpty())
        w.add(c(cari::workplace), f.workplace);
    if (!f.department.isEmpty())
        w.add(c(cari::department), f.department);
    if (f.year > 0)
        w.add(c(cari::year), double(f.year));
    const QString sql = QStringLiteral("SELECT %1, SUM(%2), SUM(%3) FROM %4 c")
                            .arg(c(cari::kind), c(cari::debit), c(cari::credit), declaredTable(DbKind::Company, cari::table)) +
                        w.sql() + QStringLiteral(" GROUP BY %1 ORDER BY %1 COLLATE TR").arg(c(cari::kind));
    QSqlQuery q = exec(db, sql, w.values);
    std::vector<KindTotal> out;
    while (q.next())
        out.push_back(KindTotal{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return out;
}

Totals kindTotalsSum(const std::vector<KindTotal>& kinds)
{
    Totals t;
    for (const auto& k : kinds) {
        t.debit += kurusAbove0(k.debit);
        t.credit += kurusAbove0(k.credit);
    }
    return t;
}

QStringList Pivot::fieldNames() const
{
    QStringList out{QStringLiteral("personel_kodu"), QStringLiteral("ADSOYAD")};
    for (qsizetype i = 0; i < kinds.size(); ++i)
        out << QStringLiteral("Bakiye%1").arg(i + 1);
    out << QStringLiteral("GTOPLAM") << QStringLiteral("calistigi_bolum") << QStringLiteral("isyeri");
    return out;
}

Pivot kindPivot(const QSqlDatabase& db, const AccountFilter& f, const std::vector<KindTotal>& kinds)
{
    Pivot pivot;
    const QString debit = c(cari::debit);
    const QString credit = c(cari::credit);
    const QString kind = c(cari::kind);
    QStringList cols{c(cari::code), p(QStringLiteral("adi")), p(QStringLiteral("soyadi"))};
    QVariantList values;
    // A kind name is only ever a bound value; the column names come from the count of kinds.
    for (qsizetype i = 0; i < qsizetype(kinds.size()); ++i) {
        pivot.kinds << kinds[i].kind;
        cols << QStringLiteral("SUM(CASE WHEN %1 IS ? AND %2 > 0 THEN %2 ELSE 0 END) - "
                               "SUM(CASE WHEN %1 IS ? AND %3 > 0 THEN %3 ELSE 0 END) AS Bakiye%4")
                    .arg(kind, debit, credit)
                    .arg(i + 1);
        const QVariant k = kinds[i].kind.isEmpty() ? QVariant() : QVariant(kinds[i].kind);
        values << k << k;
    }
    cols << QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %1 ELSE 0 END) - SUM(CASE WHEN %2 > 0 THEN %2 ELSE 0 END) AS GTOPLAM")
                .arg(debit, credit);
    cols << p(QStringLiteral("calistigi_bolum")) << p(QStringLiteral("isyeri"));
    const Conditions w = personConditions(f);
    values << w.values;
    const QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + joinSql() + w.sql() + groupSql() +
                        personOrderSql(f);
    QSqlQuery q = exec(db, sql, values);
    const int n = int(kinds.size());
    while (q.next()) {
        PivotRow r;
        r.code = q.value(0).toString();
        r.adi = q.value(1).toString();
        r.name = r.adi + u' ' + q.value(2).toString();
        for (int i = 0; i < n; ++i)
            r.balances.push_back(q.value(3 + i).toDouble());
        r.total = q.value(3 + n).toDouble();
        r.department = q.value(4 + n).toString();
        r.workplace = q.value(5 + n).toString();
        pivot.rows.push_back(std::move(r));
    }
    return pivot;
}

std::vector<MonthTotal> monthlyTotals(const QSqlDatabase& db, const QString& code, int year)
{
    Conditions w;
    w.add(c(cari::code), code);
    if (year > 0)
        w.add(c(cari::year), double(year));
    const QString groups = QStringList{c(cari::year), c(cari::code), c(cari::name), c(cari::currency), c(cari::month)}.join(u", ");
    const QString sql = QStringLiteral("SELECT %1, SUM(%2), SUM(%3) FROM %4 c")
                            .arg(groups, c(cari::debit), c(cari::credit), declaredTable(DbKind::Company, cari::table)) +
                        w.sql() + QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" ORDER BY %1").arg(c(cari::month));
    QSqlQuery q = exec(db, sql, w.values);
    std::vector<MonthTotal> out;
    while (q.next())
        out.push_back(MonthTotal{q.value(0).toDouble(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                 q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble()});
    return out;
}

std::vector<Movement> movementList(const QSqlDatabase& db, const AccountFilter& f)
{
    RowStore store(db, perscariTable());
    Where w(cari::code, f.person);
    if (restricts(f.kind))
        w.and_(cari::kind, f.kind);
    if (restricts(f.month))
        w.and_(cari::month, f.month);
    if (f.year > 0)
        w.and_(cari::year, double(f.year));
    if (f.hasDates())
        w.between(cari::date, f.first, f.last);
    std::vector<Order> order;
    if (!f.byDate)
        order.push_back(Order{cari::month});
    order.push_back(Order{cari::date});
    order.push_back(Order{cari::bid});
    std::vector<Movement> out;
    qint64 running = 0;
    for (Row& r : store.list(w, order)) {
        running += toKurus(r.number(cari::debit)) - toKurus(r.number(cari::credit));
        out.push_back(Movement{std::move(r), running});
    }
    return out;
}

Totals movementTotals(const std::vector<Movement>& movements)
{
    Totals t;
    for (const auto& m : movements) {
        t.debit += kurusAbove0(m.row.number(cari::debit));
        t.credit += kurusAbove0(m.row.number(cari::credit));
    }
    return t;
}

std::vector<Row> bulkView(const QSqlDatabase& db, const AccountFilter& f)
{
    RowStore store(db, perscariTable());
    Where w;
    if (!f.person.isEmpty())
        w.and_(cari::code, f.person);
    if (restricts(f.kind))
        w.and_(cari::kind, f.kind);
    if (restricts(f.month))
        w.and_(cari::month, f.month);
    if (f.year > 1980)
        w.and_(cari::year, double(f.year));
    if (f.hasDates())
        w.between(cari::date, f.first, f.last);
    return store.list(w, {Order{cari::code}, Order{cari::bid}});
}

Totals bulkTotals(const std::vector<Row>& rows)
{
    Totals t;
    for (const auto& r : rows) {
        t.debit += toKurus(r.number(cari::debit));
        t.credit += toKurus(r.number(cari::credit));
    }
    return t;
}

} // namespace velmora::accounts
