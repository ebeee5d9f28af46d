#pragma once
#include "personnel/person_row.h"

#include <QString>

namespace velmora {

// The card's edit rules on a person, as plain functions of the row, so that the card, the
// quick-entry grid and the saver apply one rule each. Each returns whether the row changed.

// What a new person starts with, so that the card's boxes show what will be stored and the
// person reaches every declaration: all insurance branches under the SGK law.
inline const QString kPlainDocumentType = QStringLiteral("01");
inline const QString kRetiredDocumentType = QStringLiteral("02"); // social-security support premium
inline const QString kDefaultLaw = QStringLiteral("05510");
// The SGK choices of a new person: not retired, document type "01", law "05510".
void setNewPersonSgkDefaults(PersonRow& row);

// "Emekli mi" set to E with a plain document type ("01", "00" or none yet): a retired person
// pays the social-security support premium, document type "02".
bool retiredDocumentType(PersonRow& row);
// "Emekli mi" set to H on document type "02": back to the plain "01", so that the retired flag
// shown is the one stored (the save makes a "02" person retired).
bool notRetiredDocumentType(PersonRow& row);
// The retired flag as the document type makes it: "E" exactly for "02".
bool retirementFromDocumentType(PersonRow& row);
// Before a post: the retired rule above, then `emekli` follows the document type ("E" for "02").
void applyRetirement(PersonRow& row);
// A workplace chosen: its SGK hazard class goes with it, unless the workplace has none.
bool copyWorkplaceHazard(PersonRow& row, const QString& workplaceHazard);
// "Çıkış tarihi ve nedeni sil": the exit date and its reason are cleared together.
bool clearExit(PersonRow& row);

} // namespace velmora
