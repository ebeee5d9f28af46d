/*
 * Checks how shifts are saved, refused, copied and turned into the times of a day. Each test saves
 * shifts into the fixture's time-clock file and reads them back by name and date, by row, or after
 * a paste into another file. Stores are made freely along the way: what they share is the
 * database, so a new one sees the rows an earlier one saved.
 */
#include "timekeeping/shift_rules.h"

#include "timekeeping_fixture.h"

using namespace velmora;
using namespace velmora::timekeeping;

namespace {

struct Shifts : test::TimekeepingFixture {
    ShiftEditor shift(const QString& name, const QString& half = kNoDay)
    {
        ShiftEditor e;
        e.name = name;
        e.start = QStringLiteral("08:00");
        e.end = QStringLiteral("17:00");
        e.meal = QStringLiteral("01:00");
        e.halfDay = half;
        e.halfStart = QStringLiteral("08:00");
        e.halfEnd = QStringLiteral("13:00");
        return e;
    }
    // Takes the editor by copy and returns the row number that save() wrote into that copy; an
    // empty string from save() means it was accepted.
    qint64 saved(ShiftEditor e)
    {
        ShiftStore store(clockDb);
        EXPECT_EQ(store.save(e), QString());
        return e.izid;
    }
};

TEST_F(Shifts, StandardDayWhenNoShiftIsKnown)
{
    saved(shift(QStringLiteral("Sabah")));
    ShiftStore store(clockDb);
    // Start, end and meal are minutes, then worked minutes and hours: 1080 - 540 - 60 = 480
    // minutes, or 8.0 hours. The stored "Sabah" starts at 08:00, so a wrong match would show.
    const ShiftDay standard{9 * 60, 18 * 60, 60, 8 * 60, 8.0};
    for (const QString& name : {QString(), QStringLiteral("Standart"), QStringLiteral("Gece")})
        EXPECT_EQ(store.timesOfDay(name, QDate(2024, 6, 3)), standard) << name.toStdString();
}

TEST_F(Shifts, HalfDayOnItsWeekdayFullDayOtherwise)
{
    saved(shift(QStringLiteral("Sabah"), QStringLiteral("Cumartesi")));
    ShiftStore store(clockDb);
    const ShiftDay saturday = store.timesOfDay(QStringLiteral("Sabah"), QDate(2024, 6, 1));
    // The half day takes off no meal: 13:00 less 08:00 is the full 300 minutes, though the shift
    // has a meal of one hour.
    EXPECT_EQ(saturday, (ShiftDay{8 * 60, 13 * 60, 0, 5 * 60, 5.0}));
    const ShiftDay sunday = store.timesOfDay(QStringLiteral("Sabah"), QDate(2024, 6, 2));
    EXPECT_EQ(sunday, (ShiftDay{8 * 60, 17 * 60, 60, 8 * 60, 8.0}));
    // Weekdays count from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek(), where Monday is
    // 1.
    EXPECT_EQ(weekdayNumber(QDate(2024, 6, 2)), 1);
    EXPECT_EQ(weekdayNumber(QDate(2024, 6, 1)), 7);
}

TEST_F(Shifts, SaveRefusalsAndEditingTheLoadedRow)
{
    const qint64 sabah = saved(shift(QStringLiteral("Sabah")));
    saved(shift(QStringLiteral("Akşam")));
    ShiftStore store(clockDb);
    ShiftEditor other = store.load(sabah);
    other.name = QStringLiteral("Akşam");
    EXPECT_EQ(store.save(other), kMsgShiftNameTaken);
    // A loaded row may keep its own name; the name check is against other rows. The end at 18:00
    // gives 10 hours less the meal, so save() puts 09:00 into the editor it was handed.
    ShiftEditor same = store.load(sabah);
    same.end = QStringLiteral("18:00");
    EXPECT_EQ(store.save(same), QString());
    EXPECT_EQ(same.izid, sabah);
    EXPECT_EQ(same.worked, QStringLiteral("09:00"));
    EXPECT_EQ(store.store().count(), 2);
    EXPECT_EQ(store.timesOfDay(QStringLiteral("Sabah"), QDate(2024, 6, 3)).hours, 9.0);

    ShiftEditor noName = shift(QString());
    EXPECT_EQ(store.save(noName), kMsgShiftNoName);
    ShiftEditor noTimes = shift(QStringLiteral("Boş"));
    noTimes.start.clear();
    noTimes.end.clear();
    EXPECT_EQ(store.save(noTimes), kMsgShiftNoStart);
    ShiftEditor longMeal = shift(QStringLiteral("Kısa"));
    // 08:00 to 08:30 is 30 minutes, less than the meal of 60.
    longMeal.end = QStringLiteral("08:30");
    EXPECT_EQ(store.save(longMeal), kMsgMealTooLong);
    EXPECT_EQ(store.store().count(), 2);
}

TEST_F(Shifts, HalfDayNoneEmptiesTheHalfDayFields)
{
    // The editor still carries 08:00 and 13:00 for the half day, so the empty columns come from
    // save() and not from empty input.
    const qint64 id = saved(shift(QStringLiteral("Sabah"), kNoDay));
    const Row r = *ShiftStore(clockDb).store().load(id);
    for (const char* c : {"yarim_gun_ise_gelis", "yarim_gun_isten_cikis", "yarim_gun_cal_saat_tarih", "yarim_gun_cal_saat"})
        EXPECT_TRUE(r.isEmpty(QString::fromLatin1(c))) << c;
    EXPECT_EQ(r.number(QStringLiteral("gunluk_cal_saat")), 8.0);
}

TEST_F(Shifts, CopyHoldsFiveAndPasteAddsTheMissingOnes)
{
    for (int k = 1; k <= 7; ++k)
        saved(shift(QStringLiteral("V%1").arg(k)));
    ShiftBuffer buffer;
    ShiftStore(clockDb).copy(buffer);
    // The count tells how many shifts there were, while the buffer passes on the first five, as
    // the paste below shows.
    EXPECT_EQ(buffer.count, 7);
    EXPECT_EQ(buffer.names[4], QStringLiteral("V5"));

    ScopedDatabase emptyYear(dir.filePath(QStringLiteral("GTakipF12025.db")), DbKind::TimeClock, OpenMode::CreateIfMissing);
    ShiftBuffer first = buffer;
    EXPECT_EQ(ShiftStore(emptyYear.db()).paste(first), 5);
    EXPECT_EQ(ShiftStore(emptyYear.db()).names().size(), 5);
    EXPECT_EQ(first.count, 0) << "each copy serves one paste";

    ScopedDatabase twoHeld(dir.filePath(QStringLiteral("GTakipF22025.db")), DbKind::TimeClock, OpenMode::CreateIfMissing);
    ShiftStore held(twoHeld.db());
    ShiftEditor v2 = shift(QStringLiteral("V2"));
    ShiftEditor v4 = shift(QStringLiteral("V4"));
    ASSERT_EQ(held.save(v2), QString());
    ASSERT_EQ(held.save(v4), QString());
    ShiftBuffer second = buffer;
    // V2 and V4 are there already, so V1, V3 and V5 are added.
    EXPECT_EQ(held.paste(second), 3);
    EXPECT_EQ(held.store().count(), 5);
    const Row pasted = *held.byName(QStringLiteral("V5"));
    EXPECT_EQ(boxFromStored(pasted.value(QStringLiteral("gunluk_isten_cikis_saati"))), QStringLiteral("17:00"));
}

} // namespace
