#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace velmora {

// Value sets of the card's choices: (stored value, shown text).
using Choices = QList<QPair<QString, QString>>;

Choices exitReasonChoices();   // `istencikisnedeni`: "01- Deneme süreli ..." stored as "01"
Choices documentTypeChoices(); // `SSKbelgeturu`
Choices lawChoices();          // `SSKkanunno`
QStringList schoolTypes();     // `cocuk.okulturu`
QStringList bankNames();       // `banka_adi`: the thirty banks the card offers (any other may be typed)

} // namespace velmora
