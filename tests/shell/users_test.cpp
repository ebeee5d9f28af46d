/*
 * Checks how user accounts and the master password are kept, and how the first-run dialogue fills
 * them in. Each test builds a UserStore on the fixture's genel() database, acts through the store,
 * then reads the result back through the store or with plain SQL. The first-run tests script the
 * answers beforehand, so those must be queued in the order the questions come.
 */
#include "shell/first_run.h"
#include "shell/users.h"
#include "shell_fixture.h"

using namespace velmora;
using namespace velmora::shell;

namespace {

class UsersTest : public test::ShellFixture {};

TEST_F(UsersTest, PasswordsAreStoredOnlyAsHashes)
{
    UserStore users(genel());
    EXPECT_TRUE(users.needsFirstRunSetup());
    ASSERT_TRUE(users.addUser(QStringLiteral("ali"), QStringLiteral("gizli1")));
    // The one user added above is the only row, so the select needs no filter.
    const QString stored = scalar(genel(), QStringLiteral("SELECT sifre FROM sifreli")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("gizli1")));
    EXPECT_TRUE(users.findByPassword(QStringLiteral("gizli1")).has_value());
    EXPECT_FALSE(users.findByPassword(QStringLiteral("gizli2")).has_value());
    // An empty password finds nobody, even though a user exists.
    EXPECT_FALSE(users.findByPassword(QString()).has_value());
}

TEST_F(UsersTest, EmptyPasswordsAreRefused)
{
    UserStore users(genel());
    EXPECT_FALSE(users.addUser(QStringLiteral("ali"), QString()));
    EXPECT_FALSE(users.hasUsers());
    EXPECT_FALSE(users.setMaster(QString()));
    EXPECT_FALSE(users.hasMaster());
    users.addUser(QStringLiteral("ali"), QStringLiteral("x"));
    // The user is added first, so the refusal comes from the empty new password and not from a
    // missing id.
    EXPECT_FALSE(users.updateUser(users.users().first().id, QStringLiteral("ali"), {}, {}, QString()));
}

TEST_F(UsersTest, SamePasswordTakesTheFirstUserInTableOrder)
{
    UserStore users(genel());
    users.addUser(QStringLiteral("ayse"), QStringLiteral("ortak"));
    users.addUser(QStringLiteral("veli"), QStringLiteral("ortak"));
    EXPECT_EQ(users.findByPassword(QStringLiteral("ortak"))->code, QStringLiteral("ayse"));
}

// The order of removals isolates each refusal. With two users present, ayse is refused as the one
// logged in. Once veli is gone, ayse is tried with an empty login code, so only the last-user rule
// can stop it.
TEST_F(UsersTest, NeitherTheLastUserNorTheOneLoggedInIsDeleted)
{
    UserStore users(genel());
    int ayse = 0, veli = 0;
    users.addUser(QStringLiteral("ayse"), QStringLiteral("a1"), {}, {}, &ayse);
    users.addUser(QStringLiteral("veli"), QStringLiteral("v1"), {}, {}, &veli);
    EXPECT_EQ(users.removeUser(ayse, QStringLiteral("ayse")), UserRemoval::LoggedIn);
    // An id ten past the last one added belongs to no row.
    EXPECT_EQ(users.removeUser(veli + 10, QStringLiteral("ayse")), UserRemoval::Missing);
    EXPECT_EQ(users.removeUser(veli, QStringLiteral("ayse")), UserRemoval::Removed);
    EXPECT_EQ(users.removeUser(ayse, QString()), UserRemoval::LastUser);
    ASSERT_EQ(users.users().size(), 1);
    EXPECT_EQ(users.users().first().code, QStringLiteral("ayse"));
}

TEST_F(UsersTest, MasterPasswordReplacedNotAdded)
{
    UserStore users(genel());
    users.setMaster(QStringLiteral("birinci"));
    users.setMaster(QStringLiteral("ikinci"));
    EXPECT_EQ(scalar(genel(), QStringLiteral("SELECT COUNT(*) FROM mast")).toInt(), 1);
    EXPECT_FALSE(users.masterMatches(QStringLiteral("birinci")));
    EXPECT_TRUE(users.masterMatches(QStringLiteral("ikinci")));
}

TEST_F(UsersTest, FirstRunAsksUntilBothPasswordsAreSet)
{
    // The name is answered once. The empty password brings the first password question again, and
    // abc against abd restarts the pair; abc twice then settles it, and usta twice sets the
    // master.
    ScopedScriptedPrompter p;
    p->queueText(QStringLiteral("admin"));
    p->queueText(QString());                 // empty: refused
    p->queueText(QStringLiteral("abc"));
    p->queueText(QStringLiteral("abd"));     // differs: asked again
    p->queueText(QStringLiteral("abc"));
    p->queueText(QStringLiteral("abc"));
    p->queueText(QStringLiteral("usta"));
    p->queueText(QStringLiteral("usta"));
    UserStore users(genel());
    ASSERT_TRUE(runFirstRunSetup(users));
    // Eight answers were queued, so a skipped question would leave one over.
    EXPECT_TRUE(p->allAnswersUsed());
    EXPECT_EQ(users.findByPassword(QStringLiteral("abc"))->code, QStringLiteral("admin"));
    EXPECT_TRUE(users.masterMatches(QStringLiteral("usta")));
    const QStringList asked = p->texts();
    EXPECT_TRUE(asked.contains(kMsgEmptyPassword));
    EXPECT_TRUE(asked.contains(kMsgPasswordsDiffer));
    // No message or question ever shows a password.
    for (const QString& t : asked)
        EXPECT_FALSE(t.contains(QStringLiteral("abc")) || t.contains(QStringLiteral("usta"))) << t.toStdString();
    EXPECT_FALSE(users.needsFirstRunSetup());
}

TEST_F(UsersTest, FirstRunCancelledLeavesNoMaster)
{
    ScopedScriptedPrompter p;
    p->queueText(QStringLiteral("admin"));
    p->queueText(QStringLiteral("abc"));
    p->queueText(QStringLiteral("abc"));
    // The user is already saved when the master password question is cancelled. That user stays,
    // and setup is still needed because it takes both a user and a master password to end it.
    p->queueText(std::nullopt);
    UserStore users(genel());
    EXPECT_FALSE(runFirstRunSetup(users));
    EXPECT_TRUE(users.hasUsers());
    EXPECT_TRUE(users.needsFirstRunSetup());
}

} // namespace
