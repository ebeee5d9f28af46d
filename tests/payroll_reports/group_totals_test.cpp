/*
 * Checks the grouped payroll totals as tables, before any printing. Each test takes the
 * four-person month of January 2025, asks for a summary by SGK group, department or workplace, and
 * reads named columns from the result. Amounts are compared as whole kuruş. The SGK and department
 * sums are also compared with `monthTotals`, and the department sums with a fresh sum over the
 * `bordro` rows, so an error in one route shows up against another.
 */
#include "payroll_reports/month_totals.h"
#include "payroll_reports/payroll_reports_fixture.h"

#include "common/rounding.h"
#include "reporting/row_source.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_reports;

namespace {

// The table holds amounts as floating-point numbers; rounding to whole kuruş on reading makes
// exact comparison possible.
std::int64_t groupKurus(const reporting::MemoryTable& t, int row, const char* field)
{
    return toKurus(t.value(row, QString::fromLatin1(field)).toDouble());
}

// Keeps the row order, so one comparison checks the groups, their number and their sorting.
QStringList groupKeys(const reporting::MemoryTable& t, const char* field)
{
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r)
        out << t.value(r, QString::fromLatin1(field)).toString();
    return out;
}

// Expected values of one summary line. Amounts are in kuruş, so 3000000 means 30.000,00, and
// `name` just labels the test case.
struct SgkSummaryLine {
    const char* name;
    const char* emekli;
    int persons;
    int days;
    std::int64_t base, employee, employer, unemploymentEmployee, unemploymentEmployer, sgdpEmployee, sgdpEmployer, total;
};

class GroupSgkSummary : public ::testing::TestWithParam<SgkSummaryLine> {};

// One line per retired flag and hazard class, each with its premiums to the kuruş.
TEST_P(GroupSgkSummary, LineOfTheFourPersonMonth)
{
    const auto& c = GetParam();
    test::PrintMonth m;
    const auto t = sgkSummary(m.db, WorkingPeriod(2025, 1), {});
    ASSERT_EQ(groupKeys(*t, "emekli"), (QStringList{"E", "H"}));
    // The assertion above guarantees that both keys exist, so the index cannot be -1.
    const int row = groupKeys(*t, "emekli").indexOf(QString::fromLatin1(c.emekli));
    EXPECT_EQ(t->value(row, QStringLiteral("tehlike_derecesi")).toString(), QStringLiteral("0"));
    EXPECT_EQ(t->value(row, QStringLiteral("sayitop")).toInt(), c.persons);
    EXPECT_EQ(t->value(row, QStringLiteral("sskgunto")).toInt(), c.days);
    EXPECT_EQ(groupKurus(*t, row, "sskmatto"), c.base);
    EXPECT_EQ(groupKurus(*t, row, "sskiscto"), c.employee);
    EXPECT_EQ(groupKurus(*t, row, "sskisvto"), c.employer);
    EXPECT_EQ(groupKurus(*t, row, "issiziscto"), c.unemploymentEmployee);
    EXPECT_EQ(groupKurus(*t, row, "issizisvto"), c.unemploymentEmployer);
    EXPECT_EQ(groupKurus(*t, row, "sosguviscto"), c.sgdpEmployee);
    EXPECT_EQ(groupKurus(*t, row, "sosguvisvto"), c.sgdpEmployer);
    EXPECT_EQ(groupKurus(*t, row, "ssktop"), c.total);
}

// The retired line carries just the two `sgdp` premiums, 225000 + 742500 = 967500. The other line
// has none of these: 1512767 + 2242137 + 108055 + 216110 = 4079069.
INSTANTIATE_TEST_SUITE_P(
    FourPersons, GroupSgkSummary,
    ::testing::Values(SgkSummaryLine{"retired", "E", 1, 30, 3000000, 0, 0, 0, 0, 225000, 742500, 967500},
                      SgkSummaryLine{"not_retired", "H", 3, 90, 10805480, 1512767, 2242137, 108055, 216110, 0, 0, 4079069}),
    [](const auto& info) { return std::string(info.param.name); });

// The summary lines add up to the month's total line.
TEST(GroupSgkSummaryTotal, LinesAddUpToTheTotals)
{
    test::PrintMonth m;
    const WorkingPeriod month(2025, 1);
    const auto t = sgkSummary(m.db, month, {});
    // Needs the same month and the same empty restriction as the summary, or the two could not be
    // compared.
    const MonthTotals totals = monthTotals(m.db, month, {});
    std::int64_t base = 0, total = 0, persons = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        base += groupKurus(*t, r, "sskmatto");
        total += groupKurus(*t, r, "ssktop");
        persons += t->value(r, QStringLiteral("sayitop")).toInt();
    }
    EXPECT_EQ(persons, 4);
    EXPECT_EQ(std::llround(totals.sayitop), 4);
    // 3000000 + 10805480 from the two lines; the premium total below is 967500 + 4079069 =
    // 5046569.
    EXPECT_EQ(base, 13805480);
    EXPECT_EQ(toKurus(totals.sskmatto), 13805480);
    EXPECT_EQ(total, 5046569);
    EXPECT_EQ(toKurus(totals.ssktop), 5046569);
}

// The workplace restriction narrows the summary; the retired restriction does not.
TEST(GroupSgkSummaryTotal, FollowsWorkplaceNotRetired)
{
    test::PrintMonth m;
    payroll::BordroRestriction r;
    r.workplaceChecked = true;
    r.workplace = QStringLiteral("Merkez");
    r.retiredChecked = true;
    r.retired = QStringLiteral("Emekli");
    const auto t = sgkSummary(m.db, WorkingPeriod(2025, 1), r);
    // Had the retired restriction been applied, the "H" line would be missing. With the workplace
    // alone, the two Merkez persons remain and neither is retired.
    ASSERT_EQ(groupKeys(*t, "emekli"), QStringList{"H"});
    EXPECT_EQ(t->value(0, QStringLiteral("sayitop")).toInt(), 2);
}

// Departments in Turkish alphabetical order; the group lines add up to the person lines and
// to the month's total line.
TEST(GroupDepartments, OrderAndSums)
{
    test::PrintMonth m;
    const WorkingPeriod month(2025, 1);
    const auto t = departmentTotals(m.db, month);
    ASSERT_EQ(groupKeys(*t, "calis_bolum"), (QStringList{"Satış", "Üretim", "Yönetim"}));
    EXPECT_EQ(t->value(0, QStringLiteral("AIToplam")).toInt(), 2);
    EXPECT_EQ(groupKurus(*t, 0, "ASSKisciToplamiT"), 780739);
    // The same amount that the printed department list shows as 82.903,02.
    EXPECT_EQ(groupKurus(*t, 0, "gentop"), 8290302);
    const MonthTotals totals = monthTotals(m.db, month, {});
    std::int64_t sgk = 0, cost = 0, people = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        sgk += groupKurus(*t, r, "ASSKisciToplamiT");
        cost += groupKurus(*t, r, "gentop");
        people += t->value(r, QStringLiteral("AIToplam")).toInt();
    }
    std::int64_t personSgk = 0, personCost = 0;
    // A default restriction filters nobody out, but `where` still limits the rows to the given
    // month.
    for (const Row& row : RowStore(m.db, QStringLiteral("bordro")).list(payroll::BordroRestriction{}.where(month))) {
        personSgk += toKurus(row.number(QStringLiteral("ssk_isci_toplami")));
        // The four parts are added first and rounded once per person, so the sum is built from
        // whole kuruş per person.
        personCost += toKurus(row.number(QStringLiteral("brut_hakedis")) + row.number(QStringLiteral("ssk_isveren"))
                              + row.number(QStringLiteral("issiz_isveren")) + row.number(QStringLiteral("sos_guv_dest_isveren")));
    }
    EXPECT_EQ(sgk, 1845822);
    EXPECT_EQ(personSgk, 1845822);
    // The month's totals keep the employee share in three columns: 1512767 + 108055 + 225000 =
    // 1845822.
    EXPECT_EQ(toKurus(totals.sskiscto + totals.issiziscto + totals.sosguviscto), 1845822);
    EXPECT_EQ(cost, 17006227);
    // In the month's totals `gentop` needs `sosguvisvto` added to reach the full cost, while the
    // department table's `gentop` already matches it.
    EXPECT_EQ(toKurus(totals.gentop + totals.sosguvisvto), 17006227);
    EXPECT_EQ(people, std::llround(totals.sayitop));
}

TEST(GroupWorkplaces, OrderAndCounts)
{
    test::PrintMonth m;
    const auto t = workplaceTotals(m.db, WorkingPeriod(2025, 1));
    ASSERT_EQ(groupKeys(*t, "isyeri"), (QStringList{"Merkez", "Şube"}));
    EXPECT_EQ(t->value(0, QStringLiteral("AIToplam")).toInt(), 2);
    EXPECT_EQ(t->value(1, QStringLiteral("AIToplam")).toInt(), 2);
    // An index of -1 means that the workplace table has no such column.
    EXPECT_EQ(t->fieldIndex(QStringLiteral("Asgari_Ucret_istisna_TO")), -1);
}

} // namespace
