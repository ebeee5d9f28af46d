/*
 * Checks the attendance window as the running program reaches it: created by the window registry
 * and opened through a hook, with its month taken from the session. SetUp logs in, opens the
 * shared connections on the fixture's files and only then creates the windows; TearDown goes the
 * opposite way. Session, connections, hooks and registry are global, so each test has to leave
 * them empty for the next one.
 */
#include "accounts/perscari_table.h"
#include "attendance/TaylikpunajF.h"
#include "attendance/attendance_shell.h"
#include "attendance_fixture.h"
#include "common/connections.h"
#include "common/session.h"
#include "shell/hooks.h"
#include "shell/windows.h"

#include <QDateEdit>

namespace velmora::attendance {
namespace {

struct AttwinShell : test::AttendanceFixture {
    void SetUp() override
    {
        accounts::registerAccountTables();
        AttendanceFixture::SetUp();
        shell::WorkingYear(db).addMissingMonths(2024);
        addPerson(QStringLiteral("P1"));
        session().resetForTests();
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Deneme"), {}, false}, QStringLiteral("1"), 2024);
        session().setPeriod(WorkingPeriod(2024, 2));
        connections().open(Conn::Company, dir.filePath(QStringLiteral("F1.db")), OpenMode::MustExist);
        connections().open(Conn::Leave, dir.filePath(QStringLiteral("PTakipF1.db")), OpenMode::MustExist);
        // The tests expect exactly 1 from Hooks::run, so the hooks are emptied before the windows
        // are registered.
        shell::Hooks::clear();
        registerAttendanceWindows();
        shell::WindowRegistry::createAll();
    }
    void TearDown() override
    {
        // The windows go while their connections are still open; closing first would leave them on
        // dead databases.
        shell::WindowRegistry::destroyAll();
        shell::WindowRegistry::clear();
        shell::Hooks::clear();
        connections().close(Conn::Leave);
        connections().close(Conn::Company);
        session().resetForTests();
    }
};

TEST_F(AttwinShell, TheTaskBarItemOpensTheWorkingMonthBuilt)
{
    auto* w = shell::WindowRegistry::get<TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_NE(w, nullptr);
    // Set before the hook runs, because opening the month already builds with these rates.
    w->setRatesSource([](const WorkingPeriod&) { return RatesOutcome{test::plainRates(), {}}; });
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->month(), WorkingPeriod(2024, 2));
    ASSERT_EQ(w->grid().dataRows(), 1);
    EXPECT_EQ(w->grid().text(0, col::Kod), QStringLiteral("P1"));
    EXPECT_EQ(w->grid().calendarDays, 29);
    EXPECT_EQ(shell::Hooks::run(shell::hook::ResetSheetRestrictions), 1);
}

TEST_F(AttwinShell, ThePostingDateFollowsTheWorkingMonth)
{
    auto* w = shell::WindowRegistry::get<TaylikpunajF>(QStringLiteral("aylikpunajF"));
    ASSERT_NE(w, nullptr);
    w->setRatesSource([](const WorkingPeriod&) { return RatesOutcome{test::plainRates(), {}}; });
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    auto* date = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate(2024, 2, 29));
    // Moving the session's month is not enough; the hook has to run again before the date goes
    // from 29 February to 31 March.
    session().setPeriod(WorkingPeriod(2024, 3));
    ASSERT_EQ(shell::Hooks::run(shell::hook::AttendanceSheet), 1);
    EXPECT_EQ(date->date(), QDate(2024, 3, 31));
}

} // namespace
} // namespace velmora::attendance
