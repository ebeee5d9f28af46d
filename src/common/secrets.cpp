/*
 * Hashes passwords one way with Argon2id, and enciphers credentials that must be read back with
 * XChaCha20-Poly1305. The two halves share only the libsodium start-up check and the holder that
 * wipes its bytes. Encrypting makes the key file when it is missing, while decrypting only reads
 * it. Trouble with the library or the key file's content throws SecretError; text that cannot be
 * deciphered, or a missing key while decrypting, gives nullopt. Password hashes do not depend on
 * the key file, but enciphered credentials are lost with it.
 */
#include "common/secrets.h"

#include "common/file_io.h"
#include "common/paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <sodium.h>

namespace velmora {

namespace {

void ensureSodium()
{
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure. The static keeps the outcome, and a failure is not tried again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw SecretError("Şifreleme kitaplığı başlatılamadı.");
}

std::atomic<bool> g_fastHashing{false};

bool fastHashing()
{
    // Either source is enough: setFastPasswordHashing(false) does not override the environment
    // variable.
    return g_fastHashing || qEnvironmentVariableIntValue("VELMORA_FAST_HASH") == 1;
}

// Plain text and key bytes are wiped from memory as soon as they are no longer needed.
struct Wiped {
    QByteArray bytes;
    explicit Wiped(QByteArray b = {}) : bytes(std::move(b)) {}
    ~Wiped()
    {
        // Unlike memset, sodium_memzero is not optimised away before the memory is released.
        // data() detaches a shared QByteArray, so keeping a copy of `bytes` elsewhere would leave
        // the original buffer unwiped.
        if (!bytes.isEmpty())
            sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(bytes.constData()); }
};

constexpr auto kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr auto kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr auto kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// The version is also the additional data, so a text cannot be moved to another format version.
constexpr char kVersion[] = "v1";
// Must stay kVersion plus a colon, since one marks the stored text and the other is authenticated
// with it.
constexpr char kPrefix[] = "v1:";

// Qt reports the current user's rights as separate ReadUser and WriteUser bits, so readKey
// tolerates these too and resets the permissions only when others are set.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// False means only that there is no file. An unreadable or wrongly sized key throws, so
// loadOrCreateKey does not replace it and make the stored credentials unreadable.
bool readKey(const QString& path, Wiped& key)
{
    QFile f(path);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw SecretError("Anahtar dosyası okunamadı.");
    key.bytes = f.readAll();
    if (static_cast<size_t>(key.bytes.size()) != kKeyBytes)
        throw SecretError("Anahtar dosyası bozuk.");
    // Only this user may read the key.
    if (f.permissions() & ~(kOwnerOnly | QFile::ReadUser | QFile::WriteUser))
        f.setPermissions(kOwnerOnly);
    return true;
}

// The key of this installation, made on first use. A new key is written to a private
// temporary file and moved into place without replacing, so two programs starting at once
// still end up with one key.
void loadOrCreateKey(Wiped& key)
{
    const QString path = secretKeyPath();
    if (readKey(path, key))
        return;
    {
        // The inner scope wipes this copy before the file is read back.
        Wiped fresh(QByteArray(static_cast<qsizetype>(kKeyBytes), '\0'));
        randombytes_buf(fresh.bytes.data(), kKeyBytes);
        // Never over a key another program made meanwhile: that one is read below.
        bool alreadyThere = false;
        if (!createFileAtomically(path, fresh.bytes, nullptr, &alreadyThere) && !alreadyThere)
            throw SecretError("Anahtar dosyası yazılamadı.");
    }
    // Read from the file rather than taken from `fresh`, because the file may hold the key another
    // program has just made.
    if (!readKey(path, key))
        throw SecretError("Anahtar dosyası oluşturulamadı.");
}

} // namespace

// ---- passwords ----

void setFastPasswordHashing(bool fast) { g_fastHashing = fast; }

QString hashPassword(const QString& password)
{
    ensureSodium();
    Wiped pw(password.toUtf8());
    // STRBYTES includes the closing zero, which fromLatin1 relies on to find the end.
    char out[crypto_pwhash_STRBYTES];
    // Read once, so that both limits come from the same mode even if the switch changes meanwhile.
    const bool fast = fastHashing();
    const unsigned long long ops = fast ? crypto_pwhash_argon2id_OPSLIMIT_MIN : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const size_t mem = fast ? crypto_pwhash_argon2id_MEMLIMIT_MIN : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    // Each call draws a new salt, so the same password gives a different text every time; compare
    // with verifyPassword, not by equality.
    if (crypto_pwhash_str_alg(out, pw.bytes.constData(), static_cast<unsigned long long>(pw.bytes.size()), ops, mem,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw SecretError("Şifre saklanamadı (bellek yetersiz).");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& hash)
{
    ensureSodium();
    const QByteArray h = hash.toLatin1();
    // The length must stay below STRBYTES to leave room for the closing zero. A plain password
    // from an old file is refused here and never compared as text.
    if (h.isEmpty() || static_cast<size_t>(h.size()) >= crypto_pwhash_STRBYTES || !isPasswordHash(hash))
        return false;
    Wiped pw(password.toUtf8());
    return crypto_pwhash_str_verify(h.constData(), pw.bytes.constData(),
                                    static_cast<unsigned long long>(pw.bytes.size())) == 0;
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

// ---- stored service credentials ----

QString secretKeyPath() { return Paths::data(QStringLiteral("AnaData/anahtar.key")); }

QString encryptSecret(const QString& plain)
{
    // Returns before the key is touched, so saving an empty field creates no key file.
    if (plain.isEmpty())
        return {};
    ensureSodium();
    Wiped key;
    loadOrCreateKey(key);
    Wiped msg(plain.toUtf8());
    // Laid out as nonce, ciphertext, tag. Five bytes of text take 24 + 5 + 16 = 45 bytes, which is
    // 60 characters in base64 and 63 with the prefix.
    QByteArray out(static_cast<qsizetype>(kNonceBytes + static_cast<size_t>(msg.bytes.size()) + kTagBytes), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A nonce must not repeat under one key; at 24 bytes it is long enough to be drawn at random
    // for each message.
    randombytes_buf(nonce, kNonceBytes);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceBytes, &written, msg.data(), static_cast<unsigned long long>(msg.bytes.size()),
        reinterpret_cast<const unsigned char*>(kVersion), sizeof kVersion - 1, nullptr, nonce, key.data());
    out.resize(static_cast<qsizetype>(kNonceBytes + written));
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(out.toBase64());
}

std::optional<QString> decryptSecret(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    if (!isEncryptedSecret(stored))
        return std::nullopt;
    // Skips the three prefix characters. Strict decoding rejects stray characters instead of
    // passing over them.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(sizeof kPrefix - 1)).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Anything shorter than nonce plus tag, 40 bytes, cannot be valid, and the unsigned
    // subtraction for cipherLen below would wrap round on less than a nonce.
    if (!decoded || static_cast<size_t>(decoded.decoded.size()) < kNonceBytes + kTagBytes)
        return std::nullopt;
    ensureSodium();
    Wiped key;
    if (!readKey(secretKeyPath(), key))
        return std::nullopt; // no key yet: nothing stored here can be read
    const QByteArray& raw = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    const auto cipherLen = static_cast<unsigned long long>(static_cast<size_t>(raw.size()) - kNonceBytes);
    Wiped plain(QByteArray(static_cast<qsizetype>(cipherLen), '\0'));
    unsigned long long plainLen = 0;
    // Fails when the text, nonce, version or key does not match the tag. The buffer is longer than
    // the text by the tag, so plainLen gives the real length.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.bytes.data()), &plainLen,
                                                   nullptr, nonce + kNonceBytes, cipherLen,
                                                   reinterpret_cast<const unsigned char*>(kVersion),
                                                   sizeof kVersion - 1, nonce, key.data()) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain.bytes.constData(), static_cast<qsizetype>(plainLen));
}

bool isEncryptedSecret(const QString& stored)
{
    return stored.startsWith(QLatin1String(kPrefix));
}

} // namespace velmora
