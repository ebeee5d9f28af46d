/*
 * Sums the `borc` and `alacak` of `perscari` over a date range, per person, per workplace or as
 * one total, and words the texts that go with the reports. The three queries build their condition
 * through whereOf, so for one AccountRange the lines and the totals cover the same movements.
 * Balances are worked out afterwards from the sums, in kuruş.
 */
#include "management_reports/account_reports.h"

#include "accounts/perscari_table.h"
#include "common/database.h"
#include "common/rounding.h"
#include "common/row_store.h"

#include <QSqlQuery>

namespace velmora::management {

namespace {

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// The range and the set restrictions as a bound WHERE text over `perscari`; the end day runs
// up to the next day's midnight, so a movement posted during the end day is in the report.
QString whereOf(const QSqlDatabase& db, const AccountRange& r, QVariantList& values)
{
    Where w;
    w.between(QStringLiteral("islem_tarihi"), r.first, r.last);
    if (r.workplaceSet())
        w.and_(QStringLiteral("isyeri"), r.workplace);
    if (r.departmentSet())
        w.and_(QStringLiteral("bolumu"), r.department);
    // The text is appended directly to the table name, so it has to bring its own WHERE. It
    // belongs with the `values` filled here; both must go to the same exec call.
    return RowStore(db, accounts::perscariTable()).whereSql(w, values);
}

// Each side is turned into whole kuruş before subtracting, which keeps floating-point remainders
// out: 100.10 and 40.05 give 10010 - 4005 = 6005. The result is negative when alacak is the
// larger.
qint64 balance(double borc, double alacak) { return toKurus(borc) - toKurus(alacak); }

} // namespace

qint64 PersonMovements::bakiyeKurus() const { return balance(borc, alacak); }
qint64 WorkplaceMovements::bakiyeKurus() const { return balance(borc, alacak); }

std::optional<qint64> MovementTotals::bakiyeKurus() const
{
    // Empty only when both sums are missing. A single missing side counts as 0, so 50.00 borc
    // alone gives 5000.
    if (!borc && !alacak)
        return std::nullopt;
    return balance(borc.value_or(0), alacak.value_or(0));
}

std::vector<PersonMovements> movementsPerPerson(const QSqlDatabase& db, const AccountRange& r)
{
    QVariantList values;
    const QString where = whereOf(db, r, values);
    // Name, department and workplace are part of the grouping, so a person whose movements name
    // two workplaces gets two lines. The code breaks ties between people of the same name.
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT personel_kodu, personel_adi_soyadi, isyeri, bolumu, SUM(borc), SUM(alacak) "
                                      "FROM perscari%1 GROUP BY personel_kodu, personel_adi_soyadi, bolumu, isyeri "
                                      "ORDER BY personel_adi_soyadi COLLATE TR, personel_kodu")
                           .arg(where),
                       values);
    std::vector<PersonMovements> out;
    // Fields are filled by position, so the SELECT list and the struct's members must keep the
    // same order.
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toDouble(), q.value(5).toDouble()});
    return out;
}

std::vector<WorkplaceMovements> movementsPerWorkplace(const QSqlDatabase& db, const AccountRange& r)
{
    QVariantList values;
    const QString where = whereOf(db, r, values);
    QSqlQuery q = exec(db,
                       QStringLiteral("SELECT isyeri, SUM(borc), SUM(alacak) FROM perscari%1 GROUP BY isyeri ORDER BY isyeri COLLATE TR")
                           .arg(where),
                       values);
    std::vector<WorkplaceMovements> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return out;
}

MovementTotals movementTotals(const QSqlDatabase& db, const AccountRange& r)
{
    QVariantList values;
    const QString where = whereOf(db, r, values);
    QSqlQuery q = exec(db, QStringLiteral("SELECT SUM(borc), SUM(alacak) FROM perscari%1").arg(where), values);
    MovementTotals t;
    // Without GROUP BY the query returns one row even when no movement matches, with both sums
    // null. The null tests keep that apart from a real total of 0.
    if (q.next()) {
        if (!q.value(0).isNull())
            t.borc = q.value(0).toDouble();
        if (!q.value(1).isNull())
            t.alacak = q.value(1).toDouble();
    }
    return t;
}

QString accountDescription(const AccountRange& r, bool perWorkplace)
{
    return dayText(r.first) + QStringLiteral(" - ") + dayText(r.last) +
           (perWorkplace ? QStringLiteral(" tarihleri arası işyeri hesap hareket raporu.")
                         : QStringLiteral(" tarihleri arası cari hesap hareket raporu."));
}

QString accountTitle(const AccountRange& r, bool perWorkplace)
{
    const QString tail = perWorkplace ? QStringLiteral("TAHAKKUK VE ÖDEME RAPORU (İŞYERİ)") : QStringLiteral("TAHAKKUK VE ÖDEME RAPORU");
    // Tested first, since either single test below would also match and drop the other name.
    // Workplace Merkez with department Depo starts the title with "Merkez - Depo".
    if (r.workplaceSet() && r.departmentSet())
        return r.workplace + QStringLiteral(" - ") + r.department + u' ' + tail;
    if (r.departmentSet())
        return r.department + u' ' + tail;
    if (r.workplaceSet())
        return r.workplace + u' ' + tail;
    return tail;
}

QString accountPeriod(const AccountRange& r)
{
    return dayText(r.first) + QStringLiteral(" - ") + dayText(r.last) + QStringLiteral(" tarihleri arası.");
}

} // namespace velmora::management
