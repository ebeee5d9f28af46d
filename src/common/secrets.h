#pragma once
#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

// ---- passwords ----
// User and master passwords are stored as salted one-way hashes (argon2id, libsodium's
// crypto_pwhash_str; the parameters travel inside the hash text). Never store or show the plain text.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& password, const QString& hash);
// True when a stored value is such a hash (and not, say, a plain password of an old file).
bool isPasswordHash(const QString& stored);

// Tests may switch to the cheapest hashing parameters (also set by the environment variable
// VELMORA_FAST_HASH=1). Hashes made either way verify either way.
void setFastPasswordHashing(bool fast);

// ---- stored service credentials ----
// Passwords the program must give back (the e-declaration logins) are enciphered with
// XChaCha20-Poly1305 under a random key of this installation, kept in AnaData/anahtar.key
// (mode 0600, made on first use). Stored form: "v1:" + base64(nonce + ciphertext).
class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString secretKeyPath();
// Empty text stays empty. Throws SecretError when the key file cannot be read or made.
QString encryptSecret(const QString& plain);
// nullopt for text that is not in the stored form, was altered, or was made with another key.
// Empty text gives empty text.
std::optional<QString> decryptSecret(const QString& stored);
// True when the text is in the stored form (so a plain value can be told from an enciphered one).
bool isEncryptedSecret(const QString& stored);

} // namespace velmora
