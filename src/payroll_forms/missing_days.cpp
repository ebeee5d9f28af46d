/*
 * Selects the month's payroll rows for the missing-days form by adding conditions to a single
 * query, and works out the daily base of a row.
 */
#include "payroll_forms/missing_days.h"

namespace velmora::payroll_forms {

std::vector<Row> missingDayRows(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& r)
{
    Where w(QStringLiteral("bordro_ay"), month.text());
    w.and_(QStringLiteral("ucretsizizin"), Cmp::Gt, 0);
    // Joined with the leave condition: 5 unpaid days with 25 SGK days is listed, while 30 SGK days
    // is not.
    w.and_(QStringLiteral("ssk_gun"), Cmp::Lt, 30);
    if (r.workplaceOn())
        w.and_(QStringLiteral("isyeri"), r.workplace);
    if (r.departmentOn())
        w.and_(QStringLiteral("calis_bolum"), r.department);
    if (r.retiredChecked && r.retired == QLatin1String("Emekli"))
        w.and_(QStringLiteral("emekli"), QStringLiteral("E"));
    else if (r.retiredChecked && r.retired == QLatin1String("Normal"))
        w.and_(QStringLiteral("emekli"), QStringLiteral("H"));
    if (r.missingOn())
        w.and_(QStringLiteral("eksikgunnedeni"), r.missingCode());
    return RowStore(db, QStringLiteral("bordro")).list(w, {Order{QStringLiteral("personel_kodu")}});
}

double missingDayDailyBase(const Row& row)
{
    const double base = row.number(QStringLiteral("ssk_matrahi"));
    const double days = row.number(QStringLiteral("ssk_gun"));
    // A base of 30000 over 20 days gives 1500; with 0 days the test also prevents a division by
    // zero.
    return base > 0 && days > 0 ? base / days : row.number(QStringLiteral("yevmiye"));
}

} // namespace velmora::payroll_forms
