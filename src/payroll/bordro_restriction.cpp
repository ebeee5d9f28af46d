/*
 * Builds one set of row conditions in three forms: a Where for RowStore, SQL text with bound
 * values, and a test of a loaded row. A pair added to one must be added to the others.
 */
#include "payroll/bordro_restriction.h"

namespace velmora::payroll {

Where BordroRestriction::where(const WorkingPeriod& month) const
{
    Where w(QStringLiteral("bordro_ay"), month.text());
    if (workplaceOn())
        w.and_(QStringLiteral("isyeri"), workplace);
    if (departmentOn())
        w.and_(QStringLiteral("calis_bolum"), department);
    // The code is compared, not the combo text: "Normal" looks for "H", so a row with an empty
    // `emekli` drops out.
    if (retiredOn())
        w.and_(QStringLiteral("emekli"), retiredCode());
    return w;
}

QString BordroRestriction::sql(const WorkingPeriod& month, QVariantList& values, const QString& prefix) const
{
    QString out = prefix + QStringLiteral("bordro_ay = ?");
    values << month.text();
    // Text and value grow together, so the placeholders match `values` in order: "bordro_ay = ?
    // AND isyeri = ?" takes month, then workplace.
    const auto add = [&](const char* column, const QString& value) {
        out += QStringLiteral(" AND ") + prefix + QLatin1String(column) + QStringLiteral(" = ?");
        values << value;
    };
    if (workplaceOn())
        add("isyeri", workplace);
    if (departmentOn())
        add("calis_bolum", department);
    if (retiredOn())
        add("emekli", retiredCode());
    return out;
}

bool BordroRestriction::passes(const Row& row) const
{
    if (workplaceOn() && row.text(QStringLiteral("isyeri")) != workplace)
        return false;
    if (departmentOn() && row.text(QStringLiteral("calis_bolum")) != department)
        return false;
    if (retiredOn() && row.text(QStringLiteral("emekli")) != retiredCode())
        return false;
    return true;
}

} // namespace velmora::payroll
