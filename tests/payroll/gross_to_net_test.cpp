#include "payroll/gross_to_net.h"

#include "payroll_fixtures.h"
#include "test_support.h"

#include <deque>
#include <string>

using namespace velmora;
using namespace velmora::payroll;
using velmora::test::expectAddsUp;
using velmora::test::grossRow;
using velmora::test::params;
using velmora::test::wholeYear;

// ---- a whole year of one wage, each month on the earlier months' cumulative bases ----

struct YearCase : velmora::test::NamedCase {
    int year;
    double gross;
    int month;
    double net;
    double exemptionTax;
    double incomeTax;
};
class WholeYear : public ::testing::TestWithParam<YearCase> {};

TEST_P(WholeYear, NetToTheKurus)
{
    const auto& c = GetParam();
    const auto months = wholeYear(c.year, grossRow(c.gross));
    const auto& r = months[c.month - 1];
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(c.net)) << c.name;
    EXPECT_EQ(toKurus(r.asgari_gecim_onceki_ay), toKurus(c.exemptionTax)) << c.name;
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(c.incomeTax)) << c.name;
    // The income tax is the bracket tax less the exemption tax, both as stored, to the kuruş.
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(r.w.bracketTax) - toKurus(r.asgari_gecim_onceki_ay)) << c.name;
    expectAddsUp(r);
}

// The minimum wage: employee premiums 2,800.35 + 200.03, tax base 17,002.12, exempt from
// income tax and stamp tax. The exemption tax follows the cumulative exemption bases into
// the 20 % bracket in July (102,012.72 + 17,002.12 crosses 110,000).
INSTANTIATE_TEST_SUITE_P(MinimumWage2024, WholeYear, ::testing::Values(
    YearCase{"January", 2024, 20002.50, 1, 17002.12, 2550.32, 0},
    YearCase{"March", 2024, 20002.50, 3, 17002.12, 2550.32, 0},
    YearCase{"June", 2024, 20002.50, 6, 17002.12, 2550.32, 0},
    YearCase{"July", 2024, 20002.50, 7, 17002.12, 3001.06, 0},
    YearCase{"August", 2024, 20002.50, 8, 17002.12, 3400.42, 0},
    YearCase{"December", 2024, 20002.50, 12, 17002.12, 3400.42, 0}), ::velmora::test::CaseName());

// 2025: 3,640.77 + 260.06 of premiums; the exemption crosses 158,000 in August.
INSTANTIATE_TEST_SUITE_P(MinimumWage2025, WholeYear, ::testing::Values(
    YearCase{"January", 2025, 26005.50, 1, 22104.67, 3315.70, 0},
    YearCase{"July", 2025, 26005.50, 7, 22104.67, 3315.70, 0},
    YearCase{"August", 2025, 26005.50, 8, 22104.67, 4257.57, 0},
    YearCase{"December", 2025, 26005.50, 12, 22104.67, 4420.93, 0}), ::velmora::test::CaseName());

// 50,000 a month: premiums 7,500, tax base 42,500, stamp tax R2⁺(29,997.50 × 7.59 ‰) = 227.68.
// March: 85,000 earlier, 25,000 at 15 % and 17,500 at 20 % = 7,250 less 2,550.32.
// June: 212,500 earlier, 17,500 at 20 % and 25,000 at 27 % = 10,250 less 2,550.32.
// July: 11,475 less 3,001.06; August: 11,475 less 3,400.42.
INSTANTIATE_TEST_SUITE_P(Gross50000In2024, WholeYear, ::testing::Values(
    YearCase{"January", 2024, 50000, 1, 38447.64, 2550.32, 3824.68},
    YearCase{"March", 2024, 50000, 3, 37572.64, 2550.32, 4699.68},
    YearCase{"June", 2024, 50000, 6, 34572.64, 2550.32, 7699.68},
    YearCase{"July", 2024, 50000, 7, 33798.38, 3001.06, 8473.94},
    YearCase{"August", 2024, 50000, 8, 34197.74, 3400.42, 8074.58}), ::velmora::test::CaseName());

// High wages through the brackets: each bracket's part of the tax is rounded to the kuruş and
// the exemption tax once, then one is subtracted from the other. 250,000 a month in 2024 has
// premiums at the ceiling (21,002.65 + 1,500.19) and a base of 227,497.16 a month; stamp tax
// 1,897.50 less 151.82 of the minimum wage. August: 227,497.16 at 35 % = 79,624.01 less
// 17,002.12 at 20 % = 3,400.42 gives 76,223.59.
INSTANTIATE_TEST_SUITE_P(Gross250000In2024, WholeYear, ::testing::Values(
    YearCase{"January, past 110000", 2024, 250000, 1, 188302.37, 2550.32, 37449.11},
    YearCase{"February, past 230000", 2024, 250000, 2, 167052.76, 2550.32, 58698.72},
    YearCase{"April, past 870000", 2024, 250000, 4, 163678.48, 2550.32, 62073.00},
    YearCase{"July, exemption past 110000", 2024, 250000, 7, 149128.53, 3001.06, 76622.95},
    YearCase{"August", 2024, 250000, 8, 149527.89, 3400.42, 76223.59}), ::velmora::test::CaseName());

// 2025: the ceiling is 195,041.40 (premiums 27,305.80 + 1,950.41), stamp tax 1,897.50 less
// 197.38; the exemption crosses 158,000 in August.
INSTANTIATE_TEST_SUITE_P(Gross250000In2025, WholeYear, ::testing::Values(
    YearCase{"January, past 158000", 2025, 250000, 1, 186110.61, 3315.70, 32933.06},
    YearCase{"February, past 330000", 2025, 250000, 2, 170406.48, 3315.70, 48637.19},
    YearCase{"June, past 1200000", 2025, 250000, 6, 152801.53, 3315.70, 66242.14},
    YearCase{"August, exemption past 158000", 2025, 250000, 8, 146040.91, 4257.57, 73002.76},
    YearCase{"September", 2025, 250000, 9, 146204.27, 4420.93, 72839.40}), ::velmora::test::CaseName());

INSTANTIATE_TEST_SUITE_P(Gross160000In2025, WholeYear, ::testing::Values(
    YearCase{"August", 2025, 160000, 8, 102520.55, 4257.57, 32462.43},
    YearCase{"September, past 1200000", 2025, 160000, 9, 100763.91, 4420.93, 34219.07}), ::velmora::test::CaseName());

TEST(MinimumWage, EveryFigureOfTheMonth)
{
    for (int month = 1; month <= 12; ++month) {
        const auto months = wholeYear(2024, grossRow(20002.50));
        const auto& r = months[month - 1];
        SCOPED_TRACE(month);
        EXPECT_EQ(toKurus(r.ssk_isci), 280035);
        EXPECT_EQ(toKurus(r.issiz_isci), 20003);
        EXPECT_EQ(toKurus(r.ssk_isci_toplami), 300038);
        EXPECT_EQ(toKurus(r.ssk_isveren), toKurus(4100.51)); // 20.5 % of 20,002.50 = 4,100.5125
        EXPECT_EQ(toKurus(r.issiz_isveren), toKurus(400.05));
        EXPECT_EQ(toKurus(r.ssk_matrahi), toKurus(20002.50));
        EXPECT_EQ(toKurus(r.gelir_vergisi), 0);
        EXPECT_EQ(toKurus(r.damga_vergisi), 0);
        EXPECT_EQ(toKurus(r.ozel_indirim), toKurus(17002.12));
        EXPECT_EQ(toKurus(r.gv_matrahi), 0);
        EXPECT_EQ(toKurus(r.net_hakedis), toKurus(17002.12));
        EXPECT_EQ(toKurus(r.odenecek), toKurus(17002.12));
        EXPECT_EQ(r.ssk_gun, 30);
        EXPECT_FALSE(r.belowMinimumWage);
    }
}

// ---- one month, one row ----

struct RowCase : velmora::test::NamedCase {
    BordroInput row;
    double sskIsci, issizIsci, sgdpIsci, incomeTax, stamp, net;
};

BordroInput with(BordroInput row, void (*change)(BordroInput&))
{
    change(row);
    return row;
}

class January2024 : public ::testing::TestWithParam<RowCase> {};

TEST_P(January2024, PremiumsTaxesAndNet)
{
    const auto& c = GetParam();
    const auto r = grossToNet(c.row, params(2024, 1));
    EXPECT_EQ(toKurus(r.ssk_isci), toKurus(c.sskIsci)) << c.name;
    EXPECT_EQ(toKurus(r.issiz_isci), toKurus(c.issizIsci)) << c.name;
    EXPECT_EQ(toKurus(r.sos_guv_dest_prim), toKurus(c.sgdpIsci)) << c.name;
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(c.incomeTax)) << c.name;
    EXPECT_EQ(toKurus(r.damga_vergisi), toKurus(c.stamp)) << c.name;
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(c.net)) << c.name;
    expectAddsUp(r);
}

// 30,000 gross: premiums 4,200 + 300, tax base 25,500; bracket tax 3,825 less the exemption
// tax 2,550.32; stamp tax on 30,000 − 20,002.50 = 75.88 (227.70 without the exemption).
INSTANTIATE_TEST_SUITE_P(TaxStatus, January2024, ::testing::Values(
    RowCase{"status 0", grossRow(30000), 4200, 300, 0, 1274.68, 75.88, 24149.44},
    RowCase{"status 2, no exemption asked", with(grossRow(30000), [](BordroInput& r) { r.bos_integ3 = 2; }),
            4200, 300, 0, 1274.68, 75.88, 24149.44},
    RowCase{"status 1, income tax exempt", with(grossRow(30000), [](BordroInput& r) { r.bos_integ3 = 1; }),
            4200, 300, 0, 0, 227.70, 25272.30},
    RowCase{"status 3, income and stamp tax exempt", with(grossRow(30000), [](BordroInput& r) { r.bos_integ3 = 3; }),
            4200, 300, 0, 0, 0, 25500.00},
    RowCase{"status 4, no minimum-wage exemption", with(grossRow(30000), [](BordroInput& r) { r.bos_integ3 = 4; }),
            4200, 300, 0, 3825.00, 227.70, 21447.30},
    RowCase{"document 04, status 0: no income tax",
            with(grossRow(30000), [](BordroInput& r) { r.SSKbelgeturu = QStringLiteral("04"); }),
            4200, 300, 0, 0, 75.88, 25424.12},
    RowCase{"document 04, status 2: income tax",
            with(grossRow(30000), [](BordroInput& r) { r.SSKbelgeturu = QStringLiteral("04"); r.bos_integ3 = 2; }),
            4200, 300, 0, 1274.68, 75.88, 24149.44}), ::velmora::test::CaseName());

// Retired staff pay the support premium (7.5 %) instead: base 27,750, bracket tax 4,162.50.
// No SGK: the whole 30,000 is the tax base, 4,500 less 2,550.32.
// Disability degree 1 takes 6,900 off the tax base: 18,600 × 15 % = 2,790 less 2,550.32.
// Ceiling: 150,018.90 × 14 % = 21,002.65, × 1 % = 1,500.19; base 177,497.16 gives
// 16,500 + 67,497.16 × 20 % = 29,999.43 less 2,550.32; stamp on 179,997.50 = 1,366.18.
INSTANTIATE_TEST_SUITE_P(Insurance, January2024, ::testing::Values(
    RowCase{"retired", with(grossRow(30000), [](BordroInput& r) { r.emekli = QStringLiteral("E"); }),
            0, 0, 2250.00, 1612.18, 75.88, 26061.94},
    RowCase{"document 02 counts as retired",
            with(grossRow(30000), [](BordroInput& r) { r.SSKbelgeturu = QStringLiteral("02"); }),
            0, 0, 2250.00, 1612.18, 75.88, 26061.94},
    RowCase{"hazard class 99, no SGK", with(grossRow(30000), [](BordroInput& r) { r.tehlike_derecesi = 99; }),
            0, 0, 0, 1949.68, 75.88, 27974.44},
    RowCase{"disability degree 1", with(grossRow(30000), [](BordroInput& r) { r.sakat = 1; }),
            4200, 300, 0, 239.68, 75.88, 25184.44},
    RowCase{"above the ceiling", grossRow(200000), 21002.65, 1500.19, 0, 27449.11, 1366.18, 148681.87}),
    ::velmora::test::CaseName());

TEST(SgkBase, FloorTopUpFallsOnTheEmployer)
{
    // 15,000 for a whole month is below the floor: the base is raised to 20,002.50 and the
    // employer bears the employee's 14 % + 1 % of the 5,002.50 added.
    const auto r = grossToNet(grossRow(15000), params(2024, 1));
    EXPECT_EQ(toKurus(r.ssk_matrahi), toKurus(20002.50));
    EXPECT_EQ(toKurus(r.w.floorTopUp), toKurus(5002.50));
    EXPECT_EQ(toKurus(r.ssk_isci), toKurus(2100.00));
    EXPECT_EQ(toKurus(r.ssk_isveren), toKurus(4100.51 + 700.35));
    EXPECT_EQ(toKurus(r.issiz_isci), toKurus(150.00));
    EXPECT_EQ(toKurus(r.issiz_isveren), toKurus(400.05 + 50.03));
    EXPECT_EQ(toKurus(r.gelir_vergisi), 0); // the whole base lies within the exemption
    EXPECT_EQ(toKurus(r.damga_vergisi), 0);
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(12750.00));
    EXPECT_TRUE(r.belowMinimumWage);
    expectAddsUp(r);
}

struct RetiredCase : ::velmora::test::NamedCase { int year; int hazardClass; double gross; double employee; double employer; };
class RetiredEmployer : public ::testing::TestWithParam<RetiredCase> {};

// The support premium's employer share (22.5 %) and, on top of it, the short-term premium of
// the class; a workplace without a class pays the general short-term rate.
TEST_P(RetiredEmployer, SupportPremiumPlusShortTerm)
{
    const auto& c = GetParam();
    auto row = grossRow(c.gross);
    row.emekli = QStringLiteral("E");
    row.tehlike_derecesi = c.hazardClass;
    const auto r = grossToNet(row, params(c.year, 3));
    EXPECT_EQ(toKurus(r.sos_guv_dest_prim), toKurus(c.employee)) << c.name;
    EXPECT_EQ(toKurus(r.sos_guv_dest_isveren), toKurus(c.employer)) << c.name;
    EXPECT_EQ(toKurus(r.ssk_isveren), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, RetiredEmployer, ::testing::Values(
    RetiredCase{"2024 class 0", 2024, 0, 30000, 2250.00, 7350.00}, // 24.5 %
    RetiredCase{"2024 class 3", 2024, 3, 30000, 2250.00, 7350.00},
    RetiredCase{"2025 class 0", 2025, 0, 30000, 2250.00, 7425.00}, // 24.75 %
    RetiredCase{"2025 class 3", 2025, 3, 30000, 2250.00, 7425.00},
    RetiredCase{"2026 class 0", 2026, 0, 40000, 3000.00, 9900.00}), ::velmora::test::CaseName());

TEST(SgkBase, RetiredBelowTheFloor)
{
    auto row = grossRow(15000);
    row.emekli = QStringLiteral("E");
    row.tehlike_derecesi = 3;
    const auto r = grossToNet(row, params(2024, 1));
    // Employee support premium on the wage; employer 22.5 % + 2 % on the floor plus the
    // employee's 7.5 % of the top-up.
    EXPECT_EQ(toKurus(r.sos_guv_dest_prim), toKurus(1125.00));
    EXPECT_EQ(toKurus(r.sos_guv_dest_isveren), toKurus(4900.61 + 375.19));
    EXPECT_EQ(toKurus(r.ssk_isci + r.ssk_isveren + r.issiz_isci + r.issiz_isveren), 0);
    EXPECT_EQ(toKurus(r.ssk_toplami), toKurus(1125.00 + 4900.61 + 375.19));
}

struct DaysCase : velmora::test::NamedCase { int year, month; double days; int sgkDays; double floor; int missing = 0; };
class SgkDays : public ::testing::TestWithParam<DaysCase> {};

TEST_P(SgkDays, FloorOfTheDays)
{
    const auto& c = GetParam();
    auto p = params(c.year, c.month);
    p.aydakigunuygula = false; // the calendar length of the month
    auto row = grossRow(1000, c.days);
    row.ucretsizizin = c.missing;
    const auto r = grossToNet(row, p);
    EXPECT_EQ(r.ssk_gun, c.sgkDays) << c.name;
    EXPECT_EQ(toKurus(r.ssk_matrahi), toKurus(c.floor)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SgkDays, ::testing::Values(
    DaysCase{"31 of 31 days", 2024, 3, 31, 30, 20002.50},
    DaysCase{"28 of a 28-day February", 2025, 2, 28, 30, 26005.50},
    // Paid days counted on the 30-day month with missing days are not a month worked whole.
    DaysCase{"28 of a 28-day February, 2 missing", 2025, 2, 28, 28, 24271.80, 2},
    DaysCase{"30 of 31 days, 1 missing", 2024, 3, 30, 30, 20002.50, 1},
    DaysCase{"28 of a 29-day February", 2024, 2, 28, 28, 18669.00},
    DaysCase{"20 of 31 days", 2024, 3, 20, 20, 13335.00},
    DaysCase{"no days", 2024, 3, 0, 0, 0}), ::velmora::test::CaseName());

TEST(EmployerRate, HazardClassAndDocumentPoints)
{
    auto p = params(2024, 1);
    p.ssktehlike[5] = 3.5; // a class 6 workplace
    auto row = grossRow(30000);
    EXPECT_EQ(toKurus(grossToNet(row, p).ssk_isveren), toKurus(6150.00)); // 20.5 %
    row.tehlike_derecesi = 6;
    EXPECT_EQ(toKurus(grossToNet(row, p).ssk_isveren), toKurus(6600.00)); // 20.5 − 2 + 3.5
    row.tehlike_derecesi = 0;
    row.SSKbelgeturu = QStringLiteral("32");
    EXPECT_EQ(toKurus(grossToNet(row, p).ssk_isveren), toKurus(6600.00)); // 20.5 + 1.5
    row.SSKbelgeturu = QStringLiteral("35");
    EXPECT_EQ(toKurus(grossToNet(row, p).ssk_isveren), toKurus(7050.00)); // 20.5 + 3
}

TEST(EmployerRate, AnnualLeaveDaysCarryNoWorkAccidentPremium)
{
    auto p = params(2024, 1);
    p.iskaza_SGK_dusme = false;
    auto row = grossRow(30000);
    row.tehlike_derecesi = 3;
    row.yillik_izinli_gun = 10;
    // 2 % of 30,000 / 30 × 10 days = 200 less on the employer.
    const auto r = grossToNet(row, p);
    EXPECT_EQ(toKurus(r.ssk_isveren), toKurus(5950.00));
    EXPECT_EQ(toKurus(r.ucretliizin), toKurus(10000.00));
    row.yillik_izinli_gun = 31; // more leave than paid days: no relief
    EXPECT_EQ(toKurus(grossToNet(row, p).ssk_isveren), toKurus(6150.00));
    EXPECT_EQ(toKurus(grossToNet(row, p).ucretliizin), 0);
}

struct HazardCase : velmora::test::NamedCase { int hazardClass; };
class UndefinedHazardClass : public ::testing::TestWithParam<HazardCase> {};

TEST_P(UndefinedHazardClass, IsRefusedWithAMessage)
{
    auto row = grossRow(30000);
    row.tehlike_derecesi = GetParam().hazardClass;
    try {
        grossToNet(row, params(2024, 1));
        FAIL() << "computed a row with hazard class " << GetParam().hazardClass;
    } catch (const PayrollError& e) {
        EXPECT_EQ(e.message(), hazardClassMessage(GetParam().hazardClass));
        EXPECT_TRUE(e.message().contains(QString::number(GetParam().hazardClass)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UndefinedHazardClass, ::testing::Values(
    HazardCase{"thirteen", 13}, HazardCase{"negative", -1}, HazardCase{"ninety-eight", 98}), ::velmora::test::CaseName());

// ---- part of a month: the exemption covers the minimum wage of the days ----

struct PartMonthCase : ::velmora::test::NamedCase {
    int year;
    int days;
};
class PartMonthExemption : public ::testing::TestWithParam<PartMonthCase> {};

// The exemption of a part month is the tax base of the minimum wage of those days, its
// premiums computed on it as on a payslip (worked here in whole kuruş); its stamp exemption is
// the stamp tax of that wage.
TEST_P(PartMonthExemption, TaxBaseOfTheMinimumWageOfTheDays)
{
    const auto& c = GetParam();
    const auto p = params(c.year, 4);
    const std::int64_t wage = toKurus(p.asgariucret) * c.days / 30; // the minimum wages of 2024 and 2025 divide by 30
    const auto halfUp = [](std::int64_t n, std::int64_t d) { return (n + d / 2) / d; };
    const std::int64_t base = wage - halfUp(wage * 14, 100) - halfUp(wage * 1, 100);

    // Twice the minimum wage for the days: the whole exemption is used.
    const auto r = grossToNet(grossRow(2 * p.asgariucret, c.days), p);
    EXPECT_EQ(r.ssk_gun, c.days);
    EXPECT_EQ(toKurus(r.ozel_indirim), base) << c.name;
    EXPECT_EQ(toKurus(r.asgari_gecim_onceki_ay), halfUp(base * 15, 100)) << c.name;
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(r.w.bracketTax) - toKurus(r.asgari_gecim_onceki_ay)) << c.name;
    const std::int64_t gross = toKurus(r.toplam_brut_ucret);
    EXPECT_EQ(toKurus(r.damga_vergisi), halfUp(gross * 759, 100000) - halfUp(wage * 759, 100000)) << c.name;
    expectAddsUp(r);

    // The minimum wage of the days itself pays neither tax.
    const auto m = grossToNet(grossRow(p.asgariucret, c.days), p);
    EXPECT_EQ(toKurus(m.toplam_brut_ucret), wage) << c.name;
    EXPECT_EQ(toKurus(m.ozel_indirim), base) << c.name;
    EXPECT_EQ(toKurus(m.gelir_vergisi), 0) << c.name;
    EXPECT_EQ(toKurus(m.damga_vergisi), 0) << c.name;
    EXPECT_EQ(toKurus(m.net_hakedis), base) << c.name;
}

std::vector<PartMonthCase> partMonths()
{
    std::vector<PartMonthCase> out;
    static std::deque<std::string> names; // the cases point into this store
    for (int year : {2024, 2025})
        for (int days = 1; days <= 29; ++days)
            out.push_back({names.emplace_back(std::to_string(year) + "_" + std::to_string(days) + "_days").c_str(), year, days});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Days, PartMonthExemption, ::testing::ValuesIn(partMonths()), ::velmora::test::CaseName());

TEST(PartMonth, ThirteenDaysOf2024)
{
    // 20,002.50 × 13 / 30 = 8,667.75 less 1,213.49 (1,213.485 up) and 86.68 (86.6775):
    // 7,367.58, not the monthly 17,002.12 × 13 / 30 = 7,367.59.
    const auto r = grossToNet(grossRow(40000, 13), params(2024, 4));
    EXPECT_EQ(toKurus(r.ozel_indirim), toKurus(7367.58));
}

TEST(PartMonth, ExemptionOfTheDaysOnly)
{
    // 15 SGK days, 20,000 earned: premiums 2,800 + 200, tax base 17,000. The exemption is
    // 17,002.12 × 15 / 30 = 8,501.06 (tax 1,275.16), its stamp-tax gross 10,001.25.
    const auto r = grossToNet(grossRow(40000, 15), params(2024, 4));
    EXPECT_EQ(r.ssk_gun, 15);
    EXPECT_EQ(toKurus(r.ozel_indirim), toKurus(8501.06));
    EXPECT_EQ(toKurus(r.asgari_gecim_onceki_ay), toKurus(1275.16));
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(2550.00 - 1275.16));
    EXPECT_EQ(toKurus(r.damga_vergisi), toKurus(75.89)); // 9,998.75 × 7.59 ‰
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(15649.27));
    expectAddsUp(r);
}

TEST(PartMonth, MinimumWageEarnerStillPaysNoTax)
{
    for (int days : {1, 7, 15, 20, 29}) {
        SCOPED_TRACE(days);
        const auto r = grossToNet(grossRow(20002.50, days), params(2024, 4));
        EXPECT_EQ(toKurus(r.gelir_vergisi), 0);
        EXPECT_EQ(toKurus(r.damga_vergisi), 0);
        expectAddsUp(r);
    }
}

TEST(PartMonth, FullMonthUnchanged)
{
    const auto whole = grossToNet(grossRow(40000, 30), params(2024, 4));
    EXPECT_EQ(toKurus(whole.ozel_indirim), toKurus(17002.12));
    EXPECT_EQ(toKurus(whole.damga_vergisi), toKurus(151.78)); // (40,000 − 20,002.50) × 7.59 ‰
}

// ---- the minimum-wage exemption used at an earlier employer in the same month ----

TEST(PreviousEmployer, UsedExemptionLowersWhatIsLeft)
{
    auto row = grossRow(30000);
    row.ozel_indirim = 7002.12; // used at the earlier employer this month
    const auto r = grossToNet(row, params(2024, 1));
    // 10,000 of exemption left: tax 1,500; its stamp gross 10,000 / 0.85 = 11,764.71.
    EXPECT_EQ(toKurus(r.ozel_indirim), toKurus(10000.00));
    EXPECT_EQ(toKurus(r.asgari_gecim_onceki_ay), toKurus(1500.00));
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(2325.00));
    EXPECT_EQ(toKurus(r.damga_vergisi), toKurus(138.41)); // 18,235.29… × 7.59 ‰
    RowContext other;
    other.previousEmployerApplies = false; // another person's row in a single-person run
    EXPECT_EQ(toKurus(grossToNet(row, params(2024, 1), other).ozel_indirim), toKurus(17002.12));
}

// ---- the brackets: contiguous, one routine for the exemption and the month ----

TEST(Brackets, NoKurusOfBaseEscapesAtALimit)
{
    // 110,000.03 of base: 16,500 + 0.03 × 20 % = 16,500.006 → 16,500.01.
    auto row = grossRow(0);
    row.bos_integ3 = 4;
    row.tehlike_derecesi = 99;
    row.brut_hakedis = 110000.03;
    const auto r = grossToNet(row, params(2024, 1));
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(16500.01));
}

TEST(Brackets, CumulativeBaseAcrossTwoLimits)
{
    // Earlier 200,000; this month 700,000 runs through 230,000 and 870,000.
    auto row = grossRow(0);
    row.bos_integ3 = 4;
    row.tehlike_derecesi = 99;
    row.brut_hakedis = 700000;
    row.onceki_aylarGVmatrahi = 200000;
    const auto r = grossToNet(row, params(2024, 1));
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(30000 * 0.20 + 640000 * 0.27 + 30000 * 0.35));
}

// ---- halves of a kuruş in the taxes round up, decided on the exact amount ----

struct TieCase : ::velmora::test::NamedCase { int year; double gross; double incomeTax; double stamp; };
class TaxTies : public ::testing::TestWithParam<TieCase> {};

TEST_P(TaxTies, HalfAKurusUp)
{
    const auto& c = GetParam();
    auto row = grossRow(c.gross);
    row.bos_integ3 = 4;        // no minimum-wage exemption: both taxes on the whole gross
    row.tehlike_derecesi = 99; // no premiums: the tax base is the gross
    const auto r = grossToNet(row, params(c.year, 1));
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(c.incomeTax)) << c.name;
    EXPECT_EQ(toKurus(r.damga_vergisi), toKurus(c.stamp)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TaxTies, ::testing::Values(
    // 30,000.70 × 15 % = 4,500.105 exactly, which a binary double holds just below the half:
    // up to 4,500.11.
    TieCase{"income tax half", 2024, 30000.70, 4500.11, 227.71},
    // 40,500 × 7.59 ‰ = 307.395 exactly: up.
    TieCase{"stamp tax half", 2024, 40500.00, 6075.00, 307.40},
    // 40,074.44 × 7.59 ‰ = 304.1649996: just below the half, down.
    TieCase{"stamp tax just below the half", 2024, 40074.44, 6011.17, 304.16}), ::velmora::test::CaseName());

// ---- allowances: the parts outside the SGK, tax and stamp bases ----

struct AllowanceCase : velmora::test::NamedCase {
    void (*setParams)(PayrollParams&);
    void (*setRow)(BordroInput&);
    double sgkExempt, taxExempt, stampExempt;
};
class Allowances : public ::testing::TestWithParam<AllowanceCase> {};

TEST_P(Allowances, ExemptParts)
{
    const auto& c = GetParam();
    // A round minimum wage of 30,000 makes the caps easy to follow: family 100.00 a day,
    // meal 236.50 a day, child 600 a child.
    PayrollParams p;
    p.period = WorkingPeriod(2021, 6);
    p.asgariucret = 30000;
    c.setParams(p);
    auto row = grossRow(50000);
    c.setRow(row);
    const auto r = computeRow(row, p);
    EXPECT_EQ(toKurus(r.w.sgkExempt), toKurus(c.sgkExempt)) << c.name;
    EXPECT_EQ(toKurus(r.w.taxExempt), toKurus(c.taxExempt)) << c.name;
    EXPECT_EQ(toKurus(r.w.stampExempt), toKurus(c.stampExempt)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, Allowances, ::testing::Values(
    AllowanceCase{"family within the legal cap",
                  [](PayrollParams& p) { p.aile_yardimi_ssk = false; p.aile_yardimi_vergi = true; },
                  [](BordroInput& r) { r.aile_yardimi = 4000; }, 3000, 0, 0},
    AllowanceCase{"family in the SGK base, still capped",
                  [](PayrollParams& p) { p.aile_yardimi_ssk = true; p.aile_yardimi_vergi = true; },
                  [](BordroInput& r) { r.aile_yardimi = 4000; }, 3000, 0, 0},
    AllowanceCase{"family without the cap, out of both bases",
                  [](PayrollParams& p) { p.aile_yardimi_asgari = false; },
                  [](BordroInput& r) { r.aile_yardimi = 4000; }, 4000, 4000, 0},
    AllowanceCase{"family without the cap, in the SGK base",
                  [](PayrollParams& p) { p.aile_yardimi_asgari = false; p.aile_yardimi_ssk = true; p.aile_yardimi_vergi = true; },
                  [](BordroInput& r) { r.aile_yardimi = 4000; }, 0, 0, 0},
    AllowanceCase{"meal for 20 working days",
                  [](PayrollParams& p) { p.yemekgun = 22; },
                  [](BordroInput& r) { r.bos_tutar3 = 5000; r.isgunu = 20; }, 4730, 0, 0},
    AllowanceCase{"meal without working days takes the paid days",
                  [](PayrollParams& p) { p.yemekgun = 22; },
                  [](BordroInput& r) { r.bos_tutar3 = 6000; }, 5203, 0, 0},
    AllowanceCase{"meal out of the tax base is out of the stamp base too",
                  [](PayrollParams& p) { p.yemek_yardimi_gunluk = false; p.yemek_yardimi_ssk = false; p.yemek_yardimi_vergi = false; },
                  [](BordroInput& r) { r.bos_tutar3 = 5000; }, 5000, 5000, 5000},
    AllowanceCase{"child allowance for three children counts two",
                  [](PayrollParams& p) { p.cocuk_parasi_vergi = true; },
                  [](BordroInput& r) { r.cocuk_yardimi = 2000; r.cocuk_sayisi = 3; }, 1200, 0, 0},
    AllowanceCase{"child allowance within the tax exemption amounts",
                  [](PayrollParams& p) { p.cocuk_parasi_ssk = true; p.cocukistisna6 = 500; p.cocukistisnadiger = 200; },
                  [](BordroInput& r) { r.cocuk_yardimi = 2000; r.cocuk_sayisi = 3; r.bos_tutar2 = 1; }, 0, 900, 0},
    AllowanceCase{"travel, fuel and education out of both bases", [](PayrollParams&) {},
                  [](BordroInput& r) { r.yol_parasi = 500; r.yakacak_parasi = 300; r.kes3 = 200; }, 1000, 1000, 0},
    AllowanceCase{"work risk and extra wage out of the stamp base",
                  [](PayrollParams& p) { p.ilaveucretdv = false; p.is_riski_ssk = true; p.is_riski_vergi = true; p.ilaveucretsgk = true; p.ilaveucretvergi = true; },
                  [](BordroInput& r) { r.is_riski = 700; r.ilave_ucret = 900; }, 0, 0, 1600},
    AllowanceCase{"the bonus is liable to everything", [](PayrollParams&) {},
                  [](BordroInput& r) { r.ikramiye = 10000; }, 0, 0, 0}), ::velmora::test::CaseName());

// ---- deductions below the net ----

TEST(Deductions, PrivateInsuranceUnionDuesAndAdvances)
{
    const auto p = params(2024, 1);
    auto row = grossRow(30000);
    RowContext ctx;
    ctx.privateInsurance = 3000; // 25,500 − 3,000 at 15 % = 3,375 less 2,550.32
    EXPECT_EQ(toKurus(grossToNet(row, p, ctx).gelir_vergisi), toKurus(824.68));
    ctx.privateInsurance = 60000; // cut to the tax base, then to the minimum wage
    EXPECT_EQ(toKurus(grossToNet(row, p, ctx).w.privateInsurance), toKurus(20002.50));
    EXPECT_EQ(toKurus(grossToNet(row, p, ctx).gelir_vergisi), 0);

    ctx = {};
    ctx.advances = 2000;
    row.sendika_aidati = 300;
    row.sendika_yap = QStringLiteral("0"); // a tax-exempt union: 25,200 at 15 % = 3,780
    auto r = grossToNet(row, p, ctx);
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(1229.68));
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(30000 - 4500 - 1229.68 - 75.88 - 300));
    EXPECT_EQ(toKurus(r.odenecek), toKurus(r.net_hakedis - 2000));
    EXPECT_EQ(toKurus(r.avans_kesintisi), toKurus(2000));
    expectAddsUp(r);
    row.sendika_yap = QStringLiteral("1"); // the dues lower the net, not the tax base
    r = grossToNet(row, p, ctx);
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(1274.68));
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(24149.44 - 300));
}

TEST(Deductions, GarnishmentAndPrivatePension)
{
    auto p = params(2024, 1);
    // 30,000.60: premiums 4,200.08 + 300.01, income tax 3,825.08 − 2,550.32 = 1,274.76,
    // stamp tax 227.70 − 151.82 of the minimum wage = 75.88; net 24,149.87.
    auto row = grossRow(30000.60);
    row.kes1 = 1;
    row.kes2 = 1000.02;
    row.bes_oran = 3; // 900.018 → 900
    auto r = grossToNet(row, p);
    EXPECT_EQ(toKurus(r.w.net), toKurus(24149.87));
    EXPECT_EQ(toKurus(r.bes_tutar), toKurus(900));
    EXPECT_EQ(toKurus(r.kes1), toKurus(5787.46)); // (24,149.87 − 1,000.02) / 4 = 5,787.4625
    EXPECT_EQ(toKurus(r.odenecek), toKurus(16462.39));

    p.icrabesharic = true; // the pension comes off the garnishable net first
    r = grossToNet(row, p);
    EXPECT_EQ(toKurus(r.kes1), toKurus(5562.46));

    row.bes_sabit_tutar = 500;
    EXPECT_EQ(toKurus(grossToNet(row, p).bes_tutar), toKurus(500));

    row.kes2 = 40000; // more than the net: nothing left to garnish a quarter of
    EXPECT_EQ(toKurus(grossToNet(row, p).kes1), 0);
    row.kes1 = 0;
    row.kes2 = 0;
    EXPECT_EQ(toKurus(grossToNet(row, p).kes1), 0);
}

// ---- years with the minimum living allowance (AGİ) ----

TEST(AgiYears, AllowanceAgainstTheTax)
{
    // January 2021, minimum wage 3,577.50, single: premiums 500.85 + 35.78, income tax
    // 3,040.87 × 15 % = 456.13, stamp 27.15, AGİ 268.31.
    PayrollParams p;
    p.period = WorkingPeriod(2021, 1);
    p.asgariucret = p.ssktaban = 3577.50;
    p.ssktavan = 26831.40;
    p.oran = {15, 20, 27, 35, 40, 0};
    p.oranbit = {24000, 53000, 130000, 650000, 0, 0};
    p.sskisci = 14;
    p.issiziscipr = 1;
    p.sskisverentoplam = 20.5;
    p.issizisverenpr = 2;
    p.dv = 7.59;
    p.agimukkendisi = 50;
    p.agiTamamla = false;
    p.derive();
    auto row = grossRow(3577.50);
    row.agi_oran = 50;
    row.agi_gelir_vergisi = 268.31;
    const auto r = grossToNet(row, p);
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(456.13));
    EXPECT_EQ(toKurus(r.net_gelir_vergisi), toKurus(187.82));
    EXPECT_EQ(toKurus(r.agi_gelir_vergisi), toKurus(268.31));
    EXPECT_EQ(toKurus(r.damga_vergisi), toKurus(27.15));
    EXPECT_EQ(toKurus(r.ozel_indirim), 0);
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(2557.59));
    expectAddsUp(r);
}

struct AgiCase : velmora::test::NamedCase {
    double gelirVergisi, agiIn, net;
    std::optional<double> target;
    double netGv, agi;
};
class AgiSettle : public ::testing::TestWithParam<AgiCase> {};

TEST_P(AgiSettle, NetIncomeTaxAndAgi)
{
    const auto& c = GetParam();
    const auto s = settleAgi(c.gelirVergisi, c.agiIn, 11, 2222.22, c.net, c.target);
    EXPECT_EQ(toKurus(s.net_gelir_vergisi), toKurus(c.netGv)) << c.name;
    EXPECT_EQ(toKurus(s.agi_gelir_vergisi), toKurus(c.agi)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, AgiSettle, ::testing::Values(
    AgiCase{"tax above the AGI", 300, 100, 1500, std::nullopt, 200, 100},
    AgiCase{"AGI limited to the tax", 80, 100, 1500, std::nullopt, 0, 80},
    // October 2016: net 1,200 + AGI 50 is 50.99 short of 1,300.99; 80 of net tax covers it.
    AgiCase{"completion within the tax", 130, 50, 1200, 1300.99, 29.01, 100.99},
    AgiCase{"completion takes the whole tax", 80, 50, 1200, 1300.99, 0, 80},
    AgiCase{"already at the target", 130, 50, 1300, 1300.99, 80, 50}), ::velmora::test::CaseName());

TEST(AgiSettle, TaxEqualToTheAgiKeepsTheStoredBase)
{
    const auto s = settleAgi(100, 100, 11, 2222.22, 1500, std::nullopt);
    EXPECT_EQ(toKurus(s.net_gelir_vergisi), 0);
    EXPECT_EQ(toKurus(s.agi_gelir_vergisi), toKurus(100));
    EXPECT_EQ(toKurus(s.asgari_gecim_indirimi), toKurus(2222.22));
}

struct TargetCase : velmora::test::NamedCase { int year, month; double days; double total; std::optional<double> target; };
class CompletionTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(CompletionTarget, ByYearMonthAndDays)
{
    const auto& c = GetParam();
    PayrollParams p;
    p.period = WorkingPeriod(c.year, c.month);
    p.asgariucret = 2558.40;
    p.asgariucretnet = 2020.90;
    BordroInput row;
    row.calis_gun = c.days;
    row.agi_oran = 50;
    RowContext ctx;
    ctx.shortfall2017 = 12.34;
    const auto t = netCompletionTarget(p, row, c.total, ctx);
    ASSERT_EQ(t.has_value(), c.target.has_value()) << c.name;
    if (t) {
        EXPECT_EQ(toKurus(*t), toKurus(*c.target)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CompletionTarget, ::testing::Values(
    TargetCase{"September 2016", 2016, 9, 30, 3000, std::nullopt},
    TargetCase{"October 2016", 2016, 10, 30, 3000, 1300.99},
    TargetCase{"October 2017", 2017, 10, 30, 3000, std::nullopt},
    TargetCase{"November 2017 with a shortfall", 2017, 11, 31, 3000, 1404.06 + 12.34},
    TargetCase{"2019 minimum wage", 2019, 5, 30, 2558.40, 2020.90},
    TargetCase{"2019 below the minimum wage", 2019, 5, 30, 2558.39, std::nullopt},
    TargetCase{"29 days", 2019, 5, 29, 3000, std::nullopt}), ::velmora::test::CaseName());

TEST(CompletionTarget, OnlyWithTheOptionAndAnAgiRate)
{
    PayrollParams p;
    p.period = WorkingPeriod(2016, 11);
    BordroInput row;
    row.calis_gun = 30;
    row.agi_oran = 50;
    EXPECT_TRUE(netCompletionTarget(p, row, 3000, {}).has_value());
    p.agiTamamla = false;
    EXPECT_FALSE(netCompletionTarget(p, row, 3000, {}).has_value());
    p.agiTamamla = true;
    row.agi_oran = 0;
    EXPECT_FALSE(netCompletionTarget(p, row, 3000, {}).has_value());
}

// ---- net-registered rows one kuruş off their agreed net ----

TEST(NetRegistered, OneKurusShortIsSettledOnTheGross)
{
    // The minimum wage nets 17,002.12; an agreed net of 17,002.13 needs 20,002.51, whose
    // unemployment premium is 200.03 and whose extra kuruş is free of income and stamp tax.
    auto row = grossRow(20002.50);
    row.ucret_bruttenmi = QStringLiteral("H");
    row.sicil_net_ucret = 17002.13;
    const auto r = grossToNet(row, params(2024, 1));
    EXPECT_EQ(toKurus(r.brut_hakedis), toKurus(20002.51));
    EXPECT_EQ(toKurus(r.brut_ucreti), toKurus(20002.51));
    EXPECT_EQ(toKurus(r.toplam_brut_ucret), toKurus(20002.51));
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(17002.13));
    EXPECT_EQ(toKurus(r.issiz_isci), 20003); // the premiums follow the gross
    expectAddsUp(r);

    row.sicil_net_ucret = 17002.11; // one kuruş over: the gross comes down
    const auto down = grossToNet(row, params(2024, 1));
    EXPECT_EQ(toKurus(down.net_hakedis), toKurus(17002.11));
    EXPECT_LT(toKurus(down.brut_hakedis), toKurus(20002.50));
    EXPECT_TRUE(down.belowMinimumWage);
    expectAddsUp(down);
}

TEST(NetRegistered, GrossRowsAreNotMoved)
{
    auto row = grossRow(20002.49);
    row.sicil_net_ucret = 17002.12;
    EXPECT_EQ(toKurus(grossToNet(row, params(2024, 1)).brut_hakedis), toKurus(20002.49));
}

// ---- 2026, first half ----

TEST(Year2026, MinimumWageNetsWithoutIncomeOrStampTax)
{
    const auto r = grossToNet(grossRow(33030.00), params(2026, 1));
    EXPECT_EQ(toKurus(r.ssk_isci), toKurus(4624.20));
    EXPECT_EQ(toKurus(r.issiz_isci), toKurus(330.30));
    EXPECT_EQ(toKurus(r.gelir_vergisi), 0);
    EXPECT_EQ(toKurus(r.damga_vergisi), 0);
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(28075.50));
    expectAddsUp(r);
}

class January2026 : public ::testing::TestWithParam<RowCase> {};

TEST_P(January2026, TheYearsBrackets)
{
    const auto& c = GetParam();
    const auto r = grossToNet(c.row, params(2026, 1));
    EXPECT_EQ(toKurus(r.ssk_isci), toKurus(c.sskIsci)) << c.name;
    EXPECT_EQ(toKurus(r.issiz_isci), toKurus(c.issizIsci)) << c.name;
    EXPECT_EQ(toKurus(r.gelir_vergisi), toKurus(c.incomeTax)) << c.name;
    EXPECT_EQ(toKurus(r.damga_vergisi), toKurus(c.stamp)) << c.name;
    EXPECT_EQ(toKurus(r.net_hakedis), toKurus(c.net)) << c.name;
    expectAddsUp(r);
}

// 100,000: base 85,000 at 15 % = 12,750 less the exemption tax of 28,075.50 at 15 %, 4,211.325,
// a half kuruş that rounds up to 4,211.33; stamp tax on 100,000 − 33,030 = 508.30.
// 250,000: base 212,500 runs past the 2026 first limit of 190,000: 28,500 + 22,500 at 20 %
// (the 2025 limit of 158,000 would give 34,600); stamp tax on 216,970 = 1,646.80.
INSTANTIATE_TEST_SUITE_P(Table, January2026, ::testing::Values(
    RowCase{"gross 100000", grossRow(100000), 14000, 1000, 0, 8538.67, 508.30, 75953.03},
    RowCase{"gross 250000", grossRow(250000), 35000, 2500, 0, 28788.67, 1646.80, 182064.53}), ::velmora::test::CaseName());
