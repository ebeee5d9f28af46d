/*
 * Checks how the payroll parameters of one month are obtained. loadPayrollParams looks for the
 * rates row covering the whole month and returns either the parameters or a RatesFailure saying
 * why there are none. paramsFromRow does the conversion from a row, a month and the user's
 * options, and is tested directly with small hand-made rows. The database tests use the db and
 * addPeriod of the shared fixture, filling the table themselves before they load.
 */
#include "common/rounding.h"
#include "rates/month_params.h"
#include "rates_fixture.h"
#include "test_support.h"

#include <deque>
#include <string>

using namespace velmora;
using namespace velmora::rates;

namespace {

class MonthParamsTest : public velmora::rates::test::RatesFile {};

struct ShippedCase : velmora::test::NamedCase {
    int year;
    int month;
    double asgarimatrah;
    double asgariucret;
    double kidemtavan;
};

// The fixture is already a gtest test class, so only WithParamInterface is added; TestWithParam
// would bring in a second Test base.
class ShippedMonth : public MonthParamsTest, public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(ShippedMonth, MinimumWageTaxBaseOfTheOfficialTables)
{
    fillNewRatesTable(db);
    const auto& c = GetParam();
    const MonthParams m = loadPayrollParams(db, WorkingPeriod(c.year, c.month), PayrollOptions{});
    // Must stop the test here: the lines below dereference m, which holds parameters only on
    // success.
    ASSERT_TRUE(m.ok()) << c.name;
    EXPECT_EQ(toKurus(m->asgarimatrah), toKurus(c.asgarimatrah)) << c.name;
    EXPECT_EQ(toKurus(m->asgariucret), toKurus(c.asgariucret)) << c.name;
    EXPECT_EQ(toKurus(m->kidemtavan), toKurus(c.kidemtavan)) << c.name;
    EXPECT_EQ(m->period, WorkingPeriod(c.year, c.month));
    EXPECT_FALSE(m->asgarigecimind);
}

std::vector<ShippedCase> shippedMonths()
{
    std::vector<ShippedCase> out;
    static const char* months[] = {"Ocak", "Subat", "Mart", "Nisan", "Mayis", "Haziran",
                                   "Temmuz", "Agustos", "Eylul", "Ekim", "Kasim", "Aralik"};
    // One name per month and year ("Ocak_2024"); the cases point into this store.
    static std::deque<std::string> names;
    // A deque never moves its elements when it grows at the end, so the c_str() pointers handed
    // out earlier stay valid. In a vector, reallocation would leave them dangling. The store is
    // static because the cases are used after this function returns.
    auto name = [](int year, int m) {
        return names.emplace_back(std::string(months[m - 1]) + '_' + std::to_string(year)).c_str();
    };
    // Two ceilings a year, picked by the bool m > 6 used as an index: June gives 0 and 35,058.58,
    // July gives 1 and 41,828.42.
    const double sev24[2] = {35058.58, 41828.42}, sev25[2] = {46655.43, 53919.68};
    // 20,002.50 less 2,800.35 and 200.03 of premiums is 17,002.12.
    for (int m = 1; m <= 12; ++m)
        out.push_back({name(2024, m), 2024, m, 17002.12, 20002.50, sev24[m > 6]});
    // 26,005.50 less 3,640.77 and 260.06 of premiums is 22,104.67.
    for (int m = 1; m <= 12; ++m)
        out.push_back({name(2025, m), 2025, m, 22104.67, 26005.50, sev25[m > 6]});
    // 2026, first half: 33,030.00 less 4,624.20 and 330.30 of premiums.
    for (int m = 1; m <= 6; ++m)
        out.push_back({name(2026, m), 2026, m, 28075.50, 33030.00, 64948.77});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedMonth, ::testing::ValuesIn(shippedMonths()), velmora::test::CaseName{});

TEST_F(MonthParamsTest, AMonthNoRowCoversIsAFailureNotThePreviousMonth)
{
    fillNewRatesTable(db);
    // Shows first that the table is filled; otherwise the failures below could come from an empty
    // one.
    ASSERT_TRUE(loadPayrollParams(db, WorkingPeriod(2025, 12), PayrollOptions{}).ok());
    // One month after the last shipped month and one before the first, so neither end of the table
    // is stretched to its neighbour.
    for (const WorkingPeriod month : {WorkingPeriod(2026, 7), WorkingPeriod(2023, 12)}) {
        const MonthParams m = loadPayrollParams(db, month, PayrollOptions{});
        ASSERT_FALSE(m.ok());
        EXPECT_EQ(m.failure().kind, RatesFailure::Kind::NoPeriod);
        EXPECT_EQ(m.failure().month, month);
        EXPECT_TRUE(m.failure().message().startsWith(month.monthName())) << m.failure().message().toStdString();
    }
}

TEST_F(MonthParamsTest, ARowMissingADayOfTheMonthDoesNotCoverIt)
{
    // 2024 is a leap year, so this row lacks 29 February and the month counts as uncovered.
    addPeriod("2024-02-01", "2024-02-28");
    EXPECT_EQ(loadPayrollParams(db, WorkingPeriod(2024, 2), PayrollOptions{}).failure().kind,
              RatesFailure::Kind::NoPeriod);
    addPeriod("2023-01-01", ""); // no end: never covers
    EXPECT_FALSE(loadPayrollParams(db, WorkingPeriod(2023, 5), PayrollOptions{}).ok());
}

TEST_F(MonthParamsTest, TwoRowsCoveringOneMonthAreAFailure)
{
    addPeriod("2024-01-01", "2024-12-31");
    addPeriod("2024-03-01", "2024-03-31");
    const MonthParams m = loadPayrollParams(db, WorkingPeriod(2024, 3), PayrollOptions{});
    ASSERT_FALSE(m.ok());
    EXPECT_EQ(m.failure().kind, RatesFailure::Kind::SeveralPeriods);
    EXPECT_EQ(m.failure().periods.size(), 2);
    // April is covered by the yearly row alone and still loads: the overlap spoils only the month
    // it touches.
    EXPECT_TRUE(loadPayrollParams(db, WorkingPeriod(2024, 4), PayrollOptions{}).ok());
}

TEST_F(MonthParamsTest, AClosedFileIsAFailure)
{
    // A default-constructed QSqlDatabase is an invalid connection, and it must come back as a
    // failure value of its own kind.
    EXPECT_EQ(loadPayrollParams(QSqlDatabase(), WorkingPeriod(2024, 1), PayrollOptions{}).failure().kind,
              RatesFailure::Kind::NoDatabase);
}

TEST(ParamsFromRow, NetMinimumWageOfTheExample)
{
    const RatesRow row{{"asgariucret", 1000.0}, {"sskisci", 14.0}, {"issiziscipr", 1.0},
                       {"dv", 7.59},           {"1oran", 15},      {"agimukkendisi", 50.0}};
    const PayrollParams p = paramsFromRow(row, WorkingPeriod(2021, 6), PayrollOptions{});
    // 1000 less 140 and 10 of premiums leaves 850. Tax at 15% takes 127.50, the allowance gives
    // back 15% of half the gross, 75, and 7.59 per thousand takes 7.59: 789.91.
    EXPECT_EQ(toKurus(p.asgariucretnet), 78991);
    EXPECT_EQ(toKurus(p.asgarimatrah), 0); // no minimum-wage exemption before 2022
}

TEST(ParamsFromRow, EmptyValuesTakeTheirDefaults)
{
    // One column is present but null, and most are absent. The month is in 2021 so that the "E" of
    // asgarigecimind still counts.
    const RatesRow row{{"asgarigecimind", QStringLiteral("E")}, {"aile_yardimi_ssk", QVariant()},
                       {"yol_parasi_vergi", QStringLiteral("E")}};
    const PayrollParams p21 = paramsFromRow(row, WorkingPeriod(2021, 1), PayrollOptions{});
    EXPECT_TRUE(p21.asgarigecimind);
    EXPECT_FALSE(p21.aile_yardimi_ssk);
    EXPECT_FALSE(p21.cocuk_parasi_gunluk);
    EXPECT_FALSE(p21.is_riski_vergi);
    EXPECT_TRUE(p21.yol_parasi_vergi);
    // These flags are absent from the row and default to true, unlike the false ones above, so a
    // new column needs its default chosen deliberately.
    for (bool e : {p21.iskaza_SGK_dusme, p21.sendika_yap, p21.aydakigunuygula, p21.aile_yardimi_asgari,
                   p21.cocuk_parasi_asgari, p21.diger_yardim_asgari, p21.yemek_yardimi_ssk, p21.yemek_yardimi_vergi,
                   p21.yemek_yardimi_gunluk})
        EXPECT_TRUE(e);
    EXPECT_EQ(p21.oranbit[5], 0.0);
    EXPECT_EQ(p21.asgariucretnet, 0.0);
    // From 2022 the allowance is gone whatever the row says.
    EXPECT_FALSE(paramsFromRow(row, WorkingPeriod(2022, 1), PayrollOptions{}).asgarigecimind);
}

TEST(ParamsFromRow, OptionsAsTheyStand)
{
    PayrollOptions o;
    o.ilaveUcretSgk = true;
    o.ilaveUcretVergi = false;
    o.isRiskiDv = true;
    o.ilaveUcretDv = false;
    o.icraBesHaric = true;
    o.cocukParaAl = true;
    o.besOran = 4.5;
    o.cocukIstisna6 = 1234.56;
    o.cocukIstisnaDiger = 99.99;
    // The row is empty, so the values checked can come only from the options. Neighbouring
    // switches are set to opposite values, which would expose two of them being swapped.
    const PayrollParams p = paramsFromRow({}, WorkingPeriod(2024, 1), o);
    EXPECT_TRUE(p.ilaveucretsgk);
    EXPECT_FALSE(p.ilaveucretvergi);
    EXPECT_TRUE(p.isriskidv);
    EXPECT_FALSE(p.ilaveucretdv);
    EXPECT_TRUE(p.icrabesharic);
    EXPECT_TRUE(p.cocukparaal);
    EXPECT_EQ(toKurus(p.besoran), 450);
    EXPECT_EQ(toKurus(p.cocukistisna6), 123456);
    EXPECT_EQ(toKurus(p.cocukistisnadiger), 9999);
}

TEST(ParamsFromRow, TaxBaseNeedsTheSharesInTheRow)
{
    // issiziscipr is missing, so the base stays 0 although 2024 has the exemption. A base less
    // only the 14% would be 17,202.15, a plausible but wrong figure.
    const RatesRow row{{"asgariucret", 20002.50}, {"sskisci", 14.0}};
    EXPECT_EQ(paramsFromRow(row, WorkingPeriod(2024, 1), PayrollOptions{}).asgarimatrah, 0.0);
}

} // namespace
