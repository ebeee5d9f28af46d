/*
 * Checks the release, notice, dismissal and resignation letters, together with the length of
 * service they print and the room a long exit reason needs on the page. The table tests call
 * releaseWorkingPeriod and noticePeriod directly with dates at the edges, and the letter tests
 * then run whole items on an EndingFile and compare the memo texts. The letters ask no question,
 * so no answers are queued here. Two short tests at the end cover the lookup of an item by its
 * index and the sum of daily leave, which has a database of its own.
 */
#include "ending_fixture.h"

#include "common/rounding.h"
#include "documents/ending_texts.h"
#include "leave/leave_schema.h"
#include "reporting/page_painter.h"
#include "reporting/report.h"
#include "test_support.h"

#include <QRegularExpression>

using namespace velmora;
using namespace velmora::documents;

namespace {

QString el(const char* s) { return QString::fromUtf8(s); }

// The name sits in the base type, so a table entry starts with a braced name of its own before the
// dates. CaseName makes the test name from it.
struct ElPeriodCase : test::NamedCase {
    QDate entry, end;
    const char* text;
};
class ElWorkingPeriod : public ::testing::TestWithParam<ElPeriodCase> {};

} // namespace

TEST_P(ElWorkingPeriod, Text)
{
    const auto& c = GetParam();
    EXPECT_EQ(releaseWorkingPeriod(c.entry, c.end), el(c.text));
}

// The end day counts as worked. From 10.05.2019 one year and 11 months lead up to 09.04.2021, and
// 10 to 20 April adds 11 days. From 20.05.2019 one year and 7 months lead up to 19.12.2020, and 20
// December to 10 January adds 22 days. One day less than 31.10.2024 turns 8 months and 0 days into
// 7 months and 30 days.
INSTANTIATE_TEST_SUITE_P(Table, ElWorkingPeriod, ::testing::Values(
    // 31.01–29.02.2020 is the first month; 01.03 is one day more.
    ElPeriodCase{{"a_month_and_a_day_over_february_of_a_leap_year"}, QDate(2020, 1, 31), QDate(2020, 3, 1), "0 Yıl 1 Ay 1 Gün "},
    ElPeriodCase{{"first_to_last_day_of_months_is_whole_months"}, QDate(2022, 3, 1), QDate(2024, 10, 31), "2 Yıl 8 Ay 0 Gün "},
    ElPeriodCase{{"a_day_short_of_whole_months"}, QDate(2022, 3, 1), QDate(2024, 10, 30), "2 Yıl 7 Ay 30 Gün "},
    ElPeriodCase{{"no_borrow_at_zero_days"}, QDate(2015, 3, 15), QDate(2016, 3, 14), "1 Yıl 0 Ay 0 Gün "},
    ElPeriodCase{{"months_borrow_a_year"}, QDate(2019, 5, 10), QDate(2021, 4, 20), "1 Yıl 11 Ay 11 Gün "},
    ElPeriodCase{{"january_borrows_december"}, QDate(2019, 5, 20), QDate(2021, 1, 10), "1 Yıl 7 Ay 22 Gün "}),
    test::CaseName());

// Whatever the dates, the days printed are fewer than a month, and a service from the first
// day of a month to the last day of a month is whole months.
TEST(ElWorkingPeriodWalk, DaysAreFewerThanAMonth)
{
    const QRegularExpression text(QStringLiteral("^(\\d+) Yıl (\\d+) Ay (\\d+) Gün $"));
    // Two full years of entry dates, one of them a leap year, so each day of a month and both
    // lengths of February occur as a start.
    for (QDate entry(2019, 1, 1); entry <= QDate(2020, 12, 31); entry = entry.addDays(1)) {
        // Steps of seven months, 0 to 28, reach ends in different seasons and in later years.
        for (int monthsLater = 0; monthsLater <= 30; monthsLater += 7) {
            const QDate monthStart = QDate(entry.year(), entry.month(), 1).addMonths(monthsLater);
            // First day, last day and the fifteenth of the month. In the entry's own month some of
            // these fall before the entry and are skipped below.
            for (const QDate& end : {monthStart, monthStart.addDays(monthStart.daysInMonth() - 1), monthStart.addDays(14)}) {
                if (end < entry)
                    continue;
                const QString printed = releaseWorkingPeriod(entry, end);
                const auto m = text.match(printed);
                ASSERT_TRUE(m.hasMatch()) << printed.toStdString();
                const int months = m.captured(2).toInt(), days = m.captured(3).toInt();
                EXPECT_LT(months, 12) << printed.toStdString();
                // Thirty days can be printed, as in the table above, so the limit is 31 and not
                // 30.
                EXPECT_LT(days, 31) << entry.toString(Qt::ISODate).toStdString() << " " << end.toString(Qt::ISODate).toStdString();
                if (entry.day() == 1 && end.day() == end.daysInMonth()) {
                    EXPECT_EQ(days, 0) << entry.toString(Qt::ISODate).toStdString() << " " << end.toString(Qt::ISODate).toStdString();
                }
            }
        }
    }
}

// Follows the same dates as a row of the table through the item and its form, to show that the
// printed memo uses that count.
TEST(ElRelease, PrintsWholeMonthsOfAServiceEndingOnAMonthsLastDay)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2022, 3, 1)}, {el("cikis_tarihi"), QDate(2024, 10, 31)}});
    const auto r = releaseItem(f.input(person, QDate(2024, 10, 31)));
    ASSERT_TRUE(r.report);
    EXPECT_EQ(test::memoText(*r.report, el("Memo42")), el("2 Yıl 8 Ay 0 Gün "));
}

TEST(ElRelease, WithoutExitTheDocumentDateStands)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2019, 5, 10)}});
    // The card has no exit date, so 20.04.2021 from the input appears as the leaving date, ends
    // the service and stands in the statement.
    auto in = f.input(person, QDate(2021, 4, 20));
    in.exitReasonText = el("04 - Belirsiz süreli iş sözleşmesinin işveren tarafından haklı sebep bildirilmeden feshi");
    const auto r = releaseItem(in);
    ASSERT_TRUE(r.report);
    EXPECT_EQ(test::memoText(*r.report, el("Memo38")), el("20.04.2021"));
    EXPECT_EQ(test::memoText(*r.report, el("Memo42")), el("1 Yıl 11 Ay 11 Gün "));
    EXPECT_EQ(test::memoText(*r.report, el("Memo45")), in.exitReasonText);
    const QString statement = test::memoText(*r.report, el("Memo17"));
    EXPECT_TRUE(statement.startsWith(el("        10.05.2019 tarihinden bu güne kadar çalıştığım Deneme Tekstil A.Ş.' den "
                                        "ayrılış tarihim olan 20.04.2021 tarihine kadar"))) << statement.toStdString();
    EXPECT_TRUE(statement.endsWith(el("Deneme Tekstil A.Ş.'ni tekmil alacaklarımdan tam bir şekilde ibra eylerim.")));
    EXPECT_EQ(test::memoText(*r.report, el("Memo61")), el("Atatürk Cad. 1\nÇankaya / Ankara"));
}

TEST(ElRelease, WorkplaceBlockAndLiteralNames)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2019, 5, 10)}, {el("cikis_tarihi"), QDate(2021, 4, 20)}});
    auto in = f.input(person);
    // The name looks like a field reference of the template. Were it evaluated, the identity
    // number from the card would be printed in its place.
    in.company.set(el("firmaadi"), el("[ffTable1.\"tckimlik\"] Ltd."));
    in.workplaceBased = true;
    const auto r = releaseItem(in);
    ASSERT_TRUE(r.report);
    // The address now comes from the workplace row of the fixture and not from the company.
    EXPECT_EQ(test::memoText(*r.report, el("Memo61")), el("Sanayi Cad. 5 Kartal / İstanbul"));
    // The workplace number and its note are joined without a blank: "... 034 01" and "55-000".
    EXPECT_EQ(test::memoText(*r.report, el("Memo18")), el("2 1234 01 01 1234567 034 0155-000"));
    // A bracket in a company name prints as it stands.
    EXPECT_TRUE(test::memoText(*r.report, el("Memo17")).contains(el("[ffTable1.\"tckimlik\"] Ltd.' den")));
}

TEST(ElRelease, NewReleaseAddsThePaidTotal)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2019, 5, 10)},
                                              {el("cikis_tarihi"), QDate(2021, 4, 20)},
                                              {el("odenen_kidem_tazminati"), 50000.0},
                                              {el("odenen_ihbar_tutari"), 12345.5}});
    const auto r = releaseTotalItem(f.input(person));
    ASSERT_TRUE(r.report);
    // The two stored payments added up: 50,000 + 12,345.50.
    EXPECT_EQ(test::memoText(*r.report, el("Memo48")), el("62.345,50"));
    EXPECT_EQ(test::memoText(*r.report, el("Memo38")), el("20.04.2021"));
    const Row none = f.addPerson(el("P2"), {{el("giris_tarihi"), QDate(2019, 5, 10)}});
    // With nothing paid the memo stays blank; it does not show a zero.
    EXPECT_EQ(test::memoText(*releaseTotalItem(f.input(none)).report, el("Memo48")), QString());
}

// The document date is the default of 2025, so the payroll of April 2023 can be found only by the
// exit date. The total takes payments after tax: 50,000 − 379.50, plus 10,000 − 1,500 − 75.90,
// plus the net pay of 17,000, which is 75,044.60.
TEST(ElRelease, ExitMonthPaymentsOfAnotherYear)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2019, 5, 10)},
                                              {el("cikis_tarihi"), QDate(2023, 4, 20)},
                                              {el("odenen_kidem_tazminati"), 50000.0},
                                              {el("kidem_tazminati_dv"), 379.5},
                                              {el("odenen_ihbar_tutari"), 10000.0},
                                              {el("ihbar_tazminati_gv"), 1500.0},
                                              {el("ihbar_tazminati_dv"), 75.9}});
    f.addPayroll(el("P1"), el("202304"), {{el("brut_hakedis"), 20000.0}, {el("kesinti_toplami"), 3000.0},
                                          {el("net_hakedis"), 17000.0}, {el("mesai_tutari"), 500.0}});
    // Without an attendance row the whole gross earned is on "Ücret".
    ReleasePayments pay = releasePayments(f.db, person);
    EXPECT_TRUE(pay.payrollFound);
    EXPECT_EQ(pay.wage, el("20.000,00"));
    EXPECT_EQ(pay.restDays, QString());
    EXPECT_EQ(toKurus(pay.total), toKurus(50000 - 379.5 + 10000 - 1575.9 + 17000));

    // The attendance row splits the gross of 20,000 at 1,000 a day: 14 normal days and 1 of
    // ucizinli make the wage of 15,000, 4 rest days make 4,000 and 1 holiday makes 1,000. The
    // overtime of 500 comes from the payroll row and is not part of that split.
    RowStore(f.db, el("aypuantaj")).insert(Row{{el("personel_kodu"), el("P1")}, {el("bordro_ay"), el("202304")},
                                               {el("normal_gun"), 14}, {el("ucizinli"), 1}, {el("tatil_gun"), 4},
                                               {el("ntoplam"), 1.0}, {el("htoplam"), 0.0}});
    pay = releasePayments(f.db, person);
    EXPECT_EQ(pay.wage, el("15.000,00"));
    EXPECT_EQ(pay.restDays, el("4.000,00"));
    EXPECT_EQ(pay.holidays, el("1.000,00"));
    EXPECT_EQ(pay.overtime, el("500,00"));

    const auto r = releasePaymentsItem(f.input(person));
    ASSERT_TRUE(r.report);
    EXPECT_EQ(test::memoText(*r.report, el("Memo66")), el("15.000,00"));
    EXPECT_EQ(test::memoText(*r.report, el("Memo48")), el("75.044,60"));
    EXPECT_EQ(test::memoText(*r.report, el("Memo42")), el("3 Yıl 11 Ay 11 Gün "));
}

// Unlike the plain release, this letter does not fall back on the document date: it refuses, since
// its payments are tied to the exit month.
TEST(ElRelease, PaymentsNeedAnExitDate)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2019, 5, 10)}});
    EXPECT_FALSE(releasePaymentsItem(f.input(person)).report);
    EXPECT_EQ(f.prompts->lastText(), kEndingNeedsExitDate);
}

namespace {
struct ElLetterCase : test::NamedCase {
    QDate documentDate;
    int days;
};
class ElNoticeLetter : public ::testing::TestWithParam<ElLetterCase> {};
} // namespace

TEST_P(ElNoticeLetter, SameDaysAsTheNoticeForm)
{
    const auto& c = GetParam();
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2020, 3, 15)}});
    const auto r = noticeLetterItem(f.input(person, c.documentDate));
    ASSERT_TRUE(r.report);
    const QString letter = test::memoText(*r.report, el("Memo17"));
    // The number of days in the sentence must be the one noticePeriod gives for the same dates,
    // which the last check of this test compares with the table.
    EXPECT_TRUE(letter.contains(el("gereğince %1 günlük ihbar süreniz").arg(c.days))) << letter.toStdString();
    EXPECT_TRUE(letter.endsWith(el("TEBLİĞ TARİHİ: ") + c.documentDate.toString(el("dd.MM.yyyy"))));
    EXPECT_EQ(noticePeriod(QDate(2020, 3, 15), c.documentDate).days, c.days);
}

// Service starts on 15.03.2020 and the end day counts. 14.09.2020 completes six months and already
// gives 28 days, and 14.09.2021 completes 18 months and gives 42. The last step differs:
// 14.03.2023 completes three years but still gives 42, and 56 comes a day later.
INSTANTIATE_TEST_SUITE_P(Table, ElNoticeLetter, ::testing::Values(
    ElLetterCase{{"13_september_2020"}, QDate(2020, 9, 13), 14},
    ElLetterCase{{"14_september_2020"}, QDate(2020, 9, 14), 28},
    ElLetterCase{{"14_september_2021"}, QDate(2021, 9, 14), 42},
    ElLetterCase{{"14_march_2023"}, QDate(2023, 3, 14), 42},
    ElLetterCase{{"15_march_2023"}, QDate(2023, 3, 15), 56}),
    test::CaseName());

// Two dates must not be mixed up: the exit date of 30.04.2023 stands in the sentence, and the
// document date of 15.03.2023 is the date of delivery at the end.
TEST(ElLetters, NoticeLetterNamesTheExitDate)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2020, 3, 15)}, {el("cikis_tarihi"), QDate(2023, 4, 30)}});
    const auto r = noticeLetterItem(f.input(person, QDate(2023, 3, 15)));
    const QString letter = test::memoText(*r.report, el("Memo17"));
    EXPECT_TRUE(letter.startsWith(el("Sayın, Ayşe Yılmaz\n\n15.03.2020 tarihinden bu yana çalışmakta olduğunuz Deneme Tekstil A.Ş. "
                                     "ünvanlı işyerimiz ile olan iş akdiniz 30.04.2023 tarihi itibariyle feshedilmiştir.\n\n")))
        << letter.toStdString();
    EXPECT_TRUE(letter.endsWith(el("TEBLİĞ TARİHİ: 15.03.2023")));
}

TEST(ElLetters, DismissalAndResignation)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2020, 3, 15)}});
    auto in = f.input(person, QDate(2023, 3, 15));
    auto r = dismissalItem(in);
    ASSERT_TRUE(r.report);
    EXPECT_EQ(test::memoText(*r.report, el("Memo2")), el("TEBLİĞ TARİHİ:15.03.2023"));
    // Without an exit date the letter leaves dots to be filled in by hand; the document date is
    // not put in their place.
    EXPECT_EQ(test::memoText(*r.report, el("Memo1")),
              el("15.03.2020 tarihinden bu yana çalışmakta olduğunuz Deneme Tekstil A.Ş. ünvanlı işyerimiz ile olan iş akdiniz "
                 ".../.../...... tarihi itibariyle feshedilmiştir."));
    in.printDocumentDate = false;
    r = dismissalItem(in);
    // The date is worked out when the report is laid out, not when the item builds it. Setting the
    // print time in between therefore decides it, and the test does not depend on the clock.
    r.report->setPrintTime(QDateTime(QDate(2023, 3, 17), QTime(9, 0)));
    EXPECT_EQ(test::memoText(*r.report, el("Memo2")), el("TEBLİĞ TARİHİ:17.03.2023"));

    // Changes only the row in the input. The letter shows the new exit date, so the item takes it
    // from there and not from the file.
    in.person.set(el("cikis_tarihi"), QDate(2023, 4, 30));
    r = resignationItem(in);
    r.report->setPrintTime(QDateTime(QDate(2023, 3, 17), QTime(9, 0)));
    EXPECT_EQ(test::memoText(*r.report, el("Memo1")), el("17.03.2023"));
    EXPECT_EQ(test::memoText(*r.report, el("Memo17")),
              el("Ben Ayşe Yılmaz (TC:12345678901), 15.03.2020  tarihinde çalışmaya başladığım işyerinizden 30.04.2023 tarihi "
                 "itibarı ile iş aktini tek taraflı olarak feshettiğimi ve gereğinin yapılmasını bilgilerinize arz ederim."));
    // Printing no date goes before the other date setting, which is still off here.
    in.printNoDate = true;
    EXPECT_EQ(test::memoText(*resignationItem(in).report, el("Memo1")), QString());
}

TEST(ElLetters, ItemsByIndex)
{
    EXPECT_EQ(endingItem(6), &severanceItem);
    EXPECT_EQ(endingItem(34), &releasePaymentsItem);
    // An index without an ending document gives a null pointer, so a caller has to check before
    // calling the item.
    EXPECT_EQ(endingItem(9), nullptr);
}

TEST(ElFinders, LeaveDaysByCode)
{
    // As in the fixture, the tables are registered before the file is opened. The directory is
    // declared first so that it is removed last, after the database is closed.
    leave::registerLeaveTables();
    QTemporaryDir dir;
    ScopedDatabase file(dir.filePath(el("PTakipF1.db")), DbKind::Leave, OpenMode::CreateIfMissing);
    RowStore store(file.db(), leave::kRegisterTable);
    store.insert(Row{{el("pkod"), el("P1")}, {el("izin_gun"), 2}, {el("izin_saat"), 3.0}});
    store.insert(Row{{el("pkod"), el("P1")}, {el("izin_gun"), 5}});
    store.insert(Row{{el("pkod"), el("P2")}, {el("izin_gun"), 8}});
    // Only whole days are summed, 2 + 5; the three hours of the first row add nothing, and the row
    // of the other person stays out.
    EXPECT_EQ(missingDaysFromDailyLeave(file.db(), el("P1")), 7);
    EXPECT_EQ(missingDaysFromDailyLeave(file.db(), el("P3")), 0);
}

// The exit reason of the three release letters takes two lines when it is long: the laid-out
// page gives its memo the room of both, and the statement and everything under the reason
// start below it.
TEST(ElRelease, LongExitReasonHoldsItsLinesAboveTheStatement)
{
    test::EndingFile f;
    const Row person = f.addPerson(el("P1"), {{el("giris_tarihi"), QDate(2019, 5, 10)}, {el("cikis_tarihi"), QDate(2021, 4, 20)}});
    auto in = f.input(person);
    in.exitReasonText = el("31- Borçlar Kanunu, Sendikalar Kanunu, Grev ve Lokavt Kanunu kapsamında kendi istek ve kusuru "
                           "dışında fesih");
    for (const auto item : {&releaseItem, &releaseTotalItem, &releasePaymentsItem}) {
        const auto r = item(in);
        ASSERT_TRUE(r.report);
        // Kept in a variable for the whole pass, because the two pointers below refer to items
        // inside it. The loops take items by reference for the same reason.
        const reporting::RenderedDocument doc = r.report->prepare();
        ASSERT_FALSE(doc.pages.empty());
        const reporting::RenderedItem* reason = nullptr;
        const reporting::RenderedItem* statement = nullptr;
        for (const auto& band : doc.pages[0].bands)
            for (const auto& it : band.items) {
                if (it.name == el("Memo45"))
                    reason = &it;
                if (it.name == el("Memo17"))
                    statement = &it;
            }
        ASSERT_TRUE(reason && statement);
        const QString title = doc.title;
        EXPECT_EQ(reason->text, in.exitReasonText);
        // First the text is shown to need more than one line, or the checks on room below would
        // prove nothing.
        EXPECT_GT(memoTextHeight(*reason), 5.5) << title.toStdString() << ": the reason takes two lines";
        // The small allowance takes up rounding in the layout sums, so a memo that fits exactly
        // still passes.
        EXPECT_LE(memoTextHeight(*reason), reason->rect.height() + 1e-9) << title.toStdString();
        EXPECT_LE(reason->rect.bottom(), statement->rect.top()) << title.toStdString();
        // Nothing else stands in the reason's place.
        for (const auto& band : doc.pages[0].bands)
            for (const auto& it : band.items) {
                // Items that start level with the reason, within one unit of its top, are left
                // out, as they may stand beside it. What starts lower must not reach into its
                // rectangle.
                if (&it != reason && it.rect.top() >= reason->rect.top() + 1) {
                    EXPECT_FALSE(it.rect.intersects(reason->rect)) << title.toStdString() << ": " << it.name.toStdString();
                }
            }
    }
}
