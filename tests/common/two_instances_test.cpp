/*
 * Runs two processes against one SQLite file to check how a Transaction waits while another
 * program is writing. HoldsAWrite is the body of the second process: it takes the write, reports
 * "writing", holds on for a set time and commits. The other tests start it, wait for that report,
 * and then try a write of their own under different wait limits. WaitSettings sets those limits
 * for one test and puts the earlier ones back.
 */
#include "common/database.h"
#include "common/failure_text.h"

#include "second_process.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace velmora;
using velmora::test::SecondProcess;

namespace {

// The file the two processes share: one table of names.
QString makeFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("ortak.db"));
    ScopedDatabase file(path, std::nullopt, OpenMode::CreateIfMissing);
    exec(file.db(), QStringLiteral("CREATE TABLE t (a TEXT)"));
    return path;
}

// Carries the two values HoldsAWrite reads: the file to open and how many milliseconds to keep its
// transaction open.
QProcessEnvironment childEnv(const QString& path, int holdMs)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("VELMORA_CHILD_DB"), path);
    env.insert(QStringLiteral("VELMORA_CHILD_HOLD_MS"), QString::number(holdMs));
    return env;
}

// Restores the waiting limits and the observer after a test.
struct WaitSettings {
    // Filled in before the constructor body runs, so it holds the limits that were in force before
    // setBusyWait changes them.
    BusyWait before = busyWait();
    BusyWaitObserver observer;
    WaitSettings(int momentMs, int limitMs, BusyWaitObserver o = {})
    {
        setBusyWait(BusyWait{momentMs, limitMs});
        // The call hands back the observer it replaces, which the destructor needs for restoring
        // it.
        observer = setBusyWaitObserver(std::move(o));
    }
    ~WaitSettings()
    {
        setBusyWait(before);
        setBusyWaitObserver(observer);
    }
};

int rows(const QSqlDatabase& db, const QString& a)
{
    return scalar(db, QStringLiteral("SELECT count(*) FROM t WHERE a = ?"), {a}).toInt();
}

} // namespace

// The second instance: writes a row in a transaction and holds it open for a while.
TEST(SecondInstance, HoldsAWrite)
{
    // A normal run of the whole test program also reaches this test, where no file or hold time is
    // set, so it is skipped there.
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the two-instance tests";
    ScopedDatabase file(qEnvironmentVariable("VELMORA_CHILD_DB"));
    Transaction tx(file.db());
    exec(file.db(), QStringLiteral("INSERT INTO t VALUES ('ikinci')"));
    // Reported only after the insert, when the write lock is held. Reporting earlier would let the
    // first process write before there was anything to wait for.
    SecondProcess::say("writing");
    std::this_thread::sleep_for(std::chrono::milliseconds(qEnvironmentVariableIntValue("VELMORA_CHILD_HOLD_MS")));
    tx.commit();
    SecondProcess::say("committed");
}

// A transaction that reads before it writes waits for the other instance's write, then
// writes: it never fails half-way because the other one wrote first.
TEST(TwoInstances, AWriteWaitsForTheOtherInstanceThenSucceeds)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    // Declared before wait, because the observer refers to it: locals are destroyed in reverse
    // order, so the observer is taken out before the counter goes.
    int told = 0;
    WaitSettings wait(100, 20000, [&told](qint64, int) { ++told; return true; });
    ScopedDatabase file(path);
    SecondProcess other("SecondInstance.HoldsAWrite", childEnv(path, 800));
    ASSERT_TRUE(other.waitFor(QStringLiteral("writing"))) << other.output().toStdString();

    QElapsedTimer waited;
    waited.start();
    {
        Transaction tx(file.db());
        // The child's row is already committed when the guard lets this transaction in, so the
        // count is 1 and the new row is "birinci 1". A count of 0 would mean the read came from
        // before the other write.
        const int before = scalar(file.db(), QStringLiteral("SELECT count(*) FROM t")).toInt();
        exec(file.db(), QStringLiteral("INSERT INTO t VALUES (?)"), {QStringLiteral("birinci %1").arg(before)});
        tx.commit();
    }
    // The hold is 800 ms, but part of it may pass before the timer starts, so the bound is well
    // below that.
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_GT(told, 0) << "a wait longer than a moment is shown";
    EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    EXPECT_EQ(rows(file.db(), QStringLiteral("ikinci")), 1);
    EXPECT_EQ(rows(file.db(), QStringLiteral("birinci 1")), 1) << "the count read inside the guard saw the other write";
}

// After the bounded wait the guard gives up: nothing written, a Turkish message that says
// another program is writing.
TEST(TwoInstances, AWriteGivesUpAfterTheLimitAndWritesNothing)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    // The limit of 400 ms is far shorter than the child's hold of 4000 ms, so the wait has to run
    // out while the other write is still open.
    WaitSettings wait(50, 400);
    ScopedDatabase file(path);
    SecondProcess other("SecondInstance.HoldsAWrite", childEnv(path, 4000));
    ASSERT_TRUE(other.waitFor(QStringLiteral("writing"))) << other.output().toStdString();

    QElapsedTimer waited;
    waited.start();
    try {
        Transaction tx(file.db());
        exec(file.db(), QStringLiteral("INSERT INTO t VALUES ('birinci')"));
        tx.commit();
        FAIL() << "the write did not wait for the other instance";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_BUSY);
        EXPECT_EQ(e.file(), path);
        const QString text = failureMessage(QStringLiteral("Kayıt yapılamadı"), e);
        EXPECT_TRUE(text.contains(QStringLiteral("Başka bir kullanıcı/program"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ortak.db"))) << text.toStdString();
    }
    // Below the 4000 ms hold, so passing shows that the guard gave up and did not simply outlast
    // the other write.
    EXPECT_LT(waited.elapsed(), 3000) << "the wait is bounded";
    EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
    EXPECT_EQ(rows(file.db(), QStringLiteral("birinci")), 0);
    EXPECT_EQ(rows(file.db(), QStringLiteral("ikinci")), 1);
}

// The user's "Vazgeç" in the wait dialog ends the wait at once.
TEST(TwoInstances, GivingUpInTheWaitDialogEndsTheWait)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    // The observer's answer decides whether waiting goes on: it turns false once 200 ms are
    // reached, long before the 20000 ms limit.
    WaitSettings wait(50, 20000, [](qint64 ms, int) { return ms < 200; });
    ScopedDatabase file(path);
    SecondProcess other("SecondInstance.HoldsAWrite", childEnv(path, 4000));
    ASSERT_TRUE(other.waitFor(QStringLiteral("writing"))) << other.output().toStdString();
    QElapsedTimer waited;
    waited.start();
    // The exception comes from the constructor, so no transaction is ever opened and there is
    // nothing to roll back.
    EXPECT_THROW(Transaction tx(file.db()), DbError);
    EXPECT_LT(waited.elapsed(), 2000);
}
