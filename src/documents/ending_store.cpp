#include "documents/ending_store.h"

#include "common/database.h"
#include "common/prompter.h"
#include "leave/leave_schema.h"
#include "personnel/pers_schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora::documents {

namespace {

StoreOutcome offer(const QSqlDatabase& db, qint64 pid, bool hasExit, const QString& question, const Row& values,
                   Row* stored)
{
    if (!hasExit)
        return StoreOutcome::NotAsked;
    if (prompter().yesNoCancel(question, Icon::Question) != Answer::Yes)
        return StoreOutcome::Declined;
    RowStore store(db, pers::table);
    if (pid <= 0 || store.updateWhere(Where(QStringLiteral("pid"), pid), values) != 1) {
        prompter().error(kEndingPersonMissing);
        return StoreOutcome::NotFound;
    }
    if (stored)
        *stored = values;
    return StoreOutcome::Stored;
}

double sumOf(const QSqlDatabase& db, const QString& table, const QString& column, const QString& codeColumn,
             const QString& pkod)
{
    const RowStore store(db, table);
    QVariantList values;
    const QString sql = QStringLiteral("SELECT SUM(") + store.columnSql(column) + QStringLiteral(") FROM ") +
                        store.tableSql() + store.whereSql(Where(codeColumn, pkod), values);
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(q.lastError().text());
    return q.next() ? q.value(0).toDouble() : 0.0;
}

} // namespace

StoreOutcome offerSeveranceStore(const QSqlDatabase& db, qint64 pid, bool hasExit, double amount, double stampTax,
                                 Row* stored)
{
    return offer(db, pid, hasExit, kSeveranceStoreQuestion,
                 Row{{QStringLiteral("odenen_kidem_tazminati"), amount}, {QStringLiteral("kidem_tazminati_dv"), stampTax}},
                 stored);
}

StoreOutcome offerNoticeStore(const QSqlDatabase& db, qint64 pid, bool hasExit, double amount, double stampTax,
                              double incomeTax, Row* stored)
{
    return offer(db, pid, hasExit, kNoticeStoreQuestion,
                 Row{{QStringLiteral("odenen_ihbar_tutari"), amount},
                     {QStringLiteral("ihbar_tazminati_dv"), stampTax},
                     {QStringLiteral("ihbar_tazminati_gv"), incomeTax}},
                 stored);
}

double missingDaysFromPayroll(const QSqlDatabase& companyDb, const QString& pkod)
{
    return sumOf(companyDb, QStringLiteral("bordro"), QStringLiteral("ucretsizizin"), QStringLiteral("personel_kodu"), pkod);
}

double missingDaysFromDailyLeave(const QSqlDatabase& leaveDb, const QString& pkod)
{
    return sumOf(leaveDb, leave::kRegisterTable, QStringLiteral("izin_gun"), QStringLiteral("pkod"), pkod);
}

} // namespace velmora::documents
