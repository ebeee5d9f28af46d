// Every window of the assembled program that saves what its boxes hold, on a company full of
// data: a digits or amount box given a text it refuses ("12a4") by keys and Tab, then the
// window's save pressed, says what it did not save and writes no file; its close ("Kapat" and
// the title bar's) asks whether to save before it goes, and İptal keeps the window. A window
// whose boxes save nothing (a search, a filter, a report's choices) is left aside.
#include "common/amount_text.h"
#include "common/checked_entry.h"
#include "common/paths.h"
#include "common/turkish_text.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "data_root_files.h"
#include "grid_clicks.h"

#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

QString captionOfBox(const QWidget* box)
{
    for (const char* p : {kDigitsEntryProperty, kAmountEntryProperty})
        if (box->property(p).isValid())
            return box->property(p).toString();
    return {};
}

// A box of `w` the clerk can type into that refuses "12a4" and whose window saves what it holds
// (not a search, a filter, a bulk entry of a command): a digits box, else an amount box.
QLineEdit* refusingBox(QWidget* w)
{
    for (const char* p : {kDigitsEntryProperty, kAmountEntryProperty})
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && e->property(p).isValid() && e->isEnabled() && !e->isReadOnly() && windowSaves(e))
                return e;
    return nullptr;
}

// The window's button captioned or marked to save what its boxes hold, and its "Kapat".
QAbstractButton* buttonOf(QWidget* w, bool save)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->window() != w || b->isCheckable() || !b->isEnabled())
            continue;
        const QString caption = TrUpperCase(QString(b->text()).remove(u'&'));
        if (save ? caption.contains(QStringLiteral("SAKLA")) || caption.contains(QStringLiteral("KAYDET"))
                 : caption == QStringLiteral("KAPAT") || caption == QStringLiteral("ÇIKIŞ"))
            return b;
    }
    return nullptr;
}

// The tab pages holding `box` brought to the front.
void bringForward(QWidget* box)
{
    for (QWidget* p = box; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(p);
    QCoreApplication::processEvents();
}

void typeAndTab(QWidget* box, const QString& text)
{
    makeActive(box->window());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeKeysIntoFocus(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

class RefusedBoxSaves : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        ASSERT_FALSE(HasFatalFailure());
    }
    // The close (a button, or the title bar's when `button` is null) with İptal answered: true
    // when it asked a question and the window stayed.
    bool closeAsksAndStays(QWidget* w, QAbstractButton* button)
    {
        prompts->clear();
        for (int k = 0; k < 3; ++k)
            prompts->queueAnswer(Answer::Cancel);
        makeActive(w);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            w->close();
        QCoreApplication::processEvents();
        const auto& r = prompts->records();
        return w->isVisible() && std::any_of(r.cbegin(), r.cend(), [](const ScriptedPrompter::Record& q) {
                   return q.kind == u"yesNoCancel" || q.kind == u"yesNo";
               });
    }
};

TEST_F(RefusedBoxSaves, TheSaveSaysWhatItDidNotWriteAndTheCloseAsks)
{
    for (const QString& name : shell::WindowRegistry::registered())
        shell::WindowRegistry::prepared(name);
    const QString nothingSaved = QString::fromUtf8(kNothingSavedEnding);
    QStringList walked, untyped, faults;
    for (const auto& [name, window] : everyWindowMade()) {
        QPointer<QWidget> w = window;
        if (!w || qobject_cast<QDialog*>(w) || name == u"frmMain")
            continue;
        shell::showWindow(w);
        makeActive(w);
        pickFirstRows(w);
        QCoreApplication::processEvents();
        QLineEdit* box = refusingBox(w);
        QAbstractButton* save = buttonOf(w, true);
        // Boxes whose window saves nothing: a search, a filter, a report's choices.
        if (!box || !save) {
            w->hide();
            continue;
        }
        const QString where = name + u'.' + box->objectName();
        bringForward(box);
        const QString held = box->text();
        prompts->clear();
        typeAndTab(box, QStringLiteral("12a4"));
        if (box->text() != QStringLiteral("12a4")) { // a box shown only in another state of its window
            untyped << where;
            w->hide();
            continue;
        }
        walked << where;
        const QMap<QString, QByteArray> before = dataRootFiles();

        prompts->clear();
        for (int k = 0; k < 6; ++k)
            prompts->queueAnswer(Answer::Yes);
        makeActive(w);
        QTest::mouseClick(save, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QStringList said = prompts->texts();
        const QString named = u'"' + captionOfBox(box) + u'"';
        if (!std::any_of(said.cbegin(), said.cend(),
                         [&](const QString& m) { return m.contains(named) && m.endsWith(nothingSaved); }))
            faults << where + QStringLiteral(": the save said ") + said.join(u' ');
        if (const QStringList written = changedDataRootFiles(before, dataRootFiles()); !written.isEmpty())
            faults << where + QStringLiteral(": the save wrote ") + written.join(u' ');
        if (!w)
            continue;
        if (QAbstractButton* close = buttonOf(w, false); close && !closeAsksAndStays(w, close))
            faults << where + QStringLiteral(": Kapat did not ask");
        if (w && !closeAsksAndStays(w, nullptr))
            faults << where + QStringLiteral(": the title bar's close did not ask");
        if (const QStringList written = changedDataRootFiles(before, dataRootFiles()); !written.isEmpty())
            faults << where + QStringLiteral(": the close wrote ") + written.join(u' ');
        if (!w)
            continue;
        // Mended, and the window put away.
        prompts->clear();
        for (int k = 0; k < 3; ++k)
            prompts->queueAnswer(Answer::No);
        shell::showWindow(w);
        typeAndTab(box, held);
        w->close();
        w->hide();
        QCoreApplication::processEvents();
    }
    RecordProperty("walked", walked.join(u' ').toStdString());
    EXPECT_GT(walked.size(), 5) << walked.join(u' ').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << "walked " << walked.join(u' ').toStdString() << "; not typed into "
                                  << untyped.join(u' ').toStdString() << "\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace
} // namespace velmora::test
