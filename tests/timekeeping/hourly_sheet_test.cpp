/*
 * Covers the hourly sheet from its in-memory grid to the stored month and the account movement.
 * Each person takes two rows after two heading rows, "Normal" then "Fazla", and two total rows
 * close the grid. Cell texts such as 7,30 mean hours and minutes and are converted before they are
 * added or multiplied by the wage. The file tests need a fixed order: recalculate, take the rows
 * to save, store them, then post, since posting is given just the month and a currency and works
 * from what was stored.
 */
#include "accounts/perscari_table.h"
#include "common/database.h"
#include "common/rounding.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"
#include "timekeeping/hourly_sheet.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping/saatpuantaj_schema.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using timekeeping::HourlyPerson;
using timekeeping::HourlySheet;

// The overtime multipliers are 1.5 on ordinary days and 2 on the rest day; tests that type no
// multiplier rely on them.
HourlyPerson hourlyPerson(const char* code, const char* name, double wage, const char* rest = "Pazar")
{
    HourlyPerson p;
    p.pkod = QString::fromUtf8(code);
    p.name = QString::fromUtf8(name);
    p.wage = wage;
    p.restDay = QString::fromUtf8(rest);
    p.entry = QDate(2020, 1, 1);
    p.overtimeOther = 1.5;
    p.overtimeRest = 2;
    return p;
}

// February 2026 starts on a Sunday: Sundays 1, 8, 15, 22; Saturdays 7, 14, 21, 28.
HourlySheet february(std::vector<HourlyPerson> persons)
{
    HourlySheet s(WorkingPeriod(2026, 2));
    s.build(persons);
    return s;
}

TEST(HourlySheet, LayoutOfATwentyEightDayMonth)
{
    HourlySheet s = february({hourlyPerson("P1", "Ali Veli", 10)});
    // Seven columns precede the days and nine follow them: 7 + 28 + 9 = 44. The day count moves
    // all columns after the days, so tests ask the sheet for positions.
    EXPECT_EQ(s.columnCount(), 44);
    EXPECT_EQ(s.dayColumn(1), 7);
    EXPECT_EQ(s.colOtherTotal(), 35);
    // Two heading rows, two for the person and two for the totals.
    EXPECT_EQ(s.rowCount(), 6);
    EXPECT_EQ(s.text(0, 7), QStringLiteral("Pazar"));
    EXPECT_EQ(s.text(0, 13), QStringLiteral("C.tesi"));
    EXPECT_EQ(s.text(1, 34), QStringLiteral("28"));
    EXPECT_EQ(s.text(3, 5), QStringLiteral("Fazla"));
    EXPECT_EQ(s.text(4, 4), QStringLiteral("TOPLAM"));
}

TEST(HourlySheet, HoursMinutesTotalsAndAmounts)
{
    HourlySheet s = february({hourlyPerson("P1", "Ali Veli", 10)});
    s.setText(2, s.dayColumn(2), QStringLiteral("7,30"));
    s.setText(2, s.dayColumn(3), QStringLiteral("7,30"));
    // The person's rest day is Sunday, so these hours go to the rest total and stay out of the
    // 15,00.
    s.setText(2, s.dayColumn(8), QStringLiteral("2,45")); // a Sunday: the rest day
    s.setText(3, s.dayColumn(4), QStringLiteral("1,30"));
    s.setText(3, s.colOtherFactor(), QStringLiteral("1,5"));
    s.recalcAll();
    EXPECT_EQ(s.text(2, s.colOtherTotal()), QStringLiteral("15,00"));
    EXPECT_EQ(s.text(2, s.colRestTotal()), QStringLiteral("2,45"));
    EXPECT_EQ(s.text(2, s.colAllTotal()), QStringLiteral("17,45"));
    EXPECT_EQ(s.text(2, s.colOtherAmount()), QStringLiteral("150,00"));
    // 2,45 is 2.75 hours, times 10.
    EXPECT_EQ(s.text(2, s.colRestAmount()), QStringLiteral("27,50"));
    EXPECT_EQ(s.text(3, s.colOtherAmount()), QStringLiteral("22,50")); // 1,5 h x 1,5 x 10
    // 150,00 + 27,50 + 22,50. The sum of both rows stands on the "Normal" row, and the "Fazla" row
    // leaves that cell empty.
    EXPECT_EQ(s.text(2, s.colPersonTotal()), QStringLiteral("200,00"));
    EXPECT_TRUE(s.text(3, s.colPersonTotal()).isEmpty());
    // The total rows add hours in minutes: 15,00 + nothing, not a plain decimal sum.
    EXPECT_EQ(s.text(4, s.colAllTotal()), QStringLiteral("17,45"));
    EXPECT_EQ(s.text(4, s.dayColumn(2)), QStringLiteral("7,30"));
}

TEST(HourlySheet, OvertimeAtItsFactorAddsToThePersonsTotal)
{
    HourlySheet s = february({hourlyPerson("P1", "Ali Veli", 20)});
    s.setText(3, s.dayColumn(2), QStringLiteral("1,30"));
    s.recalcAll();
    // No multiplier is typed here, so the person's own 1.5 applies: 1.5 hours x 1.5 x 20 = 45,00.
    EXPECT_EQ(s.text(3, s.colOtherAmount()), QStringLiteral("45,00"));
    EXPECT_EQ(s.text(2, s.colPersonTotal()), QStringLiteral("45,00"));
}

TEST(HourlySheet, RestDayByTheCardsWeekdayAndNoWageKeepsTheRow)
{
    HourlySheet s = february({hourlyPerson("P1", "Ali Veli", 10, "Cumartesi"), hourlyPerson("P2", "Can Er", 0)});
    s.setText(2, s.dayColumn(7), QStringLiteral("4,00"));  // Saturday
    s.setText(2, s.dayColumn(8), QStringLiteral("3,00"));  // Sunday: another day for him
    s.setText(4, s.dayColumn(2), QStringLiteral("8,00"));  // no wage: left alone
    // This typed figure does not match the 8,00 above, so a recalculation of the row would show.
    s.setText(4, s.colOtherTotal(), QStringLiteral("9,99"));
    s.setText(5, s.dayColumn(2), QStringLiteral("1,00"));
    s.recalcAll();
    EXPECT_EQ(s.text(2, s.colRestTotal()), QStringLiteral("4,00"));
    EXPECT_EQ(s.text(2, s.colOtherTotal()), QStringLiteral("3,00"));
    EXPECT_EQ(s.text(4, s.colOtherTotal()), QStringLiteral("9,99"));
    // The missing wage spares just the "Normal" row: overtime hours are still added up, with an
    // amount of 0,00.
    EXPECT_EQ(s.text(5, s.colOtherTotal()), QStringLiteral("1,00"));
    EXPECT_EQ(s.text(5, s.colOtherAmount()), QStringLiteral("0,00"));
}

struct WorkedDaysCase : NamedCase {
    double hours, daily;
    int days;
};
class HourlyWorkedDays : public ::testing::TestWithParam<WorkedDaysCase> {};
TEST_P(HourlyWorkedDays, HoursMinutesOverTheDailyHoursHalvesToEven)
{
    EXPECT_EQ(timekeeping::workedDays(GetParam().hours, GetParam().daily), GetParam().days);
}
INSTANTIATE_TEST_SUITE_P(Days, HourlyWorkedDays,
                         ::testing::Values(WorkedDaysCase{{"full_month"}, 187.30, 7.5, 25},
                                           WorkedDaysCase{{"minutes_are_not_decimals"}, 11.15, 7.5, 2},
                                           WorkedDaysCase{{"half_goes_to_even"}, 3.45, 7.5, 0},
                                           WorkedDaysCase{{"no_daily_hours"}, 8, 0, 0}));

TEST(HourlySheet, OvertimeFillBetweenEntryAndExitOffTheRestDay)
{
    HourlyPerson in = hourlyPerson("P1", "Ali Veli", 10);
    in.entry = QDate(2026, 2, 10);
    HourlyPerson out = hourlyPerson("P2", "Can Er", 10);
    out.exit = QDate(2026, 2, 20);
    HourlySheet s = february({in, out});
    // Typed before the entry date, so the fill has no business in this cell and must leave it as
    // it is.
    s.setText(3, s.dayColumn(5), QStringLiteral("9,00"));
    s.fillOvertime(QStringLiteral("2,30"));
    EXPECT_EQ(s.text(3, s.dayColumn(5)), QStringLiteral("9,00"));
    // The entry day and the exit day both belong to the filled span; the 21st, one day after the
    // exit, stays empty.
    EXPECT_EQ(s.text(3, s.dayColumn(10)), QStringLiteral("2,30"));
    EXPECT_TRUE(s.text(3, s.dayColumn(15)).isEmpty()) << "a Sunday";
    EXPECT_EQ(s.text(5, s.dayColumn(1 + 1)), QStringLiteral("2,30"));
    EXPECT_EQ(s.text(5, s.dayColumn(20)), QStringLiteral("2,30"));
    EXPECT_TRUE(s.text(5, s.dayColumn(21)).isEmpty());
}

TEST(HourlySheet, ClockDaysGoIntoTheirDayCells)
{
    HourlySheet s = february({hourlyPerson("P1", "Ali Veli", 10)});
    // P9 is not on the sheet, so his day is passed over.
    s.takeClockDays({{QStringLiteral("P1"), QDate(2026, 2, 5), 8 * 60 + 15, 90}, {QStringLiteral("P9"), QDate(2026, 2, 5), 60, 0}});
    EXPECT_EQ(s.text(2, s.dayColumn(5)), QStringLiteral("08,15"));
    EXPECT_EQ(s.text(3, s.dayColumn(5)), QStringLiteral("01,30"));
    // The total is already right without a call to recalcAll. Clock cells are padded to 08,15,
    // totals are not.
    EXPECT_EQ(s.text(2, s.colAllTotal()), QStringLiteral("8,15"));
}

TEST(HourlySheet, SearchFindsCapitalsFromSmallTurkishLetters)
{
    HourlySheet s = february({hourlyPerson("P1", "ALİ IŞIK", 10), hourlyPerson("P2", "VELİ IŞIK", 10)});
    // The search begins in the row after the given one. Both rows of a person carry the name, so
    // starting from 1, 2 and 3 finds rows 2, 3 and 4.
    EXPECT_EQ(s.search(QString::fromUtf8("ışık"), 1), 2);
    EXPECT_EQ(s.search(QString::fromUtf8("ışık"), 2), 3);
    EXPECT_EQ(s.search(QString::fromUtf8("ışık"), 3), 4);
    // Nothing below row 4 matches, so the search wraps round to the top; -1 means no row matches
    // at all.
    EXPECT_EQ(s.search(QString::fromUtf8("ali ı"), 4), 2);
    EXPECT_EQ(s.search(QStringLiteral("yok"), 2), -1);
}

// A company file with the hourly table and two cards.
struct HourlyFileFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the handle goes first, then the file is closed,
    // and the directory is removed last.
    QTemporaryDir dir;
    std::unique_ptr<ScopedDatabase> file;
    QSqlDatabase db;
    void SetUp() override
    {
        // The tables are registered before the file is created, since no other step here makes the
        // tables the inserts need.
        registerPersonnelTables();
        accounts::registerAccountTables();
        timekeeping::registerHourlySheetTable();
        file = std::make_unique<ScopedDatabase>(dir.filePath(QStringLiteral("F1.db")), DbKind::Company, OpenMode::CreateIfMissing);
        db = file->db();
        RowStore pers(db, pers::table);
        pers.insert(Row{{QStringLiteral("pkod"), QStringLiteral("P1")}, {QStringLiteral("perno"), 1}, {QStringLiteral("adi"), QStringLiteral("Ali")},
                        {QStringLiteral("soyadi"), QStringLiteral("Veli")}, {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                        {QStringLiteral("aldigi_ucret_brut"), 22500.0}, {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")},
                        {QStringLiteral("mesai_katsay_plan"), 1.5}, {QStringLiteral("mesai_katsay_pazar"), 2.0}});
        pers.insert(Row{{QStringLiteral("pkod"), QStringLiteral("P2")}, {QStringLiteral("perno"), 2}, {QStringLiteral("adi"), QStringLiteral("Gone")},
                        {QStringLiteral("soyadi"), QStringLiteral("Before")}, {QStringLiteral("giris_tarihi"), QDate(2020, 1, 1)},
                        {QStringLiteral("cikis_tarihi"), QDate(2026, 1, 31)}});
    }
};

TEST_F(HourlyFileFixture, SaveReloadAndDeleteRoundTrip)
{
    timekeeping::HourlyStore store(db);
    const timekeeping::HourlyHours hours{30, 7.5, 225};
    const auto persons = store.persons(WorkingPeriod(2026, 2), {}, {}, hours);
    ASSERT_EQ(persons.size(), 1u) << "one who left before the month is not listed";
    // 22500 a month over 225 hours is 100,00 an hour, or 10000 kuruş.
    EXPECT_EQ(toKurus(persons[0].wage), 10000);
    HourlySheet s(WorkingPeriod(2026, 2));
    s.build(persons);
    s.setText(2, s.dayColumn(2), QStringLiteral("7,30"));
    s.setText(2, s.dayColumn(3), QStringLiteral("0"));
    // Differs from the card's 1.5 on purpose, so the reload below shows whether the stored or the
    // card's multiplier wins.
    s.setText(3, s.colOtherFactor(), QStringLiteral("1,25"));
    s.setText(3, s.dayColumn(2), QStringLiteral("1,00"));
    s.recalcAll();
    store.save(s.rowsToSave(hours.monthDays, hours.dailyHours));
    store.save(s.rowsToSave(hours.monthDays, hours.dailyHours));
    const auto saved = store.saved(WorkingPeriod(2026, 2));
    ASSERT_EQ(saved.size(), 1u) << "saving twice keeps one row";
    EXPECT_TRUE(saved[0].isEmpty(QStringLiteral("g3"))) << "a day of 0 is stored empty";
    // 7.5 hours x 100 is 750,00, and one overtime hour x 1.25 x 100 is 125,00.
    EXPECT_EQ(toKurus(saved[0].number(QStringLiteral("tmucret"))), 75000 + 12500);

    // "Tümünü Yenile" keeps the stored multiplier, so the recalculation gives the same amount.
    HourlySheet again(WorkingPeriod(2026, 2));
    again.build(persons);
    again.loadSaved(saved, true);
    EXPECT_EQ(again.text(3, again.colOtherFactor()), QStringLiteral("1,250"));
    EXPECT_EQ(again.text(3, again.colOtherAmount()), QStringLiteral("125,00"));
    EXPECT_TRUE(again.text(2, again.dayColumn(3)).isEmpty());

    EXPECT_EQ(store.removeMonth(WorkingPeriod(2026, 2)), 1);
    EXPECT_FALSE(store.hasSaved(WorkingPeriod(2026, 2)));
}

TEST_F(HourlyFileFixture, PostingTwiceLeavesOneMovementWithTheLastTotal)
{
    timekeeping::HourlyStore store(db);
    const timekeeping::HourlyHours hours{30, 7.5, 225};
    HourlySheet s(WorkingPeriod(2026, 2));
    s.build(store.persons(WorkingPeriod(2026, 2), {}, {}, hours));
    s.setText(2, s.dayColumn(2), QStringLiteral("7,30"));
    s.recalcAll();
    store.save(s.rowsToSave(30, 7.5));
    store.post(WorkingPeriod(2026, 2), QStringLiteral("TL"));
    // A second day doubles the total from 750,00 to 1500,00. Posting again must replace the first
    // movement: one row with the new credit, not two rows or 2250,00 in all.
    s.setText(2, s.dayColumn(3), QStringLiteral("7,30"));
    s.recalcAll();
    store.save(s.rowsToSave(30, 7.5));
    store.post(WorkingPeriod(2026, 2), QStringLiteral("TL"));
    const auto rows = RowStore(db, accounts::cari::table).list();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(toKurus(rows[0].number(accounts::cari::credit)), 150000);
    EXPECT_EQ(rows[0].integer(accounts::cari::marker), 95959292);
    EXPECT_EQ(rows[0].text(accounts::cari::description), QString::fromUtf8("Şubat Ayı Saat Ücreti ve Fazla Mesai Tahakkuku"));
    EXPECT_EQ(rows[0].text(accounts::cari::kind), QStringLiteral("S.PUANTAJ"));
}

} // namespace
} // namespace velmora::test
