/*
 * Applies the card's edit rules to a person's row in memory; nothing is stored here. Most of them
 * keep the retired flag and the document type in step, and the others handle the workplace's
 * hazard class and the exit fields.
 */
#include "personnel/person_rules.h"

#include "personnel/pers_schema.h"

namespace velmora {

void setNewPersonSgkDefaults(PersonRow& row)
{
    row.set(pers::emekli, QStringLiteral("H"));
    row.set(pers::belgeTuru, kPlainDocumentType);
    row.set(pers::kanunNo, kDefaultLaw);
}

bool retiredDocumentType(PersonRow& row)
{
    // A type other than these plain ones was chosen for a reason of its own and is not
    // overwritten.
    const QString belge = row.text(pers::belgeTuru).trimmed();
    if (row.text(pers::emekli) != QLatin1String("E")
        || (!belge.isEmpty() && belge != kPlainDocumentType && belge != QLatin1String("00")))
        return false;
    row.set(pers::belgeTuru, kRetiredDocumentType);
    return true;
}

bool notRetiredDocumentType(PersonRow& row)
{
    if (row.text(pers::emekli) != QLatin1String("H") || row.text(pers::belgeTuru) != kRetiredDocumentType)
        return false;
    row.set(pers::belgeTuru, kPlainDocumentType);
    return true;
}

bool retirementFromDocumentType(PersonRow& row)
{
    const QString flag = row.text(pers::belgeTuru) == kRetiredDocumentType ? QStringLiteral("E") : QStringLiteral("H");
    if (row.text(pers::emekli) == flag)
        return false;
    row.set(pers::emekli, flag);
    return true;
}

void applyRetirement(PersonRow& row)
{
    // The order matters. "E" with "01" first becomes "02" and keeps its "E"; the other way round,
    // "01" would turn the flag to "H". "E" with another type keeps the type and ends as "H".
    retiredDocumentType(row);
    retirementFromDocumentType(row);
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
    // Read before clearing, since afterwards both fields are empty.
    const bool had = !row.isEmpty(QStringLiteral("cikis_tarihi")) || !row.isEmpty(QStringLiteral("istencikisnedeni"));
    row.clear(QStringLiteral("cikis_tarihi"));
    row.clear(QStringLiteral("istencikisnedeni"));
    return had;
}

} // namespace velmora
