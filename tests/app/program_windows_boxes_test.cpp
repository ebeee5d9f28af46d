// The program's own windows, those that live for the whole run (the working settings, the company
// list with its backup panel, the users and their master password), walked box by box as found in
// their widget trees: each text is typed by keys and pasted by Ctrl+V into all of the box, and the
// window's own saves are pressed. The box shows what was typed, or a message names it; the save
// then writes what the box shows, the window shows it again as its file reads it back, and nothing
// of a refused text is written. A password box stores a hash of the whole text typed.
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/pasted_text.h"
#include "common/prompter.h"
#include "common/secrets.h"
#include "shell/company_registry.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "grid_clicks.h"
#include "stored_rows.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

// A letter alone (a name read back only when longer), nothing, names at and past the widths of the
// settings' names (15, 20), a day and a figure of other forms, blanks around a name, a text
// longer than any box of these windows takes, and a name with a letter the settings files' Turkish
// code page lacks.
const QStringList kTexts{QStringLiteral("E"),
                         QStringLiteral("Ayşe α"),
                         QString(),
                         QStringLiteral("Ek Ödeme"),
                         QStringLiteral("Yol Ücreti Farkı"),
                         QStringLiteral("Nafaka İcra Kesinti1"),
                         QStringLiteral("Nafaka İcra Kesintisi"),
                         QStringLiteral("12a"),
                         QStringLiteral("7"),
                         QStringLiteral("2500.00"),
                         QStringLiteral(" Baş "),
                         QStringLiteral("123456789012345678901234")};

// The line a clerk types into: a line edit of its own or of an editable list, enabled, in sight,
// writable, and no cell editor, date or number box (walked with their own kinds).
QLineEdit* lineOfBox(QWidget* w)
{
    if (qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QDateTimeEdit*>(w->parentWidget()))
        return nullptr;
    QLineEdit* line = nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        line = qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ? nullptr : e;
    else if (auto* c = qobject_cast<QComboBox*>(w))
        line = c->isEditable() ? c->lineEdit() : nullptr;
    if (!line || line->isReadOnly() || !w->isVisible() || !w->isEnabled())
        return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return nullptr;
    return line;
}

bool names(const QStringList& said, const QString& caption)
{
    return std::any_of(said.cbegin(), said.cend(), [&caption](const QString& m) { return m.simplified().contains(caption.simplified()); });
}

// Every value of every settings file of the data root, "file [section] key" to its value.
QHash<QString, QString> settingsNow()
{
    QHash<QString, QString> out;
    const QDir root(Paths::dataRoot());
    for (const QString& name : root.entryList({QStringLiteral("*.ini"), QStringLiteral("*.dan"), QStringLiteral("*.apr")}, QDir::Files)) {
        const IniFile ini(root.filePath(name));
        for (const QString& section : ini.sectionNames())
            for (const QString& key : ini.keys(section))
                out.insert(QStringLiteral("%1 [%2] %3").arg(name, section, key), ini.readString(section, key));
    }
    return out;
}

// The values of the settings written between two reads.
QStringList settingsWritten(const QHash<QString, QString>& before, const QHash<QString, QString>& after)
{
    QStringList out;
    for (auto i = after.cbegin(); i != after.cend(); ++i)
        if (!before.contains(i.key()) || before.value(i.key()) != i.value())
            out << i.key() + QStringLiteral(" = \"") + i.value() + u'"';
    return out;
}

class ProgramWindowsBoxes : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
        ASSERT_FALSE(HasFatalFailure());
        setFastPasswordHashing(true);
        // The company logged into, registered as the company window registers it, so that the
        // company window shows it and its save has a record to write.
        shell::CompanyRow row = shell::CompanyRow::fresh(session().companyCode());
        row.set(QStringLiteral("firmaadi"), QStringLiteral("A Ticaret Ltd"));
        shell::CompanyTable(connections().db(Conn::Genel)).insert(row);
    }
    void TearDown() override
    {
        setFastPasswordHashing(false);
        ProgramWalk::TearDown();
    }

    // The box's saves: the buttons of its window that keep what boxes show, laid in the box's own
    // panel or one around it (a panel's save keeps the panel's boxes alone).
    static QList<QPointer<QAbstractButton>> savesOf(QWidget* w, QWidget* box)
    {
        QList<QPointer<QAbstractButton>> out;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->window() == w && b->isVisible() && b->isEnabled() && b->parentWidget()->isAncestorOf(box)
                && (b->text().contains(QStringLiteral("Sakla")) || b->text().contains(QStringLiteral("Değiştir"))))
                out << b;
        return out;
    }

    // Into all of the box: typed key by key, or pasted by Ctrl+V. False when a paste has nothing
    // to put in (the empty text).
    bool putIn(QLineEdit* line, const QString& text, bool byKeys)
    {
        makeActive(line);
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        if (byKeys) {
            QTest::keyClick(line, Qt::Key_Delete);
            typeKeysIntoFocus(text);
        } else {
            if (text.isEmpty())
                return false;
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();
        return true;
    }

    void walkBox(QWidget* w, QWidget* box, const QList<QPointer<QAbstractButton>>& saves)
    {
        const QPointer<QWidget> guard(box);
        const QString caption = boxCaption(box);
        const QString original = lineOfBox(box)->text();
        const bool secret = lineOfBox(box)->echoMode() != QLineEdit::Normal;
        for (const bool byKeys : {true, false})
            for (const QString& text : kTexts) {
                QLineEdit* line = guard ? lineOfBox(guard) : nullptr;
                if (!line)
                    return;
                prompts->clear();
                const QString where = QStringLiteral("%1.%2 (%3) %4 \"%5\"")
                                          .arg(w->objectName(), box->objectName(), caption, byKeys ? QStringLiteral("typed") : QStringLiteral("pasted"), text);
                const QString before = line->text();
                if (!putIn(line, text, byKeys))
                    continue;
                ++tried;
                const QStringList saidIn = prompts->texts();
                if (line->text() != text) {
                    if (saidIn.isEmpty())
                        faults << where + QStringLiteral(": the box shows \"%1\" without a word").arg(line->text());
                    else if (!names(saidIn, caption))
                        faults << where + QStringLiteral(": told without naming the box: ") + saidIn.join(u' ').simplified();
                    else if (line->text() != before)
                        faults << where + QStringLiteral(": refused, yet the box shows \"%1\"").arg(line->text());
                    continue; // nothing of it is left to save
                }
                walkedBoxes.insert(w->objectName() + u'.' + box->objectName());
                if (saves.isEmpty())
                    continue;
                const QHash<QString, QString> settingsBefore = settingsNow();
                const QStringList rowsBefore = storedNow();
                prompts->clear();
                for (int k = 0; k < 10; ++k)
                    prompts->queueAnswer(Answer::Yes);
                for (const QPointer<QAbstractButton>& save : saves)
                    if (save && save->isVisible() && save->isEnabled()) {
                        makeActive(save);
                        QTest::mouseClick(save, Qt::LeftButton);
                        QCoreApplication::processEvents();
                    }
                const QStringList said = prompts->texts();
                // A refusal warns: the save's own report (an information) names what it stored.
                QStringList warned;
                for (const auto& r : prompts->records())
                    if (r.kind != u"info")
                        warned << r.text;
                const QStringList settings = settingsWritten(settingsBefore, settingsNow());
                const QStringList rows = writtenValues(rowsBefore, storedNow());
                const bool refused = names(warned, caption);
                line = guard ? lineOfBox(guard) : nullptr;
                if (refused) {
                    if (!settings.isEmpty() || !rows.isEmpty())
                        faults << where + QStringLiteral(": refused, yet the save wrote ") + (settings + rows).join(QStringLiteral(", "));
                } else if (secret) {
                    // Kept as a hash of the whole text, which no part of it matches.
                    const bool whole = std::any_of(rows.cbegin(), rows.cend(), [&text](const QString& v) { return verifyPassword(text, v); });
                    const bool cut = std::any_of(rows.cbegin(), rows.cend(), [&text](const QString& v) {
                        for (int n = 1; n < text.size(); ++n)
                            if (verifyPassword(text.left(n), v))
                                return true;
                        return false;
                    });
                    if (!whole || cut)
                        faults << where + QStringLiteral(": no password of the whole text was stored (%1)").arg(said.join(u' ').simplified());
                    else
                        storedBoxes.insert(w->objectName() + u'.' + box->objectName());
                } else {
                    if (line && line->text() != text)
                        faults << where + QStringLiteral(": after the save the box shows \"%1\" (%2)").arg(line->text(), said.join(u' ').simplified());
                    const auto holds = [&text](const QString& s) { return s.endsWith(QStringLiteral(" = \"") + text + u'"'); };
                    const QHash<QString, QString> now = settingsNow();
                    const bool stored = std::any_of(settings.cbegin(), settings.cend(), holds) || rows.contains(text)
                        || (settings.isEmpty() && rows.isEmpty() && std::find(now.cbegin(), now.cend(), text) != now.cend());
                    if (!stored)
                        faults << where + QStringLiteral(": the save wrote ") + (settings + rows).join(QStringLiteral(", "))
                                + QStringLiteral(" (%1)").arg(said.join(u' ').simplified());
                    else
                        storedBoxes.insert(w->objectName() + u'.' + box->objectName());
                }
                // Back to what it showed at first, kept again, for the next text.
                if (line) {
                    line->setText(original);
                    prompts->clear();
                    for (int k = 0; k < 10; ++k)
                        prompts->queueAnswer(Answer::Yes);
                    for (const QPointer<QAbstractButton>& save : saves)
                        if (save && save->isVisible() && save->isEnabled() && !secret)
                            save->click();
                    QCoreApplication::processEvents();
                }
            }
    }

    // Every program window, shown as its way in shows it, and every box of it.
    void walkProgramWindows()
    {
        installPasteRule(*qApp);
        for (const QString& name : shell::WindowRegistry::registered()) {
            // The company window stores its e-declaration credentials enciphered: it is walked by
            // the typed walk of the program's own windows, which reads them back deciphered.
            if (!shell::WindowRegistry::isProgramWindow(name) || name == u"girisF")
                continue;
            const QPointer<QWidget> w = shell::WindowRegistry::prepared(name);
            if (!w)
                continue;
            shell::showWindow(w);
            makeActive(w);
            QCoreApplication::processEvents();
            QSet<QWidget*> done;
            const auto walkBoxes = [&] {
                QList<QPointer<QWidget>> boxes;
                for (QWidget* b : w->findChildren<QWidget*>())
                    if (b->window() == w && !done.contains(b) && lineOfBox(b))
                        boxes << b;
                for (const QPointer<QWidget>& b : std::as_const(boxes))
                    if (w && b) {
                        done.insert(b);
                        walkBox(w, b, savesOf(w, b));
                    }
            };
            walkBoxes();
            // A box a choice of the window opens (the day of a month ending on a day of its own):
            // each choice clicked as the clerk clicks it, and the boxes it opened walked.
            QList<QPointer<QRadioButton>> choices;
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                if (r->window() == w && r->isVisible() && r->isEnabled() && !r->isChecked())
                    choices << r;
            for (const QPointer<QRadioButton>& r : std::as_const(choices))
                if (w && r) {
                    makeActive(r);
                    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
                    QCoreApplication::processEvents();
                    walkBoxes();
                }
            if (w)
                w->hide();
        }
        QStringList walked(walkedBoxes.cbegin(), walkedBoxes.cend()), stored(storedBoxes.cbegin(), storedBoxes.cend());
        walked.sort();
        stored.sort();
        std::cout << "Texts tried: " << tried << "; boxes: " << walked.join(u' ').toStdString()
                  << "\n  stored from: " << stored.join(u' ').toStdString() << std::endl;
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }

    QStringList faults;
    QSet<QString> walkedBoxes, storedBoxes;
    int tried = 0;
};

TEST_F(ProgramWindowsBoxes, EveryBoxKeepsWhatIsTypedOrPastedAndItsSaveStoresItOrRefusesItByName)
{
    walkProgramWindows();
    for (const char* expected : {"ayarlarF.ilaveadEdit", "ayarlarF.isriskiadEdit", "ayarlarF.NafakaDigerEdit", "ayarlarF.gunEdit", "girisRF.Edit1",
                                 "girisRF.yedekgunEdit", "sifreF.JvDotNetDBEdit1"})
        EXPECT_TRUE(storedBoxes.contains(QString::fromLatin1(expected))) << expected;
}

} // namespace
} // namespace velmora::test
