#include "personnel/person_rules.h"

#include "personnel/pers_schema.h"

namespace velmora {

bool retiredDocumentType(PersonRow& row)
{
    const QString belge = row.text(pers::belgeTuru);
    if (row.text(pers::emekli) != QLatin1String("E") || (belge != QLatin1String("01") && belge != QLatin1String("00")))
        return false;
    row.set(pers::belgeTuru, QStringLiteral("02"));
    return true;
}

void applyRetirement(PersonRow& row)
{
    retiredDocumentType(row);
    row.set(pers::emekli, row.text(pers::belgeTuru) == QLatin1String("02") ? QStringLiteral("E") : QStringLiteral("H"));
}

bool copyWorkplaceHazard(PersonRow& row, const QString& workplaceHazard)
{
    const QString hazard = workplaceHazard.trimmed();
    if (hazard.isEmpty() || hazard == row.text(QStringLiteral("tehlike_derecesi")))
        return false;
    row.set(QStringLiteral("tehlike_derecesi"), hazard);
    return true;
}

bool clearExit(PersonRow& row)
{
    const bool had = !row.isEmpty(QStringLiteral("cikis_tarihi")) || !row.isEmpty(QStringLiteral("istencikisnedeni"));
    row.clear(QStringLiteral("cikis_tarihi"));
    row.clear(QStringLiteral("istencikisnedeni"));
    return had;
}

} // namespace velmora
