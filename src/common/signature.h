#pragma once
#include <QByteArray>
#include <QString>

namespace velmora {

// Downloaded archives carry a detached Ed25519 signature (64 bytes, the file at the archive's
// address + ".sig"), checked against the maker's public key (32 bytes) shipped in the program
// folder as `guncelleme.pub`; an installation can replace that file with its own key.
inline const QString kUpdatePublicKeyFile = QStringLiteral("guncelleme.pub");

// The shipped public key file (the program folder's `guncelleme.pub`), unless a test points
// elsewhere with setUpdatePublicKeyPath.
QString updatePublicKeyPath();
void setUpdatePublicKeyPath(const QString& path); // empty: back to the shipped file

// True only when `signature` is a valid Ed25519 signature of the whole file under the key.
// A missing file, key or signature, or one of the wrong length, gives false.
bool verifyFileSignature(const QString& file, const QByteArray& signature, const QByteArray& publicKey);
// The same with the signature and key read from files.
bool verifyFileSignature(const QString& file, const QString& signatureFile, const QString& publicKeyFile);

} // namespace velmora
