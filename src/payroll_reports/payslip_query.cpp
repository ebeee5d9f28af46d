/*
 * Builds the in-memory tables that payslip and payroll reports read. payslipRows joins a month's
 * `bordro` rows with the attendance sheet, reads each record back by position and passes the
 * overtime figures to payslipOvertime, which derives hours and splits the paid total. bordroRows
 * and bordroRowTable use payroll rows alone and add the history fields. Column lists come from the
 * table definitions, so the select list, the field list and the pushed values must keep one common
 * order.
 */
#include "payroll_reports/payslip_query.h"

#include "attendance/aypuantaj_schema.h"
#include "common/database.h"
#include "common/rounding.h"
#include "payroll/bordro_schema.h"
#include "payroll_reports/month_totals.h"
#include "reporting/row_source.h"

#include <cmath>

namespace velmora::payroll_reports {

// The fraction of an hour is scaled by 60/100 and rounded apart from the whole hours. Callers
// round to two decimals first: 2.99 gives 2.59, while an unrounded 2.999 would give 2.60, a minute
// count that should have carried into the next hour. Truncation goes toward zero, so -2.5 gives
// -2.30.
double hoursMinutes(double hours)
{
    const double whole = std::trunc(hours);
    return whole + R2((hours - whole) / 100 * 60);
}

// Hours are amount / multiplier / hourly wage, and the total is then shared by weighted hours.
// With total 1400, wage 100, normal 300 at 1.5 and holiday 400 at 2, both sides have 2 hours, the
// weight is 2 × 1.5 + 2 × 2 = 7, the rate 1400 / 7 = 200, and the shares 200 × 3 = 600 and 200 × 4
// = 800.
PayslipOvertime payslipOvertime(double total, double nmucret, double ncarpan, double hmucret, double hcarpan, double saatucreti)
{
    PayslipOvertime o;
    if (nmucret > 0 && ncarpan > 0 && saatucreti > 0)
        o.normalmesaisaatH = hoursMinutes(R2(nmucret / ncarpan / saatucreti));
    if (hmucret > 0 && hcarpan > 0 && saatucreti > 0)
        o.tatilmesaisaatH = hoursMinutes(R2(hmucret / hcarpan / saatucreti));
    // The hours are already set at this point, so a month without paid overtime still shows them
    // beside zero amounts.
    if (total <= 0)
        return o;
    // A missing multiplier or hourly wage, or no attendance amount, leaves nothing to split by.
    const bool normalOk = nmucret <= 0 || ncarpan > 0;
    const bool holidayOk = hmucret <= 0 || hcarpan > 0;
    // One side with an amount but no multiplier stops the whole split; otherwise the other side
    // would receive the full total.
    if (saatucreti <= 0 || !normalOk || !holidayOk || (nmucret <= 0 && hmucret <= 0))
        return o;
    // The split uses unrounded hours, so the two shares add up to the total apart from
    // floating-point error.
    const double normalHours = nmucret > 0 ? nmucret / ncarpan / saatucreti : 0;
    const double holidayHours = hmucret > 0 ? hmucret / hcarpan / saatucreti : 0;
    const double weighted = normalHours * (nmucret > 0 ? ncarpan : 0) + holidayHours * (hmucret > 0 ? hcarpan : 0);
    if (weighted <= 0)
        return o;
    o.saatucretiH = total / weighted;
    o.normalmesaitutar = nmucret > 0 ? total / weighted * (nmucret / saatucreti) : 0;
    o.tatilmesaitutar = hmucret > 0 ? total / weighted * (hmucret / saatucreti) : 0;
    return o;
}

namespace {

QStringList bordroNames()
{
    QStringList out;
    for (const auto& c : payroll::bordroColumns())
        out << c.column.name;
    return out;
}

const ColumnDef* attendanceColumn(const QString& name)
{
    // Static, so the returned column pointer outlives the call and the definition is not rebuilt
    // for each cell.
    static const TableDef t = attendance::aypuantajTable();
    return t.column(name);
}

} // namespace

std::shared_ptr<reporting::MemoryTable> payslipRows(const QSqlDatabase& db, const WorkingPeriod& month,
                                                    const payroll::BordroRestriction& restriction, bool byName)
{
    const QString bordro = QStringLiteral("bordro"), sheet = attendance::kTable;
    const QStringList payrollCols = bordroNames();
    // Names are compared without case, so a column spelled differently in the two tables is still
    // selected once, from the payroll.
    QStringList sheetCols;
    for (const ColumnDef& c : attendance::aypuantajTable().columns)
        if (!payrollCols.contains(c.name, Qt::CaseInsensitive))
            sheetCols << c.name;
    QStringList select;
    for (const QString& c : payrollCols)
        select << QStringLiteral("b.") + declaredColumn(DbKind::Company, bordro, c);
    for (const QString& c : sheetCols)
        select << QStringLiteral("a.") + declaredColumn(DbKind::Company, sheet, c);
    const QString code = declaredColumn(DbKind::Company, sheet, QStringLiteral("personel_kodu"));
    const QString ay = declaredColumn(DbKind::Company, sheet, QStringLiteral("bordro_ay"));
    // The join's placeholder stands before WHERE in the statement, so the month must be first in
    // the list when the restriction gets it.
    QVariantList values{month.text()};
    const QString where = restriction.sql(month, values, QStringLiteral("b."));
    // Names sort by the Turkish alphabet, as the grid's do.
    const QString collate = QStringLiteral(" COLLATE ") + QString::fromLatin1(kTurkishCollation);
    // The person code breaks ties between people with the same name.
    const QString order = byName ? QStringLiteral("b.personel_adi") + collate + QStringLiteral(", b.personel_kodu") + collate
                                 : QStringLiteral("b.personel_kodu") + collate;
    // Every payroll row keeps its payslip: the sheet row joins when there is one.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 b LEFT JOIN %3 a ON a.%4 = b.%4 AND a.%5 = ? WHERE %6 ORDER BY %7")
                            .arg(select.join(QStringLiteral(", ")), declaredTable(DbKind::Company, bordro),
                                 declaredTable(DbKind::Company, sheet), code, ay, where, order);
    // The sheet's month is tested in ON, not WHERE: a WHERE test would fail on the nulls of a
    // person without a sheet row and drop that payslip. The code column %4 serves both sides of
    // the join.
    QSqlQuery q = exec(db, sql, values);

    QStringList fields = payrollCols + sheetCols;
    // These names must stay in the order of the values pushed at the end of the loop below,
    // because a row carries values without names.
    const QStringList computed{QStringLiteral("personelkodu"), QStringLiteral("ucretsizizinH"), QStringLiteral("ikramiyeH"),
                               QStringLiteral("kesintisaatH"), QStringLiteral("kesintitutarH"), QStringLiteral("normalmesaisaatH"),
                               QStringLiteral("tatilmesaisaatH"), QStringLiteral("saatucretiH"), QStringLiteral("normalmesaitutar"),
                               QStringLiteral("tatilmesaitutar")};
    auto rows = std::make_shared<reporting::MemoryTable>(fields + computed);
    const TableDef payrollDef = payroll::bordroTable();
    while (q.next()) {
        std::vector<QVariant> v;
        Row b;
        int i = 0;
        // The counter `i` runs on through both column loops, matching the `b.` columns followed by
        // the `a.` columns in the select list.
        for (const QString& c : payrollCols) {
            const QVariant val = RowStore::fromStored(*payrollDef.column(c), q.value(i++));
            b.set(c, val);
            v.push_back(val);
        }
        Row a;
        for (const QString& c : sheetCols) {
            const QVariant val = RowStore::fromStored(*attendanceColumn(c), q.value(i++));
            a.set(c, val);
            v.push_back(val);
        }
        const PayslipOvertime o = payslipOvertime(b.number(QStringLiteral("mesai_tutari")), a.number(QStringLiteral("nmucret")),
                                                  a.number(QStringLiteral("ncarpan")), a.number(QStringLiteral("hmucret")),
                                                  a.number(QStringLiteral("hcarpan")), a.number(QStringLiteral("saatucreti")));
        v.push_back(b.value(QStringLiteral("personel_kodu")));
        v.push_back(b.integer(QStringLiteral("ucretsizizin")));
        v.push_back(b.number(QStringLiteral("ikramiye")));
        v.push_back(b.number(QStringLiteral("ucretten_kesinti_saat")));
        v.push_back(b.number(QStringLiteral("ucretten_kesinti_tutar")));
        v.push_back(o.normalmesaisaatH);
        v.push_back(o.tatilmesaisaatH);
        v.push_back(o.saatucretiH);
        v.push_back(o.normalmesaitutar);
        v.push_back(o.tatilmesaitutar);
        rows->addRow(std::move(v));
    }
    return rows;
}

// Works on a copy because addHistoryFields changes the row it gets. Payroll columns come first,
// then whatever other keys the row holds, so the added fields need no list here.
std::shared_ptr<reporting::MemoryTable> bordroRowTable(const Row& row)
{
    Row r = row;
    addHistoryFields(r);
    QStringList fields = bordroNames();
    for (const QString& f : r.toMap().keys())
        if (!fields.contains(f))
            fields << f;
    auto table = std::make_shared<reporting::MemoryTable>(fields);
    std::vector<QVariant> v;
    for (const QString& f : fields)
        v.push_back(r.value(f));
    table->addRow(std::move(v));
    return table;
}

std::shared_ptr<reporting::MemoryTable> bordroRows(const QSqlDatabase& db, const WorkingPeriod& month,
                                                   const payroll::BordroRestriction& restriction, bool byName)
{
    std::vector<Order> order;
    if (byName)
        order.push_back(Order{QStringLiteral("personel_adi")});
    order.push_back(Order{QStringLiteral("personel_kodu")});
    const auto list = RowStore(db, QStringLiteral("bordro")).list(restriction.where(month), order);
    QStringList fields = bordroNames();
    // The history fields are named up front rather than taken from a row, so a month without rows
    // still gives a table with these fields. A history field that reports need from here has to be
    // added to this list.
    for (const char* f : {"net_ve_agi_toplami", "netagidahil", "ToplamGVMatrah", "adsoyad", "KumuleAsUcretMatrah"})
        fields << QString::fromLatin1(f);
    auto table = std::make_shared<reporting::MemoryTable>(fields);
    for (Row r : list) {
        addHistoryFields(r);
        std::vector<QVariant> v;
        for (const QString& f : fields)
            v.push_back(r.value(f));
        table->addRow(std::move(v));
    }
    return table;
}

} // namespace velmora::payroll_reports
