#include "personnel/later_months.h"

#include "common/database.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace velmora {

namespace {
// The month-keyed tables a later month writes for a person, each when the file has it.
QStringList laterMonthTables(const QSqlDatabase& db)
{
    QStringList out;
    const QStringList present = db.tables();
    for (const char* t : {"bordro", "aypuantaj"})
        if (present.contains(QString::fromLatin1(t), Qt::CaseInsensitive))
            out << QString::fromLatin1(t);
    return out;
}
} // namespace

QSet<QString> personsOfLaterMonths(const QSqlDatabase& db, const WorkingPeriod& month)
{
    QSet<QString> out;
    for (const QString& t : laterMonthTables(db)) {
        QSqlQuery q = exec(db, QStringLiteral("SELECT DISTINCT personel_kodu FROM %1 WHERE bordro_ay > ?").arg(t), {month.text()});
        while (q.next())
            out.insert(q.value(0).toString());
    }
    return out;
}

bool laterMonthHolds(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode)
{
    for (const QString& t : laterMonthTables(db)) {
        QSqlQuery q = exec(db, QStringLiteral("SELECT 1 FROM %1 WHERE personel_kodu = ? AND bordro_ay > ? LIMIT 1").arg(t),
                           {personCode, month.text()});
        if (q.next())
            return true;
    }
    return false;
}

std::vector<ComputedMonth> computedMonthsOf(const QSqlDatabase& db, const QStringList& codes, const WorkingPeriod& from)
{
    std::vector<ComputedMonth> out;
    if (codes.isEmpty() || !db.tables().contains(QStringLiteral("bordro"), Qt::CaseInsensitive))
        return out;
    QHash<QString, QSet<QString>> byMonth; // month text -> codes
    const QSet<QString> wanted(codes.begin(), codes.end());
    QSqlQuery q = exec(db, QStringLiteral("SELECT DISTINCT bordro_ay, personel_kodu FROM bordro WHERE bordro_ay >= ?"), {from.text()});
    while (q.next())
        if (wanted.contains(q.value(1).toString()))
            byMonth[q.value(0).toString()].insert(q.value(1).toString());
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it)
        if (const auto m = WorkingPeriod::fromText(it.key()))
            out.push_back({*m, int(it.value().size())});
    std::sort(out.begin(), out.end(), [](const ComputedMonth& a, const ComputedMonth& b) { return a.month < b.month; });
    return out;
}

} // namespace velmora
