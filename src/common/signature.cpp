/*
 * Checks a whole file against a detached Ed25519 signature through libsodium. The overload taking
 * paths loads signature and key and passes them to the one taking bytes, and every failure on the
 * way ends as false. The key path override is shared by the whole process.
 */
#include "common/signature.h"

#include "common/file_io.h"
#include "common/paths.h"

#include <sodium.h>

namespace velmora {

namespace {
QString g_keyPath;
}

QString updatePublicKeyPath()
{
    return g_keyPath.isEmpty() ? Paths::shipped(kUpdatePublicKeyFile) : g_keyPath;
}

void setUpdatePublicKeyPath(const QString& path)
{
    g_keyPath = path;
}

bool verifyFileSignature(const QString& file, const QByteArray& signature, const QByteArray& publicKey)
{
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0)
        return false;
    // libsodium gets both as bare pointers without a length, so a shorter array would be read past
    // its end.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const std::optional<QByteArray> body = readWholeFile(file);
    if (!body)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(body->constData()),
                                       static_cast<unsigned long long>(body->size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

bool verifyFileSignature(const QString& file, const QString& signatureFile, const QString& publicKeyFile)
{
    const std::optional<QByteArray> sig = readWholeFile(signatureFile);
    const std::optional<QByteArray> key = readWholeFile(publicKeyFile);
    if (!sig || !key)
        return false;
    return verifyFileSignature(file, *sig, *key);
}

} // namespace velmora
