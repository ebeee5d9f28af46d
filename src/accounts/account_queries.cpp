/*
 * Reads the account movements from the company file and turns them into the lists, the pivot and
 * the totals that the prints and workbooks show. An AccountFilter says what to read: the summed
 * lists build their SQL through Conditions, with values bound in the order of the question marks,
 * while movementList and bulkView go through RowStore. balanceList and kindPivot sum the movements
 * first and join the persons afterwards; kindPivot takes its columns from a list of KindTotal,
 * which kindTotals supplies. The totals are added up in whole kuruş from rows already read,
 * without another query.
 */
#include "accounts/account_queries.h"

#include "accounts/perscari_table.h"
#include "common/database.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/working_period.h"
#include "personnel/pers_schema.h"

#include <QHash>
#include <QSqlQuery>

namespace velmora::accounts {

namespace {

// An empty text and the choice "Hepsi" both mean no restriction; bound as a value, either would be
// searched for in the column.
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
    // Both lists grow together: one question mark in parts for one entry in values, in the same
    // order.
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
        // A range of one day, 5 March to 5 March, binds midnight of the 5th and midnight of the
        // 6th.
        values << dateTimeValue(QDateTime(f.first, QTime(0, 0))) << dateTimeValue(QDateTime(f.last.addDays(1), QTime(0, 0)));
    }
    QString sql() const
    {
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
};

// The conditions of the balance list and the pivot on the movements (month, year, dates)
// and on the person (workplace, department).
Conditions movementConditions(const AccountFilter& f)
{
    Conditions w;
    if (restricts(f.month))
        w.add(c(cari::month), f.month);
    if (f.year > 0)
        w.add(c(cari::year), double(f.year));
    w.dates(f);
    return w;
}

// These conditions go outside the subquery, where s and p are visible; the movement conditions go
// inside, where c is.
Conditions personConditions(const AccountFilter& f)
{
    Conditions w;
    if (!f.workplace.isEmpty())
        w.add(p(QStringLiteral("isyeri")), f.workplace);
    if (!f.department.isEmpty())
        w.add(p(QStringLiteral("calistigi_bolum")), f.department);
    return w;
}

// The movements summed per person (and per kind) first, then joined with their persons:
// one pass over the movements in the order of the code index.
QString summedJoinSql(const QString& sums, const QString& group, const Conditions& inner)
{
    // The inner join leaves out persons without a matching movement and movements whose code has
    // no person. The question marks of inner come before those of the outer WHERE, so callers bind
    // inner.values + outer.values.
    return QStringLiteral(" FROM (SELECT %1, %2 FROM %3 c%4 GROUP BY %5) s JOIN %6 p ON s.k = %7")
        .arg(c(cari::code) + QStringLiteral(" AS k"), sums, declaredTable(DbKind::Company, cari::table), inner.sql(), group,
             declaredTable(DbKind::Company, pers::table), p(QStringLiteral("pkod")));
}

QString personOrderSql(const AccountFilter& f)
{
    // TR is a collation the connection has to know, or the statement fails.
    return f.byCode ? QStringLiteral(" ORDER BY s.k COLLATE TR")
                    : QStringLiteral(" ORDER BY %1 COLLATE TR, %2 COLLATE TR").arg(p(QStringLiteral("adi")), p(QStringLiteral("soyadi")));
}

qint64 kurusAbove0(double v)
{
    return v > 0 ? toKurus(v) : 0;
}

} // namespace

QString filterPeriodText(const AccountFilter& f)
{
    // The first choice that applies names the period: month, then date range, then year. A month
    // text that cannot be read as a period falls through to the next test.
    if (restricts(f.month))
        if (const std::optional<WorkingPeriod> m = WorkingPeriod::fromText(f.month.trimmed()))
            return contentPeriodText({*m});
    if (f.hasDates())
        return dateRangePeriodText(f.first, f.last);
    if (f.year > 1980)
        return QString::number(f.year);
    return QStringLiteral("Tüm Yıllar");
}

QString totalText(qint64 kurus)
{
    return formatNumber(double(kurus) / 100.0, QStringLiteral("#,###.00"));
}

QString monthNameOf(const QString& bordroAy)
{
    // 2024/03 gives 03 and so the name of month 3. The length is tested before the digits, since
    // at(0) and at(1) need two characters.
    const QString tail = bordroAy.right(2);
    if (bordroAy.size() < 2 || !tail.at(0).isDigit() || !tail.at(1).isDigit())
        return {};
    return WorkingPeriod::monthName(tail.toInt());
}

qint64 BalanceRow::balanceKurus() const
{
    // Each side is rounded before the subtraction: 0.1 + 0.2 as debit against 0.3 as credit gives
    // 30 - 30 = 0, where the doubles would leave a tiny remainder.
    return toKurus(debit) - toKurus(credit);
}

std::vector<BalanceRow> balanceList(const QSqlDatabase& db, const AccountFilter& f)
{
    const Conditions inner = movementConditions(f);
    const Conditions outer = personConditions(f);
    const QString sums = QStringLiteral("SUM(%1) AS d, SUM(%2) AS a").arg(c(cari::debit), c(cari::credit));
    const QString sql = QStringLiteral("SELECT s.k, %1, %2, s.d, s.a, %3, %4")
                            .arg(p(QStringLiteral("adi")), p(QStringLiteral("soyadi")), p(QStringLiteral("isyeri")),
                                 p(QStringLiteral("calistigi_bolum"))) +
                        summedJoinSql(sums, c(cari::code), inner) + outer.sql() + personOrderSql(f);
    QSqlQuery q = exec(db, sql, inner.values + outer.values);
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
        // A sum below 0 adds nothing: rows with debits of 100.00 and -5.00 total 100.00.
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
    // Workplace and department are matched on the movement itself here, while balanceList and
    // kindPivot match them on the person.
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

// The kinds given set the columns and their order. Debits of 50 and -20 count as 50 here, where
// balanceList sums them to 30, so the two can show different balances for one person.
Pivot kindPivot(const QSqlDatabase& db, const AccountFilter& f, const std::vector<KindTotal>& kinds)
{
    Pivot pivot;
    QHash<QString, int> column; // kind -> its place among the columns
    for (qsizetype i = 0; i < qsizetype(kinds.size()); ++i) {
        pivot.kinds << kinds[i].kind;
        column.insert(kinds[i].kind, int(i));
    }
    const int n = int(kinds.size());
    const Conditions inner = movementConditions(f);
    const Conditions outer = personConditions(f);
    const QString debit = c(cari::debit);
    const QString credit = c(cari::credit);
    // Per person and kind, only amounts above 0 count; kind names never enter the statement.
    const QString sums = QStringLiteral("%1 AS kind, SUM(CASE WHEN %2 > 0 THEN %2 ELSE 0 END) AS d, "
                                        "SUM(CASE WHEN %3 > 0 THEN %3 ELSE 0 END) AS a")
                             .arg(c(cari::kind), debit, credit);
    // The closing p.rowid keeps the rows of two persons with the same name from mixing. The loop
    // below starts a new pivot row whenever the key changes, so mixed rows would split a person
    // into several.
    const QString sql = QStringLiteral("SELECT s.k, %1, %2, s.kind, s.d, s.a, %3, %4")
                            .arg(p(QStringLiteral("adi")), p(QStringLiteral("soyadi")), p(QStringLiteral("calistigi_bolum")),
                                 p(QStringLiteral("isyeri"))) +
                        summedJoinSql(sums, c(cari::code) + QStringLiteral(", ") + c(cari::kind), inner) + outer.sql() +
                        personOrderSql(f) + QStringLiteral(", p.rowid");
    QSqlQuery q = exec(db, sql, inner.values + outer.values);
    // The key joins code, names, department and workplace with a separator character, so that ab +
    // c and a + bc stay different.
    QString lastKey;
    while (q.next()) {
        // One pivot row per person row: the rows of a person arrive together.
        const QString key = q.value(0).toString() + QChar(0x1f) + q.value(1).toString() + QChar(0x1f) + q.value(2).toString() +
                            QChar(0x1f) + q.value(6).toString() + QChar(0x1f) + q.value(7).toString();
        if (pivot.rows.empty() || key != lastKey) {
            PivotRow r;
            r.code = q.value(0).toString();
            r.adi = q.value(1).toString();
            r.name = r.adi + u' ' + q.value(2).toString();
            r.department = q.value(6).toString();
            r.workplace = q.value(7).toString();
            r.balances.assign(size_t(n), 0.0);
            pivot.rows.push_back(std::move(r));
            lastKey = key;
        }
        PivotRow& r = pivot.rows.back();
        // A kind without a column still counts into the total, which can then differ from the sum
        // of the columns shown.
        const double balance = q.value(4).toDouble() - q.value(5).toDouble();
        if (const auto it = column.constFind(q.value(3).toString()); it != column.constEnd())
            r.balances[size_t(*it)] += balance;
        r.total += balance;
    }
    return pivot;
}

// Name and currency are part of the grouping, so a month with two currencies gives two rows, and
// so does a name written in two ways. A year of 0 or less takes in all years.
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
    // The person is a fixed condition here, even when empty; bulkView drops an empty one and lists
    // everybody.
    Where w(cari::code, f.person);
    if (restricts(f.kind))
        w.and_(cari::kind, f.kind);
    if (restricts(f.month))
        w.and_(cari::month, f.month);
    if (f.year > 0)
        w.and_(cari::year, double(f.year));
    if (f.hasDates())
        w.between(cari::date, f.first, f.last);
    // The order decides the running balance: by month and then date, or by date alone, with bid
    // settling rows of the same date.
    std::vector<Order> order;
    if (!f.byDate)
        order.push_back(Order{cari::month});
    order.push_back(Order{cari::date});
    order.push_back(Order{cari::bid});
    std::vector<Movement> out;
    qint64 running = 0;
    for (Row& r : store.list(w, order)) {
        // Counts from 0 at the first row that passes the filter, so nothing is carried over from
        // earlier movements. Each Movement keeps the balance after its own row.
        running += toKurus(r.number(cari::debit)) - toKurus(r.number(cari::credit));
        out.push_back(Movement{std::move(r), running});
    }
    return out;
}

Totals movementTotals(const std::vector<Movement>& movements)
{
    Totals t;
    for (const auto& m : movements) {
        // Single amounts below 0 are left out, though the running balance includes them.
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
    // Years up to 1980 count as no choice here, as in filterPeriodText; the other queries restrict
    // from year 1 on.
    if (f.year > 1980)
        w.and_(cari::year, double(f.year));
    if (f.hasDates())
        w.between(cari::date, f.first, f.last);
    return store.list(w, {Order{cari::code}, Order{cari::bid}});
}

// Negative amounts count here, unlike in the other totals, so the result agrees with the sums
// bulkWorkbook writes under the same rows.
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
