/*
 * Checks the opening of a second company's database for writing while company F1 is logged in.
 * Each fixture registers F1 and F2, creates their company files and starts a session on F1, so F2
 * is the one valid target. The tests script the user's answer first, then call the opener, then
 * compare the returned database's path and the state of the named connections. The first suite
 * varies the code and the answer; the second asks for the leave file through its own connection
 * and varies whether that file exists.
 */
#include "shell/other_company.h"

#include "shell_fixture.h"
#include "test_support.h"

using namespace velmora;

namespace {

struct TargetCase : ::velmora::test::NamedCase {
    const char* code;
    // Empty when the code must be refused without a scripted answer; otherwise the answer is
    // queued before the call.
    std::optional<Answer> answer; // the confirmation, when it is asked
    bool opened;
};

class OtherCompanyTarget : public test::ShellFixture, public ::testing::WithParamInterface<TargetCase> {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        for (const char* code : {"F1", "F2"}) {
            shell::CompanyRow row = shell::CompanyRow::fresh(QString::fromLatin1(code));
            row.set(u"firmaadi"_qs, QStringLiteral("Firma %1").arg(QString::fromLatin1(code)));
            shell::CompanyTable(genel()).insert(row);
            createDatabaseFile(companyDbPath(QString::fromLatin1(code)), DbKind::Company);
        }
        // With F1 as the session's company, the codes "F1" and "f1" both name the open company and
        // must be refused, though F1 is registered and has a file.
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Firma F1"_qs, {}, false}, u"1"_qs, 2024);
    }
    void TearDown() override
    {
        // A confirmed case can leave this connection open; a refusal case expects it not to be
        // open.
        connections().close(Conn::OtherCompany);
        ShellFixture::TearDown();
    }
    ScopedScriptedPrompter prompts;
};

TEST_P(OtherCompanyTarget, OnlyARegisteredOtherCompanyConfirmedByName)
{
    const auto& c = GetParam();
    if (c.answer)
        prompts->queueAnswer(*c.answer);
    const auto db = shell::openOtherCompanyForWriting(QString::fromLatin1(c.code), u"Net ücretler aktarılacak."_qs);
    EXPECT_EQ(db.has_value(), c.opened);
    // A queued answer left over would mean that the question was never asked.
    EXPECT_TRUE(prompts->allAnswersUsed());
    if (c.answer) {
        // Must stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(prompts->records().empty());
        EXPECT_TRUE(prompts->records().back().text.contains(u"Firma F2 (F2)"_qs)) << "asked by name";
    }
    if (db)
        EXPECT_EQ(databasePath(*db), companyDbPath(u"F2"_qs));
    else
        EXPECT_FALSE(connections().isOpen(Conn::OtherCompany));
}

// For example, "F2" with Yes opens F2's file, while the same code with No returns nothing and
// leaves the connection closed.
INSTANTIATE_TEST_SUITE_P(Targets, OtherCompanyTarget,
                         ::testing::Values(TargetCase{"confirmed", "F2", Answer::Yes, true},
                                           TargetCase{"declined", "F2", Answer::No, false},
                                           TargetCase{"open_company", "F1", std::nullopt, false},
                                           TargetCase{"open_company_other_case", "f1", std::nullopt, false},
                                           TargetCase{"unregistered", "F9", std::nullopt, false},
                                           TargetCase{"path_in_code", "../F2", std::nullopt, false},
                                           TargetCase{"empty", "", std::nullopt, false}),
                         ::velmora::test::CaseName{});

} // namespace

namespace {

struct LeaveTargetCase {
    const char* name;
    bool leaveFileExists;
};

class OtherCompanyLeaveTarget : public test::ShellFixture, public ::testing::WithParamInterface<LeaveTargetCase> {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        for (const char* code : {"F1", "F2"}) {
            shell::CompanyRow row = shell::CompanyRow::fresh(QString::fromLatin1(code));
            row.set(u"firmaadi"_qs, QStringLiteral("Firma %1").arg(QString::fromLatin1(code)));
            shell::CompanyTable(genel()).insert(row);
            createDatabaseFile(companyDbPath(QString::fromLatin1(code)), DbKind::Company);
        }
        session().beginLogin(CompanyInfo{u"F1"_qs, u"Firma F1"_qs, {}, false}, u"1"_qs, 2024);
    }
    void TearDown() override
    {
        connections().close(Conn::OtherCompanyLeave);
        ShellFixture::TearDown();
    }
    ScopedScriptedPrompter prompts;
};

TEST_P(OtherCompanyLeaveTarget, OpensTheOtherCompanysLeaveFile)
{
    // SetUp makes only the company files, so without this step F2 is registered but has no leave
    // file.
    if (GetParam().leaveFileExists)
        createDatabaseFile(leaveDbPath(u"F2"_qs), DbKind::Leave);
    prompts->queueAnswer(Answer::Yes);
    const auto db = shell::openOtherCompanyForWriting(u"F2"_qs, u"Yıllık izinler aktarılacak."_qs, Conn::OtherCompanyLeave);
    EXPECT_EQ(db.has_value(), GetParam().leaveFileExists);
    if (db)
        EXPECT_EQ(databasePath(*db), leaveDbPath(u"F2"_qs));
    else
        EXPECT_TRUE(prompts->lastText().contains(u"Kodlu firma mevcut değil?"_qs)) << prompts->lastText().toStdString();
    // Opening the leave file must not open the connection that the first suite's calls use by
    // default.
    EXPECT_FALSE(connections().isOpen(Conn::OtherCompany));
}

INSTANTIATE_TEST_SUITE_P(LeaveTargets, OtherCompanyLeaveTarget,
                         ::testing::Values(LeaveTargetCase{"leave_file_present", true},
                                           LeaveTargetCase{"leave_file_missing", false}),
                         test::CaseName{});

} // namespace
