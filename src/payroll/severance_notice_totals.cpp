/*
 * Reads severance and notice pay from `bordro` for one month or three with a single query and sums
 * it in memory. The month slots are laid out first, each month taken adds a clause and its values
 * to the query, and each row read goes to the slot whose month text it carries. A failed query
 * throws DbError, so the caller never gets partial totals.
 */
#include "payroll/severance_notice_totals.h"

#include "common/database.h"
#include "common/rounding.h"
#include "payroll/minimum_wage_class.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora::payroll {

SeveranceNoticeTotals KidemIhbarBul(const QSqlDatabase& db, const WorkingPeriod& month, bool threeMonths, double asgariucret,
                                    const BordroRestriction& rows)
{
    SeveranceNoticeTotals t;
    t.threeMonths = threeMonths;
    t.months[0].month = month;
    t.months[1].month = month.previous();
    t.months[2].month = month.previous().previous();
    const int taken = threeMonths ? 3 : 1;
    QStringList months;
    QVariantList values;
    // Clauses and values grow together: the shared list is passed on for each month, so the clause
    // order here is also the order in which the values are bound below.
    for (int i = 0; i < taken; ++i)
        months << QStringLiteral("(") + rows.sql(t.months[size_t(i)].month, values) + QStringLiteral(")");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT bordro_ay, kidem_tazminati, kidem_tazminati_dv, ihbar_tazminati, ihbar_tazminati_dv, "
                             "ihbar_tazminati_gv, yevmiye FROM bordro WHERE (%1) "
                             "AND (kidem_tazminati > 0 OR ihbar_tazminati > 0)")
                  .arg(months.join(QStringLiteral(" OR "))));
    for (const QVariant& v : std::as_const(values))
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(QStringLiteral("Kıdem ve ihbar tazminatı toplamları okunamadı."), q.lastError().text());
    const qint64 key = minimumDailyWageKey(asgariucret);
    // Amounts add up in whole kuruş.
    const auto add = [](double& sum, const QVariant& v) { sum = double(toKurus(sum) + toKurus(v.toDouble())) / 100.0; };
    while (q.next()) {
        const QString ay = q.value(0).toString();
        for (int i = 0; i < taken; ++i) {
            SeveranceNoticeMonth& m = t.months[size_t(i)];
            if (m.month.text() != ay)
                continue;
            const bool atMinimum = minimumWageClass(q.value(6).toDouble(), key) == MinimumWageClass::Minimum;
            // The query admits a row for either payment, so each is tested again. A row with both
            // counts once in each group, and a null amount reads as 0 and is skipped.
            if (q.value(1).toDouble() > 0) {
                add(m.severance, q.value(1));
                add(m.severanceStamp, q.value(2));
                ++m.severanceCount;
                m.severanceAtMinimum += atMinimum ? 1 : 0;
            }
            if (q.value(3).toDouble() > 0) {
                add(m.notice, q.value(3));
                add(m.noticeStamp, q.value(4));
                add(m.noticeIncomeTax, q.value(5));
                ++m.noticeCount;
                m.noticeAtMinimum += atMinimum ? 1 : 0;
            }
        }
    }
    return t;
}

} // namespace velmora::payroll
