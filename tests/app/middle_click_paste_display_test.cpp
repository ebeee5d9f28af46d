// On a real X display, where a box takes the X11 selection by a click of the middle button: the
// middle click puts a text into a box by the same rule as Ctrl+V, in the assembled program on a
// company full of data. The advance window's amount box and its date box are each given a text
// once by Ctrl+V and once by the middle button, from the same state of the box, and show the same
// and say the same; a text that is no amount or no date is refused by name, a good one is taken.
// (An amount box keeps a pasted text as it keeps typed keys, and refuses one that is no amount by
// name when it is left, the text kept for its message; a date box reads a pasted date at once.)
#include "common/prompter.h"
#include "common/program_look.h"
#include "common/session.h"
#include "second_process.h"
#include "shell/company_files.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "x_display.h"
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdio>

namespace velmora::test {
namespace middle_click {

void fault(const QString& what)
{
    std::printf("FAULT %s\n", qPrintable(what));
    std::fflush(stdout);
}

void step(const QString& what)
{
    std::printf("STEP %s\n", qPrintable(what));
    std::fflush(stdout);
}

void settle()
{
    // A refusal is told once the event that made it has returned.
    for (int k = 0; k < 3; ++k)
        QCoreApplication::processEvents();
}

void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (QWidget* to = QApplication::focusWidget())
        QTest::keyClick(to, key, modifiers);
    else
        fault(QStringLiteral("no widget has the focus for a key"));
    settle();
}

void typeToFocus(const QString& text)
{
    for (const QChar ch : text)
        if (QWidget* to = QApplication::focusWidget())
            QTest::keyClick(to, ch.toLatin1());
    settle();
}

// What a box made of a text put into it: what it shows then and what it said, and what it shows
// and says once it is left by Tab (an amount box reads its text when it is left).
struct Outcome {
    QString shown, said, shownLeft, saidLeft;
    bool operator==(const Outcome&) const = default;
    QString describe() const
    {
        return QStringLiteral("shows \"%1\", says \"%2\"; left: shows \"%3\", says \"%4\"")
            .arg(shown, said.simplified(), shownLeft, saidLeft.simplified());
    }
};

enum class Way { CtrlV, MiddleButton };

struct Case {
    const char* box;     // object name in the advance window
    const char* caption; // the caption the window shows beside it
    const char* text;
    bool refused;
    const char* shownTaken; // what the box shows once it took the text (nullptr: not checked)
};

const Case kCases[] = {
    {"islemTutariEdit", "Tutarı", "2500.00", true, nullptr},
    {"islemTutariEdit", "Tutarı", "2500,00", false, "2500,00"},
    // A spreadsheet's cell, copied with the line break that ends it.
    {"islemTutariEdit", "Tutarı", "2500,00\n", false, "2500,00"},
    {"islemTutariEdit", "Tutarı", "2500,00\r\n", false, "2500,00"},
    {"DateTimePicker1", "Avans Tarihi", "31.02.2025", true, nullptr},
    {"DateTimePicker1", "Avans Tarihi", "15.01.2024", false, "15.01.2024"},
};

class AdvanceWindow {
public:
    AdvanceWindow(ScriptedPrompter& prompts, QWidget* window) : m_prompts(prompts), m_window(window) {}

    QWidget* box(const char* name) const { return m_window->findChild<QWidget*>(QString::fromLatin1(name)); }
    static QLineEdit* lineOf(QWidget* box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line;
        return box->findChild<QLineEdit*>();
    }
    static QPoint pointOf(const QLineEdit* line) { return QPoint(line->width() / 2, line->height() / 2); }

    // The box as the clerk leaves it before a paste: in focus, an amount box emptied, a date box
    // showing `date` typed into it.
    bool prepare(QWidget* b, const QString& date)
    {
        QLineEdit* line = lineOf(b);
        QTest::mouseClick(line, Qt::LeftButton, {}, pointOf(line));
        settle();
        if (!QTest::qWaitFor([b] { return b->hasFocus() || b->isAncestorOf(QApplication::focusWidget()); }, 5000))
            return false;
        if (qobject_cast<QDateEdit*>(b)) {
            typeToFocus(date);
        } else {
            keyToFocus(Qt::Key_A, Qt::ControlModifier);
            keyToFocus(Qt::Key_Delete);
        }
        m_prompts.clear();
        return true;
    }

    // `text` put into the box in focus at the point of the box the mouse stands on, the way given.
    Outcome put(QWidget* b, const QString& text, Way way)
    {
        QLineEdit* line = lineOf(b);
        Outcome o;
        // The other of the two holds another text: each way reads its own.
        const QString other = QStringLiteral("7");
        if (way == Way::CtrlV) {
            QGuiApplication::clipboard()->setText(text);
            QGuiApplication::clipboard()->setText(other, QClipboard::Selection);
            QTest::mouseClick(line, Qt::LeftButton, {}, pointOf(line)); // the caret where the mouse stands
            settle();
            keyToFocus(Qt::Key_V, Qt::ControlModifier);
        } else {
            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
            QGuiApplication::clipboard()->setText(other);
            QTest::mouseClick(line, Qt::MiddleButton, {}, pointOf(line));
            settle();
        }
        o.shown = line->text();
        o.said = m_prompts.texts().join(u'\n');
        m_prompts.clear();
        keyToFocus(Qt::Key_Tab);
        o.shownLeft = line->text();
        o.saidLeft = m_prompts.texts().join(u'\n');
        m_prompts.clear();
        return o;
    }

private:
    ScriptedPrompter& m_prompts;
    QWidget* m_window;
};

TEST(MiddleClickPasteDisplayChild, MiddleButtonPastesByTheRuleOfCtrlV)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs as the second process of MiddleClickPasteOnADisplay";
    QTemporaryDir home;
    startAssembledProgram(home.path());
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    applyProgramLook(*qApp);
    WalkableProgram walkable;
    ScopedScriptedPrompter prompts;
    ASSERT_TRUE(logIntoFullCompany(*prompts));

    if (!QGuiApplication::clipboard()->supportsSelection()) {
        fault(QStringLiteral("the display has no X11 selection"));
        SecondProcess::say("done");
        return;
    }
    QWidget* window = shell::WindowRegistry::prepared(QStringLiteral("avansF"));
    ASSERT_TRUE(window);
    shell::showWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return window->isActiveWindow(); }, 5000))
        fault(QStringLiteral("the advance window did not get the focus"));
    AdvanceWindow advance(*prompts, window);

    for (const Case& c : kCases) {
        const QString text = QString::fromUtf8(c.text), caption = QString::fromUtf8(c.caption);
        const QString where = QStringLiteral("%1 (%2) \"%3\"").arg(QString::fromLatin1(c.box), caption, text);
        step(where);
        QWidget* b = advance.box(c.box);
        if (!b || !b->isVisible() || !b->isEnabled()) {
            fault(where + QStringLiteral(": no such box in sight"));
            continue;
        }
        const QString startDate = qobject_cast<QDateEdit*>(b) ? AdvanceWindow::lineOf(b)->text() : QString();
        Outcome byWay[2];
        for (const Way way : {Way::CtrlV, Way::MiddleButton}) {
            if (!advance.prepare(b, startDate)) {
                fault(where + QStringLiteral(": the box did not take the focus"));
                break;
            }
            byWay[int(way)] = advance.put(b, text, way);
        }
        const Outcome& keys = byWay[int(Way::CtrlV)];
        const Outcome& middle = byWay[int(Way::MiddleButton)];
        if (!(middle == keys))
            fault(where + QStringLiteral(": by the middle button it %1; by Ctrl+V it %2").arg(middle.describe(), keys.describe()));
        std::printf("SEEN %s: %s\n", qPrintable(where), qPrintable(middle.describe()));
        std::fflush(stdout);
        const QString said = middle.said + u'\n' + middle.saidLeft;
        if (c.refused) {
            if (said.trimmed().isEmpty())
                fault(where + QStringLiteral(": taken without a word by the middle button: ") + middle.describe());
            else if (!said.contains(u'"' + caption + u'"'))
                fault(where + QStringLiteral(": refused without naming the box: ") + said.simplified());
            if (qobject_cast<QDateEdit*>(b) && middle.shownLeft != startDate)
                fault(where + QStringLiteral(": refused, yet the box shows \"%1\" (\"%2\" before)").arg(middle.shownLeft, startDate));
        } else {
            if (!said.trimmed().isEmpty())
                fault(where + QStringLiteral(": refused by the middle button: ") + said.simplified());
            if (c.shownTaken && middle.shown != QString::fromUtf8(c.shownTaken))
                fault(where + QStringLiteral(": the middle button left \"%1\" in the box").arg(middle.shown));
        }
    }

    window->hide();
    walkable.stop();
    takeProgramApart();
    session().resetForTests();
    SecondProcess::say("done");
}

TEST(MiddleClickPasteOnADisplay, MiddleButtonPastesByTheRuleOfCtrlV)
{
    XDisplay x(QSize(1366, 768));
    if (!x.whyNot().isEmpty())
        GTEST_SKIP() << x.whyNot().toStdString();
    const DisplayChild child = runChildOnDisplay(x, "MiddleClickPasteDisplayChild.MiddleButtonPastesByTheRuleOfCtrlV", 300000);
    const QStringList faults = child.lines(QStringLiteral("FAULT")), steps = child.lines(QStringLiteral("STEP"));
    for (const QString& seen : child.lines(QStringLiteral("SEEN")))
        std::printf("SEEN %s\n", qPrintable(seen));
    ASSERT_TRUE(child.done) << "the program ended after: " << steps.join(QStringLiteral(", ")).toStdString() << "\n" << child.out.toStdString();
    EXPECT_EQ(steps.size(), int(std::size(kCases))) << child.out.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(child.finishedWell) << child.out.toStdString();
}

} // namespace middle_click
} // namespace velmora::test
