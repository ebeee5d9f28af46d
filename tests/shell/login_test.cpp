/*
 * Runs company login end to end: code check, password check, opening of a working year, month
 * choice and logout. A test queues answers in a scripted prompter, calls the static Login
 * functions, then reads the result code, the last message, the shared session() and which
 * connections() are open. The year 2024 starts without months, so a first login to ABC needs a
 * queued Yes before it can succeed; later logins in the same test ask nothing.
 */
#include "shell/login.h"
#include "shell/working_year.h"
#include "shell_fixture.h"

#include <QSignalSpy>

using namespace velmora;
using namespace velmora::shell;

namespace {

class LoginTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        registerCompany(QStringLiteral("ABC"), QStringLiteral("ABC Tekstil Ltd"));
        addUser(QStringLiteral("ali"), QStringLiteral("gizli"));
    }
    // Reads through the current company connection, so call it after a login attempt on the
    // company, not before and not after logOut.
    WorkingYear months() const { return WorkingYear(connections().db(Conn::Company)); }
};

TEST_F(LoginTest, UnknownCodeOffersANewCompany)
{
    QStringList asked;
    Hooks::add(hook::NewCompany, [&](const QString& code) { asked << code; });
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QString year = QStringLiteral("2024");
    // The password given is a valid one, so the result shows that the company code is judged
    // before anything else.
    EXPECT_EQ(Login::login(QStringLiteral("XYZ"), year, QStringLiteral("gizli")), LoginResult::UnknownCompany);
    EXPECT_EQ(p->lastText(), kMsgUnknownCompany);
    EXPECT_EQ(p->records().back().kind, QStringLiteral("yesNoCancel"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("XYZ")});
    // Cancel opens nothing.
    p->queueAnswer(Answer::Cancel);
    EXPECT_EQ(Login::checkCompany(QStringLiteral("XYZ"), year), CodeCheck::Unknown);
    // Still 1, from the Yes above: Cancel did not run the hook a second time.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(connections().isOpen(Conn::Company));
}

TEST_F(LoginTest, RegisteredCompanyWithoutFilesIsReported)
{
    // The last argument false puts the company in the registry without its files.
    registerCompany(QStringLiteral("DEF"), QStringLiteral("DEF"), false);
    QStringList shown;
    Hooks::add(hook::CompanyFilesMissing, [&](const QString& code) { shown << code; });
    ScopedScriptedPrompter p;
    QString year = QStringLiteral("20");
    EXPECT_EQ(Login::checkCompany(QStringLiteral("DEF"), year), CodeCheck::FilesMissing);
    EXPECT_EQ(p->lastText(), kMsgCompanyFilesMissing);
    EXPECT_EQ(shown, QStringList{QStringLiteral("DEF")});
    // checkCompany takes the year by reference and rewrites it, so the caller's "20" is now the
    // current year.
    EXPECT_EQ(year, QString::number(QDate::currentDate().year())); // a short year is replaced
}

TEST_F(LoginTest, WrongPasswordNamesNoPassword)
{
    ScopedScriptedPrompter p;
    QString year = QStringLiteral("2024");
    // An empty password must end exactly like a wrong one, with the same result and the same text.
    for (const QString& typed : {QStringLiteral("yanlis"), QString()}) {
        EXPECT_EQ(Login::login(QStringLiteral("ABC"), year, typed), LoginResult::WrongPassword);
        EXPECT_EQ(p->lastText(), kMsgWrongPassword);
    }
    EXPECT_FALSE(session().isLoggedIn());
    EXPECT_FALSE(connections().isOpen(Conn::Company));
}

TEST_F(LoginTest, NewYearIsCreatedAfterAQuestion)
{
    ScopedScriptedPrompter p;
    // With No the login stops although code and password are right, and no month rows may be left
    // behind.
    p->queueAnswer(Answer::No);
    QString year = QStringLiteral("2024");
    EXPECT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::YearDeclined);
    EXPECT_EQ(p->lastText(), kMsgNoWorkingYear);
    EXPECT_FALSE(session().isLoggedIn());
    EXPECT_EQ(months().monthCount(2024), 0);

    p->queueAnswer(Answer::Yes);
    int kinds = 0;
    // Added after the declined attempt, so the count of 1 below belongs to the successful login
    // alone.
    Hooks::add(hook::RefillKinds, [&] { ++kinds; });
    EXPECT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    EXPECT_EQ(months().monthCount(2024), 12);
    EXPECT_TRUE(session().isLoggedIn());
    EXPECT_EQ(session().companyName(), QStringLiteral("ABC Tekstil Ltd"));
    EXPECT_EQ(session().userCode(), QStringLiteral("ali"));
    EXPECT_EQ(session().workingYear(), 2024);
    // No month of a new year is closed, so the first one, January, becomes the working month.
    EXPECT_EQ(session().monthName(), QStringLiteral("Ocak"));
    EXPECT_EQ(kinds, 1);
    EXPECT_TRUE(connections().isOpen(Conn::TimeClock));
    EXPECT_TRUE(connections().isOpen(Conn::Leave));
    EXPECT_TRUE(QFile::exists(timeClockDbPath(QStringLiteral("ABC"), 2024)));
    EXPECT_TRUE(QFile::exists(leaveDbPath(QStringLiteral("ABC"))));
}

TEST_F(LoginTest, WorkingMonthIsTheFirstMonthNotClosed)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QString year = QStringLiteral("2024");
    ASSERT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    // The months have to be closed before logOut, which closes the company's files. With 1, 2 and
    // 3 closed, the next login lands on month 4, bounded by 1 and 30 April.
    WorkingYear wy = months();
    for (int m : {1, 2, 3})
        wy.setClosed(WorkingPeriod(2024, m), true);
    Login::logOut();
    ASSERT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    EXPECT_EQ(session().period(), WorkingPeriod(2024, 4));
    EXPECT_EQ(session().boundsStart(), QDate(2024, 4, 1));
    EXPECT_EQ(session().boundsEnd(), QDate(2024, 4, 30));
    EXPECT_TRUE(p->allAnswersUsed());
}

// Leaving a company lets go of its files (another copy may then compact or restore them); the
// next login opens them again.
TEST_F(LoginTest, LeavingTheCompanyClosesItsFilesAndTheNextLoginOpensThem)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QString year = QStringLiteral("2024");
    ASSERT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    // ABC serves as its own other company here, which spares registering a second one.
    connections().otherCompanyCode = QStringLiteral("ABC");
    connections().DigerFirmaBaglan();
    ASSERT_TRUE(connections().isOpen(Conn::OtherCompany));
    Login::logOut();
    for (Conn c : {Conn::Company, Conn::TimeClock, Conn::Leave, Conn::OtherCompany, Conn::OtherCompanyLeave})
        EXPECT_FALSE(connections().isOpen(c)) << connectionName(c).toStdString();
    // Genel is not let go with the company's files; it stays open across the logout.
    EXPECT_TRUE(connections().isOpen(Conn::Genel));
    ASSERT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    for (Conn c : {Conn::Company, Conn::TimeClock, Conn::Leave})
        EXPECT_TRUE(connections().isOpen(c)) << connectionName(c).toStdString();
}

TEST_F(LoginTest, CodeIsFoundWhateverItsLetterCase)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QString year = QStringLiteral("2024");
    ASSERT_EQ(Login::login(QStringLiteral("abc"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    // Typed as "abc", but session and connections carry the registered spelling.
    EXPECT_EQ(session().company().code, QStringLiteral("ABC"));
    EXPECT_EQ(connections().companyCode(), QStringLiteral("ABC"));
}

TEST_F(LoginTest, MonthChangeMovesThePeriodEveryWindowFollows)
{
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QString year = QStringLiteral("2024");
    ASSERT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    // Attached after the login, so the single signal counted comes from changeMonth.
    QSignalSpy spy(&session(), &Session::periodChanged);
    Login::changeMonth(WorkingPeriod(2024, 2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(session().boundsStart(), QDate(2024, 2, 1));
    // 2024 is a leap year, so February ends on the 29th.
    EXPECT_EQ(session().boundsEnd(), QDate(2024, 2, 29));
    EXPECT_EQ(session().previousMonthEnd(), QDate(2024, 1, 31));
}

TEST_F(LoginTest, StatusTextsOncePerRun)
{
    int written = 0;
    Hooks::add(hook::StatusTexts, [&] { ++written; });
    ScopedScriptedPrompter p;
    p->queueAnswer(Answer::Yes);
    QString year = QStringLiteral("2024");
    ASSERT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    // A second login without a logout in between, and with no answer queued because the year now
    // exists; the hook must not run again.
    ASSERT_EQ(Login::login(QStringLiteral("ABC"), year, QStringLiteral("gizli")), LoginResult::LoggedIn);
    EXPECT_EQ(written, 1);
}

} // namespace
