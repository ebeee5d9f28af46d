// The advance, private insurance and leave-pay windows on a company full of data, typed into as a
// clerk types: a figure outside a box's domain ("-5", "1.5") is refused by the box's name and
// nothing is written, never stored as 5 or 15; a figure with a thousands point typed key by key
// is stored as itself; Shift+Ins and Shift+Del act from the month's grid without its pop-up menu.
#include "common/amount_text.h"
#include "common/connections.h"
#include "common/session.h"
#include "shell/login.h"
#include "shell/windows.h"

#include "assembled_program.h"
#include "full_company.h"
#include "grid_clicks.h"
#include <QApplication>
#include <QLineEdit>
#include <QSqlRecord>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace payment_entries {

// Runs the same clerk's steps on three payment windows and judges them by comparing the rows of
// each window's table before and after. Each test walks the list of windows, opens one through the
// fixture and works it with mouse and key events. What the windows say is read from the scripted
// prompter, which has to be cleared and given its answers before the step it is to record.
struct PaymentWindowCase {
    const char* window;
    const char* table;
    const char* saveButton;
};
// A window added here goes through all three tests, so it needs the widgets they look up by name:
// ozlukizle, islemTutariEdit, DBGrid1, koduEdit and kayitnoEdit.
const PaymentWindowCase kWindows[] = {{"avansF", "avans", "SaklaBut"},
                                      {"bireyselF", "biremek", "JvXPButton4"},
                                      {"izinucretF", "izinucreti", "SaklaBut"}};

class PaymentEntries : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        // A fatal assertion inside startOnFullCompany returns only from that call; this check
        // stops the set-up, and the test body is then not run.
        ASSERT_FALSE(HasFatalFailure());
    }
    // Null when the registry has no such window, so callers assert on the result before using it.
    QWidget* open(const char* name)
    {
        QWidget* w = shell::WindowRegistry::prepared(QString::fromLatin1(name));
        if (w) {
            shell::showWindow(w);
            makeActive(w);
        }
        return w;
    }
    // One text per record, its values joined by "|" in column order, so two snapshots compare as
    // plain lists. The query sets no order: comparisons count on unchanged rows coming back in the
    // same sequence.
    static QStringList rows(const char* table)
    {
        QStringList out;
        QSqlQuery q(connections().db(Conn::Company));
        q.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // The first person of the list picked by a double click, as the clerk picks one.
    static void pickFirstPerson(QWidget* w)
    {
        auto* people = w->findChild<QTableView*>(QStringLiteral("ozlukizle"));
        // ASSERT_TRUE returns from the function it stands in, which is why this helper must return
        // void.
        ASSERT_TRUE(people && people->model() && people->model()->rowCount() > 0);
        doubleClickCell(people, 0, firstShownColumn(people));
        QCoreApplication::processEvents();
    }
    // The box emptied and `text` typed key by key, then the save button clicked.
    void typeAndSave(QWidget* w, QLineEdit* box, const QString& text, const char* save)
    {
        // Key events rather than setText, so that whatever the box does with single keys takes
        // part in the test.
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        // Cleared after the typing: the texts read later come from the click on the save button
        // onwards, including what the box says on losing the focus.
        prompts->clear();
        // Yes to every question, so that a save that writes nothing was not stopped by a No.
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(save)), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(PaymentEntries, AFigureOutsideTheBoxDomainIsRefusedByNameAndNothingIsWritten)
{
    // The three amounts run in all three windows and the two day counts in izinucretF alone, 3 x 3
    // + 2 = 11 runs.
    const struct {
        const char* box;
        const char* caption;
        const char* typed;
        AmountRule rule;
        bool leavePayOnly;
    } cases[] = {{"islemTutariEdit", "Tutarı", "-5", unsignedRule(), false},
                 {"islemTutariEdit", "Tutarı", "1.5", unsignedRule(), false},
                 {"islemTutariEdit", "Tutarı", "12.5,50", unsignedRule(), false},
                 {"izingunEdit", "İzin Ücret Ödeme Gün", "-5", countRule(9999), true},
                 {"izingunEdit", "İzin Ücret Ödeme Gün", "1,5", countRule(9999), true}};
    for (const PaymentWindowCase& pw : kWindows)
        for (const auto& c : cases) {
            // QLatin1String compares the characters; comparing the bare pointers would compare
            // addresses.
            if (c.leavePayOnly && QLatin1String(pw.window) != QLatin1String("izinucretF"))
                continue;
            SCOPED_TRACE(std::string(pw.window) + "." + c.box + " typed " + c.typed);
            QWidget* w = open(pw.window);
            ASSERT_TRUE(w);
            pickFirstPerson(w);
            // The other figure boxes hold what they take.
            for (QLineEdit* e : w->findChildren<QLineEdit*>())
                if (e->property(kAmountEntryProperty).isValid() && !e->isReadOnly())
                    e->setText(QStringLiteral("3"));
            auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(c.box));
            ASSERT_TRUE(box);
            const QStringList before = rows(pw.table);
            typeAndSave(w, box, QString::fromUtf8(c.typed), pw.saveButton);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed)) << "the box shows what was typed";
            // The list must hold the whole message, caption, typed text and rule included; a part
            // of it does not match.
            EXPECT_TRUE(prompts->texts().contains(amountRuleMessage(QString::fromUtf8(c.caption), QString::fromUtf8(c.typed), c.rule)))
                << prompts->texts().join(u'\n').toStdString();
            // Comparing whole rows catches a changed record as well as an added one.
            EXPECT_EQ(rows(pw.table), before) << "nothing written";
            w->hide();
        }
}

TEST_F(PaymentEntries, AFigureWithAThousandsPointTypedKeyByKeyIsStoredAsItself)
{
    for (const PaymentWindowCase& pw : kWindows) {
        SCOPED_TRACE(pw.window);
        QWidget* w = open(pw.window);
        ASSERT_TRUE(w);
        pickFirstPerson(w);
        // Where the window has no day box, findChild gives null and the step is skipped.
        if (auto* days = w->findChild<QLineEdit*>(QStringLiteral("izingunEdit")))
            QTest::keyClicks(days, QStringLiteral("3"));
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("islemTutariEdit"));
        ASSERT_TRUE(box);
        const QStringList before = rows(pw.table);
        typeAndSave(w, box, QStringLiteral("1.725,50"), pw.saveButton);
        const QStringList after = rows(pw.table);
        // Fatal, because the next check reads the last row and needs one to be there.
        ASSERT_EQ(after.size(), before.size() + 1) << prompts->texts().join(u'\n').toStdString();
        // "1.725,50" must come back as 1725.5, either between two bars or as the last column. The
        // leading bar keeps a longer figure such as 11725.5 from matching.
        EXPECT_TRUE(after.last().contains(QStringLiteral("|1725.5|")) || after.last().endsWith(QStringLiteral("|1725.5")))
            << after.last().toStdString();
        w->hide();
    }
}

TEST_F(PaymentEntries, ShiftInsAndShiftDelActFromTheGrid)
{
    for (const PaymentWindowCase& pw : kWindows) {
        SCOPED_TRACE(pw.window);
        QWidget* w = open(pw.window);
        ASSERT_TRUE(w);
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        // The second row is used, so an action that took the first row whatever was clicked would
        // show.
        ASSERT_GE(grid->rowCount(), 2);
        auto* code = w->findChild<QLineEdit*>(QStringLiteral("koduEdit"));
        auto* record = w->findChild<QLineEdit*>(QStringLiteral("kayitnoEdit"));
        ASSERT_TRUE(code && record);
        // Emptied first, so a code or record number left from earlier cannot pass for a loaded
        // one.
        code->clear();
        record->clear();
        clickCell(grid, 1, 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(grid->currentRow(), 1);
        // "Düzelt": the clicked row into the edits.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_FALSE(record->text().isEmpty()) << "Shift+Ins loaded no row";
        // The row's first two cells identify the person; the index is checked before it is used on
        // the fixture's list.
        const int person = personNamedIn(grid->item(1, 0)->text() + u' ' + grid->item(1, 1)->text());
        ASSERT_GE(person, 0);
        EXPECT_EQ(code->text(), fixturePersons()[person].code);
        // "Satır Sil": the question about the clicked row's person, answered No.
        prompts->clear();
        // With No the record stays, so the table must read the same afterwards.
        prompts->queueAnswer(Answer::No);
        const QStringList before = rows(pw.table);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        ASSERT_FALSE(prompts->records().empty()) << "Shift+Del asked nothing";
        EXPECT_TRUE(prompts->lastText().contains(fixturePersons()[person].first)) << prompts->lastText().toStdString();
        EXPECT_EQ(rows(pw.table), before);
        w->hide();
    }
}

} // namespace payment_entries
} // namespace velmora::test
