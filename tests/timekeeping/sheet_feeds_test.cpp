#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_recalc.h"
#include "attendance/sheet_store.h"
#include "common/database.h"
#include "common/rounding.h"
#include "personnel/pers_schema.h"
#include "timekeeping/sheet_feeds.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using attendance::SheetGrid;
namespace fcol = attendance::col;

// A 31-day month's sheet with one person of 31 calendar days and nothing worked yet.
SheetGrid feedSheet()
{
    SheetGrid g;
    g.reset(1);
    g.calendarDays = 31;
    g.monthLength = 30;
    g.dailyHours = 7.5;
    g.setText(0, fcol::Kod, QStringLiteral("P1"));
    g.setText(0, fcol::Ad, QStringLiteral("Ali Veli"));
    g.setText(0, fcol::Gucret, QStringLiteral("100"));
    g.setText(0, fcol::AydakiGun, QStringLiteral("31"));
    g.setText(0, fcol::AylikGun, QStringLiteral("31N"));
    return g;
}

Row hourlyRow(double gtoplam, double ntoplam, double htoplam, double mucret)
{
    return Row{{QStringLiteral("personel_kodu"), QStringLiteral("P1")}, {QStringLiteral("gtoplam"), gtoplam},
               {QStringLiteral("ntoplam"), ntoplam}, {QStringLiteral("htoplam"), htoplam}, {QStringLiteral("mucret"), mucret},
               {QStringLiteral("sucret"), 13.3333}};
}

TEST(SheetFeeds, HourlyRowsBecomeDaysOfAThirtyDayMonth)
{
    SheetGrid g = feedSheet();
    ASSERT_TRUE(timekeeping::hourlyToMonthly(g, {hourlyRow(150, 150, 0, 2000)}, QStringLiteral("E"), false).isEmpty());
    // The missing days come off the sheet's month of 30 days, as every reader of the row counts them.
    EXPECT_EQ(g.text(0, fcol::AydakiGun), QStringLiteral("30"));
    EXPECT_EQ(g.text(0, fcol::ToplamGun), QStringLiteral("20"));
    EXPECT_EQ(g.text(0, fcol::EksikGun), QStringLiteral("10"));
    EXPECT_EQ(g.text(0, fcol::EksikNeden), QStringLiteral("07"));
    EXPECT_EQ(g.text(0, fcol::ToplamUcret), QStringLiteral("2.000,00"));
    EXPECT_EQ(g.text(0, fcol::Gucret), QStringLiteral("100,0000"));
}

// The pay of the hours is the wage of the days, as one typed: a row with hours of deducted leave
// keeps it, its daily wage made so that the paid days less the deduction pay it (the hours
// worked already leave the leave's hours unpaid; they are not taken off the pay a second time).
TEST(SheetFeeds, ThePayOfTheHoursIsTheWageOfTheDaysBesideADeduction)
{
    SheetGrid g = feedSheet();
    g.setText(0, fcol::KesintiSaat, QStringLiteral("3"));
    attendance::recalcSheet(g);
    ASSERT_TRUE(timekeeping::hourlyToMonthly(g, {hourlyRow(150, 150, 0, 2000)}, QStringLiteral("E"), false).isEmpty());
    attendance::recalcSheet(g);
    EXPECT_EQ(g.text(0, fcol::ToplamGun), QStringLiteral("20"));
    EXPECT_EQ(g.text(0, fcol::ToplamUcret), QStringLiteral("2.000,00"));
    EXPECT_EQ(g.text(0, fcol::SaatUcreti), QStringLiteral("13,333"));
    EXPECT_EQ(g.text(0, fcol::KesintiTutar), QStringLiteral("40,00")) << "3 hours at 13,333";
    EXPECT_EQ(g.text(0, fcol::Gucret), QStringLiteral("102,0000")) << "(2.000,00 + 40,00) over 20 days";
    EXPECT_EQ(toKurus(g.number(0, fcol::Gucret) * 20 - g.number(0, fcol::KesintiTutar)), toKurus(2000.0));
}

TEST(SheetFeeds, RestDaysPaidByTheWeekendBox)
{
    SheetGrid g = feedSheet();
    g.setText(0, fcol::TatilGun, QStringLiteral("4"));
    timekeeping::hourlyToMonthly(g, {hourlyRow(150, 150, 0, 2000)}, QStringLiteral("E"), true);
    EXPECT_EQ(g.text(0, fcol::ToplamGun), QStringLiteral("24"));
    EXPECT_EQ(g.text(0, fcol::EksikGun), QStringLiteral("6"));
    EXPECT_EQ(g.text(0, fcol::ToplamUcret), QStringLiteral("2.400,00")) << "wage plus four daily wages";
    attendance::recalcSheet(g);
    EXPECT_EQ(g.text(0, fcol::ToplamGun), QStringLiteral("24"));
    EXPECT_EQ(g.text(0, fcol::ToplamUcret), QStringLiteral("2.400,00"));
}

TEST(SheetFeeds, ThirtyOneDaysUnderHAndHolidaysStayConsistent)
{
    SheetGrid g = feedSheet();
    g.monthLength = 31; // "Aydaki Gün" not counted as 30
    timekeeping::hourlyToMonthly(g, {hourlyRow(150, 150, 0, 2000)}, QStringLiteral("H"), false);
    EXPECT_EQ(g.text(0, fcol::AydakiGun), QStringLiteral("31"));
    EXPECT_EQ(g.text(0, fcol::EksikGun), QStringLiteral("11"));

    // A public holiday the hours do not pay is no paid day: paid and missing days still make
    // the month after the sheet's own recalculation.
    SheetGrid h = feedSheet();
    h.setText(0, fcol::ResmiTatil, QStringLiteral("1"));
    timekeeping::hourlyToMonthly(h, {hourlyRow(150, 150, 0, 2000)}, QStringLiteral("E"), false);
    EXPECT_EQ(h.text(0, fcol::ToplamGun), QStringLiteral("20"));
    EXPECT_EQ(h.text(0, fcol::EksikGun), QStringLiteral("10"));
    attendance::recalcSheet(h);
    EXPECT_EQ(h.text(0, fcol::ToplamGun), QStringLiteral("20"));
    EXPECT_EQ(h.text(0, fcol::ToplamUcret), QStringLiteral("2.000,00"));
    EXPECT_EQ(h.number(0, fcol::ToplamGun) + h.number(0, fcol::EksikGun), h.number(0, fcol::AydakiGun));
}

// A fresh full-month row of a month counted as 30 days ("E"): the hours of 20 days and their
// wage stay 20 days and 2.000,00 through the recalculation that follows the transfer.
struct MonthCase {
    const char* name;
    int calendarDays;
};
class HourlyFeedKeepsDays : public ::testing::TestWithParam<MonthCase> {};
TEST_P(HourlyFeedKeepsDays, ThroughTheRecalculation)
{
    const MonthCase& c = GetParam();
    SheetGrid g;
    g.reset(1);
    g.calendarDays = c.calendarDays;
    g.monthLength = 30;
    g.dailyHours = 7.5;
    g.setText(0, fcol::Kod, QStringLiteral("P1"));
    g.setText(0, fcol::Gucret, QStringLiteral("1.000,0000"));
    g.setText(0, fcol::SaatUcreti, QStringLiteral("133,333"));
    g.setText(0, fcol::NormalGun, QStringLiteral("26"));
    g.setText(0, fcol::TatilGun, QStringLiteral("4"));
    g.setText(0, fcol::ToplamGun, QStringLiteral("30"));
    g.setText(0, fcol::AydakiGun, QStringLiteral("30"));
    g.setText(0, fcol::AylikGun, QString::number(c.calendarDays) + u'N');
    attendance::recalcSheet(g);
    ASSERT_EQ(g.text(0, fcol::ToplamUcret), QStringLiteral("30.000,00")) << c.name;

    ASSERT_TRUE(timekeeping::hourlyToMonthly(g, {hourlyRow(150, 150, 0, 2000)}, QStringLiteral("E"), false).isEmpty());
    attendance::recalcSheet(g);
    EXPECT_EQ(g.text(0, fcol::ToplamGun), QStringLiteral("20")) << c.name;
    EXPECT_EQ(g.text(0, fcol::ToplamUcret), QStringLiteral("2.000,00")) << c.name;
    EXPECT_EQ(g.number(0, fcol::EksikGun), 30 - 20) << c.name; // off the sheet's month of 30 days
    EXPECT_EQ(g.text(0, fcol::EksikNeden), QStringLiteral("07")) << c.name;
    EXPECT_EQ(g.number(0, fcol::ToplamGun) + g.number(0, fcol::EksikGun), g.number(0, fcol::AydakiGun)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(SheetFeeds, HourlyFeedKeepsDays,
                         ::testing::Values(MonthCase{"February2023", 28}, MonthCase{"February2024", 29},
                                           MonthCase{"April2024", 30}, MonthCase{"March2024", 31}),
                         [](const ::testing::TestParamInfo<MonthCase>& i) { return std::string(i.param.name); });

// A row of a month as the sheet holds it after a load or an import: days typed, "Aydaki Gün" of
// the sheet, the person's own days of the month in column 34.
SheetGrid typedRow(int calendarDays, int normal, int sundays, int holidays, int missing)
{
    SheetGrid g;
    g.reset(2);
    g.calendarDays = calendarDays;
    g.monthLength = 30;
    g.dailyHours = 7.5;
    for (int r = 0; r < 2; ++r) {
        g.setText(r, fcol::Kod, QStringLiteral("P%1").arg(r + 1));
        g.setText(r, fcol::Gucret, QStringLiteral("1.000,0000"));
        g.setText(r, fcol::NormalGun, QString::number(normal));
        g.setText(r, fcol::TatilGun, QString::number(sundays));
        g.setText(r, fcol::ResmiTatil, holidays > 0 ? QString::number(holidays) : QString());
        g.setText(r, fcol::ToplamGun, QString::number(normal + sundays + holidays));
        g.setText(r, fcol::AydakiGun, QStringLiteral("30"));
        g.setText(r, fcol::EksikGun, missing > 0 ? QString::number(missing) : QString());
        g.setText(r, fcol::EksikNeden, missing > 0 ? QStringLiteral("07") : QString());
        g.setText(r, fcol::AylikGun, QString::number(calendarDays) + u'N');
    }
    return g;
}

Row hourlyOf(const QString& code, double hours, double pay)
{
    return Row{{QStringLiteral("personel_kodu"), code}, {QStringLiteral("gtoplam"), hours}, {QStringLiteral("ntoplam"), hours},
               {QStringLiteral("htoplam"), 0.0}, {QStringLiteral("mucret"), pay}, {QStringLiteral("sucret"), 13.5593}};
}

// After the feed and the recalculation that follows it (the sheet's "Veri Al"), every fed row
// holds the days and the pay the feed gave it, and a paid day carries its pay: the wage is the
// daily wage times the paid days, and paid and missing days make the person's month.
struct FedRowCase {
    const char* name;
    int calendarDays;
    int normal, sundays, holidays, missing; // the row as typed
    double hours;                           // hours,minutes of the hourly sheet
    double pay;
    int paidAfter, normalAfter;
    const char* wageAfter;
    const char* dailyAfter;
};
class HourlyFeedDaysAndPay : public ::testing::TestWithParam<FedRowCase> {};
TEST_P(HourlyFeedDaysAndPay, StayThroughTheRecalculation)
{
    const FedRowCase& c = GetParam();
    SheetGrid g = typedRow(c.calendarDays, c.normal, c.sundays, c.holidays, c.missing);
    ASSERT_TRUE(timekeeping::hourlyToMonthly(g, {hourlyOf(QStringLiteral("P1"), c.hours, c.pay), hourlyOf(QStringLiteral("P2"), c.hours, c.pay)},
                                             QStringLiteral("E"), false)
                    .isEmpty());
    attendance::recalcSheet(g);
    for (int r = 0; r < 2; ++r) { // the first row is the sheet's current row; the second is not
        EXPECT_EQ(g.number(r, fcol::ToplamGun), c.paidAfter) << c.name << " row " << r;
        EXPECT_EQ(g.number(r, fcol::NormalGun), c.normalAfter) << c.name << " row " << r;
        EXPECT_EQ(g.text(r, fcol::ToplamUcret), QString::fromUtf8(c.wageAfter)) << c.name << " row " << r;
        EXPECT_EQ(g.text(r, fcol::Gucret), QString::fromUtf8(c.dailyAfter)) << c.name << " row " << r;
        EXPECT_EQ(toKurus(g.number(r, fcol::Gucret) * g.number(r, fcol::ToplamGun)), toKurus(g.number(r, fcol::ToplamUcret)))
            << c.name << " row " << r;
        if (g.number(r, fcol::EksikGun) > 0) {
            EXPECT_EQ(g.number(r, fcol::ToplamGun) + g.number(r, fcol::EksikGun), 30) << c.name << " row " << r;
            EXPECT_FALSE(g.text(r, fcol::EksikNeden).isEmpty()) << c.name << " row " << r;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(
    SheetFeeds, HourlyFeedDaysAndPay,
    ::testing::Values(
        // March 2024: 221:15 h and 3.000,00 on a row typed 25 + 4 Sundays, "Aydaki Gün" 30, one missing day.
        FedRowCase{"March2024TypedRowKeepsItsDays", 31, 25, 4, 0, 1, 221.15, 3000, 29, 25, "3.000,00", "103,4483"},
        FedRowCase{"April2024TypedRowKeepsItsDays", 30, 21, 4, 0, 1, 221.15, 3000, 25, 21, "3.000,00", "120,0000"},
        FedRowCase{"February2024TypedRowKeepsItsDays", 29, 20, 4, 0, 1, 221.15, 3000, 24, 20, "3.000,00", "125,0000"},
        FedRowCase{"February2023TypedRowKeepsItsDays", 28, 19, 4, 0, 1, 221.15, 3000, 23, 19, "3.000,00", "130,4348"},
        // A whole February is counted 30 days where "Aydaki Gün" is 30: the pay is spread over them.
        FedRowCase{"February2023WholeMonth", 28, 24, 4, 0, 0, 225, 3000, 30, 26, "3.000,00", "100,0000"},
        // May 2024: 150 h and 2.000,00; 1 May, not worked, is not paid by the hours.
        FedRowCase{"May2024WithThePublicHoliday", 31, 26, 4, 1, 0, 150, 2000, 20, 20, "2.000,00", "100,0000"},
        FedRowCase{"March2024Hours", 31, 27, 4, 0, 0, 150, 2000, 20, 20, "2.000,00", "100,0000"},
        // A time clock of a few days pays the days worked: 1, 2 or 3 days of February, never
        // the days a month counted 30 would add.
        FedRowCase{"February2025OneDay", 28, 20, 4, 0, 0, 7.30, 1500, 1, 1, "1.500,00", "1.500,0000"},
        FedRowCase{"February2025TwoDays", 28, 20, 4, 0, 0, 15, 3000, 2, 2, "3.000,00", "1.500,0000"},
        FedRowCase{"February2025ThreeDays", 28, 20, 4, 0, 0, 22.30, 4500, 3, 3, "4.500,00", "1.500,0000"}),
    [](const ::testing::TestParamInfo<FedRowCase>& i) { return std::string(i.param.name); });

// What a fed row keeps of the person's hourly row (RowBuild::hourlyFed, saved with the row), so
// that a sheet opened again can name a change of the hourly sheet: the hours, their amount, the
// hourly wage and both overtimes, whatever of them the feed moved; a row without an hourly row of
// its person keeps nothing.
struct KeptCase {
    const char* name;
    Row hourly;
    const char* kept;
};
class HourlyFeedKeeps : public ::testing::TestWithParam<KeptCase> {};
TEST_P(HourlyFeedKeeps, TheFiguresTheRowWasFedFrom)
{
    const KeptCase& c = GetParam();
    SheetGrid g = feedSheet();
    ASSERT_TRUE(timekeeping::hourlyToMonthly(g, {c.hourly}, QStringLiteral("E"), false).isEmpty()) << c.name;
    EXPECT_EQ(g.build(0).hourlyFed.toStdString(), std::string(c.kept)) << c.name;
    EXPECT_EQ(g.build(0).hourlyNow, g.build(0).hourlyFed) << c.name << ": fed from what the hourly sheet holds now";
    if (c.hourly.text(QStringLiteral("personel_kodu")) == QLatin1String("P1")) {
        EXPECT_EQ(timekeeping::hourlyFedText(c.hourly).toStdString(), std::string(c.kept)) << c.name;
    }
}
INSTANTIATE_TEST_SUITE_P(
    SheetFeeds, HourlyFeedKeeps,
    ::testing::Values(
        KeptCase{"HoursAndPay", hourlyRow(150.30, 142.30, 8, 2000),
                 "normal 142,30 saat, pazar 8,00 saat, tutar 2.000,00, saat ücreti 13,333, fazla mesai 0,00 saat 0,00, "
                 "pazar fazla mesai 0,00 saat 0,00"},
        KeptCase{"OvertimeOnly",
                 Row{{QStringLiteral("personel_kodu"), QStringLiteral("P1")}, {QStringLiteral("fntoplam"), 10.3},
                     {QStringLiteral("fncarpan"), 1.5}, {QStringLiteral("fnmucret"), 309.5}, {QStringLiteral("fhtoplam"), 2.0},
                     {QStringLiteral("fhcarpan"), 2.0}, {QStringLiteral("fhmucret"), 80.0}},
                 "normal 0,00 saat, pazar 0,00 saat, tutar 0,00, saat ücreti 0,000, fazla mesai 10,30 saat 309,50, "
                 "pazar fazla mesai 2,00 saat 80,00"},
        KeptCase{"AnotherPersonsRow",
                 Row{{QStringLiteral("personel_kodu"), QStringLiteral("P2")}, {QStringLiteral("gtoplam"), 150.0},
                     {QStringLiteral("ntoplam"), 150.0}, {QStringLiteral("mucret"), 2000.0}},
                 ""}),
    [](const ::testing::TestParamInfo<KeptCase>& i) { return std::string(i.param.name); });

TEST(SheetFeeds, AnAmountTypedThisMonthIsNotEmptiedByThePreviousMonth)
{
    QTemporaryDir dir;
    attendance::registerAttendanceTables();
    registerPersonnelTables();
    ScopedDatabase file(dir.filePath(QStringLiteral("F.db")), DbKind::Company, OpenMode::CreateIfMissing);
    attendance::SheetRow feb;
    feb.bordro_ay = QStringLiteral("202602");
    feb.personel_kodu = QStringLiteral("P1");
    feb.ikramiye = 500;
    std::vector<attendance::SheetRow> rows{feb};
    attendance::SheetStore(file.db()).write(rows);
    SheetGrid g = feedSheet();
    g.setText(0, fcol::Yemek, QStringLiteral("250,00")); // typed this month, none last month
    g.setText(0, fcol::Prim, QStringLiteral("100,00"));
    timekeeping::previousMonthFeed(g, file.db(), WorkingPeriod(2026, 3), timekeeping::PreviousMonthMode::ExtraPayments);
    EXPECT_EQ(g.text(0, fcol::Yemek), QStringLiteral("250,00"));
    EXPECT_EQ(g.text(0, fcol::Prim), QStringLiteral("500,00"));
}

TEST(SheetFeeds, MinutesAreConvertedBeforeTheDivision)
{
    SheetGrid g = feedSheet();
    timekeeping::hourlyToMonthly(g, {hourlyRow(11.15, 11.15, 0, 100)}, QStringLiteral("E"), false);
    EXPECT_EQ(g.text(0, fcol::NormalGun), QStringLiteral("2")) << "11 h 15 min is 1,5 days: halves to even";

    SheetGrid zero = feedSheet();
    zero.dailyHours = 0;
    EXPECT_EQ(timekeeping::hourlyToMonthly(zero, {hourlyRow(150, 150, 0, 2000)}, QStringLiteral("E"), false),
              QString::fromUtf8(timekeeping::kMsgFeedNoDailyHours));
    EXPECT_TRUE(zero.text(0, fcol::ToplamGun).isEmpty());
}

TEST(SheetFeeds, HalfAndFullWageFromTheCard)
{
    SheetGrid g = feedSheet();
    g.setText(0, fcol::EksikNeden, QStringLiteral("12"));
    EXPECT_TRUE(timekeeping::shortTimeRows(g).empty()) << "only 18 and 27 are short-time work";
    const Row card{{QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")}, {QStringLiteral("aldigi_ucret_brut"), 20000.0}};
    const timekeeping::FeedHours hours{30, 7.5, 225};
    ASSERT_TRUE(timekeeping::applyCardWage(g, 0, card, 0.5, hours, false));
    EXPECT_EQ(g.text(0, fcol::Gucret), QStringLiteral("333,3333"));
    EXPECT_EQ(g.text(0, fcol::SaatUcreti), QStringLiteral("44,444"));
    ASSERT_TRUE(timekeeping::applyCardWage(g, 0, card, 1, hours, true));
    EXPECT_EQ(g.text(0, fcol::SaatUcreti), QStringLiteral("88,889"));

    QString refusal;
    EXPECT_FALSE(timekeeping::applyCardWage(g, 0, card, 1, {0, 7.5, 225}, false, &refusal));
    EXPECT_EQ(refusal, QString::fromUtf8(timekeeping::kMsgFeedNoMonthDays));
    EXPECT_EQ(g.text(0, fcol::SaatUcreti), QStringLiteral("88,889"));
    EXPECT_FALSE(timekeeping::applyCardWage(g, 0, Row{{QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")}}, 1, hours, false));
}

TEST(SheetFeeds, JanuaryTakesDecemberOfTheYearBefore)
{
    QTemporaryDir dir;
    attendance::registerAttendanceTables();
    registerPersonnelTables();
    ScopedDatabase file(dir.filePath(QStringLiteral("F.db")), DbKind::Company, OpenMode::CreateIfMissing);
    attendance::SheetRow dec;
    dec.bordro_ay = QStringLiteral("202512");
    dec.personel_kodu = QStringLiteral("P1");
    dec.normal_mesai_saat = 130; // 1 h 30 min
    dec.ikramiye = 500;
    std::vector<attendance::SheetRow> rows{dec};
    attendance::SheetStore(file.db()).write(rows);
    SheetGrid g = feedSheet();
    g.setText(0, fcol::TatilMesai, QStringLiteral("5"));
    timekeeping::previousMonthFeed(g, file.db(), WorkingPeriod(2026, 1), timekeeping::PreviousMonthMode::Overtime);
    EXPECT_EQ(g.text(0, fcol::NormalMesai), QStringLiteral("1,3"));
    EXPECT_TRUE(g.text(0, fcol::TatilMesai).isEmpty());
    EXPECT_TRUE(g.text(0, fcol::Prim).isEmpty());
    timekeeping::previousMonthFeed(g, file.db(), WorkingPeriod(2026, 1), timekeeping::PreviousMonthMode::ExtraPayments);
    EXPECT_EQ(g.text(0, fcol::Prim), QStringLiteral("500,00"));
}

} // namespace
} // namespace velmora::test
