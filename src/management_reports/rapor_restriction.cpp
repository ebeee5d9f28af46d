/*
 * Decides which leave and severance records the reporting window's filter lets through, either for
 * values in memory or as an SQL condition. Both ways read the same two pair states and apply the
 * same rules, so a rule changed in one must be changed in the other.
 */
#include "management_reports/rapor_restriction.h"

#include "common/schema.h"

#include <QStringList>

namespace velmora::management {

namespace {

RaporRestriction::Pair pairOf(bool checked, const QString& text)
{
    // The box decides first: text left in the combo of an unchecked box is ignored.
    if (!checked)
        return RaporRestriction::Pair::Unset;
    return text.isEmpty() ? RaporRestriction::Pair::Neither : RaporRestriction::Pair::Set;
}

} // namespace

RaporRestriction::Pair RaporRestriction::workplacePair() const { return pairOf(workplaceChecked, workplace); }
RaporRestriction::Pair RaporRestriction::departmentPair() const { return pairOf(departmentChecked, department); }

bool RaporRestriction::passes(const QString& isyeri, const QString& bolum, bool hasExit) const
{
    const Pair w = workplacePair(), d = departmentPair();
    // Tested before the leavers rule, because this state lifts that rule too.
    if (w == Pair::Neither || d == Pair::Neither)
        return true;
    if (leaversOff && hasExit)
        return false;
    if (w == Pair::Set && isyeri != workplace)
        return false;
    if (d == Pair::Set && bolum != department)
        return false;
    return true;
}

QString RaporRestriction::sql(QVariantList& values, const QString& prefix) const
{
    const Pair w = workplacePair(), d = departmentPair();
    if (w == Pair::Neither || d == Pair::Neither)
        return {};
    QStringList parts;
    // An empty exit date may be stored as NULL or as an empty string.
    if (leaversOff) {
        const QString exit = prefix + quoteIdent(QStringLiteral("cikis_tarihi"));
        parts << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(exit);
    }
    if (w == Pair::Set) {
        parts << prefix + quoteIdent(QStringLiteral("isyeri")) + QStringLiteral(" = ?");
        // Values are appended in the order of their question marks.
        values << workplace;
    }
    if (d == Pair::Set) {
        parts << prefix + quoteIdent(QStringLiteral("calistigi_bolum")) + QStringLiteral(" = ?");
        values << department;
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace velmora::management
