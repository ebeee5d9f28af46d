// The 10,000 rows of the benchmark month: the stored taxes agree on every row.
#include "generated_month.h"
#include "payroll_fixtures.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::payroll;

struct MonthCase : ::velmora::test::NamedCase { int year; int month; };
class GeneratedMonth : public ::testing::TestWithParam<MonthCase> {};

// A generated row depends only on its index, so each case runs the same 10,000 rows and only the
// month's rates differ.
TEST_P(GeneratedMonth, IncomeTaxIsBracketTaxLessExemptionTaxOnEveryRow)
{
    const auto& c = GetParam();
    const PayrollParams p = test::params(c.year, c.month);
    int disagree = 0;
    for (int i = 0; i < test::kGeneratedRows; ++i) {
        const BordroResult r = grossToNet(test::generatedRow(i), p);
        // Each figure becomes whole kuruş before the subtraction, so the comparison is exact and
        // no binary fraction of a double causes a mismatch.
        const auto expected = toKurus(r.w.bracketTax) - toKurus(r.asgari_gecim_onceki_ay);
        // The second condition holds the net to the gross less the total of deductions.
        if (toKurus(r.gelir_vergisi) != expected || toKurus(r.toplam_brut_ucret) - toKurus(r.kesinti_toplami) != toKurus(r.w.net)) {
            ++disagree;
            ADD_FAILURE() << c.name << " row " << i << ": income tax " << r.gelir_vergisi << ", bracket tax "
                          << r.w.bracketTax << ", exemption tax " << r.asgari_gecim_onceki_ay;
            // The sixth disagreeing row ends the loop, so one wrong rate does not print thousands
            // of failures.
            if (disagree > 5)
                break;
        }
    }
    EXPECT_EQ(disagree, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, GeneratedMonth, ::testing::Values(
    MonthCase{"july_2024", 2024, 7},
    MonthCase{"august_2025", 2025, 8},
    MonthCase{"march_2026", 2026, 3}), ::velmora::test::CaseName());
