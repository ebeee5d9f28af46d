/*
 * Posts the net accrual into a second company's file and checks where the movements end up. F1 is
 * the logged-in company and F2 the registered other one, while each case supplies the target code
 * and the answer to the confirmation. A posting needs two answers in order, first to the
 * confirmation that names the target and then to its own question; each refused case must leave
 * both companies' accounts empty and the connection closed.
 */
#include "payroll_exports/payroll_postings.h"

#include "exports_fixture.h"
#include "shell/shell_fixture.h"
#include "test_support.h"

#include "accounts/posting.h"

using namespace velmora;

namespace {

struct OtherTargetCase : test::NamedCase {
    const char* code;
    std::optional<Answer> confirmation; // asked only for a registered other company
    // Both the expected return value and whether F2 receives movements.
    bool posted;
};

class PostingIntoOtherCompany : public test::ShellFixture,
                                public test::ExportsMonth,
                                public ::testing::WithParamInterface<OtherTargetCase> {
protected:
    void SetUp() override
    {
        // The shell fixture is set up first, since registering companies and logging in build on
        // it.
        ShellFixture::SetUp();
        registerCompany(QStringLiteral("F1"), QStringLiteral("Firma Bir"));
        registerCompany(QStringLiteral("F2"), QStringLiteral("Firma İki"));
        session().beginLogin(CompanyInfo{QStringLiteral("F1"), QStringLiteral("Firma Bir"), {}, false}, QStringLiteral("1"), 2025);
        run();
        // Drops whatever was recorded up to here, so that the first record in the test is the
        // posting's own first prompt.
        prompts->clear();
    }
    void TearDown() override
    {
        // Closed before the shell fixture is torn down, in case a failed test left the connection
        // open.
        connections().close(Conn::OtherCompany);
        ShellFixture::TearDown();
    }
    static int movementsIn(const QString& code)
    {
        // Opens the company's file separately instead of using Conn::OtherCompany, so counting
        // does not disturb the check that this connection is closed.
        ScopedDatabase f(companyDbPath(code), DbKind::Company);
        return RowStore(f.db(), QStringLiteral("perscari")).count();
    }
};

TEST_P(PostingIntoOtherCompany, OnlyARegisteredOtherCompanyConfirmedByName)
{
    const OtherTargetCase& c = GetParam();
    // Answers are used in the order they are queued. With a refusal this is the only one, and
    // allAnswersUsed below proves that the confirmation really was asked.
    if (c.confirmation)
        prompts->queueAnswer(*c.confirmation);
    if (c.posted)
        prompts->queueAnswer(Answer::Yes); // the posting's own question
    payroll_exports::PostingTarget target{true, QString::fromLatin1(c.code)};
    EXPECT_EQ(payroll_exports::runPayrollPosting(payroll_exports::PayrollPosting::NetAccrual, month, {}, target), c.posted);
    EXPECT_TRUE(prompts->allAnswersUsed());
    EXPECT_EQ(RowStore(db, QStringLiteral("perscari")).count(), 0) << "nothing in the open company's accounts";
    EXPECT_EQ(movementsIn(QStringLiteral("F1")), 0);
    // One movement for each of the four persons.
    EXPECT_EQ(movementsIn(QStringLiteral("F2")), c.posted ? 4 : 0);
    EXPECT_FALSE(connections().isOpen(Conn::OtherCompany)) << "closed after the posting";
    if (c.confirmation) {
        const QString asked = prompts->records().front().text;
        EXPECT_TRUE(asked.contains(QStringLiteral("Firma İki (F2)"))) << asked.toStdString();
        EXPECT_TRUE(asked.startsWith(QStringLiteral("AKTARIM İŞLEMİ \"F1\" KODLU FİRMADAKİ İŞLEMİ"))) << asked.toStdString();
    }
    if (c.posted) {
        ScopedDatabase f(companyDbPath(QStringLiteral("F2")), DbKind::Company);
        const auto rows = RowStore(f.db(), QStringLiteral("perscari")).list({}, {Order{QStringLiteral("personel_kodu")}});
        EXPECT_EQ(rows[1].text(QStringLiteral("personel_kodu")), QStringLiteral("P002"));
        // The full 35,684.03 is credited: the advance of 5,000 is not taken off in the net
        // accrual.
        EXPECT_EQ(test::kurusOf(rows[1], "alacak"), 3568403);
        EXPECT_EQ(rows[1].integer(QStringLiteral("bordroid")), accounts::marker::NetPay);
    }
}

// The last three cases queue no answer, as they must be turned down without a confirmation: a code
// that is not registered, the open company itself, and no code at all.
INSTANTIATE_TEST_SUITE_P(Targets, PostingIntoOtherCompany,
                         ::testing::Values(OtherTargetCase{"registered_confirmed", "F2", Answer::Yes, true},
                                           OtherTargetCase{"registered_refused", "F2", Answer::No, false},
                                           OtherTargetCase{"unregistered", "F9", std::nullopt, false},
                                           OtherTargetCase{"open_company", "F1", std::nullopt, false},
                                           OtherTargetCase{"empty_code", "", std::nullopt, false}),
                         test::CaseName{});

} // namespace
