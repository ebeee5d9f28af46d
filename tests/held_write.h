#pragma once
#include "common/database.h"
#include "second_process.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace velmora::test {

// Another copy of the program writing the same file at the exact point a save of this one
// reads and writes: the second process runs its statements in one transaction, says
// "holding", and commits only when this process is seen waiting for the file's lock (the busy
// observer releases it), so the other copy's change lands between this save's start and its
// write, whatever the timing. With `atOnce`, it commits before saying "committed" and ends:
// a change made between this window's load and its save.
//
// Each test program that uses it declares the child with VELMORA_HELD_WRITE_CHILD(Suite).
class HeldWrite {
public:
    HeldWrite(const char* childTest, const QString& dbPath, const QStringList& statements, bool atOnce = false)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_DB"), dbPath);
        env.insert(QStringLiteral("VELMORA_CHILD_SQL"), statements.join(QChar(0x1e)));
        env.insert(QStringLiteral("VELMORA_CHILD_RELEASE"), releasePath());
        if (atOnce)
            release();
        m_process = std::make_unique<SecondProcess>(childTest, env);
        m_before = busyWait();
        setBusyWait(BusyWait{0, 30000});
        m_observer = setBusyWaitObserver([this](qint64, int) {
            release();
            ++m_waits;
            return true;
        });
    }
    ~HeldWrite()
    {
        release(); // a test that failed before its save never leaves the child waiting
        if (m_process)
            m_process->finishedWell(5000);
        setBusyWait(m_before);
        setBusyWaitObserver(m_observer);
    }
    // The child holds its write (or, `atOnce`, has committed it).
    bool holding() { return m_process->waitFor(QStringLiteral("holding")); }
    bool committed() { return m_process->waitFor(QStringLiteral("committed")); }
    // Lets the child commit now (a save that never waited for the lock).
    void release() const
    {
        QFile f(releasePath());
        f.open(QIODevice::WriteOnly);
    }
    bool finishedWell() { return m_process->finishedWell(); }
    QByteArray output() const { return m_process->output(); }
    // How often this process waited for the child's lock.
    int waits() const { return m_waits; }

    // In the child: the statements in one transaction, held until released.
    static void runChild()
    {
        ScopedDatabase file(qEnvironmentVariable("VELMORA_CHILD_DB"));
        Transaction tx(file.db());
        for (const QString& sql : qEnvironmentVariable("VELMORA_CHILD_SQL").split(QChar(0x1e), Qt::SkipEmptyParts))
            exec(file.db(), sql);
        SecondProcess::say("holding");
        // Waits for the first process to be seen waiting for this lock (not for a time).
        while (!QFile::exists(qEnvironmentVariable("VELMORA_CHILD_RELEASE")))
            QThread::msleep(2);
        tx.commit();
        SecondProcess::say("committed");
    }

private:
    QString releasePath() const { return m_dir.filePath(QStringLiteral("release")); }
    QTemporaryDir m_dir;
    std::unique_ptr<SecondProcess> m_process;
    BusyWait m_before;
    BusyWaitObserver m_observer;
    int m_waits = 0;
};

} // namespace velmora::test

// The second process of HeldWrite in a test program: `Suite.HeldWriteChild`.
#define VELMORA_HELD_WRITE_CHILD(Suite)                                                                    \
    TEST(Suite, HeldWriteChild)                                                                            \
    {                                                                                                      \
        if (!::velmora::test::SecondProcess::isChild())                                                    \
            GTEST_SKIP() << "runs only as the second process of the tests of another copy's write";        \
        ::velmora::test::HeldWrite::runChild();                                                            \
    }
