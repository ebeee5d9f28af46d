#pragma once
#include "common/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// A second instance of the program on the same files: the test program started again, running
// only the one test `childTest` (which does its work only when VELMORA_CHILD is set in its
// environment and is skipped otherwise). The child tells the parent where it stands by
// printing marker lines ("VELMORA_CHILD <word>").
class SecondProcess {
public:
    SecondProcess(const char* childTest, const QProcessEnvironment& extra)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        env.insert(QStringLiteral("VELMORA_CHILD"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=") + QString::fromLatin1(childTest)});
    }
    ~SecondProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits until the child printed "VELMORA_CHILD <word>"; false after `ms` or when it ended.
    bool waitFor(const QString& word, int ms = 20000)
    {
        const QByteArray marker = ("VELMORA_CHILD " + word).toUtf8();
        QElapsedTimer t;
        t.start();
        while (!m_output.contains(marker)) {
            if (t.elapsed() > ms)
                return false;
            if (!m_process.waitForReadyRead(100) && m_process.state() == QProcess::NotRunning) {
                m_output += m_process.readAll();
                return m_output.contains(marker);
            }
            m_output += m_process.readAll();
        }
        return true;
    }
    bool finishedWell(int ms = 30000)
    {
        const bool done = m_process.waitForFinished(ms);
        m_output += m_process.readAll();
        return done && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    QByteArray output() const { return m_output; }
    // Sends the child a line it reads with hear().
    void tell(const QString& line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten(5000);
    }

    // In the child: true when this run is the second process.
    static bool isChild() { return qEnvironmentVariableIsSet("VELMORA_CHILD"); }
    static void say(const char* word)
    {
        std::printf("VELMORA_CHILD %s\n", word);
        std::fflush(stdout);
    }
    // In the child: the next line the parent sent with tell() (empty once the parent is gone).
    static QString hear()
    {
        char line[4096];
        if (!std::fgets(line, sizeof line, stdin))
            return {};
        return QString::fromUtf8(line).trimmed();
    }
    // In the child: from now on, a statement that finds the file locked by another program
    // says "waiting" (once) at once, and goes on waiting: the parent knows the child stands at
    // its write, past every check made before it.
    static void sayWhenWaiting()
    {
        setBusyWait(BusyWait{0, 60000});
        setBusyWaitObserver([said = false](qint64, int) mutable {
            if (!said)
                say("waiting");
            said = true;
            return true;
        });
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace velmora::test
