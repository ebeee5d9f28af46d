/*
 * Checks the month totals of the payroll against rows in a prepared test database, with money
 * compared as whole kuruş. The restriction cases add up the same rows independently and hold both
 * results against each other, while the fixed figures for January 2025 pin the absolute values.
 * Further tests cover the three-month allowance window, the count of hires in a month and the
 * fields derived for a history row. Each test builds its own `PrintMonth`, so edits to its rows
 * must come before the totals are read.
 */
#include "payroll_reports/month_totals.h"
#include "payroll_reports/payroll_reports_fixture.h"
#include "payroll_reports/premium_summary.h"

#include "common/rounding.h"
#include "reporting/row_source.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_reports;

namespace {

struct TotalsRowsCase {
    const char* name;
    payroll::BordroRestriction restriction;
    QStringList persons; // the rows the totals must equal
};

// The totals of every column equal the sums of the rows the restriction lets through.
class MonthTotalsRows : public ::testing::TestWithParam<TotalsRowsCase> {};

// The person codes are compared as well as the sums. Without them, a restriction that let the
// wrong rows through could still pass, because the rows and the totals are both selected by the
// same restriction.
TEST_P(MonthTotalsRows, EqualTheSumsOfTheRowsTheGridShows)
{
    const auto& c = GetParam();
    test::PrintMonth m;
    const WorkingPeriod month(2025, 1);
    const MonthTotals t = monthTotals(m.db, month, c.restriction);
    const auto rows = RowStore(m.db, QStringLiteral("bordro")).list(c.restriction.where(month));
    QStringList seen;
    std::int64_t gross = 0, tax = 0, stamp = 0, net = 0, days = 0;
    for (const Row& r : rows) {
        seen << r.text(QStringLiteral("personel_kodu"));
        // Each amount becomes whole kuruş before it is added, so the expected sum is exact integer
        // arithmetic and cannot pick up floating-point drift.
        gross += toKurus(r.number(QStringLiteral("toplam_brut_ucret")));
        tax += toKurus(r.number(QStringLiteral("gelir_vergisi")));
        stamp += toKurus(r.number(QStringLiteral("damga_vergisi")));
        net += toKurus(r.number(QStringLiteral("net_ucret")));
        days += r.integer(QStringLiteral("calis_gun"));
    }
    // The expected lists are written in code order, so sorting keeps the order in which the store
    // returns its rows out of the comparison.
    seen.sort();
    EXPECT_EQ(seen, c.persons);
    EXPECT_EQ(toKurus(t.tbrutto), gross);
    EXPECT_EQ(toKurus(t.gvto), tax);
    EXPECT_EQ(toKurus(t.dvto), stamp);
    EXPECT_EQ(toKurus(t.netto), net);
    EXPECT_EQ(std::llround(t.gunto), days);
    EXPECT_EQ(std::llround(t.sayitop), c.persons.size());
}

// Lets a case set restriction fields by name inside the `Values` list. The parameter is a plain
// function pointer, so the lambdas passed in must stay without captures.
payroll::BordroRestriction restricted(void (*set)(payroll::BordroRestriction&))
{
    payroll::BordroRestriction r;
    set(r);
    return r;
}

// The cases with a ticked box but no text expect all four persons: a box restricts only together
// with a value. The last argument turns `name` into part of the test name, so names must be unique
// and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FourPersons, MonthTotalsRows,
    ::testing::Values(
        TotalsRowsCase{"no_restriction", {}, {"P001", "P002", "P003", "P004"}},
        TotalsRowsCase{"merkez", restricted([](auto& r) { r.workplaceChecked = true; r.workplace = QStringLiteral("Merkez"); }),
                       {"P001", "P002"}},
        TotalsRowsCase{"workplace_box_without_text", restricted([](auto& r) { r.workplaceChecked = true; }),
                       {"P001", "P002", "P003", "P004"}},
        TotalsRowsCase{"satis_department",
                       restricted([](auto& r) { r.departmentChecked = true; r.department = QStringLiteral("Satış"); }),
                       {"P003", "P004"}},
        TotalsRowsCase{"retired_normal", restricted([](auto& r) { r.retiredChecked = true; r.retired = QStringLiteral("Normal"); }),
                       {"P001", "P002", "P003"}},
        TotalsRowsCase{"retired_emekli", restricted([](auto& r) { r.retiredChecked = true; r.retired = QStringLiteral("Emekli"); }),
                       {"P004"}},
        // The retired box checked with an empty combo restricts neither the grid nor the totals.
        TotalsRowsCase{"retired_box_without_text", restricted([](auto& r) { r.retiredChecked = true; }),
                       {"P001", "P002", "P003", "P004"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The figures the employer signs for January 2025, to the kuruş.
TEST(MonthTotalsFigures, FourPersonJanuary)
{
    test::PrintMonth m;
    const MonthTotals t = monthTotals(m.db, WorkingPeriod(2025, 1), {});
    EXPECT_EQ(toKurus(t.tbrutto), 13805480);
    EXPECT_EQ(toKurus(t.gvto), 467669);
    EXPECT_EQ(toKurus(t.dvto), 25831);
    EXPECT_EQ(toKurus(t.netto), 11466158);
    // The four premium parts together give 47.224,04, the amount the monthly list prints in its
    // `BlockValue1`.
    EXPECT_EQ(toKurus(t.sskiscto + t.sskisvto + t.sosguviscto + t.sosguvisvto), 4722404);
    // The one-row dataset carries the same values by name.
    const auto table = t.table();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(toKurus(table->value(0, QStringLiteral("gvto")).toDouble()), 467669);
    // Lookup by name ignores case: `GVTO` finds the figure held in `gvto`.
    EXPECT_EQ(toKurus(t.value(QStringLiteral("GVTO"))), 467669);
}

TEST(MonthTotalsFigures, EmptyMonthGivesZeros)
{
    test::PrintMonth m;
    const MonthTotals t = monthTotals(m.db, WorkingPeriod(2025, 2), {});
    for (const QString& n : MonthTotals::names())
        EXPECT_EQ(toKurus(t.value(n)), 0) << n.toStdString();
}

// Negative overtime and negative tax support do not lower their totals.
TEST(MonthTotalsFigures, PositiveOnlyColumnsSkipNegativeRows)
{
    // If negative rows counted, the totals would be 250 - 100 = 150 and 75 - 50 = 25 instead of
    // 250 and 75.
    test::PrintMonth m;
    exec(m.db, QStringLiteral("UPDATE bordro SET mesai_tutari = ?, tesvik_vergi = ? WHERE personel_kodu = ?"), {-100.0, -50.0, QStringLiteral("P001")});
    exec(m.db, QStringLiteral("UPDATE bordro SET mesai_tutari = ?, tesvik_vergi = ? WHERE personel_kodu = ?"), {250.0, 75.0, QStringLiteral("P002")});
    const MonthTotals t = monthTotals(m.db, WorkingPeriod(2025, 1), {});
    EXPECT_EQ(toKurus(t.mesaitop), 25000);
    EXPECT_EQ(toKurus(t.Tesvik_Vergi_TO), 7500);
}

struct AllowanceMonthsCase {
    const char* name;
    int year, month;
    std::int64_t kurus; // rows of 100, 10 and 1 lira in Nov 2024, Dec 2024, Jan 2025 and 1000 in Feb 2025
};

class AllowanceMonths : public ::testing::TestWithParam<AllowanceMonthsCase> {};

TEST_P(AllowanceMonths, CoverTheMonthAndTheTwoBefore)
{
    const auto& c = GetParam();
    test::PrintMonth m(false);
    // Each month's amount fills a different decimal place, so a total shows which months went into
    // it. January 2025 gives 100 + 10 + 1 = 111, February 10 + 1 + 1000 = 1011, and December 2024
    // gives 100 + 10 = 110 because October has no row.
    const std::pair<const char*, double> rows[] = {{"202411", 100}, {"202412", 10}, {"202501", 1}, {"202502", 1000}};
    for (const auto& [ay, amount] : rows)
        RowStore(m.db, QStringLiteral("bordro"))
            .insert(Row{{QStringLiteral("bordro_ay"), QString::fromLatin1(ay)},
                        {QStringLiteral("personel_kodu"), QStringLiteral("P001")},
                        {QStringLiteral("isyeri"), QStringLiteral("Merkez")},
                        {QStringLiteral("agi_gelir_vergisi"), amount}});
    EXPECT_EQ(toKurus(allowanceTotals(m.db, WorkingPeriod(c.year, c.month), {}).agigelirvergisito), c.kurus);
    // All rows belong to Merkez, so a zero for Şube shows that the restriction applies to the
    // whole three-month window.
    payroll::BordroRestriction sube;
    sube.workplaceChecked = true;
    sube.workplace = QStringLiteral("Şube");
    EXPECT_EQ(toKurus(allowanceTotals(m.db, WorkingPeriod(c.year, c.month), sube).agigelirvergisito), 0);
}

INSTANTIATE_TEST_SUITE_P(Months, AllowanceMonths,
                         ::testing::Values(AllowanceMonthsCase{"january_2025", 2025, 1, 11100},
                                           AllowanceMonthsCase{"february_2025", 2025, 2, 101100},
                                           AllowanceMonthsCase{"december_2024", 2024, 12, 11000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HiresInMonth, CountFromTheFirstToTheLastDay)
{
    const WorkingPeriod jan(2025, 1);
    // The first and last day of January count; the days just outside and the null date do not,
    // which leaves 2 of 5.
    const std::vector<QDate> dates{QDate(2025, 1, 1), QDate(2025, 1, 31), QDate(2025, 2, 1), QDate(2024, 12, 31), QDate()};
    EXPECT_EQ(hiresInMonth(dates, jan), 2);
    // A count of zero prints as empty text, not as "0".
    EXPECT_EQ(hireCountText(0), QString());
    EXPECT_EQ(hireCountText(1234), QStringLiteral("1.234"));
    EXPECT_TRUE(hireDateInMonth(QDate(2025, 1, 31), jan).has_value());
    EXPECT_FALSE(hireDateInMonth(QDate(2025, 2, 1), jan).has_value());
}

TEST(HistoryFields, NetWithAllowanceLessDeductions)
{
    Row r{{QStringLiteral("net_hakedis"), 1000.0}, {QStringLiteral("agi_gelir_vergisi"), 50.0},
          {QStringLiteral("avans_kesintisi"), 100.0}, {QStringLiteral("kes1"), 10.0}, {QStringLiteral("kes2"), 5.0},
          {QStringLiteral("bes_tutar"), 30.0}, {QStringLiteral("gv_matrahi"), 800.0},
          {QStringLiteral("onceki_aylarGVmatrahi"), 1600.0}, {QStringLiteral("onceki_aylarNETtoplami"), 300.0},
          {QStringLiteral("ozel_indirim"), 20.0}, {QStringLiteral("personel_adi"), QStringLiteral("Ayşe")},
          {QStringLiteral("personel_soyadi"), QStringLiteral("Kaya")}, {QStringLiteral("personel_kiz_soyad"), QStringLiteral("Demir")}};
    // The fields are added to the row in place. With these inputs: 1000 + 50 = 1050; less 100, 10,
    // 5 and 30 that is 905; the tax bases give 800 + 1600 = 2400; and 300 + 20 = 320.
    addHistoryFields(r);
    EXPECT_EQ(toKurus(r.number(QStringLiteral("net_ve_agi_toplami"))), 105000);
    EXPECT_EQ(toKurus(r.number(QStringLiteral("netagidahil"))), 90500);
    EXPECT_EQ(toKurus(r.number(QStringLiteral("ToplamGVMatrah"))), 240000);
    EXPECT_EQ(toKurus(r.number(QStringLiteral("KumuleAsUcretMatrah"))), 32000);
    EXPECT_EQ(r.text(QStringLiteral("adsoyad")), QStringLiteral("Ayşe Kaya Demir"));
}

} // namespace
