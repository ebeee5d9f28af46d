#pragma once
#include "common/row_store.h"
#include "common/working_period.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace velmora::reporting {
class MemoryTable;
}

namespace velmora::payroll_forms {

// The labour-office notification lists: Ek-1 the persons hired in the month, Ek-2 those
// who left in it. They read the personnel cards, every card whatever the report restrictions.
enum class EkListKind { Hires, Leavers };

inline const QString kEkListDataset = QStringLiteral("ffQuery7");
inline const QString kMsgNoHires = QStringLiteral("Bu aya ait işçi girişi mevcut değil!");
inline const QString kMsgNoLeavers = QStringLiteral("Bu aya ait işçi çıkışı mevcut değil!");

// The ministry's exit-reason code of an SGK exit reason ("04" → "02"); empty for any code
// outside "01" to "22".
QString exitReasonCode(const QString& istencikisnedeni);

// Whether a card belongs on the list: its hire (Ek-1) or exit (Ek-2) date lies in the month,
// first and last day included.
bool ekListAccepts(EkListKind kind, const Row& persRow, const WorkingPeriod& month);

// The cards of the list by `pkod`, each with `cikisnedenikodu`.
std::vector<Row> ekListPersons(const QSqlDatabase& db, EkListKind kind, const WorkingPeriod& month);
std::shared_ptr<reporting::MemoryTable> ekListTable(const std::vector<Row>& persons);

} // namespace velmora::payroll_forms
