/*
 * Shifts the stored amounts of a month's rows in place, with no new payroll computation. Showing
 * the question first is left to the caller. A changed net no longer ends in 99 or 01, so a second
 * run passes over it.
 */
#include "payroll/kurus_ends.h"

#include "common/database.h"
#include "common/rounding.h"
#include "common/row_store.h"

#include <cstdlib>

namespace velmora::payroll {

int KusuratAyarla(const QSqlDatabase& db, const WorkingPeriod& month)
{
    static const char* const kMoved[] = {"brut_hakedis", "net_hakedis", "net_ucret", "odenecek"};
    RowStore bordro(db, QStringLiteral("bordro"));
    int changed = 0;
    Transaction tx(db);
    for (const Row& r : bordro.list(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("ucret_bruttenmi"), QStringLiteral("H")))) {
        const std::int64_t kurus = std::llabs(toKurus(r.number(QStringLiteral("net_hakedis")))) % 100;
        // A net of 1,234.99 is 123499 kuruş, remainder 99, so the step is 1 and the net becomes
        // 1,235.00.
        const int step = kurus == 99 ? 1 : kurus == 1 ? -1 : 0;
        if (step == 0)
            continue;
        Row update{{QStringLiteral("bid"), r.value(QStringLiteral("bid"))}};
        for (const char* c : kMoved) {
            const QString column = QString::fromLatin1(c);
            // Each column is brought to whole kuruş before the shared step is added, which keeps
            // the differences between the four.
            update.set(column, double(toKurus(r.number(column)) + step) / 100.0);
        }
        if (bordro.update(update))
            ++changed;
    }
    tx.commit();
    return changed;
}

QString kusuratQuestion()
{
    return QStringLiteral("Bu işlem tüm personelleri net maaşları 99 kuruş ve\n\r01 kuruş bitenlerin maaşlarını 1 kuruş yuvarlayacaktır."
                          "\n\r\n\rDevam etmek istediğinize eminmisiniz?");
}

} // namespace velmora::payroll
