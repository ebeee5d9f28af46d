/*
 * Covers two ways of storing a secret: password hashes, which can only be checked against a
 * candidate, and encrypted texts, which can be read back with the key kept in the file at
 * secretKeyPath(). The hashing tests run with a cheaper setting switched on by their fixture. Both
 * encryption tests share the one key file, so the test that changes it has to put the original
 * back.
 */
#include "common/secrets.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
// The switch is global, so it is turned off after each test and does not leak into tests outside
// this fixture.
struct FastHashing : ::testing::Test {
    void SetUp() override { setFastPasswordHashing(true); }
    void TearDown() override { setFastPasswordHashing(false); }
};
} // namespace

TEST_F(FastHashing, HashVerifiesAndDiffersPerCall)
{
    const QString a = hashPassword(QStringLiteral("gizli şifre"));
    const QString b = hashPassword(QStringLiteral("gizli şifre"));
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(isPasswordHash(a));
    EXPECT_FALSE(a.contains(QStringLiteral("gizli")));
    EXPECT_TRUE(verifyPassword(QStringLiteral("gizli şifre"), a));
    EXPECT_TRUE(verifyPassword(QStringLiteral("gizli şifre"), b));
    // One letter differs, s for ş, so the two are not folded together.
    EXPECT_FALSE(verifyPassword(QStringLiteral("gizli sifre"), a));
    // An empty password is a password like any other (a user saved without one).
    EXPECT_TRUE(verifyPassword(QString(), hashPassword(QString())));
    // A plain value never verifies, not even against itself.
    EXPECT_FALSE(verifyPassword(QStringLiteral("abc"), QStringLiteral("abc")));
    // An empty stored value is not the hash of an empty password, so it admits nobody.
    EXPECT_FALSE(verifyPassword(QString(), QString()));
}

TEST(Secrets, RoundTripAndKeyFileOnlyForTheOwner)
{
    const QString stored = encryptSecret(QStringLiteral("İşyeri şifresi 123"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("v1:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("123")));
    EXPECT_NE(stored, encryptSecret(QStringLiteral("İşyeri şifresi 123"))); // a fresh nonce each time
    EXPECT_EQ(decryptSecret(stored), QStringLiteral("İşyeri şifresi 123"));
    EXPECT_EQ(encryptSecret(QString()), QString());
    EXPECT_EQ(decryptSecret(QString()), QString());

    QFile key(secretKeyPath());
    ASSERT_TRUE(key.exists());
    // Qt reports the current user's rights beside the owner's, so the user bits are masked out.
    // What is left must be exactly owner read and write; a single group or other bit breaks the
    // equality.
    EXPECT_EQ(key.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST(Secrets, AlteredTextOrAnotherKeyFails)
{
    const QString stored = encryptSecret(QStringLiteral("sistem"));
    // Skips the three characters of "v1:", then flips the lowest bit of the last byte. Decryption
    // must report failure, not return a slightly different text.
    QByteArray raw = QByteArray::fromBase64(stored.mid(3).toLatin1());
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    EXPECT_EQ(decryptSecret(QStringLiteral("v1:") + QString::fromLatin1(raw.toBase64())), std::nullopt);
    EXPECT_EQ(decryptSecret(QStringLiteral("v1:!!!")), std::nullopt);
    // Valid Base64, but only three bytes long.
    EXPECT_EQ(decryptSecret(QStringLiteral("v1:AAAA")), std::nullopt);
    EXPECT_EQ(decryptSecret(QStringLiteral("sistem")), std::nullopt); // plain text is not a stored secret

    // The same text under another installation's key.
    QFile key(secretKeyPath());
    // ReadWrite does not truncate, so the key can be read before it is overwritten.
    ASSERT_TRUE(key.open(QIODevice::ReadWrite));
    const QByteArray original = key.readAll();
    QByteArray other = original;
    other[0] = char(other[0] ^ 0x55);
    // Reading left the position at the end. The changed key has the same length, so writing from
    // the start replaces all of it.
    key.seek(0);
    key.write(other);
    key.close();
    EXPECT_EQ(decryptSecret(stored), std::nullopt);
    // WriteOnly truncates first. Without this restore, whatever is encrypted under the old key
    // would stay unreadable for later tests.
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write(original);
    key.close();
    EXPECT_EQ(decryptSecret(stored), QStringLiteral("sistem"));
}
