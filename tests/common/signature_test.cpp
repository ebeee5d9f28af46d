/*
 * Signs a small file with freshly made keys and checks that verifyFileSignature accepts only the
 * matching file, signature and public key. The first group of checks passes signature and key as
 * bytes, the second passes paths to files holding them. Each refusal changes one input and leaves
 * the others right.
 */
#include "common/signature.h"

#include "common/file_io.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <sodium.h>

using namespace velmora;

namespace {

// A key pair of the test's own; the maker's private key never enters the repository.
struct KeyPair {
    // Sized before the constructor body runs, because libsodium writes a fixed number of bytes
    // into both buffers.
    QByteArray pub = QByteArray(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray sec = QByteArray(crypto_sign_SECRETKEYBYTES, 0);
    KeyPair()
    {
        // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so a
        // second KeyPair passes too. It must precede key generation.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pub.data()), reinterpret_cast<unsigned char*>(sec.data()));
    }
    QByteArray sign(const QByteArray& body) const
    {
        QByteArray sig(crypto_sign_BYTES, 0);
        // A detached signature has a fixed length, so the length output is not asked for.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(body.constData()), body.size(),
                             reinterpret_cast<const unsigned char*>(sec.constData()));
        return sig;
    }
};

TEST(Signature, OnlyTheSignedBytesUnderTheKeyPass)
{
    QTemporaryDir dir;
    const KeyPair keys, other;
    const QString file = dir.filePath("Vergi.zip");
    const QByteArray body = "arşiv içeriği";
    ASSERT_TRUE(writeFileAtomically(file, body));
    EXPECT_TRUE(verifyFileSignature(file, keys.sign(body), keys.pub));
    EXPECT_FALSE(verifyFileSignature(file, other.sign(body), keys.pub));
    EXPECT_FALSE(verifyFileSignature(file, keys.sign(body + "x"), keys.pub));
    // One byte short of the 64 a signature has.
    EXPECT_FALSE(verifyFileSignature(file, keys.sign(body).left(63), keys.pub));
    // A file that is not there counts as not verified.
    EXPECT_FALSE(verifyFileSignature(dir.filePath("yok"), keys.sign(body), keys.pub));

    ASSERT_TRUE(writeFileAtomically(dir.filePath("k.pub"), keys.pub));
    ASSERT_TRUE(writeFileAtomically(dir.filePath("s.sig"), keys.sign(body)));
    // String arguments choose the overload that loads signature and key from files, stored as raw
    // bytes.
    EXPECT_TRUE(verifyFileSignature(file, dir.filePath("s.sig"), dir.filePath("k.pub")));
    EXPECT_FALSE(verifyFileSignature(file, dir.filePath("s.sig"), dir.filePath("yok.pub")));
}

} // namespace
