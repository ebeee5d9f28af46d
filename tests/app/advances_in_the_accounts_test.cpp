// The month's advances and payments as a clerk keeps them through the windows of the program
// as start-up assembles it: an advance is in the current account once, however it was posted,
// and a month some of whose payroll rows were deleted tells the payment windows what is left.
#include "accounts/perscari_table.h"
#include "accounts/posting.h"
#include "common/connections.h"
#include "common/error_handler.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "common/session.h"
#include "payroll_exports/payroll_postings.h"
#include "personnel/pers_schema.h"
#include "shell/hooks.h"
#include "shell/windows.h"
#include "shell/working_year.h"

#include "assembled_program.h"
#include "company_with_data.h"
#include "grid_clicks.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

const WorkingPeriod kJanuary(2024, 1);

class AdvancesInTheAccounts : public ProgramWalk {
protected:
    void SetUp() override
    {
        startLoggedInto(QStringLiteral("A"));
        // Two workplaces the payroll window offers for its restriction.
        for (const char* w : {"Merkez", "Şube"})
            RowStore(db(), QStringLiteral("isyeri")).insert(Row{{QStringLiteral("anaisyeri"), QString::fromUtf8(w)}});
        fillCompanyWithData(*prompts);
    }
    static QSqlDatabase db() { return connections().db(Conn::Company); }
    void answerYes()
    {
        prompts->clear();
        for (int k = 0; k < 12; ++k)
            prompts->queueAnswer(Answer::Yes);
    }
    static void press(QWidget* w, const char* button)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QWidget* opened(const QString& hook, const char* window)
    {
        shell::Hooks::run(hook);
        return shell::WindowRegistry::existing(QString::fromLatin1(window));
    }
    // The advance window opened, Ali Yılmaz picked and an advance of 5.000 typed and saved as a
    // clerk does (the questions answered Yes); null when the window did not open.
    QWidget* saveAliAdvance()
    {
        QWidget* advances = opened(shell::hook::Advances, "avansF");
        if (!advances) {
            ADD_FAILURE() << "the advance window did not open";
            return nullptr;
        }
        prompts->clear();
        pick(advances, QStringLiteral("Ali Yılmaz"));
        if (HasFatalFailure())
            return nullptr;
        auto* amount = advances->findChild<QLineEdit*>(QStringLiteral("islemTutariEdit"));
        if (!amount) {
            ADD_FAILURE() << "no amount box";
            return nullptr;
        }
        QTest::mouseClick(amount, Qt::LeftButton);
        QTest::keyClicks(amount, QStringLiteral("5000"));
        answerYes();
        press(advances, "SaklaBut");
        return advances;
    }
    // The month opened by deleting its payroll, Ali's advance of 5.000 saved and posted with
    // "Cari Hesaba Aktar": the advance window, or null after a failure.
    QWidget* postAliAdvance()
    {
        deletePayroll();
        QWidget* advances = saveAliAdvance();
        if (!advances)
            return nullptr;
        answerYes();
        press(advances, "CariBut");
        if (advancesDebited(QStringLiteral("P001")) != 500000) {
            ADD_FAILURE() << "the advance was not posted: " << prompts->texts().join(u" | ").toStdString();
            return nullptr;
        }
        return advances;
    }
    // The window's first advance picked in its grid and brought into the edits by "Düzelt", its
    // amount typed again.
    static void correctFirstAdvance(QWidget* advances, const QString& typed)
    {
        auto* grid = advances->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        clickCell(grid, 0, firstShownColumn(grid));
        press(advances, "DuzeltBut");
        auto* amount = advances->findChild<QLineEdit*>(QStringLiteral("islemTutariEdit"));
        ASSERT_TRUE(amount);
        QTest::mouseClick(amount, Qt::LeftButton);
        QTest::keyClick(amount, Qt::Key_End);
        for (int k = 0; k < 12; ++k)
            QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClicks(amount, typed);
    }
    // The person double clicked in the window's person list, as a clerk picks him.
    static void pick(QWidget* w, const QString& name)
    {
        auto* people = w->findChild<QTableView*>(QStringLiteral("ozlukizle"));
        ASSERT_TRUE(people);
        // The full name the list shows (its one shown column).
        const int column = firstShownColumn(people);
        int row = -1;
        for (int r = 0; r < people->model()->rowCount() && row < 0; ++r)
            if (people->model()->index(r, column).data().toString().trimmed() == name)
                row = r;
        ASSERT_GE(row, 0) << name.toStdString();
        doubleClickCell(people, row, column);
    }
    // "BORDRO SİL" in the payroll window, restricted to a workplace when one is given.
    void deletePayroll(const QString& workplace = {})
    {
        QWidget* payroll = opened(shell::hook::PayrollRun, "BordroFor");
        ASSERT_TRUE(payroll);
        if (!workplace.isEmpty()) {
            auto* combo = payroll->findChild<QComboBox*>(QStringLiteral("isyerihesapComboBox"));
            ASSERT_TRUE(combo);
            const int at = combo->findText(workplace);
            ASSERT_GE(at, 0) << workplace.toStdString();
            combo->setCurrentIndex(at);
            auto* on = payroll->findChild<QCheckBox*>(QStringLiteral("isyerihesapCheck"));
            ASSERT_TRUE(on);
            if (!on->isChecked())
                QTest::mouseClick(on, Qt::LeftButton);
        }
        answerYes();
        press(payroll, "tabloyusil");
    }
    // The advances debited to a person in the month, whoever posted them (kuruş).
    static qint64 advancesDebited(const QString& code)
    {
        qint64 sum = 0;
        for (const Row& m : RowStore(db(), accounts::perscariTable()).list(Where(accounts::cari::code, code).and_(accounts::cari::month, kJanuary.text())))
            if (m.integer(accounts::cari::marker) == accounts::marker::Advance || m.integer(accounts::cari::marker) == accounts::marker::PayrollAdvance)
                sum += toKurus(m.number(accounts::cari::debit));
        return sum;
    }
    static qint64 balance(const QString& code)
    {
        qint64 sum = 0;
        for (const Row& m : RowStore(db(), accounts::perscariTable()).list(Where(accounts::cari::code, code).and_(accounts::cari::month, kJanuary.text())))
            sum += toKurus(m.number(accounts::cari::credit)) - toKurus(m.number(accounts::cari::debit));
        return sum;
    }
};

// An advance saved and posted from the advance window, the month computed, then the payroll's net pay
// and payments posted with the tab's boxes as they open: the advance is debited once, the account
// balances, and the clerk is told which advance the payment posting found already posted.
TEST_F(AdvancesInTheAccounts, AnAdvancePostedFromItsWindowIsNotDebitedAgainByThePaymentPosting)
{
    deletePayroll(); // the month open again
    ASSERT_FALSE(shell::WorkingYear(db()).isClosed(kJanuary)) << prompts->texts().join(u" | ").toStdString();

    QWidget* advances = saveAliAdvance();
    ASSERT_TRUE(advances);
    ASSERT_EQ(RowStore(db(), QStringLiteral("avans")).count(), 1) << prompts->texts().join(u" | ").toStdString();
    answerYes();
    press(advances, "CariBut");
    ASSERT_EQ(advancesDebited(QStringLiteral("P001")), 500000) << prompts->texts().join(u" | ").toStdString();
    advances->hide();

    QWidget* payroll = opened(shell::hook::PayrollRun, "BordroFor");
    ASSERT_TRUE(payroll);
    answerYes();
    press(payroll, "yukle");
    const auto row = RowStore(db(), QStringLiteral("bordro"))
                         .first(Where(QStringLiteral("bordro_ay"), kJanuary.text()).and_(QStringLiteral("personel_kodu"), QStringLiteral("P001")));
    ASSERT_TRUE(row) << prompts->texts().join(u" | ").toStdString();
    ASSERT_EQ(toKurus(row->number(QStringLiteral("avans_kesintisi"))), 500000);

    answerYes();
    press(payroll, "JvXPButton7");
    answerYes();
    press(payroll, "JvXPButton11");
    const QString told = prompts->lastText();
    EXPECT_TRUE(told.startsWith(QString::fromUtf8(payroll_exports::kDonePayments))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("P001 Ali Yılmaz"))) << told.toStdString();

    EXPECT_EQ(advancesDebited(QStringLiteral("P001")), 500000) << "the advance was debited twice";
    EXPECT_EQ(balance(QStringLiteral("P001")), 0);

    // Posting the payments again changes nothing; nor does the payroll's check of its postings find
    // a payment that no longer matches.
    answerYes();
    press(payroll, "JvXPButton11");
    EXPECT_EQ(advancesDebited(QStringLiteral("P001")), 500000);
    EXPECT_TRUE(payroll_exports::stalePayrollPostings(db(), kJanuary).empty());
}

// The other way round: the payroll's payments posted first (the advance with them), then the
// advance window's "Cari Hesaba Aktar": the clerk is told which advance is now debited twice and
// what mends it, and the payment posting done again leaves the advance debited once.
TEST_F(AdvancesInTheAccounts, AnAdvancePostedFromItsWindowAfterThePaymentPostingIsNamedAndMendedByPostingAgain)
{
    deletePayroll();
    QWidget* advances = saveAliAdvance();
    ASSERT_TRUE(advances);
    advances->hide();

    QWidget* payroll = opened(shell::hook::PayrollRun, "BordroFor");
    ASSERT_TRUE(payroll);
    answerYes();
    press(payroll, "yukle");
    answerYes();
    press(payroll, "JvXPButton11");
    ASSERT_EQ(advancesDebited(QStringLiteral("P001")), 500000) << prompts->texts().join(u" | ").toStdString();

    advances = opened(shell::hook::Advances, "avansF");
    answerYes();
    press(advances, "CariBut");
    const QString told = prompts->lastText();
    EXPECT_TRUE(told.contains(QStringLiteral("P001 Ali Yılmaz: avans penceresinden 5.000,00, bordrodan 5.000,00"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\"Ödemeleri Cari Hesaba Aktar\" aktarımını yeniden yapın"))) << told.toStdString();
    advances->hide();

    payroll = opened(shell::hook::PayrollRun, "BordroFor");
    answerYes();
    press(payroll, "JvXPButton11");
    EXPECT_EQ(advancesDebited(QStringLiteral("P001")), 500000) << "the advance stays debited twice";
}

// Ali's posted advance of 5.000, picked in the window's grid and brought into the edits by
// "Düzelt", its amount typed again as 4.000 and saved: the posting follows it in the same save,
// and the clerk reads the posting with both amounts. The month computed and the payments posted,
// Ali's account balances.
TEST_F(AdvancesInTheAccounts, ACorrectedAdvanceTakesItsPostingAlong)
{
    QWidget* advances = postAliAdvance();
    ASSERT_TRUE(advances);

    correctFirstAdvance(advances, QStringLiteral("4000"));
    ASSERT_FALSE(HasFatalFailure());
    answerYes();
    press(advances, "SaklaBut");
    const QString told = prompts->texts().join(u" | ");
    ASSERT_EQ(RowStore(db(), QStringLiteral("avans")).count(), 1) << told.toStdString();
    ASSERT_EQ(toKurus(RowStore(db(), QStringLiteral("avans")).list().front().number(QStringLiteral("verilen_avans"))), 400000)
        << told.toStdString();
    EXPECT_EQ(advancesDebited(QStringLiteral("P001")), 400000) << "the posting stayed at the old amount";
    EXPECT_TRUE(told.contains(QStringLiteral("Avans Ödemesi: Ali Yılmaz 5.000,00 → Ali Yılmaz 4.000,00"))) << told.toStdString();
    advances->hide();

    QWidget* payroll = opened(shell::hook::PayrollRun, "BordroFor");
    ASSERT_TRUE(payroll);
    answerYes();
    press(payroll, "yukle");
    answerYes();
    press(payroll, "JvXPButton7");
    answerYes();
    press(payroll, "JvXPButton11");
    EXPECT_EQ(advancesDebited(QStringLiteral("P001")), 400000);
    EXPECT_EQ(balance(QStringLiteral("P001")), 0) << prompts->texts().join(u" | ").toStdString();
}

// The same correction while the current account cannot be written (its writes refused, as by a
// failing disk): the advance and its posting stay as they were, both, and the clerk is told.
TEST_F(AdvancesInTheAccounts, ACorrectionWhosePostingFailsLeavesTheAdvanceAsItWas)
{
    QWidget* advances = postAliAdvance();
    ASSERT_TRUE(advances);
    correctFirstAdvance(advances, QStringLiteral("4000"));
    ASSERT_FALSE(HasFatalFailure());

    QSqlQuery q(db());
    for (const char* on : {"INSERT", "UPDATE", "DELETE"})
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TEMP TRIGGER refused_%1 BEFORE %1 ON main.perscari BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                               .arg(QString::fromLatin1(on))))
            << q.lastError().text().toStdString();
    answerYes();
    // What the window does not catch reaches the program's own handler; the press is the
    // button's signal, so that nothing is thrown through Qt's event code.
    try {
        Q_EMIT advances->findChild<QAbstractButton*>(QStringLiteral("SaklaBut"))->clicked(false);
    } catch (const std::exception& e) {
        reportUnhandledError(e);
    }
    const QString told = prompts->texts().join(u" | ");
    for (const char* on : {"INSERT", "UPDATE", "DELETE"})
        q.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.refused_%1").arg(QString::fromLatin1(on)));
    const std::vector<Row> stored = RowStore(db(), QStringLiteral("avans")).list();
    ASSERT_EQ(stored.size(), 1u) << told.toStdString();
    EXPECT_EQ(toKurus(stored.front().number(QStringLiteral("verilen_avans"))), 500000) << "the advance changed without its posting: " << told.toStdString();
    EXPECT_EQ(advancesDebited(QStringLiteral("P001")), 500000) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("İşlem tamamlanamadı"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("başarı"))) << told.toStdString();
}

// A posted advance deleted with the window's "Sil": its posting goes in the same delete, and the
// clerk reads which posting went, as every other deletion names its postings.
TEST_F(AdvancesInTheAccounts, ADeletedAdvanceNamesThePostingItTookAlong)
{
    QWidget* advances = postAliAdvance();
    ASSERT_TRUE(advances);

    auto* grid = advances->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);
    clickCell(grid, 0, firstShownColumn(grid));
    answerYes();
    press(advances, "SilBut");
    const QString told = prompts->texts().join(u" | ");
    EXPECT_EQ(RowStore(db(), QStringLiteral("avans")).count(), 0) << told.toStdString();
    EXPECT_EQ(advancesDebited(QStringLiteral("P001")), 0) << told.toStdString();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("cari hesap aktarımları da silindi"))) << told.toStdString();
    EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("Avans Ödemesi: Ali Yılmaz 5.000,00"))) << told.toStdString();
}

// After "BORDRO SİL" restricted to Merkez, the month stays computed for Şube's rows: every payment
// window, picking a Merkez person, says that his rows are gone, whose rows are left, and what opens
// the month.
TEST_F(AdvancesInTheAccounts, AfterAWorkplacesDeletionThePaymentWindowsNameTheRowsLeft)
{
    // Can and Deniz work in Şube.
    for (const char* code : {"P003", "P004"}) {
        RowStore(db(), pers::table).updateWhere(Where(QStringLiteral("pkod"), QString::fromLatin1(code)), Row{{QStringLiteral("isyeri"), QStringLiteral("Şube")}});
        RowStore(db(), QStringLiteral("bordro"))
            .updateWhere(Where(QStringLiteral("personel_kodu"), QString::fromLatin1(code)), Row{{QStringLiteral("isyeri"), QStringLiteral("Şube")}});
    }
    deletePayroll(QStringLiteral("Merkez"));
    ASSERT_EQ(RowStore(db(), QStringLiteral("bordro")).count(Where(QStringLiteral("bordro_ay"), kJanuary.text())), 2)
        << prompts->texts().join(u" | ").toStdString();
    ASSERT_TRUE(shell::WorkingYear(db()).isClosed(kJanuary));

    const std::pair<QString, const char*> windows[] = {
        {shell::hook::Advances, "avansF"}, {shell::hook::PrivatePensionPayments, "bireyselF"}, {shell::hook::LeavePayments, "izinucretF"}};
    for (const auto& [hook, name] : windows) {
        SCOPED_TRACE(name);
        QWidget* w = opened(hook, name);
        ASSERT_TRUE(w);
        prompts->clear();
        pick(w, QStringLiteral("Ali Yılmaz"));
        const QString told = prompts->lastText();
        EXPECT_TRUE(told.contains(QStringLiteral("P001 Ali Yılmaz"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Şube işyeri: P003 Can Yılmaz, P004 Deniz Yılmaz"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\"BORDRO SİL\""))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("silinince ay açılır"))) << told.toStdString();
        // A Şube person still has his row: the plain message holds for him.
        prompts->clear();
        pick(w, QStringLiteral("Can Yılmaz"));
        EXPECT_FALSE(prompts->lastText().contains(QStringLiteral("işyeri:"))) << prompts->lastText().toStdString();
        EXPECT_TRUE(prompts->lastText().contains(QStringLiteral("ayının kayıtlarını silin!"))) << prompts->lastText().toStdString();
        w->hide();
    }
}

} // namespace
} // namespace velmora::test
