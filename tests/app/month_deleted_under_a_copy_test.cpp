// Another copy of the program deletes the working month under this one, which stays logged in
// with the month's sheet saved and open: by "Tüm Bordro/Puantajı Sil" (every payroll and sheet row
// and the working year's months) or by the sheet's own "Sil" (every row of the month's sheet).
// The other copy is a real second process, the whole program on the same data root, driven by
// its own buttons. Whatever this copy presses then, nothing is paid or stored unasked over the
// deleted month: its run and its save refuse or ask naming the month and every row that went;
// a payroll is never left in the file without its month marked computed, and the other copy's
// next login never makes the month again as open beside a payroll.
#include "attendance/TaylikpunajF.h"
#include "attendance/sheet_store.h"
#include "common/connections.h"
#include "common/maintenance.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "common/session.h"
#include "payroll/sheet_wages.h"
#include "shell/TfrmMain.h"
#include "shell/hooks.h"
#include "shell/login.h"
#include "shell/task_bars.h"
#include "shell/windows.h"
#include "shell/working_year.h"

#include "assembled_program.h"
#include "full_company.h"
#include "monthly_sheet.h"
#include "second_process.h"
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace velmora::test {
namespace {

const WorkingPeriod kDeletedMonth(2024, 1);

// Line breaks of a message on one marker line.
QString messageOnOneLine(QString text) { return text.replace(QStringLiteral("\n\r"), QStringLiteral(" ")).replace(u'\n', u' '); }

// The months of the file that hold a payroll without being marked computed (or without a row at
// all): what a login would offer as open beside a payroll.
QStringList payrollsWithoutTheirMonthMarked(const QSqlDatabase& db)
{
    QStringList out;
    QSet<QString> months;
    for (const Row& r : RowStore(db, QStringLiteral("bordro")).list())
        months.insert(r.text(QStringLiteral("bordro_ay")).left(6));
    for (const QString& m : std::as_const(months)) {
        const std::optional<WorkingPeriod> p = WorkingPeriod::fromText(m);
        if (!p || !shell::WorkingYear(db).isClosed(*p))
            out << m;
    }
    return out;
}

// The other copy: the program started on the parent's data root (VELMORA_CHILD_HOME), logged into
// A for 2024. VELMORA_CHILD_DELETE "all" clicks "Tüm Bordro/Puantajı Sil" in the main window's
// "Ayarlar" bar; "sheet" opens January's sheet and presses its "Sil". It prints what it was told
// ("said ..."), says "deleted", then on the line "login" logs in again (the working year's
// question answered Yes) and prints January's state ("january=<open|computed|none>") and the
// months holding a payroll without their mark ("unmarked=...").
TEST(MonthDeletedChild, DeletesAndLogsInAgain)
{
    if (!SecondProcess::isChild() || qEnvironmentVariable("VELMORA_CHILD_DELETE").isEmpty())
        GTEST_SKIP() << "runs only as the other copy of the deleted-month tests";
    startAssembledProgram(qEnvironmentVariable("VELMORA_CHILD_HOME"));
    ScopedScriptedPrompter prompts;
    shell::WindowRegistry::createProgramWindows(); // the main window there before the login, as at start-up
    ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
    shell::Login::changeMonth(kDeletedMonth);
    prompts->clear();
    if (qEnvironmentVariable("VELMORA_CHILD_DELETE") == u"all") {
        auto* main = shell::WindowRegistry::get<TfrmMain>(QStringLiteral("frmMain"));
        ASSERT_TRUE(main);
        main->show();
        QApplication::processEvents();
        QPushButton* item = nullptr;
        for (shell::XpBar* bar : main->findChildren<shell::XpBar*>())
            for (QPushButton* b : bar->items())
                if (b->objectName() == QLatin1String("BordroPuantajSilClick")) {
                    item = b;
                    bar->setCollapsed(false); // the "Ayarlar" bar opened, as its header's click opens it
                }
        ASSERT_TRUE(item);
        QApplication::processEvents();
        prompts->queueAnswer(Answer::Yes);
        prompts->queueAnswer(Answer::No); // "İŞLEMİ KESMEK İSTERMİSİNİZ?"
        ASSERT_TRUE(item->isVisible() && item->isEnabled());
        QTest::mouseClick(item, Qt::LeftButton);
    } else {
        attendance::TaylikpunajF* sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
        prompts->queueAnswer(Answer::Yes);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("silBut")), Qt::LeftButton);
    }
    for (const QString& t : prompts->texts())
        std::printf("VELMORA_CHILD said %s\n", qPrintable(messageOnOneLine(t)));
    std::fflush(stdout);
    SecondProcess::say("deleted");
    if (SecondProcess::hear() == u"login") {
        if (session().isLoggedIn()) {
            prompts->queueAnswer(Answer::Yes);
            shell::Login::logOut();
        }
        ASSERT_TRUE(logIntoCompany(*prompts, QStringLiteral("A"), 2024));
        const QSqlDatabase db = connections().db(Conn::Company);
        const std::optional<shell::MonthRow> jan = shell::WorkingYear(db).month(kDeletedMonth);
        std::printf("VELMORA_CHILD january=%s\n", !jan ? "none" : jan->closed() ? "computed" : "open");
        std::printf("VELMORA_CHILD unmarked=%s\n", qPrintable(payrollsWithoutTheirMonthMarked(db).join(u',')));
        std::fflush(stdout);
    }
    takeProgramApart();
    SecondProcess::say("done");
}

class MonthDeletedUnderACopy : public ProgramWalk {
protected:
    void SetUp() override
    {
        startOnFullCompany();
        if (HasFatalFailure())
            return;
        // The month's sheet built from the cards, opened and saved here, a bonus typed for the
        // second person.
        // A month whose sheet was never saved nor deleted: no row, no deletion mark (the full
        // company holds one of each per person).
        RowStore(db(), QStringLiteral("aypuantaj")).removeWhere(Where(QStringLiteral("bordro_ay"), kDeletedMonth.text()));
        RowStore(db(), attendance::kDeletedRowsTable).removeWhere(Where(QStringLiteral("bordro_ay"), kDeletedMonth.text()));
        sheet = openMonthlySheet(*prompts);
        ASSERT_TRUE(sheet);
        const attendance::SheetGrid& g = sheet->grid();
        for (int r = 0; r < g.dataRows(); ++r)
            if (!g.text(r, attendance::col::Kod).isEmpty())
                shown << g.text(r, attendance::col::Kod) + u' ' + g.text(r, attendance::col::Ad);
        ASSERT_GE(shown.size(), 3);
        typeInto(sheet, g.findRow(shown[1].section(u' ', 0, 0)), attendance::col::Prim, QStringLiteral("1500"));
        ctrlS();
        ASSERT_TRUE(prompts->lastText().startsWith(attendance::kMsgSheetSaved)) << prompts->texts().join(u" | ").toStdString();
        ASSERT_EQ(RowStore(db(), QStringLiteral("aypuantaj")).count(Where(QStringLiteral("bordro_ay"), kDeletedMonth.text())),
                  shown.size());
        payroll = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        if (!payroll) {
            ASSERT_EQ(shell::Hooks::run(shell::hook::PayrollRun), 1);
            payroll = shell::WindowRegistry::existing(QStringLiteral("BordroFor"));
        }
        ASSERT_TRUE(payroll);
        payroll->hide();
    }
    static QSqlDatabase db() { return connections().db(Conn::Company); }
    void typeInto(attendance::TaylikpunajF* w, int row, int column, const QString& figure)
    {
        attendance::SheetView* view = w->view();
        makeActive(w);
        const QModelIndex i = view->model()->index(row, column);
        view->scrollTo(i);
        QApplication::processEvents();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
        QTest::keyClicks(QApplication::focusWidget(), figure);
    }
    void ctrlS()
    {
        makeActive(sheet);
        prompts->clear();
        for (int k = 0; k < 4; ++k)
            prompts->queueAnswer(Answer::Yes);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet->view(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // "BORDRO HESAPLA", the questions answered in order.
    void compute(std::initializer_list<Answer> answers)
    {
        payroll->show();
        prompts->clear();
        for (Answer a : answers)
            prompts->queueAnswer(a);
        QTest::mouseClick(payroll->findChild<QPushButton*>(QStringLiteral("yukle")), Qt::LeftButton);
        QApplication::processEvents();
        payroll->hide();
    }
    std::unique_ptr<SecondProcess> otherCopyDeletes(const char* what)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VELMORA_CHILD_HOME"), home.path());
        env.insert(QStringLiteral("VELMORA_CHILD_DELETE"), QString::fromLatin1(what));
        auto other = std::make_unique<SecondProcess>("MonthDeletedChild.DeletesAndLogsInAgain", env);
        EXPECT_TRUE(other->waitFor(QStringLiteral("deleted"), 120000)) << other->output().toStdString();
        return other;
    }
    int payrollRows() { return RowStore(db(), QStringLiteral("bordro")).count(Where(QStringLiteral("bordro_ay"), kDeletedMonth.text())); }
    QString told() { return prompts->texts().join(QStringLiteral(" | ")); }

    attendance::TaylikpunajF* sheet = nullptr;
    QWidget* payroll = nullptr;
    QStringList shown; // "P001 Ad Soyad" of every row the sheet showed and saved
};

// "Tüm Bordro/Puantajı Sil" in the other copy: this copy's run refuses naming the month and
// writes nothing, its sheet's save refuses naming the month and every row that went, and the
// other copy's next login finds no payroll without its month marked.
TEST_F(MonthDeletedUnderACopy, AllPayrollsAndSheetsDeletedByTheOtherCopy)
{
    std::unique_ptr<SecondProcess> other = otherCopyDeletes("all");
    ASSERT_TRUE(other->output().contains(QByteArray("said ") + kMsgBordroPuantajSilindi)) << other->output().toStdString();
    ASSERT_EQ(payrollRows(), 0);

    compute({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_FALSE(told().contains(QStringLiteral("tamamlandı"))) << told().toStdString();
    EXPECT_TRUE(told().contains(shell::monthDeletedText(kDeletedMonth))) << told().toStdString();
    EXPECT_EQ(payrollRows(), 0) << "paid over a deleted month: " << told().toStdString();
    EXPECT_TRUE(payrollsWithoutTheirMonthMarked(db()).isEmpty());

    ctrlS();
    const QString refusal = prompts->lastText();
    EXPECT_FALSE(refusal.contains(attendance::kMsgSheetSaved)) << told().toStdString();
    EXPECT_TRUE(refusal.contains(shell::monthDeletedText(kDeletedMonth))) << refusal.toStdString();
    for (const QString& row : std::as_const(shown))
        EXPECT_TRUE(refusal.contains(row + QStringLiteral(": satır silinmiş"))) << row.toStdString() << " not named:\n"
                                                                                 << refusal.toStdString();
    EXPECT_EQ(RowStore(db(), QStringLiteral("aypuantaj")).count(), 0);

    other->tell(QStringLiteral("login"));
    ASSERT_TRUE(other->waitFor(QStringLiteral("done"), 120000)) << other->output().toStdString();
    EXPECT_TRUE(other->output().contains("VELMORA_CHILD unmarked=\n")) << other->output().toStdString();
    EXPECT_TRUE(other->finishedWell()) << other->output().toStdString();
}

// The sheet's own "Sil" in the other copy, every row of January's sheet gone: this copy's run
// asks naming the month and every row before it pays anybody from the cards; No writes nothing,
// Yes computes the month and marks it computed.
TEST_F(MonthDeletedUnderACopy, TheWholeSheetDeletedByTheOtherCopy)
{
    const std::vector<std::string> before = payrollRowTexts(db(), kDeletedMonth);
    std::unique_ptr<SecondProcess> other = otherCopyDeletes("sheet");
    ASSERT_EQ(RowStore(db(), QStringLiteral("aypuantaj")).count(), 0) << other->output().toStdString();
    other->tell(QString());
    EXPECT_TRUE(other->finishedWell()) << other->output().toStdString();

    compute({Answer::Yes, Answer::No, Answer::No, Answer::No});
    QString question;
    for (const auto& r : prompts->records())
        if (r.text.contains(QStringLiteral("silinmiş")))
            question = r.text;
    EXPECT_FALSE(told().contains(QStringLiteral("tamamlandı"))) << told().toStdString();
    ASSERT_FALSE(question.isEmpty()) << "paid from the cards unasked: " << told().toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Ocak ayının kayıtlı puantajı"))) << question.toStdString();
    for (const QString& row : std::as_const(shown)) {
        const QString code = row.section(u' ', 0, 0);
        EXPECT_TRUE(question.contains(row.section(u' ', 1) + QStringLiteral(" (") + code + u')'))
            << row.toStdString() << " not named:\n" << question.toStdString();
    }
    EXPECT_EQ(payrollRowTexts(db(), kDeletedMonth), before) << "written though declined";

    compute({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_TRUE(told().contains(QStringLiteral("tamamlandı"))) << told().toStdString();
    EXPECT_TRUE(shell::WorkingYear(db()).isClosed(kDeletedMonth)) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral("kayıtlı puantajı yok"))) << "asked twice about the same persons: " << told().toStdString();
    EXPECT_TRUE(payrollsWithoutTheirMonthMarked(db()).isEmpty());
}

} // namespace
} // namespace velmora::test
