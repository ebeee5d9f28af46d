/*
 * Checks severance pay and annual leave, first as plain calculations and then as reports on a
 * company file. Tables of cases drive the calculations for one person: service time and amount,
 * completed years, and leave days by band. The report tests store people and payroll rows through
 * the fixture, run the report for a reference date and compare its lines, totals and detail texts.
 * The last checks read leave bands and severance parameters from the rates database, where a month
 * without rates must give an empty result or a message.
 */
#include "common/rounding.h"
#include "management_fixture.h"
#include "management_reports/leave_severance.h"
#include "rates/month_params.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::management;

namespace {

// ---- severance of one person ----

struct SevCase : test::NamedCase {
    // The last day is itself a day of service: 10.03.2024 to 09.03.2025 is a full year.
    QDate entry, last;
    double brut;
    // Number of monthly wages paid as bonus in a year. Each adds a twelfth of brut to the base, so
    // 2 on 30000 make 35000.
    double bonuses;
    double ceiling;
    double meal; // a day, 22 days
    int years, days;
    // Tells an amount of 0 from no amount at all; only the second leaves the optional empty.
    bool paid;
    double amount;
};

class SeveranceOfOnePerson : public ::testing::TestWithParam<SevCase> {};

// The amount is the base, capped at the ceiling, times years plus days/365. For 2 years and 11
// days on 30000 that is 60000 + 30000 * 11 / 365 = 60904.11.
TEST_P(SeveranceOfOnePerson, YearsDaysAndAmountToTheKurus)
{
    const SevCase& c = GetParam();
    SeveranceParams p;
    p.kidemtavan = c.ceiling;
    p.yemekgunluk = c.meal;
    p.yemekgun = 22;
    const Severance s = severanceOf(c.entry, c.last, c.brut, c.bonuses, p);
    EXPECT_EQ(s.years, c.years) << c.name;
    EXPECT_EQ(s.days, c.days) << c.name;
    // Must stop the case on a mismatch, because the amount is dereferenced below.
    ASSERT_EQ(s.amount.has_value(), c.paid) << c.name;
    if (c.paid) {
        EXPECT_EQ(toKurus(*s.amount), toKurus(c.amount)) << c.name;
    }
}

// Under one full year nothing is due, even at 364 days. An empty ceiling still yields an amount,
// but it is 0, since the cap applies at 0 too. The meal case adds 100 * 22 = 2200 to the base. An
// end before the entry gives 0 years and 0 days instead of negative ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeveranceOfOnePerson,
    ::testing::Values(
        SevCase{{"one_year_to_the_day"}, QDate(2024, 3, 10), QDate(2025, 3, 9), 30000, 0, 46655.43, 0, 1, 0, true, 30000.00},
        SevCase{{"two_years_eleven_days"}, QDate(2023, 3, 10), QDate(2025, 3, 20), 30000, 0, 46655.43, 0, 2, 11, true, 60904.11},
        SevCase{{"above_the_ceiling"}, QDate(2024, 3, 10), QDate(2025, 3, 9), 50000, 0, 46655.43, 0, 1, 0, true, 46655.43},
        SevCase{{"one_day_short_of_a_year"}, QDate(2024, 3, 10), QDate(2025, 3, 8), 30000, 0, 46655.43, 0, 0, 364, false, 0},
        SevCase{{"anniversary_on_29_february"}, QDate(2024, 3, 1), QDate(2025, 3, 10), 30000, 0, 46655.43, 0, 1, 10, true, 30821.92},
        SevCase{{"empty_ceiling_pays_nothing"}, QDate(2020, 1, 1), QDate(2025, 3, 9), 30000, 0, 0, 0, 5, 68, true, 0},
        SevCase{{"two_bonuses_a_year"}, QDate(2024, 3, 10), QDate(2025, 3, 9), 30000, 2, 46655.43, 0, 1, 0, true, 35000.00},
        SevCase{{"meal_allowance_in_the_base"}, QDate(2024, 3, 10), QDate(2025, 3, 9), 30000, 0, 46655.43, 100, 1, 0, true, 32200.00},
        SevCase{{"end_before_entry"}, QDate(2025, 3, 10), QDate(2025, 3, 1), 30000, 0, 46655.43, 0, 0, 0, false, 0}),
    test::CaseName{});

// ---- leave entitlement ----

struct YearsCase : test::NamedCase {
    QDate entry, reference;
    int years;
};
class LeaveYears : public ::testing::TestWithParam<YearsCase> {};
// Unlike severance, the reference date is not counted as a day served: the year completes on the
// anniversary, not the day before. A missing entry date or a reference before the entry gives 0.
TEST_P(LeaveYears, CompletedByAnniversaries)
{
    EXPECT_EQ(completedYears(GetParam().entry, GetParam().reference), GetParam().years) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(Cases, LeaveYears,
                         ::testing::Values(YearsCase{{"day_before_anniversary"}, QDate(2018, 5, 10), QDate(2025, 5, 9), 6},
                                           YearsCase{{"on_anniversary"}, QDate(2018, 5, 10), QDate(2025, 5, 10), 7},
                                           YearsCase{{"first_year"}, QDate(2024, 5, 10), QDate(2025, 1, 1), 0},
                                           YearsCase{{"reference_before_entry"}, QDate(2025, 5, 10), QDate(2024, 1, 1), 0},
                                           YearsCase{{"no_entry_date"}, QDate(), QDate(2024, 1, 1), 0}),
                         test::CaseName{});

struct BandCase : test::NamedCase {
    int years;
    int earned; // -1: empty
    // Days for the current year at the band the person has reached; -1 stands for empty here as
    // well.
    int thisYear;
};
class LeaveBandsTable : public ::testing::TestWithParam<BandCase> {};
TEST_P(LeaveBandsTable, EarnedAndCurrentYear)
{
    // The first three numbers are band lengths in years, not upper limits; the other four are the
    // days a year in each band. The second band therefore covers years 6 to 15, and the third
    // starts at year 16.
    const LeaveBands bands{5, 10, 100, 14, 20, 26, 26};
    const BandCase& c = GetParam();
    const LeaveEntitlement e = leaveEntitlement(c.years, bands);
    EXPECT_EQ(e.earned.value_or(-1), c.earned) << c.name;
    EXPECT_EQ(e.thisYear.value_or(-1), c.thisYear) << c.name;
}
// Earned days add up band by band: 7 years give 5 * 14 + 2 * 20 = 110, and 16 years give 70 + 200
// + 26 = 296. At 116 years the third band is used up, so 70 + 200 + 2600 + 26 = 2896.
INSTANTIATE_TEST_SUITE_P(Cases, LeaveBandsTable,
                         ::testing::Values(BandCase{{"no_full_year"}, 0, -1, -1}, BandCase{{"three_years"}, 3, 42, 14},
                                           BandCase{{"five_years"}, 5, 70, 14}, BandCase{{"seven_years"}, 7, 110, 20},
                                           BandCase{{"fifteen_years"}, 15, 270, 20}, BandCase{{"sixteen_years"}, 16, 296, 26},
                                           BandCase{{"beyond_the_third_band"}, 116, 2896, 26}),
                         test::CaseName{});

// ---- the reports on a company file ----

class LeaveSeveranceReports : public test::ManagementFixture {};

TEST_F(LeaveSeveranceReports, LeaveReportCountsUsedPaidAndEarlierDays)
{
    // The 2 days in onceki_yillik_izin were taken before the payroll rows begin and are subtracted
    // separately from the remaining leave.
    person(QStringLiteral("P1"), QDate(2018, 1, 15), 30000, {{QStringLiteral("onceki_yillik_izin"), 2}});
    person(QStringLiteral("P2"), QDate(2024, 9, 1), 30000);
    person(QStringLiteral("P3"), QDate(2010, 1, 1), 30000); // no payroll row: not listed
    payrollRow(QStringLiteral("P1"), QStringLiteral("202410"), {{QStringLiteral("yillik_izinli_gun"), 5}});
    // Stores 0 leave days but 3 paid-out days, so the month must show up in the detail although no
    // leave was taken.
    payrollRow(QStringLiteral("P1"), QStringLiteral("202503"),
               {{QStringLiteral("yillik_izinli_gun"), 0}, {QStringLiteral("izinodemegun"), 3}});
    payrollRow(QStringLiteral("P2"), QStringLiteral("202503"), {{QStringLiteral("yillik_izinli_gun"), 4}});
    const LeaveBands bands{5, 10, 100, 14, 20, 26, 26};
    const auto lines = leaveReport(db, RaporRestriction{}, QDate(2025, 6, 30), bands);
    ASSERT_EQ(lines.size(), 2u);
    const LeaveLine& p1 = lines[0];
    EXPECT_EQ(p1.pkod, QStringLiteral("P1"));
    EXPECT_EQ(p1.yilfarki, 7);
    EXPECT_EQ(p1.entitlement.earned.value_or(-1), 110);
    EXPECT_EQ(p1.entitlement.thisYear.value_or(-1), 20);
    EXPECT_EQ(p1.uciztop.value_or(-1), 5);
    EXPECT_EQ(p1.odenenizgun.value_or(-1), 3);
    // 110 earned less 5 used, 3 paid out and 2 earlier days leaves 100.
    EXPECT_EQ(p1.kalanizin, 110 - 5 - 3 - 2);
    // Under a year: nothing earned, the remaining days are minus the days used.
    EXPECT_EQ(lines[1].yilfarki, 0);
    EXPECT_FALSE(lines[1].entitlement.earned);
    EXPECT_EQ(lines[1].kalanizin, -4);

    const QStringList detail = leaveDetail(db, p1, QDate(2025, 6, 30));
    EXPECT_EQ(detail[0], QStringLiteral("AdP1 SoyadP1"));
    EXPECT_EQ(detail[2], QStringLiteral("İşlem Tarihi                      : 30.06.2025"));
    EXPECT_EQ(detail[7], QStringLiteral("Sadece bu yıl hakettiği izin (Gün): 20"));
    EXPECT_EQ(detail[11], QStringLiteral("Kullandığı izinlerin detayı       ; "));
    // These lines share one layout: the label is padded so that the first colon or semicolon
    // stands at index 34. Changing a label's text means adjusting its padding.
    for (int k : {2, 3, 4, 5, 6, 7, 9, 11})
        EXPECT_EQ(detail[k].indexOf(QRegularExpression(QStringLiteral("[:;] "))), 34) << detail[k].toStdString();
    EXPECT_TRUE(detail.contains(QStringLiteral("Programa kayıt edilmemiş izinler  ; 2 Gün")));
    EXPECT_TRUE(detail.contains(QStringLiteral("2024 Yılı Ekim ayı 5 Gün")));
    // Paid-out days with 0 stored leave days give both lines.
    EXPECT_TRUE(detail.contains(QStringLiteral("2025 Yılı Mart ayı 0 Gün")));
    EXPECT_TRUE(detail.contains(QStringLiteral("2025 Yılı Mart ayı 3 Gün ücret ödeme")));
}

TEST_F(LeaveSeveranceReports, LeaveDetailWithoutRecordedLeave)
{
    person(QStringLiteral("P1"), QDate(2018, 1, 15), 30000);
    payrollRow(QStringLiteral("P1"), QStringLiteral("202501"));
    const auto lines = leaveReport(db, RaporRestriction{}, QDate(2025, 6, 30), LeaveBands{5, 10, 100, 14, 20, 26, 26});
    ASSERT_EQ(lines.size(), 1u);
    const QStringList detail = leaveDetail(db, lines[0], QDate(2025, 6, 30));
    // A payroll row without leave still lists the person; the detail then closes with this
    // sentence instead of month lines.
    EXPECT_EQ(detail.last(), QStringLiteral("Programa kayıt edilmiş ücretli izin kullanımı yoktur."));
}

TEST_F(LeaveSeveranceReports, BandsOfTheShippedRates)
{
    const auto row = ratesRowOf(ratesDb, WorkingPeriod(2025, 1));
    ASSERT_TRUE(row);
    const LeaveBands b = LeaveBands::fromRates(*row);
    EXPECT_EQ(b.y1, 5);
    EXPECT_EQ(b.d1, 14);
    // Again a length: the second band ends after year 5 + 9 = 14, one year earlier than in the
    // hand-made bands above.
    EXPECT_EQ(b.y2, 9);
    EXPECT_EQ(b.d2, 20);
    EXPECT_EQ(b.d3, 26);
    // A period without a rates row gives an empty result, so callers must check before calling
    // fromRates.
    EXPECT_FALSE(ratesRowOf(ratesDb, WorkingPeriod(2019, 1)));
}

TEST_F(LeaveSeveranceReports, LeaversAreInNeitherTheReportNorTheTotals)
{
    person(QStringLiteral("P1"), QDate(2024, 3, 10), 30000);
    person(QStringLiteral("P2"), QDate(2020, 1, 1), 40000, {{QStringLiteral("cikis_tarihi"), QDate(2024, 12, 31)}});
    person(QStringLiteral("P3"), QDate(2023, 3, 10), 30000, {{QStringLiteral("isyeri"), QStringLiteral("Şube")}});
    SeveranceParams p;
    p.kidemtavan = 46655.43;
    RaporRestriction r; // leavers off by default
    auto lines = severanceReport(db, r, QDate(2025, 3, 9), p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pkod, QStringLiteral("P1"));
    EXPECT_EQ(lines[1].pkod, QStringLiteral("P3"));
    SeveranceTotals t = severanceTotals(lines);
    EXPECT_EQ(t.brutKurus, toKurus(60000.00));
    // P1 completes one year and P3 two on 09.03.2025, both on 30000. The wage total counts each
    // person's wage once, whatever the years.
    EXPECT_EQ(t.kidemKurus, toKurus(30000.00 + 60000.00));

    // With the box off the leaver is counted to the exit date.
    r.leaversOff = false;
    lines = severanceReport(db, r, QDate(2025, 3, 9), p);
    ASSERT_EQ(lines.size(), 3u);
    // P2's service stops at the exit date 31.12.2024, not at the report date: five full years from
    // 01.01.2020, so 5 * 40000 = 200000.
    EXPECT_EQ(lines[1].severance.years, 5);
    EXPECT_EQ(lines[1].severance.days, 0);
    EXPECT_EQ(toKurus(lines[1].severance.amount.value_or(0)), toKurus(200000.00));
    // A workplace restriction keeps its workplace only.
    r.workplaceChecked = true;
    r.workplace = QStringLiteral("Şube");
    lines = severanceReport(db, r, QDate(2025, 3, 9), p);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pkod, QStringLiteral("P3"));
}

TEST_F(LeaveSeveranceReports, SeveranceParametersOfTheEndDatesMonthAsAValue)
{
    // The period argument stays at December 2024 in all three calls while the result changes, so
    // the end date's month selects the rates.
    const auto loaded = loadSeveranceParams(ratesDb, QDate(2025, 3, 9), WorkingPeriod(2024, 12), rates::PayrollOptions{});
    ASSERT_TRUE(std::holds_alternative<SeveranceParams>(loaded));
    EXPECT_EQ(toKurus(std::get<SeveranceParams>(loaded).kidemtavan), toKurus(46655.43));
    const auto later = loadSeveranceParams(ratesDb, QDate(2025, 9, 1), WorkingPeriod(2024, 12), rates::PayrollOptions{});
    ASSERT_TRUE(std::holds_alternative<SeveranceParams>(later));
    EXPECT_EQ(toKurus(std::get<SeveranceParams>(later).kidemtavan), toKurus(53919.68));
    // A month without rates: the loader's own message.
    const auto none = loadSeveranceParams(ratesDb, QDate(2019, 5, 1), WorkingPeriod(2024, 12), rates::PayrollOptions{});
    // Failure arrives as the QString alternative; std::get on the wrong alternative would throw,
    // hence the check first.
    ASSERT_TRUE(std::holds_alternative<QString>(none));
    EXPECT_EQ(std::get<QString>(none),
              rates::loadPayrollParams(ratesDb, WorkingPeriod(2019, 5), rates::PayrollOptions{}).failure().message());
}

} // namespace
