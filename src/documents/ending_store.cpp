/*
 * Offers a computed severance or notice amount for storing on the person's row, and sums a
 * person's missing days from the payroll or the daily-leave table. The two offer functions differ
 * only in their question and columns: both pass these to one shared routine, which checks the exit
 * date, asks, writes and reports the outcome. The two day counts likewise share one SUM query.
 * Nothing is kept between calls, and database failures of that query leave as DbError.
 */
#include "documents/ending_store.h"

#include "common/database.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/prompter.h"
#include "leave/leave_schema.h"
#include "personnel/pers_schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora::documents {

namespace {

// The amounts as the form prints them, each on its line, above the question: the clerk sees what
// would be stored before answering.
QString amountLines(const QList<std::pair<QString, double>>& amounts)
{
    QString text;
    // Each amount gets its own line, such as "Gelir Vergisi : ... TL"; the extra break after the
    // loop leaves a blank line before the question.
    for (const auto& [caption, amount] : amounts)
        text += caption + QStringLiteral(" : ") + formatMoney(amount) + QStringLiteral(" TL\n\r");
    return text + QStringLiteral("\n\r");
}

StoreOutcome offer(const QSqlDatabase& db, qint64 pid, bool hasExit, const QString& question, const Row& values,
                   Row* stored)
{
    // Without an exit date the clerk is not even asked, so the form can be previewed without
    // touching the row.
    if (!hasExit)
        return StoreOutcome::NotAsked;
    switch (prompter().yesNoCancel(question, Icon::Question)) {
    case Answer::Yes: break;
    case Answer::No: return StoreOutcome::Declined;
    case Answer::Cancel: return StoreOutcome::Cancelled;
    }
    RowStore store(db, pers::table);
    // A key of 0 or less never reaches the database, and an update that does not report exactly
    // one row counts as a missing person.
    if (pid <= 0 || store.updateWhere(Where(QStringLiteral("pid"), pid), values) != 1) {
        prompter().error(kEndingPersonMissing);
        return StoreOutcome::NotFound;
    }
    // Filled only after the update succeeded; on every other outcome the caller's row stays as it
    // was.
    if (stored)
        *stored = values;
    return StoreOutcome::Stored;
}

double sumOf(const QSqlDatabase& db, const QString& table, const QString& column, const QString& codeColumn,
             const QString& pkod)
{
    const RowStore store(db, table);
    QVariantList values;
    // whereSql supplies the bound values along with its text, so the statement must be built
    // before the binding loop runs.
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

QString severanceStoreQuestion(double amount, double stampTax)
{
    return amountLines({{QStringLiteral("Kıdem Tazminatı"), amount},
                        {QStringLiteral("Damga Vergisi"), stampTax},
                        {QStringLiteral("Net Kıdem Tazminatı"), R2(amount - stampTax)}})
        + kSeveranceStoreQuestion;
}

// The net is worked out for display only: 10000 with taxes of 1500 and 75.90 shows 8424.10. Income
// tax comes before stamp tax here but after it in offerNoticeStore, and a swap would compile
// unnoticed.
QString noticeStoreQuestion(double amount, double incomeTax, double stampTax)
{
    return amountLines({{QStringLiteral("İhbar Tazminatı"), amount},
                        {QStringLiteral("Gelir Vergisi"), incomeTax},
                        {QStringLiteral("Damga Vergisi"), stampTax},
                        {QStringLiteral("Net İhbar Tazminatı"), R2(amount - (incomeTax + stampTax))}})
        + kNoticeStoreQuestion;
}

StoreOutcome offerSeveranceStore(const QSqlDatabase& db, qint64 pid, bool hasExit, double amount, double stampTax,
                                 Row* stored)
{
    return offer(db, pid, hasExit, severanceStoreQuestion(amount, stampTax),
                 Row{{QStringLiteral("odenen_kidem_tazminati"), amount}, {QStringLiteral("kidem_tazminati_dv"), stampTax}},
                 stored);
}

StoreOutcome offerNoticeStore(const QSqlDatabase& db, qint64 pid, bool hasExit, double amount, double stampTax,
                              double incomeTax, Row* stored)
{
    return offer(db, pid, hasExit, noticeStoreQuestion(amount, incomeTax, stampTax),
                 Row{{QStringLiteral("odenen_ihbar_tutari"), amount},
                     {QStringLiteral("ihbar_tazminati_dv"), stampTax},
                     {QStringLiteral("ihbar_tazminati_gv"), incomeTax}},
                 stored);
}

// No period is filtered, so the sum spans the person's whole payroll history in the table.
double missingDaysFromPayroll(const QSqlDatabase& companyDb, const QString& pkod)
{
    return sumOf(companyDb, QStringLiteral("bordro"), QStringLiteral("ucretsizizin"), QStringLiteral("personel_kodu"), pkod);
}

// Needs the leave file's connection; the person's code is in the column pkod here, not
// personel_kodu as in the payroll.
double missingDaysFromDailyLeave(const QSqlDatabase& leaveDb, const QString& pkod)
{
    return sumOf(leaveDb, leave::kRegisterTable, QStringLiteral("izin_gun"), QStringLiteral("pkod"), pkod);
}

} // namespace velmora::documents
