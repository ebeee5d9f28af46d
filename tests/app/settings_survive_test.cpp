// Settings survive: every box of every window whose change is kept in a settings file of the
// data root (found by the file written when the window is closed after the box was clicked)
// shows after closing the window, after a restart and in a second copy of the program what it
// showed when the window was closed; and no settings file is ever written empty or with fewer
// keys than it held.
#include "common/connections.h"
#include "common/file_io.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/session.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "second_process.h"
#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

// The windows walked: every program window but the SGK's, whose pages are the SGK's web site.
QStringList walkedWindows()
{
    QStringList out;
    for (const QString& name : shell::WindowRegistry::registered())
        if (name != u"ebeyannameF")
            out << name;
    return out;
}

// Every box and radio button of a window with a name, checked or not.
QMap<QString, bool> boxesOf(QWidget* w)
{
    QMap<QString, bool> out;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isCheckable() && !b->objectName().isEmpty() && !out.contains(b->objectName()))
            out.insert(b->objectName(), b->isChecked());
    return out;
}

// The settings files directly in the data root, as the program reads them: file -> keys.
QMap<QString, QMap<QString, QString>> settingsOf(const QString& root)
{
    QMap<QString, QMap<QString, QString>> out;
    for (const QFileInfo& f : QDir(root).entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = f.fileName();
        if (name.contains(QLatin1String(".db")) || name.endsWith(QLatin1String(".lock")) || name.contains(QLatin1String(".yaziliyor-"))
            || f.size() > 256 * 1024)
            continue;
        const IniFile ini(f.absoluteFilePath());
        if (f.size() != 0 && ini.sectionNames().isEmpty())
            continue; // no settings file
        QMap<QString, QString> keys;
        for (const QString& section : ini.sectionNames())
            for (const QString& key : ini.keys(section))
                keys.insert(section + u'/' + key, ini.readString(section, key));
        out.insert(name, keys);
    }
    return out;
}

// The bytes of every settings file, to tell which ones a close wrote.
QMap<QString, QByteArray> bytesOf(const QString& root)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : settingsOf(root).keys())
        out.insert(name, readWholeFile(QDir(root).filePath(name)).value_or(QByteArray()));
    return out;
}

void answerForTheWalk(ScriptedPrompter& prompts)
{
    prompts.clear();
    for (int k = 0; k < 30; ++k) {
        prompts.queueAnswer(Answer::Yes);
        prompts.queueText(std::nullopt);
        prompts.queueSavePath(std::nullopt);
    }
}

// A program started on the data root VELMORA_CHILD_HOME, logged into A: every walked window
// shown, each of its boxes printed as "BOX <window>/<box>=<0|1>".
TEST(SettingsSurviveChild, PrintsEveryBox)
{
    if (!SecondProcess::isChild())
        GTEST_SKIP() << "runs only as the second process of the settings walk";
    startAssembledProgram(qEnvironmentVariable("VELMORA_CHILD_HOME"));
    WalkableProgram walkable;
    walkable.start();
    ScopedScriptedPrompter prompts;
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    for (const QString& name : walkedWindows()) {
        QPointer<QWidget> w = shell::WindowRegistry::find(name);
        if (!w)
            continue;
        answerForTheWalk(*prompts);
        w->show();
        for (auto [box, checked] : boxesOf(w).asKeyValueRange())
            std::cout << "BOX " << (name + u'/' + box).toStdString() << '=' << (checked ? 1 : 0) << '\n';
    }
    std::cout << std::flush;
    walkable.stop();
    takeProgramApart();
    SecondProcess::say("done");
}

class SettingsSurvive : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
    }

    // Logged in again when a window's close ended the login (the main window's, the login's).
    void logInAgain()
    {
        if (!connections().isOpen(Conn::Genel))
            connections().openShared();
        if (!session().isLoggedIn() || !connections().isOpen(Conn::Company)) {
            EXPECT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        }
    }
    // The window shown as the clerk opens it, logged in.
    QPointer<QWidget> shown(const QString& name)
    {
        logInAgain();
        QPointer<QWidget> w;
        try {
            w = shell::WindowRegistry::find(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name.toStdString() << ": " << e.what();
        }
        if (!w)
            return w;
        answerForTheWalk(*prompts);
        try {
            w->show();
        } catch (const std::exception&) {
        }
        return w;
    }
    // The window closed as its close button closes it; every settings file it wrote is whole.
    void closeAndCheckFiles(QWidget* w, const QString& what)
    {
        answerForTheWalk(*prompts);
        try {
            w->close();
        } catch (const std::exception&) {
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString root = Paths::dataRoot();
        for (auto [file, keys] : settingsOf(root).asKeyValueRange()) {
            EXPECT_FALSE(keys.isEmpty()) << what.toStdString() << ": " << file.toStdString() << " was written empty";
            EXPECT_GE(keys.size(), mostKeys.value(file)) << what.toStdString() << ": " << file.toStdString()
                                                         << " was written with fewer keys than it held";
            mostKeys[file] = std::max<qsizetype>(mostKeys.value(file), keys.size());
        }
    }

    // The boxes a program started on `root` shows, "window/box" -> checked.
    static QMap<QString, bool> shownByAnotherCopy(const QString& root)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_HOME"), root);
        SecondProcess other("SettingsSurviveChild.PrintsEveryBox", env);
        EXPECT_TRUE(other.finishedWell(120000)) << other.output().toStdString();
        QMap<QString, bool> out;
        for (const QByteArray& line : other.output().split('\n'))
            if (line.startsWith("BOX ")) {
                const QString text = QString::fromUtf8(line.mid(4)).trimmed();
                out.insert(text.section(u'=', 0, 0), text.section(u'=', 1) == u"1");
            }
        return out;
    }

    QMap<QString, qsizetype> mostKeys;
};

TEST_F(SettingsSurvive, EveryBoxKeptInASettingsFileShowsAgainAfterCloseRestartAndInASecondCopy)
{
    const QString root = Paths::dataRoot();
    // 1. Every window opened and closed without a change, on a data root without settings files.
    QMap<QString, QMap<QString, bool>> untouched;
    for (const QString& name : walkedWindows()) {
        QPointer<QWidget> w = shown(name);
        if (!w)
            continue;
        untouched.insert(name, boxesOf(w));
        closeAndCheckFiles(w, name + u" (unchanged)"_qs);
    }
    // A restart then: the data root as it is now, copied.
    QTemporaryDir afterUntouched;
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString from = it.next();
        const QString to = QDir(afterUntouched.path()).filePath(QDir(root).relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(from, to);
    }

    // 2. Every box clicked, one at a time, and its window closed: a box whose close wrote a
    // settings file keeps a setting. Each time the window is shown again, the boxes found so far
    // show what they showed at its close.
    QMap<QString, QStringList> settingBoxes; // window -> boxes
    QMap<QString, QMap<QString, bool>> atClose;
    int clicked = 0;
    for (const QString& name : walkedWindows()) {
        for (const QString& box : untouched.value(name).keys()) {
            QPointer<QWidget> w = shown(name);
            if (!w)
                break;
            const QMap<QString, bool> showing = boxesOf(w);
            for (const QString& kept : settingBoxes.value(name))
                EXPECT_EQ(showing.value(kept), atClose[name].value(kept))
                    << (name + u'/' + kept).toStdString() << " did not show again what it showed when the window was closed";
            QPointer<QAbstractButton> b = w->findChild<QAbstractButton*>(box);
            if (!b || !b->isEnabled())
                continue;
            const QMap<QString, QByteArray> before = bytesOf(root);
            answerForTheWalk(*prompts);
            try {
                QTest::mouseClick(b, Qt::LeftButton);
            } catch (const std::exception&) {
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ++clicked;
            if (!w)
                break;
            atClose[name] = boxesOf(w);
            closeAndCheckFiles(w, name + u'/' + box);
            if (bytesOf(root) != before)
                settingBoxes[name] << box;
        }
    }
    QStringList found;
    for (auto [name, boxes] : settingBoxes.asKeyValueRange())
        found << name + u": "_qs + boxes.join(u',');
    logInAgain();
    std::cout << clicked << " boxes clicked; kept in settings files: " << found.join(u"; "_qs).toStdString() << std::endl;
    // The payroll window's options are among them.
    for (const char* box : {"CheckBox3", "CheckBox6", "CheckBox7"})
        EXPECT_TRUE(settingBoxes.value(QStringLiteral("BordroFor")).contains(QString::fromLatin1(box))) << box;

    // 3. A restart after the windows were closed unchanged shows them as they were shown.
    const QMap<QString, bool> restarted = shownByAnotherCopy(afterUntouched.path());
    int compared = 0;
    for (auto [name, boxes] : settingBoxes.asKeyValueRange())
        for (const QString& box : boxes) {
            ++compared;
            EXPECT_EQ(restarted.value(name + u'/' + box), untouched[name].value(box))
                << (name + u'/' + box).toStdString() << ": a restart after closing the window unchanged shows another state";
        }
    // 4. A second copy of the program, started while this one runs, shows every box as this
    // one showed it at the window's last close.
    const QMap<QString, bool> second = shownByAnotherCopy(root);
    for (auto [name, boxes] : settingBoxes.asKeyValueRange())
        for (const QString& box : boxes) {
            ++compared;
            EXPECT_EQ(second.value(name + u'/' + box), atClose[name].value(box))
                << (name + u'/' + box).toStdString() << ": a second copy shows another state than the window had at its close";
        }
    std::cout << compared << " boxes compared" << std::endl;
}

} // namespace
} // namespace velmora::test
