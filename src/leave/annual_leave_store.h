#pragma once
#include <functional>
#include "common/row_store.h"
#include "common/working_period.h"
#include "leave/annual_leave_rules.h"
#include "leave/annual_leave_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>
#include <variant>
#include <vector>

namespace velmora::leave {

// The seniority brackets of a month's `vergi` row, or the rates loader's message when no single
// row covers the month (then nothing is computed).
using BracketsOrMessage = std::variant<LeaveBrackets, QString>;
BracketsOrMessage loadLeaveBrackets(const QSqlDatabase& ratesDb, const WorkingPeriod& month);
// The open company's rates for the working month.
BracketsOrMessage workingMonthBrackets();

// The annual leave tables and the register sums they read, on the company's leave file. Every
// person code, number, year and date is bound.
class AnnualLeaveStore {
public:
    explicit AnnualLeaveStore(QSqlDatabase leaveDb);
    QSqlDatabase db() const { return m_db; }

    // A person's entitlements by code, oldest year first.
    std::vector<AnnualRow> entitlements(const QString& pkod) const;
    std::optional<AnnualRow> entitlement(qint64 izid) const;
    // The usages of a person's entitlement year, by first day.
    std::vector<AnnualRow> usages(const QString& pkod, int year) const;
    std::optional<AnnualRow> usage(qint64 izid) const;
    int usageCount(qint64 entitlementId) const;

    qint64 insertEntitlement(const AnnualRow& r);
    void updateEntitlement(const AnnualRow& r);
    // The same through `beforeWrite` (which may change the row or refuse: its text returned,
    // nothing written).
    QString updateEntitlement(const AnnualRow& r, const std::function<QString(Row&)>& beforeWrite);
    bool removeEntitlement(qint64 izid);
    // The used days and the usage text of an entitlement alone (a usage's save): what another
    // copy changed of its other fields stays.
    void updateEntitlementUse(const AnnualRow& r);
    qint64 insertUsage(const AnnualRow& r);
    void updateUsage(const AnnualRow& r);
    QString updateUsage(const AnnualRow& r, const std::function<QString(Row&)>& beforeWrite);
    bool removeUsage(qint64 izid);

    // The register's days (`izin_gun`) by reason for a person's leaves starting in [from, before).
    std::vector<ReasonDays> registerDays(int perno, const QDate& from, const QDate& before) const;

    // Another company or year under the same connection: the statements prepared on the
    // previous file are dropped with it.
    void reopen();

    RowStore& entitlementStore() { return m_entitlements; }
    RowStore& usageStore() { return m_usages; }

private:
    // A new row of every listed field; the row layer keeps the statement prepared, since the
    // automatic runs append tens of thousands of rows.
    static qint64 append(RowStore& table, const AnnualRow& r, FieldList<AnnualRow> fields);
    QSqlDatabase m_db;
    mutable RowStore m_entitlements;
    mutable RowStore m_usages;
    mutable RowStore m_register;
};

} // namespace velmora::leave
