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

// The wage and SGK fields the saver, the wage rules and the card all read and write.
inline const QString brut = QStringLiteral("aldigi_ucret_brut");
inline const QString net = QStringLiteral("aldigi_ucret_net");
inline const QString bruttenmi = QStringLiteral("ucret_bruttenmi");
inline const QString gunluk = QStringLiteral("gunluk_ucret");
inline const QString gunluktenmi = QStringLiteral("gunluk_ucrettenmi");
inline const QString saatlik = QStringLiteral("bostutar1"); // "Saat Ücreti", the hourly wage
inline const QString belgeTuru = QStringLiteral("SSKbelgeturu");
inline const QString kanunNo = QStringLiteral("SSKkanunno");
inline const QString emekli = QStringLiteral("emekli");
} // namespace pers

// The columns of a declared company table, in declaration order.
QStringList declaredColumns(const QString& table);

} // namespace velmora
