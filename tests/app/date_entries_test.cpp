// Every date entry of the assembled program takes a date as the clerk types it ("01.02.2025",
// "1.2.2025", "01022025"), typed key by key after Ctrl+A or put in as text, and the date the box
// then holds is the date it shows.
#include "common/date_text.h"
#include "common/program_look.h"
#include "common/prompter.h"
#include "reporting/report.h"
#include "shell/relabel.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include <QApplication>
#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

const char* const kForms[] = {"01.02.2025", "1.2.2025", "01022025"};
const QDate kTarget(2025, 2, 1);

class DateEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::RelabelService::resetForTests();
        installDateTyping(*qApp);
        startAssembledProgram(home.path());
        ASSERT_FALSE(HasFatalFailure());
        shell::WindowRegistry::createAll();
        windows = everyWindowMade();
    }
    void TearDown() override
    {
        takeProgramApart();
        reporting::Report::setTemplateCaptions({});
        shell::RelabelService::resetForTests();
    }
    // The window shown and active with the focus in `w`, as when the clerk clicks into it.
    static void reach(QWidget* window, QWidget* w)
    {
        window->show();
        QApplication::setActiveWindow(window);
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    static QString dateMessages(const ScriptedPrompter& p)
    {
        QString said;
        for (const auto& r : p.records())
            if (r.text.contains(QStringLiteral("geçerli bir tarih değildir")))
                said += r.text + u'\n';
        return said;
    }
    QTemporaryDir home;
    ScopedScriptedPrompter prompts;
    QList<std::pair<QString, QWidget*>> windows; // by the name start-up gives them
};

TEST_F(DateEntries, EveryDateBoxHoldsTheDateTypedOrPutIn)
{
    QStringList found;
    for (const auto& [name, window] : std::as_const(windows)) {
        for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
            if ((box->displayedSections() & QDateTimeEdit::TimeSections_Mask) || !box->isEnabled() || box->isReadOnly())
                continue;
            if (kTarget < box->minimumDate() || kTarget > box->maximumDate())
                continue;
            const QString where = name + u'.' + box->objectName();
            found << where;
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << where.toStdString();
            for (const char* form : kForms) {
                // Typed key by key after Ctrl+A.
                box->setDate(QDate(2026, 12, 15));
                reach(window, box);
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, QString::fromLatin1(form));
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_EQ(box->date(), kTarget) << where.toStdString() << " typed " << form;
                EXPECT_EQ(edit->text(), dateShown(box->date())) << where.toStdString() << " typed " << form;
                // Put in as text (pasted, or set by the window) and finished with Enter.
                box->setDate(QDate(2026, 12, 15));
                reach(window, box);
                edit->setText(QString::fromLatin1(form));
                QTest::keyClick(box, Qt::Key_Return);
                EXPECT_EQ(box->date(), kTarget) << where.toStdString() << " put in " << form;
                EXPECT_EQ(edit->text(), dateShown(box->date())) << where.toStdString() << " put in " << form;
            }
            window->hide();
        }
    }
    EXPECT_TRUE(dateMessages(*prompts).isEmpty()) << dateMessages(*prompts).toStdString();
    for (const char* expected : {"izintakipF.islemDate", "izintakipF.baslamaDate", "izintakipF.bitisDate",
                                 "izintakipF.donusisebaslamaDate", "avansF.DateTimePicker1"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}

// The captions a window shows: its labels, group titles and button texts, as a message names them.
QStringList captionsShown(QWidget* window)
{
    QStringList out;
    const auto add = [&out](QString text) { out << text.remove(u'&').remove(u':').simplified(); };
    for (QLabel* l : window->findChildren<QLabel*>())
        add(l->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        add(g->title());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        add(b->text());
    return out;
}

// The ways a clerk types into a date box that already holds a date, each finished as he
// finishes an entry: Enter, or a click on something else of the window.
enum class Way { WholeTextSelected, SectionSelected, CaretAtStart, PutInAsText };
const std::pair<Way, const char*> kWays[] = {{Way::WholeTextSelected, "over the whole text (Ctrl+A)"},
                                             {Way::SectionSelected, "over the section selected on entering"},
                                             {Way::CaretAtStart, "key by key from the start"},
                                             {Way::PutInAsText, "put in as text"}};

TEST_F(DateEntries, EveryDateBoxRefusesADayItHasNotHoweverItIsTypedAndNamesItsCaption)
{
    const QDate held(2026, 12, 15);
    QStringList found;
    for (const auto& [name, window] : std::as_const(windows)) {
        // Something of the window that takes a click and does nothing: a label in sight.
        const auto elsewhereIn = [](QWidget* w) -> QLabel* {
            for (QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().isEmpty() && l->isVisible() && l->metaObject() == &QLabel::staticMetaObject
                    && !(l->textInteractionFlags() & Qt::LinksAccessibleByMouse) && w->childAt(l->mapTo(w, l->rect().center())) == l)
                    return l;
            return nullptr;
        };
        for (QDateTimeEdit* box : window->findChildren<QDateTimeEdit*>()) {
            if ((box->displayedSections() & QDateTimeEdit::TimeSections_Mask) || !box->isEnabled() || box->isReadOnly())
                continue;
            if (kTarget < box->minimumDate() || kTarget > box->maximumDate() || held > box->maximumDate() || box->window() != window)
                continue;
            const QString where = name + u'.' + box->objectName();
            found << where;
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr) << where.toStdString();
            for (const auto& [way, how] : kWays) {
                for (const bool byClick : {false, true}) {
                    reach(window, box);
                    QLabel* elsewhere = byClick ? elsewhereIn(window) : nullptr;
                    if (byClick && !elsewhere)
                        continue;
                    for (const char* bad : {"31.02.2025", "31022025", "29.02.2025", "31.04.2025"}) {
                        const QString text = QString::fromLatin1(bad);
                        const std::string at = where.toStdString() + " " + how + (byClick ? " then a click" : " then Enter") + " " + bad;
                        box->setDate(held);
                        reach(window, box);
                        prompts->clear();
                        switch (way) {
                        case Way::WholeTextSelected:
                            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                            QTest::keyClicks(box, text);
                            break;
                        case Way::SectionSelected:
                            QTest::keyClicks(box, text);
                            break;
                        case Way::CaretAtStart:
                            QTest::keyClick(box, Qt::Key_Home);
                            QTest::keyClicks(box, text);
                            break;
                        case Way::PutInAsText:
                            edit->setText(text);
                            break;
                        }
                        try {
                            if (byClick)
                                QTest::mouseClick(elsewhere, Qt::LeftButton);
                            else
                                QTest::keyClick(box, Qt::Key_Return);
                            QApplication::processEvents();
                        } catch (const std::exception& e) {
                            ADD_FAILURE() << at << ": " << e.what();
                        }
                        // The date from before stays, shown as it is held, and the message says
                        // once what was typed, naming the box by the caption the window shows.
                        EXPECT_EQ(box->date(), held) << at << " holds " << box->date().toString().toStdString();
                        EXPECT_EQ(edit->text(), dateShown(box->date())) << at << " shows " << edit->text().toStdString();
                        const QString said = dateMessages(*prompts);
                        EXPECT_EQ(said.count(QStringLiteral("geçerli bir tarih değildir")), 1) << at << "\n" << said.toStdString();
                        EXPECT_TRUE(said.contains(u'"' + text + u'"')) << at << "\n" << said.toStdString();
                        const QString caption = said.section(u'"', 1, 1);
                        EXPECT_TRUE(captionsShown(window).contains(caption) && caption != box->objectName())
                            << at << " names the box \"" << caption.toStdString() << "\"";
                    }
                    // A date it has is taken in the same way, the same way finished.
                    for (const char* form : kForms) {
                        const std::string at = where.toStdString() + " " + how + (byClick ? " then a click" : " then Enter") + " " + form;
                        box->setDate(held);
                        reach(window, box);
                        prompts->clear();
                        switch (way) {
                        case Way::WholeTextSelected:
                            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                            QTest::keyClicks(box, QString::fromLatin1(form));
                            break;
                        case Way::SectionSelected:
                            QTest::keyClicks(box, QString::fromLatin1(form));
                            break;
                        case Way::CaretAtStart:
                            QTest::keyClick(box, Qt::Key_Home);
                            QTest::keyClicks(box, QString::fromLatin1(form));
                            break;
                        case Way::PutInAsText:
                            edit->setText(QString::fromLatin1(form));
                            break;
                        }
                        try {
                            if (byClick)
                                QTest::mouseClick(elsewhere, Qt::LeftButton);
                            else
                                QTest::keyClick(box, Qt::Key_Return);
                            QApplication::processEvents();
                        } catch (const std::exception& e) {
                            ADD_FAILURE() << at << ": " << e.what();
                        }
                        EXPECT_EQ(box->date(), kTarget) << at << " holds " << box->date().toString().toStdString();
                        EXPECT_EQ(edit->text(), dateShown(box->date())) << at;
                        EXPECT_TRUE(dateMessages(*prompts).isEmpty()) << at << "\n" << dateMessages(*prompts).toStdString();
                    }
                }
            }
            window->hide();
        }
    }
    for (const char* expected : {"izintakipF.baslamaDate", "izintakipF.donusisebaslamaDate"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
    // The payroll's report date among them.
    EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(), [](const QString& f) { return f.startsWith(QStringLiteral("BordroFor")) && f.endsWith(QStringLiteral(".DateTimePicker1")); }))
        << found.join(u' ').toStdString();
}

TEST_F(DateEntries, EveryDateEditKeepsTheDateTypedOrRefusesItWithTheMessage)
{
    QStringList found;
    for (const auto& [name, window] : std::as_const(windows)) {
        for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
            if (!e->property(kDateEntryProperty).isValid() || e->isReadOnly())
                continue;
            const QString where = name + u'.' + e->objectName();
            const QString caption = e->property(kDateEntryProperty).toString();
            found << where;
            // The date typed is shown as the program shows dates, unless the window's own rule
            // refused it with its message and shows the date it keeps.
            const auto shownOrSaid = [&](const char* how, const char* form) {
                EXPECT_TRUE(isDateText(e->text())) << where.toStdString() << how << form;
                if (e->text() != dateShown(kTarget)) {
                    EXPECT_FALSE(prompts->records().empty()) << where.toStdString() << how << form << " changed silently to "
                                                            << e->text().toStdString();
                }
                EXPECT_TRUE(dateMessages(*prompts).isEmpty()) << where.toStdString() << how << form;
            };
            for (const char* form : kForms) {
                prompts->clear();
                e->setText(QString::fromLatin1(form)); // put in as text
                emit e->editingFinished();
                shownOrSaid(" put in ", form);
                prompts->clear();
                e->clear();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, QString::fromLatin1(form)); // typed key by key
                emit e->editingFinished();
                shownOrSaid(" typed ", form);
            }
            for (const char* bad : {"31.02.2025", "1.2.25", "bir şubat"}) {
                prompts->clear();
                e->setText(QString::fromUtf8(bad));
                emit e->editingFinished();
                EXPECT_EQ(e->text(), QString::fromUtf8(bad)) << where.toStdString();
                EXPECT_EQ(prompts->lastText(), dateTextMessage(caption, QString::fromUtf8(bad))) << where.toStdString();
                EXPECT_FALSE(dateEntriesReadable({e})) << where.toStdString();
            }
            e->clear();
        }
    }
    for (const char* expected : {"ozluk.giris_tarihi", "ozluk.cikis_tarihi", "ozluk.dogum_tarihi"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(expected))) << expected << "\n" << found.join(u' ').toStdString();
}

} // namespace
} // namespace velmora::test
