#pragma once
#include <QString>
#include <QStringList>

namespace velmora {

// The declaration editor's four code list files (Windows-1254 comma text, one row a line).
inline const QString kTurKoduFile = QStringLiteral("TurKodu.txt");
inline const QString kVergiDaireleriFile = QStringLiteral("VergiDaireleri.txt");
inline const QString kTicaretSicilFile = QStringLiteral("TicaretSicilMudurlugu.txt");
inline const QString kUlkeKodlariFile = QStringLiteral("UlkeKodlari.txt");
const QStringList& codeListFiles();

// The folder `Kodlar/` under the data root, where downloaded code lists are kept.
QString updatedCodeListFolder();
// The one place the code lists are read from: a downloaded list under the data root comes
// before the one shipped in the program folder's `Kodlar/`.
QString codeListPath(const QString& file);

} // namespace velmora
