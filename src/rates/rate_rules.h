#pragma once
#include "common/working_period.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace velmora::rates {

// One row of `vergi`: field name -> value; a null value is an empty field.
using RatesRow = QVariantMap;

bool isEmptyField(const RatesRow& row, const QString& field);
// The field as a number; an empty field is 0.
double numberOf(const RatesRow& row, const QString& field);

// ---- brackets ----
// Bracket k (2..6) starts one kuruş after the end of bracket k-1, but only when bracket k has
// a rate; nullopt when the rule does not apply.
std::optional<double> nextBracketStart(const RatesRow& row, int k);
// The brackets whose start is refreshed when the edit of `field` is left.
QList<int> bracketRulesOnLeaving(const QString& field);
// Runs the bracket rules of leaving `field`; true when a value changed.
bool applyBracketRules(RatesRow& row, const QString& field);
// A bracket without a rate takes no part in the tax: its amounts are cleared on save.
void clearUnusedBrackets(RatesRow& row);

// ---- premium totals ----
// The total SGK shares are always the sums of the four premium parts.
double employeeShareTotal(const RatesRow& row);
double employerShareTotal(const RatesRow& row);
bool refreshesEmployeeTotal(const QString& field);
bool refreshesEmployerTotal(const QString& field);
// Runs the total rules of leaving `field`; true when a value changed.
bool applyPremiumTotalRules(RatesRow& row, const QString& field);

// Every rule the editor runs before a row is stored: both totals and the unused brackets.
void applySaveRules(RatesRow& row);

// ---- periods ----
struct RatesPeriod {
    qint64 key = 0;   // `void`; 0 for a row not stored yet
    QDate start;      // `bastarihi`
    QDate end;        // `bittarih`
};

// A period typed without an end lasts a year.
QDate defaultPeriodEnd(const QDate& start);
// The days a stored period claims: a row without an end date claims the default year.
std::optional<std::pair<QDate, QDate>> claimedDays(const RatesPeriod& p);
// Stored periods sharing at least one day with `edited` (other rows only). Any overlap
// counts, so no month can ever be covered by two rows.
QList<RatesPeriod> overlappingPeriods(const QList<RatesPeriod>& stored, const RatesPeriod& edited);
// The refusal shown for one overlapping period.
QString overlapMessage(const RatesPeriod& other);
// The same for every overlapping period at once, each period listed and the advice given once;
// a non-empty `caption` names the date box the refused date was typed into.
QString overlapMessage(const QList<RatesPeriod>& others, const QString& caption = {});
// Shown when a period ends before it starts.
QString endBeforeStartMessage();
// The row's period covers every day of the month.
bool coversMonth(const RatesPeriod& p, const WorkingPeriod& month);

} // namespace velmora::rates
