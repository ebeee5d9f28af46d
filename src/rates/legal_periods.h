#pragma once
#include "common/working_period.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velmora {

// The dates at which the wage-tax rules changed, named once; every computation asks these
// instead of comparing years.

// From January 2022 the minimum wage is exempt from income tax and stamp tax (Law 7338:
// Income Tax Law art. 23/18, Stamp Tax Law table (2) IV-38).
bool minimumWageExempt(const WorkingPeriod& month);

// The minimum living allowance (AGİ) was paid up to December 2021 (Law 7338 repealed Income
// Tax Law art. 32 from 2022).
bool agiPaid(const WorkingPeriod& month);

// How the AGİ raises a net that falls below the legal minimum net in a month.
struct AgiCompletion {
    enum class Target {
        None,           // no completion this month
        Fixed,          // a fixed net announced for the month
        NetMinimumWage, // the net minimum wage of the month's parameters
    };
    Target target = Target::None;
    double amount = 0;                 // the fixed net
    bool addsEarlierShortfall = false; // the person's earlier shortfall of the year is added
};
// From the shipped dated data file `data/legal/agi_completion.json`.
AgiCompletion agiCompletion(const WorkingPeriod& month);

// A period of that file: from its first to its last day, the net a low net is raised to.
struct AgiCompletionPeriod {
    QDate start, end;
    AgiCompletion rule;
};
// The periods of a file of that form; shipped::DataFileError when it cannot be used.
QList<AgiCompletionPeriod> agiCompletionPeriodsFrom(const QString& file);
// The rule of `month` among `periods` (none when the AGİ was not paid or no period covers it).
AgiCompletion agiCompletionIn(const QList<AgiCompletionPeriod>& periods, const WorkingPeriod& month);

} // namespace velmora
