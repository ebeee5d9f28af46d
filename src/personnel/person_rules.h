#pragma once
#include "personnel/person_row.h"

#include <QString>

namespace velmora {

// The card's edit rules on a person, as plain functions of the row, so that the card, the
// quick-entry grid and the saver apply one rule each. Each returns whether the row changed.

// "Emekli mi" set to E with a plain document type ("01" or "00"): a retired person pays the
// social-security support premium, document type "02".
bool retiredDocumentType(PersonRow& row);
// Before a post: the retired rule above, then `emekli` follows the document type ("E" for "02").
void applyRetirement(PersonRow& row);
// A workplace chosen: its SGK hazard class goes with it, unless the workplace has none.
bool copyWorkplaceHazard(PersonRow& row, const QString& workplaceHazard);
// "Çıkış tarihi ve nedeni sil": the exit date and its reason are cleared together.
bool clearExit(PersonRow& row);

} // namespace velmora
