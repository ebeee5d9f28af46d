#pragma once
#include "common/row_store.h"
#include "common/working_period.h"

#include <QString>

namespace velmora::payroll {

// The report restrictions of the payroll window: pairs of a combo text and its "Seç" box.
// The grid, every total and every payroll report select the month's rows through this one
// object, so a list and its totals always hold the same rows. Values are bound, never spliced.
struct BordroRestriction {
    bool workplaceChecked = false;
    QString workplace; // `isyeri`
    bool departmentChecked = false;
    QString department; // `calis_bolum`
    bool retiredChecked = false;
    QString retired; // "Emekli" or "Normal"
    bool missingChecked = false;
    QString missing; // a missing-day reason such as "01 İstirahat"; read by the reports that ask for it

    // A pair restricts when its box is checked and its combo holds text; the retired pair needs
    // at least two characters (the grid's rule, which the totals follow too).
    bool workplaceOn() const { return workplaceChecked && !workplace.isEmpty(); }
    bool departmentOn() const { return departmentChecked && !department.isEmpty(); }
    bool retiredOn() const { return retiredChecked && retired.size() >= 2; }
    bool missingOn() const { return missingChecked && missing.size() >= 2; }
    bool any() const { return workplaceOn() || departmentOn() || retiredOn(); }

    // "E" for exactly "Emekli", "H" for any other text.
    QString retiredCode() const { return retired == QLatin1String("Emekli") ? QStringLiteral("E") : QStringLiteral("H"); }
    // The two-character code of the missing-day reason.
    QString missingCode() const { return missing.left(2); }

    // The month's rows that pass: `bordro_ay` and the active pairs, exact text comparisons.
    Where where(const WorkingPeriod& month) const;
    // The same as an SQL condition over `bordro` for aggregate queries ("b." style prefix
    // optional); the values are appended to `values` in order.
    QString sql(const WorkingPeriod& month, QVariantList& values, const QString& prefix = {}) const;
    // Whether a stored `bordro` row passes (month not tested).
    bool passes(const Row& row) const;
};

} // namespace velmora::payroll
