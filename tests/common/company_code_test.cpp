/*
 * Checks the rules for a new company code and for the characters a code may hold. The table passes
 * each code with the same list of existing ones to checkCompanyCode and compares the problem
 * found, then asks companyCodeMessage for its text. The last test covers the looser question of
 * form alone, where reserved prefixes do not count.
 */
#include "common/company_code.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {
struct Case : velmora::test::NamedCase {
    const char* code;
    CompanyCodeProblem problem;
};
// googletest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
class CompanyCode : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P(CompanyCode, Check)
{
    const auto& c = GetParam();
    // Duplicates are found whatever the letter case: "ABC" collides with "abc".
    const QStringList existing{QStringLiteral("abc"), QStringLiteral("Firma2")};
    EXPECT_EQ(checkCompanyCode(QString::fromUtf8(c.code), existing), c.problem) << c.name;
    // Only None has an empty message, so each problem in the table has something to show the user.
    EXPECT_EQ(companyCodeMessage(c.problem).isEmpty(), c.problem == CompanyCodeProblem::None);
}

// The limit is 30 characters: 26 letters and 4 digits pass, one digit more is TooLong.
INSTANTIATE_TEST_SUITE_P(
    Codes, CompanyCode,
    ::testing::Values(Case{"valid", "Deneme2024", CompanyCodeProblem::None},
                      Case{"thirty characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", CompanyCodeProblem::None},
                      Case{"too long", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", CompanyCodeProblem::TooLong},
                      Case{"empty", "", CompanyCodeProblem::Empty},
                      Case{"space", "AB C", CompanyCodeProblem::BadCharacter},
                      Case{"dot", "AB.C", CompanyCodeProblem::BadCharacter},
                      Case{"Turkish letter", "ŞİRKET", CompanyCodeProblem::BadCharacter},
                      Case{"path", "../x", CompanyCodeProblem::BadCharacter},
                      Case{"leave file prefix", "PTakipX", CompanyCodeProblem::ReservedPrefix},
                      Case{"time clock prefix any case", "gtakipx", CompanyCodeProblem::ReservedPrefix},
                      Case{"duplicate other case", "ABC", CompanyCodeProblem::Duplicate},
                      Case{"duplicate same case", "Firma2", CompanyCodeProblem::Duplicate}),
    ::velmora::test::CaseName{});

TEST(CompanyCodeChars, WellFormedIsWhatMayNameAFile)
{
    EXPECT_TRUE(isWellFormedCompanyCode(QStringLiteral("PTakip1"))); // existing files stay reachable
    EXPECT_FALSE(isWellFormedCompanyCode(QStringLiteral("a/b")));
    EXPECT_FALSE(isWellFormedCompanyCode(QString()));
    EXPECT_TRUE(isCompanyCodeChar(u'z'));
    // The dotless i is a letter, but not one of the plain Latin ones a code may hold.
    EXPECT_FALSE(isCompanyCodeChar(u'ı'));
}
