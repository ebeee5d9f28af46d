#pragma once
#include <QString>
#include <QStringList>

namespace velmora {

// Declares `pers`, `cocuk` and `evraklar` of the company file. Start-up and tests call it
// before a company file is opened; running it again is harmless.
void registerPersonnelTables();

// Table and column names used by the personnel code.
namespace pers {
inline const QString table = QStringLiteral("pers");
inline const QString children = QStringLiteral("cocuk");
inline const QString documents = QStringLiteral("evraklar");
} // namespace pers

// The columns of a declared company table, in declaration order.
QStringList declaredColumns(const QString& table);

} // namespace velmora
