/*
 * Puts entries straight into the time-clock register of a fixture database, builds the day report
 * from them and checks its lines, totals, title and refusals. The same report then goes through
 * dayReportWorkbook, where the place of headings and sums is checked cell by cell. Two tests stand
 * apart from the report: the late and early marks work on a row that is never stored, and the
 * person list reads the company database.
 */
#include "timekeeping/clock_reports.h"

#include "timekeeping_fixture.h"

using namespace velmora;
using namespace velmora::timekeeping;

namespace {

struct ClockReports : test::TimekeepingFixture {
    void entry(int perno, const QString& adi, const QString& soyadi, const QDate& day, double hours,
               double overtime = 0, const QString& workplace = {})
    {
        Row r{{u"perno"_qs, perno}, {u"pkod"_qs, QStringLiteral("P%1").arg(perno)}, {u"adi"_qs, adi},
              {u"soyadi"_qs, soyadi}, {u"ise_gelis_tarihi"_qs, day}, {u"gunluk_calis_saat_number"_qs, hours},
              {u"isyeri"_qs, workplace}};
        // Without overtime the field is left out of the row, so the overtime report also meets
        // entries that have no value there.
        if (overtime > 0)
            r.set(u"fazla_mesai_saat_number"_qs, overtime);
        RowStore(clockDb, registerTableDef()).insert(r);
    }
};

TEST_F(ClockReports, RangeLimits)
{
    const QDate first(2024, 1, 1);
    // Both ends count: adding 249 days makes a range of 250 days, the longest accepted, and one
    // more is refused.
    EXPECT_EQ(reportRangeRefusal(first, first.addDays(249)), QString());
    EXPECT_EQ(reportRangeRefusal(first, first.addDays(250)), kMsgRangeTooLong);
    EXPECT_EQ(reportRangeRefusal(first, first.addDays(-1)), kMsgStartAfterEnd);
    const DayReport r = buildDayReport(clockDb, first, first.addDays(249), ReportMode::WorkedHours, {}, 225);
    // Three leading columns, 250 days and two closing columns make 255. The first day therefore
    // stands at index 3 and the last column at 254.
    EXPECT_EQ(r.columns.size(), 255);
    EXPECT_EQ(r.columns[3], u"01_01_2024"_qs);
    EXPECT_EQ(r.columns[254], u"Toplam_Gun"_qs);
}

// Lines are split by person and name together: number 1 appears twice because the surname changed.
// With a range of one day only the first entry counts, so its total is 8.5 and the 7.0 of the next
// day stays out.
TEST_F(ClockReports, OneDayEqualsTheTotalAndNamesSplitLines)
{
    const QDate day(2024, 6, 12);
    entry(1, u"Ali"_qs, u"Kaya"_qs, day, 8.5, 1.5);
    entry(1, u"Ali"_qs, u"Kaya"_qs, day.addDays(1), 7.0);
    entry(1, u"Ali"_qs, u"Yılmaz"_qs, day.addDays(2), 6.0);      // surname changed between rows
    entry(2, u"Veli"_qs, u"Can"_qs, day.addDays(30), 8.0);      // outside the range
    const DayReport r = buildDayReport(clockDb, day, day, ReportMode::WorkedHours, {}, 225);
    ASSERT_EQ(r.columns.size(), 6);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].name, u"Ali Kaya"_qs);
    EXPECT_EQ(r.lines[0].days[0], 8.5);
    EXPECT_EQ(r.lines[0].total, r.lines[0].days[0]);
    // With 225 as the last argument a day is worth 7.5 hours, a thirtieth of it.
    EXPECT_EQ(r.lines[0].dayEquivalent, 8.5 / 7.5);
    EXPECT_EQ(r.lines[1].name, u"Ali Yılmaz"_qs);
    EXPECT_EQ(r.lines[2].total, 0.0) << "listed with 0 when all rows lie outside";

    const DayReport overtime = buildDayReport(clockDb, day, day.addDays(2), ReportMode::Overtime, {}, 225);
    EXPECT_EQ(overtime.lines[0].total, 1.5);
    EXPECT_EQ(overtime.title, u"GÜNLÜK FAZLA MESAİ RAPORU"_qs);

    // With 0 no day length can be derived, so the day equivalent has no value instead of a
    // division by zero.
    const DayReport noHours = buildDayReport(clockDb, day, day, ReportMode::WorkedHours, {}, 0);
    EXPECT_FALSE(noHours.lines[0].dayEquivalent.has_value());
    EXPECT_EQ(noHours.lines[0].total, 8.5) << "the rest of the report is shown";
}

TEST_F(ClockReports, WorkplaceRestrictionOnlyWhenTicked)
{
    const QDate day(2024, 6, 12);
    entry(1, u"Ali"_qs, u"Kaya"_qs, day, 8.0, 0, u"Merkez"_qs);
    entry(2, u"Veli"_qs, u"Can"_qs, day, 8.0, 0, u"Şube"_qs);
    DayFilter f;
    f.workplace = u"Merkez"_qs;
    // A workplace that is filled in but not ticked changes nothing: both persons are listed. Once
    // ticked, it limits the lines and is added to the title.
    EXPECT_EQ(buildDayReport(clockDb, day, day, ReportMode::WorkedHours, f, 225).lines.size(), 2u);
    f.workplaceOn = true;
    const DayReport r = buildDayReport(clockDb, day, day, ReportMode::WorkedHours, f, 225);
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.title, u"GÜNLÜK GELİŞ/GİDİŞ RAPORU - Merkez"_qs);
}

// The marks compare with the planned times to the minute: 09:01 against 09:00 is late and 17:59
// against 18:00 is early, while equal times give neither mark.
TEST_F(ClockReports, LateAndEarlyMarks)
{
    Row r{{u"ise_gelis_saati"_qs, at(9, 1)}, {u"nor_ise_gelis_saati"_qs, at(9, 0)},
          {u"isten_cikis_saati"_qs, at(18, 0)}, {u"nor_isten_cikis_saati"_qs, at(18, 0)}};
    EXPECT_TRUE(lateArrival(r));
    EXPECT_FALSE(earlyExit(r));
    r.set(u"ise_gelis_saati"_qs, at(9, 0));
    r.set(u"isten_cikis_saati"_qs, at(17, 59));
    EXPECT_FALSE(lateArrival(r));
    EXPECT_TRUE(earlyExit(r));
}

// The edge is the first day of the month: somebody who left on 31 May is hidden in June, somebody
// who left on 1 June is still listed. With the third argument false, both come back.
TEST_F(ClockReports, PersonListHidesLeaversBeforeTheMonth)
{
    employ(1, u"Ali"_qs, u"Kaya"_qs, QDate(2024, 1, 1), QDate(2024, 5, 31));
    employ(2, u"Veli"_qs, u"Can"_qs, QDate(2024, 1, 1), QDate(2024, 6, 1));
    const WorkingPeriod june(2024, 6);
    const std::vector<Row> shown = reportPersons(db, false, true, june);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text(u"adi"_qs), u"Veli"_qs);
    EXPECT_EQ(reportPersons(db, false, false, june).size(), 2u);
}

TEST_F(ClockReports, WorkbookEndsWithSums)
{
    const QDate day(2024, 6, 12);
    entry(1, u"Ali"_qs, u"Kaya"_qs, day, 8.5);
    entry(2, u"Veli"_qs, u"Can"_qs, day.addDays(1), 7.25);
    const DayReport r = buildDayReport(clockDb, day, day.addDays(1), ReportMode::WorkedHours, {}, 225);
    const XlsxWriter book = dayReportWorkbook(r, u"Firma"_qs);
    EXPECT_EQ(book.textAt(0, 0), u"Firma"_qs);
    EXPECT_EQ(book.textAt(2, 0), u"Pers. No"_qs);
    EXPECT_EQ(book.textAt(2, 1), u"Kodu"_qs);
    EXPECT_EQ(book.textAt(2, 2), u"Adı ve Soyadı"_qs);
    EXPECT_EQ(book.textAt(2, 3), u"12_06_2024"_qs);
    EXPECT_TRUE(book.cell(2, 0)->style.bold);
    EXPECT_EQ(book.lastRow(), 6);
    // Writer indexes count from 0 and formulas from 1: the two persons are in rows 3 and 4, hence
    // F4:F5, and column F follows three leading columns and two days. The cell also carries the
    // computed number, 8.5 + 7.25 = 15.75, beside its formula.
    EXPECT_EQ(book.textAt(6, 5), u"=SUM(F4:F5)"_qs);
    EXPECT_EQ(book.cell(6, 5)->number, 15.75);
    EXPECT_EQ(book.cell(6, 3)->number, 8.5);
}

} // namespace
