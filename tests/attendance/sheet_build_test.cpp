/*
 * Checks how a month sheet is built from personnel cards: the days, wages and allowances in a row,
 * the period covered, the people taken in and the minimum-wage update posted to a card. A typical
 * test stores a card with addPerson, fills a SheetGrid through buildMonth or SheetBuilder, then
 * reads cells back as numbers or as formatted text. Inputs that share one path are kept as tables
 * of named cases, where an empty string or a zero leaves that input out. Cards and rates have to
 * be in place before the build, because the rows are worked out from both at that moment.
 */
#include "attendance_fixture.h"
#include "common/rounding.h"
#include "rates/vergi_schema.h"
#include "shell/settings_file.h"
#include "test_support.h"

namespace velmora::attendance {
namespace {

using test::AttendanceFixture;

// The four kinds of day exclude one another, so in each case normal, rest, official and religious
// days add up to the paid days. A new case without paid leave or missing days should keep that
// sum.
struct DaysCase : ::velmora::test::NamedCase {
    int year, month;
    const char* hire;  // ISO date or ""
    const char* exit;
    bool byDay;
    bool saturdaysOff;
    // Days that a whole month counts as on the sheet. February 2023 worked from the 1st gives 30
    // paid days when this is 30, and 28 when it is 28.
    int monthLength;
    // expected cells
    int normal, rest, official, religious, paid, monthDays;
    // Calendar days employed followed by a letter, N for a monthly wage and G for a daily one. It
    // is not cut to the sheet's month: March 2023 shows 31N beside 30 paid days.
    const char* monthCell; // column 34
    // Carries the same wage letter as the month cell, so the two have to change together when a
    // case switches to a daily wage.
    const char* rowNumber; // column 0
};

class BuildDays : public AttendanceFixture, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(BuildDays, ColumnsFourToNineTwentyOneAndThirtyFour)
{
    const DaysCase& c = GetParam();
    Row extra;
    // An empty string ends at its first character, so the field is then not passed at all and the
    // card keeps what addPerson gives it.
    if (*c.hire)
        extra.set(QStringLiteral("giris_tarihi"), QDate::fromString(QString::fromLatin1(c.hire), Qt::ISODate));
    if (*c.exit)
        extra.set(QStringLiteral("cikis_tarihi"), QDate::fromString(QString::fromLatin1(c.exit), Qt::ISODate));
    // The flag and the daily wage go in together. A daily-wage card is paid for each calendar day,
    // so March 2023 gives 31 paid days where a monthly card gives 30.
    if (c.byDay) {
        extra.set(QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("E"));
        extra.set(QStringLiteral("gunluk_ucret"), 1000.0);
    }
    addPerson(QStringLiteral("P001"), extra);
    SheetRates rates = test::plainRates();
    // Zero working hours on Saturday turn Saturdays into rest days. April 2023 has five Saturdays
    // and five Sundays, hence the 10 rest days in that case.
    if (c.saturdaysOff)
        rates.cumartesi_cal_saati = 0;
    const SheetGrid g = buildMonth(c.year, c.month, rates, c.monthLength);
    // Stops the test here if the person was left out or doubled, since the checks below all read
    // row 0.
    ASSERT_EQ(g.dataRows(), 1);
    EXPECT_EQ(g.number(0, col::NormalGun), c.normal);
    EXPECT_EQ(g.number(0, col::TatilGun), c.rest);
    EXPECT_EQ(g.number(0, col::ResmiTatil), c.official);
    EXPECT_EQ(g.number(0, col::DiniBayram), c.religious);
    EXPECT_EQ(g.number(0, col::ToplamGun), c.paid);
    EXPECT_EQ(g.number(0, col::AydakiGun), c.monthDays);
    EXPECT_EQ(g.text(0, col::AylikGun), QString::fromLatin1(c.monthCell));
    EXPECT_EQ(g.text(0, col::Sira), QString::fromLatin1(c.rowNumber));
}

// The expected days can be recounted from a calendar. Hired on 10 March 2023: 22 days remain,
// Sundays 12, 19 and 26 are rest, which leaves 19 normal days. July 2022 has 31 days, less 5
// Sundays, 15 July and 3 religious days, which is 22; a whole month is held to 30 paid days, so
// normal days drop to 21. February goes the other way and gains two normal days, 24 to 26, to
// reach 30.
INSTANTIATE_TEST_SUITE_P(Months, BuildDays, ::testing::Values(
    DaysCase{"march_2023_full_month", 2023, 3, "", "", false, false, 30, 26, 4, 0, 0, 30, 30, "31N", "1N"},
    DaysCase{"march_2023_paid_by_the_day", 2023, 3, "", "", true, false, 30, 27, 4, 0, 0, 31, 31, "31G", "1G"},
    DaysCase{"hired_10_march_2023", 2023, 3, "2023-03-10", "", false, false, 30, 19, 3, 0, 0, 22, 22, "22N", "1N"},
    DaysCase{"hired_1_february_2023_month_30", 2023, 2, "2023-02-01", "", false, false, 30, 26, 4, 0, 0, 30, 30, "28N", "1N"},
    DaysCase{"hired_1_february_2023_month_28_part", 2023, 2, "2023-02-01", "", false, false, 28, 24, 4, 0, 0, 28, 28, "28N", "1N"},
    DaysCase{"left_10_april_2023", 2023, 4, "", "2023-04-10", false, false, 30, 8, 2, 0, 0, 10, 10, "10N", "1N"},
    // Mended: 1 May counts, 19 May (after the exit) does not.
    DaysCase{"left_10_may_2023", 2023, 5, "", "2023-05-10", false, false, 30, 8, 1, 1, 0, 10, 10, "10N", "1N"},
    // Mended: the feast Sunday 16 June is a rest day, not a religious day.
    DaysCase{"june_2024_full_month", 2024, 6, "", "", false, false, 30, 22, 5, 0, 3, 30, 30, "30N", "1N"},
    // Mended: 22 April, a Saturday off and a feast day, counts once (as rest).
    DaysCase{"april_2023_saturdays_off", 2023, 4, "", "", false, true, 30, 19, 10, 0, 1, 30, 30, "30N", "1N"},
    // Mended: 10 July 2022, a feast Sunday, is a rest day only (the old table counted it twice).
    DaysCase{"july_2022", 2022, 7, "", "", false, false, 30, 21, 5, 1, 3, 30, 30, "31N", "1N"},
    DaysCase{"may_2024_first_of_may", 2024, 5, "", "", false, false, 30, 25, 4, 1, 0, 30, 30, "31N", "1N"},
    // Religious days after 2024 come from the calendar: 30 March 2025 is a feast Sunday.
    DaysCase{"march_2025_feast", 2025, 3, "", "", false, false, 30, 24, 5, 0, 1, 30, 30, "31N", "1N"}),
    ::velmora::test::CaseName());

TEST_F(AttendanceFixture, PartTimePersonGetsMissingDaysAndAllowancesForTheirDays)
{
    // Twelve part-time days in a month of 30 leave 18 missing days, which the build enters itself
    // together with the reason code.
    addPerson(QStringLiteral("P001"), Row{{QStringLiteral("bosint3"), 12},
                                           {QStringLiteral("yemek_yardimi"), QStringLiteral("E")}});
    SheetRates r = test::plainRates();
    r.yemek_yardimi = 10;
    const SheetGrid g = buildMonth(2023, 4, r, 30);
    EXPECT_EQ(g.number(0, col::EksikGun), 18);
    EXPECT_EQ(g.text(0, col::EksikNeden), QStringLiteral("06"));
    EXPECT_EQ(g.number(0, col::NormalGun), 12);
    // Compared as text so that an empty cell fails too: the rest days must be written as a zero.
    EXPECT_EQ(g.text(0, col::TatilGun), QStringLiteral("0"));
    // The meal allowance follows the 12 days worked, 12 x 10, and not the whole month.
    EXPECT_EQ(g.text(0, col::Yemek), QStringLiteral("120,00"));
}

// The card's monthly extra wage and risk pay are paid for the days paid, by one rule whatever
// set the days: the whole of them for a month worked whole, else the monthly figure over the
// sheet's month for each day paid (a part month, part-time work, missing days typed later).
struct ExtraCase : ::velmora::test::NamedCase {
    int year, month, monthLength;
    const char* hire; // ISO date or ""
    int partTime;     // days of part-time work, 0: none
    double extra;
    // When true, extra is an amount for one day and is multiplied by the days paid: 15 days at 100
    // give 1.500,00. When false it is the monthly figure, which is shared out.
    bool extraDaily;
    bool byDay;
    const char* missingTyped; // missing days typed into the built row, "" none
    const char* ilave;
    const char* risk;
};
class ExtraShares : public AttendanceFixture, public ::testing::WithParamInterface<ExtraCase> {};

// Reaches the days paid by two routes, either straight from the build or by typing missing days
// into the finished row, and expects the same sharing rule after both.
TEST_P(ExtraShares, FollowTheDaysPaid)
{
    const ExtraCase& c = GetParam();
    // The risk pay is 600 in each case, so its expected cell shows the share directly: 15 of 30
    // days give 300,00.
    Row extra{{QStringLiteral("ilavenetucret"), c.extra},
              {QStringLiteral("ilevenetgunlukmu"), QString::fromLatin1(c.extraDaily ? "E" : "H")},
              {QStringLiteral("is_riski"), 600.0}};
    if (*c.hire)
        extra.set(QStringLiteral("giris_tarihi"), QDate::fromString(QString::fromLatin1(c.hire), Qt::ISODate));
    if (c.partTime)
        extra.set(QStringLiteral("bosint3"), c.partTime);
    if (c.byDay) {
        extra.set(QStringLiteral("gunluk_ucrettenmi"), QStringLiteral("E"));
        extra.set(QStringLiteral("gunluk_ucret"), 1000.0);
    }
    addPerson(QStringLiteral("P001"), extra);
    SheetGrid g = buildMonth(c.year, c.month, test::plainRates(), c.monthLength);
    // The whole sheet is recalculated before anything is typed, so the typed missing days act on a
    // finished row.
    recalcSheet(g);
    // Repeats an entry by hand step by step: select the cell, write it, balance the days,
    // recalculate the row, then leave the cell. The balance comes before the recalculation because
    // the pay is worked out from the balanced days.
    if (*c.missingTyped) {
        g.setCurrent(0, col::EksikGun);
        g.setText(0, col::EksikGun, QString::fromLatin1(c.missingTyped));
        dayBalance(g);
        rowRecalculation(g);
        moveTo(g, 0, col::Prim);
    }
    EXPECT_EQ(g.text(0, col::Ilave), QString::fromUtf8(c.ilave));
    EXPECT_EQ(g.text(0, col::Risk), QString::fromUtf8(c.risk));
}

// With a sheet month of 31 and a hire on 10 March, 22 days are paid: 3100 / 31 x 22 is 2.200,00,
// and 600 / 31 x 22 is 425.806, rounded to 425,81. Eleven missing days in the same month leave 20,
// so 600 / 31 x 20 gives 387,10. The daily-wage cases for March and February have 31 and 28
// calendar days, yet both are months worked whole and get the full figures, neither more nor less.
INSTANTIATE_TEST_SUITE_P(
    Months, ExtraShares,
    ::testing::Values(
        ExtraCase{"april_2023_whole_month", 2023, 4, 30, "", 0, 3000, false, false, "", "3.000,00", "600,00"},
        ExtraCase{"march_2023_paid_by_the_day", 2023, 3, 30, "", 0, 3000, false, true, "", "3.000,00", "600,00"},
        ExtraCase{"february_2023_paid_by_the_day", 2023, 2, 30, "", 0, 3000, false, true, "", "3.000,00", "600,00"},
        ExtraCase{"hired_16_april_2023", 2023, 4, 30, "2023-04-16", 0, 3000, false, false, "", "1.500,00", "300,00"},
        ExtraCase{"part_time_12_days", 2023, 4, 30, "", 12, 3000, false, false, "", "1.200,00", "240,00"},
        ExtraCase{"daily_extra_of_100", 2023, 4, 30, "2023-04-16", 0, 100, true, false, "", "1.500,00", "300,00"},
        ExtraCase{"march_2023_calendar_month_hired_10th", 2023, 3, 31, "2023-03-10", 0, 3100, false, false, "",
                  "2.200,00", "425,81"},
        // Missing days typed into a built row: the shares follow the days paid, as after the bulk entry.
        ExtraCase{"two_missing_days_typed", 2023, 4, 30, "", 0, 3000, false, false, "2", "2.800,00", "560,00"},
        ExtraCase{"march_2023_calendar_month_missing_days_typed", 2023, 3, 31, "", 0, 3100, false, false, "11",
                  "2.000,00", "387,10"}),
    ::velmora::test::CaseName());

struct AllowanceCase : ::velmora::test::NamedCase {
    const char* hire;
    // Percentage of the meal allowance to pay. 50 halves 220,00 to 110,00, while 0 means no
    // percentage is set and pays the full amount.
    double percent;
    bool familyMonthly;
    const char* meal;
    const char* family;
};
class Allowances : public AttendanceFixture, public ::testing::WithParamInterface<AllowanceCase> {};

TEST_P(Allowances, MealAndFamily)
{
    const AllowanceCase& c = GetParam();
    Row extra{{QStringLiteral("yemek_yardimi"), QStringLiteral("E")}, {QStringLiteral("aile_yardimi"), QStringLiteral("E")},
              {QStringLiteral("yemek_yardimi_tutar"), c.percent}};
    if (*c.hire)
        extra.set(QStringLiteral("giris_tarihi"), QDate::fromString(QString::fromLatin1(c.hire), Qt::ISODate));
    addPerson(QStringLiteral("P001"), extra);
    SheetRates r = test::plainRates();
    r.yemek_yardimi = 10;
    r.aile_yardimi = 300;
    // The rate flag means a daily amount, the opposite of the case field, hence the negation.
    r.aile_yardimi_gunluk = !c.familyMonthly;
    const SheetGrid g = buildMonth(2023, 4, r, 30);
    EXPECT_EQ(g.text(0, col::Yemek), QString::fromLatin1(c.meal));
    EXPECT_EQ(g.text(0, col::Aile), QString::fromLatin1(c.family));
}

// The full month pays 22 meal amounts of 10, whereas the part month pays one for each of its 15
// days. The family amount of 300 is a monthly one, so 15 days of 30 bring it to 150,00. The meal
// percentage leaves it alone.
INSTANTIATE_TEST_SUITE_P(April2023, Allowances, ::testing::Values(
    AllowanceCase{"full_month", "", 0, true, "220,00", "300,00"},
    AllowanceCase{"half_percentage", "", 50, true, "110,00", "300,00"},
    AllowanceCase{"part_month_of_15_days", "2023-04-16", 0, true, "150,00", "150,00"}),
    ::velmora::test::CaseName());

TEST_F(AttendanceFixture, WagesFromTheCard)
{
    // The gross wage is divided by 30 although March has 31 days: 30000 / 30 is 1000 a day, and 30
    // paid days give the whole 30.000,00 back.
    addPerson(QStringLiteral("P001"), Row{{QStringLiteral("aldigi_ucret_brut"), 30000.0}});
    const SheetGrid g = buildMonth(2023, 3);
    // The texts also fix the decimals of each column: four for the daily wage, three for the
    // hourly wage and two for the total.
    EXPECT_EQ(g.text(0, col::Gucret), QStringLiteral("1.000,0000"));
    EXPECT_EQ(g.text(0, col::SaatUcreti), QStringLiteral("133,333"));
    EXPECT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("30.000,00"));
    EXPECT_EQ(g.text(0, col::NormalCarpan), QStringLiteral("1,5"));
}

TEST_F(AttendanceFixture, MinimumWageCardIsPostedAtTheMonthsMinimumWage)
{
    addPerson(QStringLiteral("P001"), Row{{QStringLiteral("ucret_bruttenmi"), QStringLiteral("B")},
                                           {QStringLiteral("aldigi_ucret_brut"), 17002.12},
                                           {QStringLiteral("tckimlik"), QString()}});
    const SheetPeriod p = calendarMonth(2024, 3);
    SheetGrid g;
    g.monthLength = 30;
    // Built without an update callback, so the builder posts the new wage to the card itself. The
    // row is worked out from the raised wage, as the total below shows.
    SheetBuilder(db, test::shippedCalendar()).build(g, p, {}, test::plainRates());
    const Row card = *RowStore(db, QStringLiteral("pers")).first(Where(QStringLiteral("pkod"), QStringLiteral("P001")));
    // Compared in kuruş, so that a tiny difference between two doubles does not fail the test.
    EXPECT_EQ(toKurus(card.number(QStringLiteral("aldigi_ucret_brut"))), toKurus(20002.50));
    EXPECT_EQ(g.text(0, col::ToplamUcret), QStringLiteral("20.002,50"));
}

// The build reads only the columns a sheet row needs; the minimum-wage update still posts the
// whole card, so what the build does not read stays on it.
TEST_F(AttendanceFixture, MinimumWageUpdateKeepsTheRestOfTheCard)
{
    addPerson(QStringLiteral("P001"), Row{{QStringLiteral("ucret_bruttenmi"), QStringLiteral("B")},
                                           {QStringLiteral("aldigi_ucret_brut"), 17002.12},
                                           {QStringLiteral("tckimlik"), QString()},
                                           {QStringLiteral("calistigi_bolum"), QStringLiteral("Üretim")},
                                           {QStringLiteral("SSKkanunno"), QStringLiteral("05510")},
                                           {QStringLiteral("bes_oran"), 3.0}});
    RowStore pers(db, QStringLiteral("pers"));
    const Row before = *pers.first(Where(QStringLiteral("pkod"), QStringLiteral("P001")));
    const SheetPeriod p = calendarMonth(2024, 3);
    SheetGrid g;
    g.monthLength = 30;
    std::vector<Row> updated;
    // The callback stands in for the posting: it only keeps a copy of what it is given and reports
    // success, so the card in the database is still the old one for the second build.
    SheetBuilder(db, test::shippedCalendar(), [&](const Row& person, const SheetRates&) {
        updated.push_back(person);
        return true;
    }).build(g, p, {}, test::plainRates());
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated.front().toMap(), before.toMap()) << "the update is given the whole card";

    // The same build again, now with the builder's own posting, to see what really reaches the
    // table.
    SheetBuilder(db, test::shippedCalendar()).build(g, p, {}, test::plainRates());
    Row after = *pers.first(Where(QStringLiteral("pkod"), QStringLiteral("P001")));
    EXPECT_EQ(toKurus(after.number(QStringLiteral("aldigi_ucret_brut"))), toKurus(20002.50));
    // Takes in fields this test put on the card as well as some it did not set, such as perno. A
    // posting made from the build's short row would lose the ones that row does not carry.
    for (const char* field : {"calistigi_bolum", "SSKkanunno", "bes_oran", "adi", "giris_tarihi", "perno"})
        EXPECT_EQ(after.value(QString::fromLatin1(field)), before.value(QString::fromLatin1(field))) << field;
}

TEST_F(AttendanceFixture, MonthWithoutRatesIsRefusedAndNoCardIsTouched)
{
    rates::registerRatesTables();
    // A separate rates database in the fixture's directory, which has no rates for March 2019. The
    // load then returns empty rates and a text for the user.
    ScopedDatabase vergi(dir.filePath(QStringLiteral("Vergi.db")), DbKind::Vergi, OpenMode::CreateIfMissing);
    const RatesOutcome none = loadSheetRates(vergi.db(), WorkingPeriod(2019, 3), {});
    ASSERT_FALSE(none.rates);
    EXPECT_FALSE(none.refusal.isEmpty());
    addPerson(QStringLiteral("P001"), Row{{QStringLiteral("ucret_bruttenmi"), QStringLiteral("B")},
                                           {QStringLiteral("aldigi_ucret_brut"), 17002.12}});
    MonthSheet sheet(db, leaveDb, test::shippedCalendar());
    SheetGrid g;
    // A marker in the grid. If it survives, the refusal came before the old sheet was cleared.
    g.setText(0, col::Kod, QStringLiteral("before"));
    SheetPeriod p;
    p.month = WorkingPeriod(2019, 3);
    EXPECT_FALSE(sheet.build(g, p, {}, none));
    // The user sees the text from the rates load itself, word for word.
    EXPECT_EQ(prompts->lastText(), none.refusal);
    EXPECT_EQ(g.text(0, col::Kod), QStringLiteral("before"));
    const Row card = *RowStore(db, QStringLiteral("pers")).first(Where(QStringLiteral("pkod"), QStringLiteral("P001")));
    EXPECT_EQ(toKurus(card.number(QStringLiteral("aldigi_ucret_brut"))), toKurus(17002.12));
}

struct PeriodCase : ::velmora::test::NamedCase {
    // Closing day of the period; 0 stands for the plain calendar month, as the test then leaves
    // dayApplies off.
    int day;
    int year, month;
    const char* first;
    const char* last;
    int length;
};
class Period : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(Period, DaysBothEndsIncluded)
{
    // A closing day of 15 runs from the 16th of the month before. For March 2023 that is 13 days
    // of February and 15 of March, 28 in all. For February the ends span 31 days but the length
    // stays at 28, the days in February. Day 31 does not exist in April, so the period is the
    // calendar month.
    const PeriodCase& c = GetParam();
    shell::WorkingSettings s;
    s.dayApplies = c.day > 0;
    s.dayText = QString::number(c.day);
    const SheetPeriod p = sheetPeriod(WorkingPeriod(c.year, c.month), s);
    EXPECT_EQ(p.first, QDate::fromString(QString::fromLatin1(c.first), Qt::ISODate));
    EXPECT_EQ(p.last, QDate::fromString(QString::fromLatin1(c.last), Qt::ISODate));
    EXPECT_EQ(p.length, c.length);
}

INSTANTIATE_TEST_SUITE_P(Settings, Period, ::testing::Values(
    PeriodCase{"calendar_month", 0, 2023, 3, "2023-03-01", "2023-03-31", 31},
    // Mended: 16.02-15.03.2023 is 28 days (the old rule gave 26).
    PeriodCase{"day_15_march_2023", 15, 2023, 3, "2023-02-16", "2023-03-15", 28},
    PeriodCase{"day_15_february_capped", 15, 2023, 2, "2023-01-16", "2023-02-15", 28},
    PeriodCase{"day_31_in_april", 31, 2023, 4, "2023-04-01", "2023-04-30", 30}),
    ::velmora::test::CaseName());

TEST_F(AttendanceFixture, HireInsideADelimitedPeriodShortensTheDays)
{
    addPerson(QStringLiteral("P001"), Row{{QStringLiteral("giris_tarihi"), QDate(2023, 3, 1)}});
    shell::WorkingSettings s;
    s.dayApplies = true;
    s.dayText = QStringLiteral("15");
    const SheetPeriod p = sheetPeriod(WorkingPeriod(2023, 3), s);
    SheetGrid g;
    g.calendarDays = 31;
    g.monthLength = 30;
    // The callback accepts a wage update without writing it, so the test is about days alone.
    SheetBuilder(db, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; }).build(g, p, {}, test::plainRates());
    // 1 to 15 March 2023: 15 days, Sundays 5 and 12.
    EXPECT_EQ(g.number(0, col::ToplamGun), 15);
    EXPECT_EQ(g.number(0, col::NormalGun), 13);
    EXPECT_EQ(g.number(0, col::TatilGun), 2);
    EXPECT_EQ(g.text(0, col::AylikGun), QStringLiteral("15N"));
}

TEST_F(AttendanceFixture, FiltersAndOrderReachTheQueryBound)
{
    addPerson(QStringLiteral("P002"), Row{{QStringLiteral("adi"), QStringLiteral("Ali")}});
    addPerson(QStringLiteral("P001"), Row{{QStringLiteral("adi"), QStringLiteral("Zeki")},
                                           {QStringLiteral("isyeri"), QStringLiteral("x' OR '1'='1")}});
    // Left on the last day of February, so a March sheet must not list this person and two remain.
    addPerson(QStringLiteral("P003"), Row{{QStringLiteral("cikis_tarihi"), QDate(2023, 2, 28)}});
    SheetBuilder b(db, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; });
    const SheetPeriod p = calendarMonth(2023, 3);
    BuildFilter f;
    EXPECT_EQ(b.persons(p, f).size(), 2u);
    // By name P002 comes first, by code it would be P001, so the front row shows which order was
    // used.
    f.byName = true;
    EXPECT_EQ(b.persons(p, f).front().text(QStringLiteral("pkod")), QStringLiteral("P002"));
    f.workplaceOn = true;
    // The workplace contains quotes and a condition that would match each row if it became part of
    // the SQL text. As a bound value it matches only the card holding exactly this text.
    f.workplace = QStringLiteral("x' OR '1'='1");
    ASSERT_EQ(b.persons(p, f).size(), 1u);
    EXPECT_EQ(b.persons(p, f).front().text(QStringLiteral("pkod")), QStringLiteral("P001"));
    // A single-person sheet drops the workplace restriction.
    f.singleOn = true;
    f.singlePerno = 1;
    f.singlePkod = QStringLiteral("P002");
    ASSERT_EQ(b.persons(p, f).size(), 1u);
    EXPECT_EQ(b.persons(p, f).front().text(QStringLiteral("pkod")), QStringLiteral("P002"));
}

TEST_F(AttendanceFixture, DelimitedPeriodIsAnnouncedBeforeTheBuild)
{
    addPerson(QStringLiteral("P001"));
    shell::WorkingSettings s;
    s.dayApplies = true;
    s.dayText = QStringLiteral("15");
    const SheetPeriod p = sheetPeriod(WorkingPeriod(2023, 3), s);
    MonthSheet sheet(db, leaveDb, test::shippedCalendar(), [](const Row&, const SheetRates&) { return true; });
    SheetGrid g;
    // The grid takes its settings from the period and the rates first; the build then fills the
    // rows.
    MonthSheet::applyRates(g, p, test::plainRates());
    ASSERT_TRUE(sheet.build(g, p, {}, RatesOutcome{test::plainRates(), {}}));
    // Looks at the first prompt and not the last, as the announcement has to come ahead of any
    // other message.
    EXPECT_EQ(prompts->texts().front(),
              QStringLiteral("Bordro hesaplaması ayın \"15\" olarak ayarlandığından hesaplama bu tarihe göre yapılacaktır."));
    EXPECT_EQ(g.text(0, col::AylikGun), QStringLiteral("28N"));
}

} // namespace
} // namespace velmora::attendance
