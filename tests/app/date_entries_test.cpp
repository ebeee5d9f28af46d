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
#include <QDateTimeEdit>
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
