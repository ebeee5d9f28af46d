/*
 * Stores leaves through LeaveRegister and checks what the register, its list, its totals and the
 * monthly sheet read back. The register tests build an entry and a person row with the fixture's
 * helpers, pass both to save and look at the stored row, while questions and refusals go through
 * the scripted prompts. save returns the row's id or 0 for a refusal; an entry with izid 0 is
 * appended and one with an id corrects that row, so a test that wants a correction must keep the
 * id. The reasons file is tested here too, and the last test runs a save against a second process
 * that holds the company file.
 */
#include "leave/leave_register.h"

#include "common/edited_record.h"
#include "common/leave_code_change.h"
#include "common/record_edit.h"
#include "common/rounding.h"
#include "leave/leave_reasons.h"
#include "annual_fixture.h"
#include "held_write.h"
#include "leave_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

using namespace velmora;
using namespace velmora::leave;

namespace {

// Tests reach the file through reg, or through rows() when only the number of stored leaves
// matters. Each test gets a new register in SetUp.
struct Register : test::LeaveFixture {
    std::unique_ptr<LeaveRegister> reg;
    void SetUp() override
    {
        // The base fixture is set up before the register is built on its leaveDb.
        LeaveFixture::SetUp();
        reg = std::make_unique<LeaveRegister>(leaveDb);
    }
    // The columns of a person's card that the tests hand to save. There is no cikis_tarihi here,
    // which is why the saved leave has an empty one, and the pay of 20002.50 is what comes back as
    // brut_ucreti.
    static Row person(int perno, const QString& adi, const QString& pkod)
    {
        return Row{{QStringLiteral("perno"), perno},
                   {QStringLiteral("pkod"), pkod},
                   {QStringLiteral("adi"), adi},
                   {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
                   {QStringLiteral("giris_tarihi"), QDate(2023, 5, 2)},
                   {QStringLiteral("aldigi_ucret_brut"), 20002.50},
                   {QStringLiteral("ucret_bruttenmi"), QStringLiteral("E")}};
    }
    // A deducted leave of whole days in the month of its first day.
    static LeaveEntry entry(int perno, QDate first, QDate last, const char* month = nullptr)
    {
        LeaveEntry e;
        e.perno = perno;
        e.processed = first;
        e.first = first;
        e.last = last;
        e.returnDay = last.addDays(1);
        // Both ends count: 4 to 5 March is one day apart and gives 2, 4 to 10 March gives 7.
        // Weekends and holidays are not taken out, so this figure can differ from the split the
        // sheet makes with a calendar.
        e.workdays = int(first.daysTo(last)) + 1;
        e.deducted = true;
        // Without a month the name follows the first day, which keeps a deducted leave clear of
        // the question about differing months. A test passes a month to provoke that question or
        // to filter by it.
        e.payrollMonth = month ? QString::fromUtf8(month) : WorkingPeriod::monthName(first.month());
        e.reason = QStringLiteral("Hastalık");
        e.sgkReason = QStringLiteral("01 İstirahat");
        e.description = QStringLiteral("rapor");
        return e;
    }
    int rows() { return reg->store().count(); }
};

TEST_F(Register, SavingTwiceStoresOneRowAndAnotherPersonAppends)
{
    LeaveEntry e = entry(1, QDate(2024, 3, 4), QDate(2024, 3, 5));
    // The returned id goes back into the entry. Left at 0, the next save would append a second
    // row, as the deletion test further down relies on.
    e.izid = reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    ASSERT_GT(e.izid, 0);
    EXPECT_EQ(reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001"))), e.izid);
    EXPECT_EQ(rows(), 1);
    LeaveEntry other = e;
    other.izid = 0; // picking a person starts a new leave
    other.perno = 2;
    // A refusal would return 0 and also differ from the first id, so the row count on the next
    // line is what proves that the second leave was stored.
    EXPECT_NE(reg->save(other, person(2, QStringLiteral("Ayşe"), QStringLiteral("0002"))), e.izid);
    EXPECT_EQ(rows(), 2);
    const Row r = *reg->load(e.izid);
    EXPECT_EQ(r.integer(QStringLiteral("izin_gun")), 2);
    EXPECT_EQ(r.text(QStringLiteral("pkod")), QStringLiteral("0001"));
    // Compared in kuruş as a whole number, 20002.50 being 2000250, so that no floating-point
    // rounding enters the comparison.
    EXPECT_EQ(toKurus(r.number(QStringLiteral("brut_ucreti"))), 2000250);
    EXPECT_TRUE(r.isEmpty(QStringLiteral("cikis_tarihi")));
}

TEST_F(Register, RowToEditGoneIsRefusedNeverAppended)
{
    LeaveEntry e = entry(1, QDate(2024, 3, 4), QDate(2024, 3, 5));
    // The file is empty, so no row 99 exists. The save must give 0 and the message instead of
    // falling back to an insert.
    e.izid = 99;
    EXPECT_EQ(reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001"))), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgRecordGone));
    EXPECT_EQ(rows(), 0);
}

// One refused save: the entry's workdays, hours and person number, whether the person's row is
// found, and the message expected. With listed false, save gets an empty optional in place of a
// row.
struct Refusal : ::velmora::test::NamedCase {
    int workdays;
    const char* hours;
    int perno;
    bool listed;
    const char* message;
};
class SaveRefused : public Register, public ::testing::WithParamInterface<Refusal> {};
TEST_P(SaveRefused, WritesNothing)
{
    const auto& c = GetParam();
    // The dates and the month are in order, so a refusal can only come from the fields the case
    // sets below.
    LeaveEntry e = entry(c.perno, QDate(2024, 3, 4), QDate(2024, 3, 10));
    e.workdays = c.workdays;
    // Every case carries one rest day. In only_rest_days it is all the entry has, with 0 workdays
    // and no hours, and that is not enough to be a leave.
    e.rest = 1;
    e.hours = QString::fromUtf8(c.hours);
    std::optional<Row> p;
    if (c.listed)
        p = person(c.perno, QStringLiteral("Ali"), QStringLiteral("0001"));
    EXPECT_EQ(reg->save(e, p), 0) << c.name;
    EXPECT_EQ(rows(), 0) << c.name;
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(c.message)) << c.name;
}
// An hours text of ":" is the empty box and "00:00" a filled one worth nothing; both count as no
// hours. In no_person a row is passed along, yet perno 0 alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Editor, SaveRefused,
    ::testing::Values(Refusal{"only_rest_days", 0, ":", 1, true, kMsgNoDaysNoHours},
                      Refusal{"zero_hours", 0, "00:00", 1, true, kMsgNoDaysNoHours},
                      Refusal{"no_person", 1, ":", 0, true, kMsgPickPerson},
                      Refusal{"person_not_in_list", 1, ":", 3, false, kMsgPersonNotListed}),
    ::velmora::test::CaseName{});

TEST_F(Register, HoursAloneAreSaved)
{
    LeaveEntry e = entry(1, QDate(2024, 3, 4), QDate(2024, 3, 4));
    // With no workdays and no other days the leave rests on its hours: 09:00 to 11:30 is 02:30, or
    // 2.5 as a decimal. The hours are given ready-made, since save is handed both forms.
    e.workdays = 0;
    e.startTime = QStringLiteral("09:00");
    e.endTime = QStringLiteral("11:30");
    e.hours = QStringLiteral("02:30");
    e.decimalHours = 2.5;
    const qint64 id = reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    const Row r = *reg->load(id);
    // A day total of zero is stored as an empty column, not as 0.
    EXPECT_TRUE(r.isEmpty(QStringLiteral("izin_gun")));
    EXPECT_EQ(timeText(r.value(QStringLiteral("izin_cikis_saati"))), QStringLiteral("09:00"));
    EXPECT_EQ(timeText(r.value(QStringLiteral("izin_saat_sure"))), QStringLiteral("02:30"));
    EXPECT_EQ(r.number(QStringLiteral("izin_saat")), 2.5);
}

TEST_F(Register, EmptiedDescriptionKeepsTheStoredOneAndUntickedStoresH)
{
    LeaveEntry e = entry(1, QDate(2024, 3, 4), QDate(2024, 3, 5));
    e.izid = reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    // An empty description leaves the stored "rapor" in place on a correction, so a text cannot be
    // removed this way. The deducted flag has no such rule: false overwrites it with "H".
    e.description.clear();
    e.deducted = false;
    reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    const Row r = *reg->load(e.izid);
    EXPECT_EQ(r.text(QStringLiteral("aciklama")), QStringLiteral("rapor"));
    EXPECT_EQ(r.text(QStringLiteral("ucretten_dusulecek")), QStringLiteral("H"));
}

// A deducted leave whose payroll month is not the month of its first day would reach no sheet.
TEST_F(Register, OtherPayrollMonthAsksFirst)
{
    LeaveEntry e = entry(1, QDate(2024, 3, 4), QDate(2024, 3, 5), "Ocak");
    // Answers are queued before the call that asks, because save puts its question while it runs.
    prompts->queueAnswer(Answer::No);
    EXPECT_EQ(reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001"))), 0);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgMonthDiffers));
    prompts->queueAnswer(Answer::Yes);
    EXPECT_GT(reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001"))), 0);
    // The refused attempt wrote nothing, so the confirmed leave is the first row of the file and
    // has id 1. It keeps the month the clerk confirmed, although its days lie in March.
    EXPECT_EQ(reg->load(1)->text(QStringLiteral("bordro_ay")), QStringLiteral("Ocak"));
    // not deducted: no question
    prompts->clear();
    e.izid = 0;
    e.deducted = false;
    EXPECT_GT(reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001"))), 0);
    // The prompts were cleared before this save, so an empty record shows that a leave not
    // deducted raises no question even with "Ocak" on March days.
    EXPECT_TRUE(prompts->records().empty());
}

// A filter with the number of leaves it should list and the sum of their days.
struct FilterCase : ::velmora::test::NamedCase {
    LeaveFilter filter;
    int rows;
    int days;
};
class ListFilters : public Register, public ::testing::WithParamInterface<FilterCase> {};
TEST_P(ListFilters, TotalsFollowTheList)
{
    const auto& c = GetParam();
    auto save = [&](int perno, QDate a, QDate b, const char* month) {
        LeaveEntry e = entry(perno, a, b, month);
        // Not deducted, so the leave of 3 April and any other can be stored without the question
        // about the month.
        e.deducted = false;
        reg->save(e, person(perno, QStringLiteral("P"), QStringLiteral("000%1").arg(perno)));
    };
    save(1, {2024, 2, 1}, {2024, 4, 30}, "Şubat");  // 90 days over March
    save(1, {2024, 2, 28}, {2024, 3, 5}, "Şubat");  // 7, ends in March
    save(2, {2024, 3, 10}, {2024, 3, 11}, "Mart");  // 2, inside
    save(2, {2024, 3, 31}, {2024, 4, 2}, "Mart");   // 3, starts in March
    save(2, {2024, 4, 3}, {2024, 4, 4}, "Nisan");   // 2, after
    save(1, {2024, 1, 2}, {2024, 2, 27}, "Ocak");   // 57, before
    // list and totals get the same filter and are compared twice: with the expected figures and,
    // through the sum of izin_gun, with one another. A condition added to just one of them fails
    // here.
    const auto list = reg->list(c.filter);
    EXPECT_EQ(int(list.size()), c.rows) << c.name;
    EXPECT_EQ(int(reg->totals(c.filter).days), c.days) << c.name;
    int sum = 0;
    for (const Row& r : list)
        sum += int(r.integer(QStringLiteral("izin_gun")));
    EXPECT_EQ(sum, c.days) << c.name;
}
// The filter's values come in pairs of a switch and its operands: person, first and last day,
// payroll month. A leave that touches March counts with its whole length, so the overlap case
// gives 90 + 7 + 2 + 3 = 102 days and not just the days inside March. All six leaves together make
// 161.
const QDate kMarch1(2024, 3, 1), kMarch31(2024, 3, 31);
INSTANTIATE_TEST_SUITE_P(
    Register, ListFilters,
    ::testing::Values(FilterCase{"no_filter", LeaveFilter{}, 6, 161},
                      FilterCase{"march_overlap_keeps_spanning_leave", LeaveFilter{false, 0, true, kMarch1, kMarch31}, 4,
                                 102},
                      FilterCase{"one_person", LeaveFilter{true, 2, false, {}, {}}, 3, 7},
                      FilterCase{"one_person_in_march", LeaveFilter{true, 1, true, kMarch1, kMarch31}, 2, 97},
                      FilterCase{"payroll_month", LeaveFilter{false, 0, false, {}, {}, true, QStringLiteral("Mart")}, 2, 5},
                      FilterCase{"march_and_month", LeaveFilter{false, 0, true, kMarch1, kMarch31, true,
                                                                QStringLiteral("Şubat")},
                                 2, 97}),
    ::velmora::test::CaseName{});

// The sheet goes by the days themselves: a leave crossing the month's end is divided between two
// sheets, and the payroll month's name does not pull days of April, or of March 2023, into March
// 2024.
TEST_F(Register, SheetTakesDeductedLeaveOfTheMonth)
{
    auto save = [&](int perno, QDate a, QDate b, const char* month, bool deducted, const char* sgk) {
        LeaveEntry e = entry(perno, a, b, month);
        e.deducted = deducted;
        e.sgkReason = QString::fromUtf8(sgk);
        // Queued before each save, because the two leaves of April and of person 1 go through the
        // same helper and only a differing month asks.
        prompts->queueAnswer(Answer::Yes); // months that differ are confirmed
        reg->save(e, person(perno, QStringLiteral("P"), QStringLiteral("000%1").arg(perno)));
    };
    save(1, {2024, 3, 28}, {2024, 4, 3}, "Mart", true, "01 İstirahat");   // 7 days, 4 of them in March
    save(1, {2024, 3, 11}, {2024, 3, 12}, "Mart", true, "15 Devamsızlık"); // 2 days
    save(1, {2024, 3, 13}, {2024, 3, 13}, "Mart", false, "01 İstirahat"); // "H" never counts
    save(2, {2024, 4, 2}, {2024, 4, 4}, "Mart", true, "01 İstirahat");    // April with March's name
    save(2, {2023, 3, 6}, {2023, 3, 6}, "Mart", true, "01 İstirahat");    // March of another year

    const HolidayCalendar cal(genel);
    const SheetLeave march = reg->sheetLeave(WorkingPeriod(2024, 3), cal);
    ASSERT_EQ(march.persons.size(), 1u);
    EXPECT_EQ(march.persons[0].pkod, QStringLiteral("0001"));
    // 28 to 31 March are 4 days of the first leave, and 11 and 12 March add 2. Of these six,
    // Sunday the 31st is the rest day, which leaves 5 workdays. The leave marked "H" adds nothing.
    EXPECT_EQ(int(march.persons[0].days), 6);
    EXPECT_EQ(int(march.persons[0].workdays), 5) << "28, 29 March and the two stored days; 31 March is a Sunday";
    EXPECT_EQ(int(march.persons[0].rest), 1);
    ASSERT_EQ(march.reasons.size(), 2u);
    // The rest of the leave comes off April's row.
    const SheetLeave april = reg->sheetLeave(WorkingPeriod(2024, 4), cal);
    ASSERT_EQ(april.persons.size(), 1u);
    // 1 to 3 April, the remaining days of the 7. Person 2's leave of 2 to 4 April is absent from
    // this sheet as well, since its payroll month says "Mart".
    EXPECT_EQ(int(april.persons[0].days), 3);

    const LeaveSums docs = reg->personTotals(QStringLiteral("0001"));
    // personTotals counts whole documents, neither cut at a month nor limited to deducted ones: 7
    // + 2 + 1 = 10.
    EXPECT_EQ(int(docs.days), 10);
    // Person 1's three leaves in the range come back as one entry; person 2 has none that touches
    // March 2024.
    EXPECT_EQ(reg->rangeTotals(QDate(2024, 3, 1), QDate(2024, 3, 31)).size(), 1u);
}

// A deducted leave longer than its month never takes more days from a month than the month has.
TEST_F(Register, SheetTakesOnlyTheDaysInsideTheMonth)
{
    auto save = [&](QDate a, QDate b, const char* month) {
        LeaveEntry e = entry(1, a, b, month);
        reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    };
    save({2026, 5, 11}, {2026, 6, 14}, "Mayıs"); // 35 days
    save({2026, 2, 1}, {2026, 4, 30}, "Şubat");  // 89 days
    const HolidayCalendar cal(genel);
    struct Expect {
        int month, days;
    };
    // The 89 days from 1 February divide into 28 + 31 + 30, and the 35 days from 11 May into 21 +
    // 14. July has no leave and so no person row, which counts as 0 below.
    for (const Expect& x : {Expect{2, 28}, Expect{3, 31}, Expect{4, 30}, Expect{5, 21}, Expect{6, 14}, Expect{7, 0}}) {
        const SheetLeave s = reg->sheetLeave(WorkingPeriod(2026, x.month), cal);
        const int days = s.persons.empty() ? 0 : int(s.persons[0].days);
        EXPECT_EQ(days, x.days) << x.month;
        if (!s.persons.empty()) {
            // The four kinds of day must add up to the days taken, so no day is lost or counted
            // twice when a leave is cut at the month's end.
            EXPECT_EQ(int(s.persons[0].workdays + s.persons[0].rest + s.persons[0].official + s.persons[0].religious), x.days)
                << x.month;
        }
        int reasonDays = 0;
        for (const LeaveSums& r : s.reasons)
            reasonDays += int(r.days);
        // The sums by reason cover the same days as the person's row and must reach the same
        // figure.
        EXPECT_EQ(reasonDays, x.days) << x.month;
    }
}

TEST_F(Register, DeleteRemovesOnlyThatRow)
{
    LeaveEntry e = entry(1, QDate(2024, 3, 4), QDate(2024, 3, 5));
    const qint64 a = reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    // The same entry saved again with izid still 0 makes a second, identical row. Deletion
    // therefore has to go by id, and deleting an id already gone reports false.
    const qint64 c = reg->save(e, person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    EXPECT_TRUE(reg->remove(a));
    EXPECT_FALSE(reg->remove(a));
    EXPECT_TRUE(reg->load(c).has_value());
}

// A person's leave follows a change of their code, in the company file's transaction.
TEST_F(Register, CodeChangeReachesTheLeaveFile)
{
    reg->save(entry(1, QDate(2024, 3, 4), QDate(2024, 3, 5)), person(1, QStringLiteral("Ali"), QStringLiteral("0001")));
    reg->save(entry(2, QDate(2024, 3, 4), QDate(2024, 3, 5)), person(2, QStringLiteral("Can"), QStringLiteral("0002")));
    // The company file is a database of its own. The leave file is attached to its connection
    // below, while reg goes on reading the same leave file through leaveDb.
    ScopedDatabase company(dir.filePath(QStringLiteral("F1.db")), std::nullopt, OpenMode::CreateIfMissing);
    exec(company.db(), QStringLiteral("CREATE TABLE t (x)"));
    {
        AttachedLeaveFile attached(company.db(), dir.filePath(QStringLiteral("PTakipF1.db")));
        // Declared after the attachment, so it is destroyed first and its rollback runs while the
        // attachment still exists.
        Transaction t(company.db());
        EXPECT_EQ(carryCodeIntoLeaveFile(company.db(), QStringLiteral("0001"), QStringLiteral("0101")), 1);
        // rolled back with the transaction: nothing changes
    }
    EXPECT_EQ(reg->personTotals(QStringLiteral("0001")).days, 2);
    {
        AttachedLeaveFile attached(company.db(), dir.filePath(QStringLiteral("PTakipF1.db")));
        Transaction t(company.db());
        // One leave carries code 0001, so 1 is returned, as it was before the rollback. That first
        // run therefore left nothing behind.
        EXPECT_EQ(carryCodeIntoLeaveFile(company.db(), QStringLiteral("0001"), QStringLiteral("0101")), 1);
        t.commit();
    }
    EXPECT_EQ(reg->personTotals(QStringLiteral("0001")).days, 0);
    EXPECT_EQ(reg->personTotals(QStringLiteral("0101")).days, 2);
    EXPECT_EQ(reg->personTotals(QStringLiteral("0002")).days, 2);
}

// A reason the file could not take is not kept: the list is what the next start will find.
TEST_F(Register, AReasonTheFileCannotTakeIsNotKept)
{
    const QString path = dir.filePath(QStringLiteral("izinSekli.ods"));
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be: it cannot be written
    LeaveReasons reasons(path);
    const QStringList before = reasons.items();
    // Drops anything reported while the list was being loaded from the folder, so that the error
    // checked below comes from add.
    prompts->clear();
    EXPECT_FALSE(reasons.add(QStringLiteral("Evlilik")));
    EXPECT_EQ(reasons.items(), before);
    ASSERT_FALSE(prompts->records().empty());
    EXPECT_EQ(prompts->records().back().kind, QStringLiteral("error"));
    // A removal has to be written too, so it fails in the same way and the list keeps its first
    // item.
    EXPECT_FALSE(reasons.removeAt(0));
    EXPECT_EQ(reasons.items(), before);
}

TEST_F(Register, ReasonsFile)
{
    const QString path = dir.filePath(QStringLiteral("izinSekli.ods"));
    LeaveReasons reasons(path);
    // With no file at the path, the list starts from the defaults.
    EXPECT_EQ(reasons.items(), defaultReasons());
    // The common reasons of a register are there out of the box.
    EXPECT_TRUE(reasons.items().contains(QStringLiteral("Ücretsiz İzin")));
    EXPECT_TRUE(reasons.items().contains(QStringLiteral("Yıllık İzin")));
    // "Hastalık" is already there and the comparison ignores case. The refusal comes before any
    // writing, so the file still does not exist afterwards.
    EXPECT_FALSE(reasons.add(QStringLiteral("hastalık")));
    EXPECT_EQ(prompts->lastText(), QString::fromUtf8(kMsgReasonExists));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(reasons.add(QStringLiteral("Evlilik")));
    // A second object reads the list from disk, which shows that add saved the whole list and not
    // only the new reason.
    LeaveReasons next(path);
    ASSERT_EQ(next.items().size(), defaultReasons().size() + 1);
    EXPECT_EQ(next.items().last(), QStringLiteral("Evlilik"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("Evlilik\r\n"));
    // Closed before the removals below, each of which writes the same file again.
    f.close();
    while (!next.items().isEmpty())
        next.removeAt(0);
    // An emptied list leaves a file of 0 bytes. Reading it gives an empty list, unlike a missing
    // file, which brings the defaults.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(LeaveReasons(path).items().isEmpty());
}

// Another copy deletes a person's card while a leave of him, or a correction of it, is being
// saved (a real second process holding the deletion until this save waits for the company
// file): the save waits, finds the card gone and is refused naming him; the leave file is as
// it was.
struct RegisterBesideCompany : test::AnnualFixture {};

TEST_F(RegisterBesideCompany, ALeaveOfAPersonDeletedMeanwhileWaitsAndIsRefusedNamingHim)
{
    const int pid = stored(person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"), 7));
    const Row card = saver().load(pid);
    const QString pkod = card.text(QStringLiteral("pkod"));
    const int perno = int(card.integer(QStringLiteral("perno")));
    // This register also gets the company database, where save can look for the person's card. The
    // Register fixture builds its own without one.
    LeaveRegister reg(leaveDb, db);
    LeaveEntry first;
    first.perno = perno;
    first.first = first.processed = QDate(2024, 3, 4);
    first.last = QDate(2024, 3, 5);
    first.workdays = 2;
    first.payrollMonth = WorkingPeriod::monthName(3);
    const qint64 izid = reg.save(first, card);
    ASSERT_GT(izid, 0) << prompts->lastText().toStdString();
    LeaveEntry correction = first;
    correction.izid = izid;
    // Changes the stored figure from 2 to 1, so a correction that slipped through would show in
    // the comparison of izin_isgunu.
    correction.workdays = 1;
    for (const LeaveEntry& e : {first, correction}) {
        SCOPED_TRACE(e.izid > 0 ? "correction" : "new leave");
        // The leave file as sorted "izid:workdays" texts, for instance "1:2". This reveals an
        // appended row as well as a changed one.
        const QStringList before = [&] {
            QStringList rows;
            for (const Row& r : reg.store().list())
                rows << r.text(QStringLiteral("izid")) + u':' + r.text(QStringLiteral("izin_isgunu"));
            return rows;
        }();
        {
            // The block ends the other process's write before the leave file is read again.
            // holding() is checked first, because a save made before the deletion is held would
            // meet no lock and prove nothing.
            test::HeldWrite other("AnnualLeaveOtherCopy.HeldWriteChild", dir.filePath(QStringLiteral("F1.db")),
                                  {QStringLiteral("DELETE FROM pers WHERE pkod = '%1'").arg(pkod)});
            ASSERT_TRUE(other.holding()) << other.output().toStdString();
            prompts->clear();
            EXPECT_EQ(reg.save(e, card), 0);
            EXPECT_GT(other.waits(), 0) << "the save never waited for the company file";
            EXPECT_TRUE(other.finishedWell()) << other.output().toStdString();
        }
        EXPECT_EQ(prompts->lastText(), personGoneMessage(pkod, QStringLiteral("Ayşe Kaya")));
        QStringList after;
        for (const Row& r : reg.store().list())
            after << r.text(QStringLiteral("izid")) + u':' + r.text(QStringLiteral("izin_isgunu"));
        EXPECT_EQ(after, before);
        stored(person(QStringLiteral("Ayşe"), QStringLiteral("Kaya"), perno)); // the card back for the next case
    }
}

} // namespace
