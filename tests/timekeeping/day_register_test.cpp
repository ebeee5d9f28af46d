/*
 * Runs the daily time clock register against real company and clock files. A person opened for a
 * day gives an editor, whose boxes save turns into one stored entry; refusals come back as text,
 * and an unreadable time throws. The tests then read the stored rows, because the rules show
 * there: one entry per person and day, differences and hours as decimals, and the workplace as it
 * was when the entry was made. Bulk fill and day delete work on the lines loadDay returned, so the
 * filter used for loading decides whom they reach.
 */
#include "timekeeping/day_register.h"

#include "timekeeping_fixture.h"

using namespace velmora;
using namespace velmora::timekeeping;

namespace {

const QDate kDay(2024, 6, 12); // a Wednesday

// The base SetUp must run first, since the register is built on the db and clockDb it prepares.
struct DayRegisterTest : test::TimekeepingFixture {
    std::unique_ptr<DayRegister> reg;
    void SetUp() override
    {
        TimekeepingFixture::SetUp();
        reg = std::make_unique<DayRegister>(db, clockDb);
    }
    // An ASSERT macro needs a void function, so a failed opening is recorded with EXPECT and the
    // caller still gets an editor.
    DayEditor opened(int perno, const DayFilter& f = {})
    {
        DayEditor e;
        EXPECT_TRUE(reg->openPerson(e, perno, kDay, f).has_value());
        return e;
    }
    QStringList codes(const DayFilter& f = {})
    {
        QStringList out;
        for (const Row& p : reg->personsOfDay(kDay, f))
            out << p.text(QStringLiteral("pkod"));
        return out;
    }
};

TEST_F(DayRegisterTest, PersonsEmployedOnTheDay)
{
    // The numbers are entered out of order and two people fall just outside the day: hiring on the
    // 13th is one day late, leaving on the 11th one day early. Leaving on the 12th itself still
    // counts as employed.
    employ(3, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    employ(1, u"Veli"_qs, u"Can"_qs, QDate(2024, 6, 13));                      // hired after
    employ(2, u"Ayşe"_qs, u"Er"_qs, QDate(2024, 1, 1), QDate(2024, 6, 11));     // gone before
    employ(4, u"Fatma"_qs, u"Ak"_qs, QDate(2024, 1, 1), kDay);                  // leaves that day
    EXPECT_EQ(codes().size(), 2);
    EXPECT_EQ(reg->personsOfDay(kDay, {})[0].integer(u"perno"_qs), 3) << "code order";
    EXPECT_EQ(reg->personsOfDay(kDay, {})[1].integer(u"perno"_qs), 4);
}

TEST_F(DayRegisterTest, EmptyDayGivesNoPersonAndOpeningOnlyComputes)
{
    EXPECT_TRUE(reg->loadDay(kDay, {}).empty());
    DayEditor e;
    // Number 0 stands for nobody, so opening gives no value instead of an empty entry.
    EXPECT_FALSE(reg->openPerson(e, 0, kDay, {}).has_value());
}

TEST_F(DayRegisterTest, SavingTwiceLeavesOneRow)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    DayEditor e = opened(1);
    EXPECT_EQ(e.boxes.shiftStart, u"09:00"_qs);
    e.boxes.arrival = u"09:15"_qs;
    e.boxes.exit = u"18:30"_qs;
    ASSERT_EQ(reg->save(e, kDay, {}), QString());
    // From 09:15 to 18:30 is 9 h 15 min; less the one hour meal this leaves 08:15, stored below as
    // 8.25.
    EXPECT_EQ(e.worked, u"08:15"_qs);
    ASSERT_EQ(reg->save(e, kDay, {}), QString());
    EXPECT_EQ(entries(), 1);
    DayEditor lost = opened(1);
    // Without its row id the editor looks like a new entry, so save has to find the existing row
    // by person and day.
    lost.izid = 0;
    ASSERT_EQ(reg->save(lost, kDay, {}), QString());
    EXPECT_EQ(entries(), 1) << "one entry per person and day";

    const Row r = *reg->entries().first({});
    EXPECT_EQ(r.value(u"ise_gelis_saati"_qs), at(9, 15));
    EXPECT_EQ(r.number(u"gunluk_calis_saat_number"_qs), 8.25);
    EXPECT_TRUE(r.isEmpty(u"ise_gelis_fark_number"_qs)) << "late: no positive difference";
    // Leaving at 18:30 is half an hour past the shift's end. A quarter hour late at arrival, by
    // contrast, leaves its difference column empty, not negative.
    EXPECT_EQ(r.number(u"isten_cikis_fark_number"_qs), 0.5);
    EXPECT_EQ(r.text(u"bordro_ay"_qs), u"202406"_qs);
    EXPECT_EQ(r.integer(u"yenibosint1"_qs), 12);
    EXPECT_EQ(r.number(u"brut_ucreti"_qs), 20002.50);
}

TEST_F(DayRegisterTest, RefusalsStoreNothing)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    DayEditor e = opened(1);
    // Each step mends the previous refusal and brings in the next one, so every message is reached
    // by its own cause.
    EXPECT_EQ(reg->save(e, kDay, {}), kMsgNoArrival);
    e.boxes.arrival = u"09:00"_qs;
    // The stay from 09:00 to 10:30 is 1 h 30 min, shorter than a two hour meal.
    e.boxes.meal = u"02:00"_qs;
    e.boxes.exit = u"10:30"_qs;
    EXPECT_EQ(reg->save(e, kDay, {}), kMsgMealTooLong);
    e.boxes.meal = u"01:00"_qs;
    e.boxes.exit = u"25:70"_qs;
    // A time that cannot be read throws, unlike the other refusals, which return a message.
    EXPECT_THROW(reg->save(e, kDay, {}), ClockTimeError);
    e.boxes.exit = u"18:00"_qs;
    // The copy keeps e valid, so the refusal after this one comes from the day alone.
    DayEditor nobody = e;
    nobody.perno = 0;
    EXPECT_EQ(reg->save(nobody, kDay, {}), kMsgNoPerson);
    // The person left the list (another day chosen where he is not employed).
    EXPECT_EQ(reg->save(e, QDate(2023, 12, 31), {}), kMsgNotListed);
    EXPECT_EQ(entries(), 0);
}

TEST_F(DayRegisterTest, OvertimeOnlyIsAccepted)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    DayEditor e = opened(1);
    e.boxes.overtimeStart = u"18:00"_qs;
    e.boxes.overtimeEnd = u"20:30"_qs;
    // No arrival is given, yet the save passes because both overtime times are there. The work
    // columns stay empty and 18:00 to 20:30 gives 2.5.
    ASSERT_EQ(reg->save(e, kDay, {}), QString());
    const Row r = *reg->entries().first({});
    EXPECT_TRUE(r.isEmpty(u"ise_gelis_saati"_qs));
    EXPECT_TRUE(r.isEmpty(u"gunluk_calis_saat"_qs));
    EXPECT_EQ(r.number(u"fazla_mesai_saat_number"_qs), 2.5);
}

TEST_F(DayRegisterTest, WorkplaceFilterHidesAnEntryOfAFormerWorkplace)
{
    const int pid = employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1), {}, u"Merkez"_qs);
    DayEditor e = opened(1);
    e.boxes.arrival = u"09:00"_qs;
    ASSERT_EQ(reg->save(e, kDay, {}), QString());
    // Moving the card does not rewrite the entry, which keeps Merkez. Under the Şube filter the
    // person is therefore listed, but without an entry.
    PersonRow moved = saver().load(pid);
    moved.set(u"isyeri"_qs, u"Şube"_qs);
    ASSERT_TRUE(saver().post(moved, false));
    DayFilter f;
    f.workplaceOn = true;
    f.workplace = u"Şube"_qs;
    const std::vector<DayLine> lines = reg->loadDay(kDay, f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].entry.has_value());
    EXPECT_EQ(dayHeader(f), u"Geliş/Gidiş Takip - Şube"_qs);
    // This name lifts the restriction even though workplaceOn stays true.
    f.workplace = u"Hepsi"_qs;
    EXPECT_TRUE(reg->loadDay(kDay, f)[0].entry.has_value());
}

TEST_F(DayRegisterTest, AutoFillFromTheShifts)
{
    ShiftStore shifts(clockDb);
    ShiftEditor late;
    late.name = u"Gece"_qs;
    late.start = u"15:30"_qs;
    late.end = u"23:30"_qs;
    late.meal = u"00:00"_qs;
    ShiftEditor half;
    half.name = u"Yarım"_qs;
    half.start = u"09:00"_qs;
    half.end = u"18:00"_qs;
    // The tested day is a Wednesday, so this shift's half day hours apply to it.
    half.halfDay = u"Çarşamba"_qs;
    half.halfStart = u"09:00"_qs;
    half.halfEnd = u"13:00"_qs;
    ASSERT_EQ(shifts.save(late), QString());
    ASSERT_EQ(shifts.save(half), QString());
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1));
    employ(2, u"Veli"_qs, u"Can"_qs, QDate(2024, 1, 1), {}, {}, u"Gece"_qs);
    employ(3, u"Ayşe"_qs, u"Er"_qs, QDate(2024, 1, 1), {}, {}, u"Yarım"_qs);

    // An earlier entry with a positive arrival difference keeps it.
    DayEditor e = opened(1);
    // Fifteen minutes before the 09:00 start stores a difference of 0.25. The fill below replaces
    // the arrival and the overtime of this entry but must leave that figure.
    e.boxes.arrival = u"08:45"_qs;
    e.boxes.overtimeStart = u"19:00"_qs;
    e.boxes.overtimeEnd = u"21:00"_qs;
    ASSERT_EQ(reg->save(e, kDay, {}), QString());

    // Overtime of 1 h 30 min starts at the shift's end, so 18:00 runs to 19:30. The return value
    // counts the people written, updated or new.
    EXPECT_EQ(reg->autoFill(kDay, reg->loadDay(kDay, {}), 1, 30), 3);
    EXPECT_EQ(entries(), 3);
    const Row ali = *reg->entries().first(Where(u"perno"_qs, 1));
    EXPECT_EQ(ali.value(u"fazla_mesai_bas_saat"_qs), at(18, 0));
    EXPECT_EQ(ali.value(u"fazla_mesai_bit_saat"_qs), at(19, 30));
    EXPECT_EQ(ali.value(u"fazla_mesai_saat"_qs), at(1, 30));
    EXPECT_EQ(ali.number(u"fazla_mesai_saat_number"_qs), 1.5);
    EXPECT_EQ(ali.number(u"ise_gelis_fark_number"_qs), 0.25) << "not touched by the fill";
    EXPECT_EQ(ali.value(u"ise_gelis_saati"_qs), at(9, 0));

    EXPECT_EQ(reg->autoFill(kDay, reg->loadDay(kDay, {}), 1, 45), 3);
    const Row veli = *reg->entries().first(Where(u"perno"_qs, 2));
    // The shift ends at 23:30, and 1 h 45 min more passes midnight: 25:15 is stored as 01:15.
    EXPECT_EQ(veli.value(u"fazla_mesai_bit_saat"_qs), at(1, 15));
    const Row ayse = *reg->entries().first(Where(u"perno"_qs, 3));
    EXPECT_EQ(ayse.value(u"isten_cikis_saati"_qs), at(13, 0));
    EXPECT_EQ(ayse.value(u"yemek_saat_sure"_qs), at(0, 0));
    // 09:00 to 13:00 with no meal taken off.
    EXPECT_EQ(ayse.number(u"gunluk_calisma_saati"_qs), 4.0);

    // A length of zero clears overtime from the earlier fills but keeps the three entries.
    EXPECT_EQ(reg->autoFill(kDay, reg->loadDay(kDay, {}), 0, 0), 3);
    EXPECT_EQ(entries(u" WHERE fazla_mesai_saat_number IS NOT NULL"_qs), 0) << "overtime erased";
    EXPECT_EQ(entries(), 3);
}

// With the workplace filter on, a person already entered that day under another workplace keeps
// his one entry: the fill adds no second one that the day report would count twice.
TEST_F(DayRegisterTest, AutoFillWritesOneEntryPerPersonAndDay)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1), {}, u"Şube"_qs);
    employ(2, u"Veli"_qs, u"Can"_qs, QDate(2024, 1, 1), {}, u"Merkez"_qs);
    DayEditor e = opened(1);
    e.boxes.arrival = u"08:45"_qs;
    e.boxes.exit = u"17:00"_qs;
    ASSERT_EQ(reg->save(e, kDay, {}), QString());
    // The card changes directly in the table, so the entry of that day still carries Şube and is
    // hidden from the Merkez lines. The fill must look past those lines to find it, or Ali would
    // get a second row.
    exec(db, u"UPDATE pers SET isyeri = 'Merkez' WHERE perno = 1"_qs); // moved to the head office since
    DayFilter merkez;
    merkez.workplaceOn = true;
    merkez.workplace = u"Merkez"_qs;
    // Both are listed under Merkez, but just Veli is written.
    EXPECT_EQ(reg->autoFill(kDay, reg->loadDay(kDay, merkez), 0, 0), 1);
    EXPECT_EQ(entries(u" WHERE perno = 1"_qs), 1);
    EXPECT_EQ(reg->entries().first(Where(u"perno"_qs, 1))->value(u"ise_gelis_saati"_qs), at(8, 45)) << "kept as entered";
    EXPECT_EQ(entries(u" WHERE perno = 2"_qs), 1);
    EXPECT_EQ(scalar(clockDb, u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
}

TEST_F(DayRegisterTest, DayDeleteKeepsOtherWorkplacesAndNameUpdateCoversTheYear)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1), {}, u"Merkez"_qs);
    const int pid = employ(2, u"Veli"_qs, u"Can"_qs, QDate(2024, 1, 1), {}, u"Şube"_qs);
    reg->autoFill(kDay, reg->loadDay(kDay, {}), 0, 0);
    reg->autoFill(kDay.addDays(1), reg->loadDay(kDay.addDays(1), {}), 0, 0);
    EXPECT_EQ(entries(), 4);

    DayFilter f;
    f.workplaceOn = true;
    f.workplace = u"Merkez"_qs;
    // Two people on two days make four entries. The filtered lines hold one of them, so three
    // remain, two of them for Şube.
    EXPECT_EQ(reg->deleteDay(kDay, reg->loadDay(kDay, f)), 1);
    EXPECT_EQ(entries(u" WHERE isyeri = ?"_qs, {u"Şube"_qs}), 2);
    EXPECT_EQ(entries(), 3);

    PersonRow renamed = saver().load(pid);
    renamed.set(u"soyadi"_qs, u"Yılmaz"_qs);
    ASSERT_TRUE(saver().post(renamed, false));
    // Rows are found by the person's code and not by one day, so both of Veli's entries take the
    // new surname.
    EXPECT_EQ(reg->updateNames(renamed.pkod(), u"Veli"_qs, u"Yılmaz"_qs), 2);
    EXPECT_EQ(entries(u" WHERE soyadi = ?"_qs, {u"Yılmaz"_qs}), 2);
}

} // namespace
