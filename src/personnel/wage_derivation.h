#pragma once
#include "common/working_period.h"
#include "personnel/person_row.h"
#include "rates/payroll_params.h"

#include <QString>
#include <optional>

namespace velmora {

// The card's gross for the person's monthly net, to the kuruş, by the payroll's own
// net-to-gross for a full month, so the card and the payroll run agree. Every derivation on
// the card goes through here.
double grossFromNet(const PayrollParams& p, double net, const PersonRow& row);

// Where a gross stands against the SGK floor and the minimum wage.
enum class WageLevel { Ok, BelowFloor, BelowMinimum, BelowBoth };
WageLevel wageLevel(double gross, const PayrollParams& p);
// The question asked before a gross below the floor or the minimum wage is taken; empty for Ok.
QString wageLevelQuestion(WageLevel level);

bool isNetWage(const PersonRow& row); // `ucret_bruttenmi` "H" or "A"

// Exit of the net-wage edit: the gross for the typed net, when the gross is below 1, the net
// is above 0 and the wage is net; none otherwise. The caller asks wageLevelQuestion.
std::optional<double> netExitGross(const PersonRow& row, const PayrollParams& p);

// Fills the gross from the net without questions (save). True when it acted.
bool BrutBul(PersonRow& row, const PayrollParams& p);
// Fills the monthly net (then the gross) or the gross from the daily wage. True when it acted.
bool GunlukBul(PersonRow& row, const PayrollParams& p);

} // namespace velmora
