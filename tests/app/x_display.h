#pragma once
// A real X display with a window manager, for the tests of what a clerk sees of the windows:
// where they open, which one is in front.
#include "second_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace velmora::test {

// An X server of the given size with a window manager on it, for as long as the object lives.
class XDisplay {
public:
    XDisplay(QSize size)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || wm.isEmpty()) {
            m_why = QStringLiteral("Xvfb or openbox is not installed");
            return;
        }
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        // -displayfd: the server picks a free display and writes its number when it is ready.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n')) {
            m_why = QStringLiteral("the X server did not start");
            return;
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_wm.setProcessEnvironment(env);
        m_wm.start(wm, {});
        if (!m_wm.waitForStarted(5000)) {
            m_why = QStringLiteral("the window manager did not start");
            return;
        }
        QTest::qWait(1000); // the manager takes the screen before any window is mapped
    }
    ~XDisplay()
    {
        for (QProcess* p : {&m_wm, &m_server}) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
        }
    }
    QString display() const { return m_display; }
    QString whyNot() const { return m_why; }

private:
    QProcess m_server, m_wm;
    QString m_display, m_why;
};

// What a child test run on a display printed, and how it ended.
struct DisplayChild {
    bool done = false;         // it said "done"
    bool finishedWell = false; // and ended with exit code 0
    QString out;
    // The lines it printed that start with `word` and a blank, without them ("FAULT", "STEP").
    QStringList lines(const QString& word) const
    {
        QStringList found;
        for (const QString& line : out.split(QLatin1Char('\n')))
            if (line.startsWith(word + QLatin1Char(' ')))
                found << line.mid(word.size() + 1);
        return found;
    }
};

// The child test `childTest` of this program run on `x` as the clerk's program runs there (xcb),
// `extra` added to its environment; waits up to `ms` for its "done". Under the sanitizers the
// child's leak check alone is off: a child on a real display ends with two blocks of 56 bytes
// that the leak check finds allocated inside its own runtime, with no frame of the program's.
// Its address and behaviour checks stay.
inline DisplayChild runChildOnDisplay(const XDisplay& x, const char* childTest, int ms,
                                      QProcessEnvironment extra = QProcessEnvironment())
{
    extra.insert(QStringLiteral("DISPLAY"), x.display());
    extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        extra.insert(QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    SecondProcess child(childTest, extra);
    DisplayChild run;
    run.done = child.waitFor(QStringLiteral("done"), ms);
    run.finishedWell = run.done && child.finishedWell();
    run.out = QString::fromUtf8(child.output());
    return run;
}

} // namespace velmora::test
