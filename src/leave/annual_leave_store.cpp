/*
 * Reads and writes the annual leave tables and sums the days of the leave register, all over one
 * connection to the leave file. Rows pass between the row layer and AnnualRow through the field
 * lists of the schema. Saves come in three strengths: a plain update of the listed fields, one
 * that lets a callback change or refuse the row inside a transaction, and one that touches only
 * the use of an entitlement. The seniority brackets come from the separate rates database, either
 * complete or as a message to show.
 */
#include "leave/annual_leave_store.h"

#include "common/database.h"

#include <QSqlError>
#include "common/session.h"
#include "leave/leave_schema.h"
#include "rates/month_params.h"
#include "rates/rates_store.h"

namespace velmora::leave {

BracketsOrMessage loadLeaveBrackets(const QSqlDatabase& ratesDb, const WorkingPeriod& month)
{
    using rates::RatesFailure;
    // The connection is tested before the period because the rates store below needs an open
    // database. Each failure leaves as its text in the variant, so a caller must check which of
    // the two it holds before using the brackets.
    if (!ratesDb.isValid() || !ratesDb.isOpen())
        return RatesFailure{RatesFailure::Kind::NoDatabase, month, {}}.message();
    if (!month.isValid())
        return RatesFailure{RatesFailure::Kind::NoPeriod, month, {}}.message();
    rates::RatesStore store(ratesDb);
    const auto covering = store.periodsCovering(month.firstDay(), month.lastDay());
    if (covering.isEmpty())
        return RatesFailure{RatesFailure::Kind::NoPeriod, month, {}}.message();
    // Two periods over the same month could give different brackets, so neither is picked; the
    // message receives the periods found.
    if (covering.size() > 1)
        return RatesFailure{RatesFailure::Kind::SeveralPeriods, month, covering}.message();
    const rates::RatesRow row = store.row(covering.front().key);
    LeaveBrackets b;
    for (int k = 1; k <= 4; ++k) {
        // The columns are numbered from 1 and the arrays from 0: yillik_izin1yil and
        // yillik_izin1gun fill position 0.
        b.years[k - 1] = int(rates::numberOf(row, QStringLiteral("yillik_izin%1yil").arg(k)));
        b.days[k - 1] = int(rates::numberOf(row, QStringLiteral("yillik_izin%1gun").arg(k)));
    }
    return b;
}

BracketsOrMessage workingMonthBrackets() { return loadLeaveBrackets(rates::ratesDatabase(), session().period()); }

AnnualLeaveStore::AnnualLeaveStore(QSqlDatabase leaveDb)
    // By their declarations, so the store can be made before the leave file is open (the
    // windows are made at start-up, before a login opens it).
    : m_db(leaveDb), m_entitlements(leaveDb, entitlementTableDef()), m_usages(leaveDb, usageTableDef()),
      m_register(leaveDb, registerTableDef())
{
}

void AnnualLeaveStore::reopen()
{
    // Each new store is built from the old one's table declaration before the assignment replaces
    // it. The members stay in place, so references handed out by entitlementStore and usageStore
    // remain valid.
    m_entitlements = RowStore(m_db, m_entitlements.table());
    m_usages = RowStore(m_db, m_usages.table());
    m_register = RowStore(m_db, m_register.table());
}

namespace {
std::vector<AnnualRow> typed(const std::vector<Row>& rows, FieldList<AnnualRow> fields)
{
    std::vector<AnnualRow> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(fromRow<AnnualRow>(r, fields));
    return out;
}
} // namespace

std::vector<AnnualRow> AnnualLeaveStore::entitlements(const QString& pkod) const
{
    // The order matters to automaticEntitlements, which continues from the last row and so needs
    // the newest year there. Rows of the same year follow their key.
    return typed(m_entitlements.list(Where(QStringLiteral("pkod"), pkod),
                                     {{QStringLiteral("izin_yili")}, {QStringLiteral("izid")}}),
                 entitlementFields());
}

std::optional<AnnualRow> AnnualLeaveStore::entitlement(qint64 izid) const
{
    // A row that was not saved yet has the key 0, so no query is made for it.
    if (izid <= 0)
        return std::nullopt;
    const auto r = m_entitlements.load(izid);
    return r ? std::optional(fromRow<AnnualRow>(*r, entitlementFields())) : std::nullopt;
}

std::vector<AnnualRow> AnnualLeaveStore::usages(const QString& pkod, int year) const
{
    // Selects by code and year, unlike usageCount, which follows yitakipid to one single
    // entitlement.
    return typed(m_usages.list(Where(QStringLiteral("pkod"), pkod).and_(QStringLiteral("izin_yili"), year),
                               {{QStringLiteral("izin_cikis_tarihi")}, {QStringLiteral("izid")}}),
                 usageFields());
}

std::optional<AnnualRow> AnnualLeaveStore::usage(qint64 izid) const
{
    if (izid <= 0)
        return std::nullopt;
    const auto r = m_usages.load(izid);
    return r ? std::optional(fromRow<AnnualRow>(*r, usageFields())) : std::nullopt;
}

int AnnualLeaveStore::usageCount(qint64 entitlementId) const
{
    return m_usages.count(Where(QStringLiteral("yitakipid"), entitlementId));
}

qint64 AnnualLeaveStore::insertEntitlement(const AnnualRow& r)
{
    return append(m_entitlements, r, entitlementFields());
}

qint64 AnnualLeaveStore::append(RowStore& table, const AnnualRow& r, FieldList<AnnualRow> fields)
{
    Row row = toRow(r, fields);
    // Without this the key in the struct, 0 for a fresh row, would be sent along as the row's
    // number.
    row.drop(QStringLiteral("izid")); // the file numbers a new row
    return table.insert(row);
}

void AnnualLeaveStore::updateEntitlement(const AnnualRow& r) { m_entitlements.update(toRow(r, entitlementFields())); }

QString AnnualLeaveStore::updateEntitlement(const AnnualRow& r, const std::function<QString(Row&)>& beforeWrite)
{
    Row row = toRow(r, entitlementFields());
    // The check of another instance's change and the write in one transaction.
    Transaction tx(m_entitlements.db());
    // An empty callback is skipped, since calling an empty std::function throws. The callback gets
    // the row itself, so its changes are what the update writes; a refusal returns before the
    // update and the commit.
    if (beforeWrite)
        if (const QString refusal = beforeWrite(row); !refusal.isEmpty())
            return refusal;
    m_entitlements.update(row);
    tx.commit();
    return {};
}

void AnnualLeaveStore::updateEntitlementUse(const AnnualRow& r)
{
    const Row all = toRow(r, entitlementFields());
    Row row;
    // The key has to be in the list because the update finds its row by it. The other five are the
    // used days and the four text pieces, which must be saved together to stay in step.
    for (const char* c : {"izid", "izin_isgunu", "yenibostext1", "yenibostext2", "yenibostext3", "yenibostext4"})
        row.set(QString::fromLatin1(c), all.value(QString::fromLatin1(c)));
    m_entitlements.update(row);
}

bool AnnualLeaveStore::removeEntitlement(qint64 izid) { return m_entitlements.remove(izid); }

qint64 AnnualLeaveStore::insertUsage(const AnnualRow& r)
{
    return append(m_usages, r, usageFields());
}

void AnnualLeaveStore::updateUsage(const AnnualRow& r) { m_usages.update(toRow(r, usageFields())); }

QString AnnualLeaveStore::updateUsage(const AnnualRow& r, const std::function<QString(Row&)>& beforeWrite)
{
    Row row = toRow(r, usageFields());
    // Works as updateEntitlement does: the callback runs inside the transaction, and any text it
    // returns ends the save with nothing written.
    Transaction tx(m_usages.db());
    if (beforeWrite)
        if (const QString refusal = beforeWrite(row); !refusal.isEmpty())
            return refusal;
    m_usages.update(row);
    tx.commit();
    return {};
}

bool AnnualLeaveStore::removeUsage(qint64 izid) { return m_usages.remove(izid); }

std::vector<ReasonDays> AnnualLeaveStore::registerDays(int perno, const QDate& from, const QDate& before) const
{
    // The end is left out so that windows that meet do not count a leave twice. Up to 01.01.2024,
    // a leave starting on 31.12.2023 counts with all its days, even those in 2024, while one
    // starting on 01.01.2024 does not count.
    const Where w = Where(QStringLiteral("perno"), perno)
                        .and_(QStringLiteral("izin_cikis_tarihi"), Cmp::Ge, from)
                        .and_(QStringLiteral("izin_cikis_tarihi"), Cmp::Lt, before);
    QVariantList values;
    // Only column and table names are put into the text. whereSql adds the person number and the
    // dates to values, so it has to run before exec receives them.
    const QString sql = QStringLiteral("SELECT %1, SUM(%2) FROM %3")
                            .arg(m_register.columnSql(QStringLiteral("izin_nedeni")),
                                 m_register.columnSql(QStringLiteral("izin_gun")), m_register.tableSql()) +
                        m_register.whereSql(w, values) +
                        QStringLiteral(" GROUP BY %1").arg(m_register.columnSql(QStringLiteral("izin_nedeni")));
    QSqlQuery q = exec(m_db, sql, values);
    std::vector<ReasonDays> out;
    // A missing reason arrives as empty text, which missingDayWindow counts under other, and an
    // empty sum becomes 0.
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toInt()});
    return out;
}

} // namespace velmora::leave
