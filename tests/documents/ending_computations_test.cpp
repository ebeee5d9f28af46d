/*
 * Checks the severance and notice computations of the ending documents from end to end. A test
 * builds a company file with EndingFile, queues the answer to the store question, runs
 * severanceItem or noticeItem, and then reads the printed memos, the recorded prompts and the
 * stored row. The answer has to be queued before the item runs, because the question is asked
 * inside that call. An exit date on the card brings the question up; without one the document date
 * ends the service and nothing is asked. The last test covers the sum of missing days from payroll
 * rows.
 */
#include "ending_fixture.h"

#include "common/rounding.h"

#include <QLocale>
#include <QRegularExpression>

using namespace velmora;
using namespace velmora::documents;

namespace {
const QString kEcPid = QStringLiteral("pid");
// The literals are UTF-8 bytes, so Turkish letters in names and expected texts survive only when
// decoded as such.
QString ec(const char* s) { return QString::fromUtf8(s); }
} // namespace

// The wage of 60,000 is printed, but the sum is worked on the ceiling of 46,655.43 in Memo44. Both
// end days count: eight years run to 30.06.2024, and 01.07.2024 to 31.01.2025 is 215 days.
// 46,655.43 × 8 + 46,655.43 × 215 / 365 = 400,725.41; stamp tax at 7.59 per thousand is 3,041.51,
// which leaves 397,683.90.
TEST(EcSeveranceItem, CappedFormAndStoringOnYes)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2016, 7, 1)},
                                              {ec("cikis_tarihi"), QDate(2025, 1, 31)},
                                              {ec("aldigi_ucret_brut"), 60000.0}});
    // A second card with the same entry date, there to show that storing touches the one person's
    // row and no other.
    const Row other = f.addPerson(ec("P2"), {{ec("giris_tarihi"), QDate(2016, 7, 1)}, {ec("aldigi_ucret_brut"), 1000.0}});
    f.prompts->queueAnswer(Answer::Yes);
    const auto r = severanceItem(f.input(person));
    ASSERT_TRUE(r.report);
    EXPECT_EQ(test::memoText(*r.report, ec("Memo18")), ec("60.000,00"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo44")), ec("46.655,43"));
    // The total is in calendar days: 8 × 365 + 215 is 3135, and the leap days of 2020 and 2024
    // make it 3137.
    EXPECT_EQ(test::memoText(*r.report, ec("Memo45")), ec("8 Yıl - 215 Gün (Toplam 3137 Gün)"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo46")), ec("400.725,41"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo47")), ec("3.041,51"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo48")), ec("397.683,90"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo38")), ec("31.01.2025"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo20")), ec("31.01.2025"));
    // The nine number fields of the company row joined by hyphens, in the order in which company()
    // lists them.
    EXPECT_EQ(test::memoText(*r.report, ec("Memo72")), ec("2-1234-01-01-1234567-006-01-55-000"));
    EXPECT_EQ(f.prompts->lastText(), severanceStoreQuestion(400725.41, 3041.51));
    EXPECT_TRUE(f.prompts->lastText().contains(ec("Kıdem Tazminatı : 400.725,41 TL"))) << "shown before the question";
    EXPECT_EQ(r.stored, StoreOutcome::Stored);
    const Row saved = f.stored(person);
    // The gross amount is stored, not the net of 397,683.90; the tax goes to its own column.
    EXPECT_EQ(toKurus(saved.number(ec("odenen_kidem_tazminati"))), toKurus(400725.41));
    EXPECT_EQ(toKurus(saved.number(ec("kidem_tazminati_dv"))), toKurus(3041.51));
    EXPECT_TRUE(f.stored(other).isEmpty(ec("odenen_kidem_tazminati")));
}

// The printed severance and notice forms: every amount, whether the computation wrote it or the
// template formats a stored field (the gross wage), is grouped the one way ("120.205,48" beside
// "45.000,00").
TEST(EcSeveranceItem, EveryPrintedAmountIsGroupedAlike)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2016, 7, 1)},
                                              {ec("cikis_tarihi"), QDate(2025, 1, 31)},
                                              {ec("aldigi_ucret_brut"), 45000.0}});
    // Two answers, because both items ask once for a person with an exit date. The braced list of
    // the loop runs both items before the first pass of its body.
    f.prompts->queueAnswer(Answer::No);
    f.prompts->queueAnswer(Answer::No);
    // Deliberately looser than the next pattern: "120205,48" or "120 205,48" is picked out here as
    // an amount and then fails the grouping check. A leading digit is required, so a zero printed
    // as ",00" is passed over.
    const QRegularExpression amount(QStringLiteral("^-?[0-9][0-9 .]*,[0-9]{2}( TL)?$"));
    const QRegularExpression grouped(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}( TL)?$"));
    // True for the first result only, since the gross wage is demanded of the severance form
    // alone.
    bool severance = true;
    for (const auto& r : {severanceItem(f.input(person)), noticeItem(f.input(person))}) {
        ASSERT_TRUE(r.report);
        int amounts = 0;
        bool wage = false;
        const auto doc = r.report->prepare();
        for (int page = 0; page < int(doc.pages.size()); ++page)
            for (const QString& text : doc.pageTexts(page))
                for (const QString& line : text.split(u'\n')) {
                    // One text may hold several lines, and both patterns are anchored at each end,
                    // so lines are matched one by one without their outer blanks.
                    const QString t = line.trimmed();
                    if (!amount.match(t).hasMatch())
                        continue;
                    ++amounts;
                    wage = wage || t == ec("45.000,00");
                    EXPECT_TRUE(grouped.match(t).hasMatch()) << t.toStdString();
                }
        // Without a minimum, a form on which no text matched would pass unnoticed.
        EXPECT_GE(amounts, 4);
        if (severance) {
            EXPECT_TRUE(wage) << "the gross wage is printed";
        }
        severance = false;
    }
}

// The input row differs from the stored one, and storing must write just the computed columns;
// writing the whole input row back would save the new name too. Two years to 09.03.2023 and 11
// days to 20.03.2023 give 30,000 × 2 + 30,000 × 11 / 365 = 60,904.11, with 462.26 stamp tax.
TEST(EcSeveranceItem, PendingCardEditIsNeitherSavedNorLost)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2021, 3, 10)},
                                              {ec("cikis_tarihi"), QDate(2023, 3, 20)},
                                              {ec("aldigi_ucret_brut"), 30000.0}});
    auto in = f.input(person);
    in.person.set(ec("adi"), ec("Değişti")); // typed on the card, not saved
    f.prompts->queueAnswer(Answer::Yes);
    const auto r = severanceItem(in);
    ASSERT_TRUE(r.report);
    EXPECT_EQ(test::memoText(*r.report, ec("Memo45")), ec("2 Yıl - 11 Gün (Toplam 741 Gün)"));
    const Row saved = f.stored(person);
    EXPECT_EQ(saved.text(ec("adi")), ec("Ayşe"));
    EXPECT_EQ(toKurus(saved.number(ec("odenen_kidem_tazminati"))), toKurus(60904.11));
    EXPECT_EQ(toKurus(saved.number(ec("kidem_tazminati_dv"))), toKurus(462.26));
    // The input keeps the typed name as well, so the edit is still on the card after storing.
    EXPECT_EQ(in.person.text(ec("adi")), ec("Değişti"));
    // Only the two computed fields are handed back for the card to show.
    EXPECT_EQ(r.storedValues.toMap().keys(), (QStringList{ec("kidem_tazminati_dv"), ec("odenen_kidem_tazminati")}));
}

TEST(EcSeveranceItem, NoAndCancelStoreNothingAndNoExitAsksNothing)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2021, 3, 10)},
                                              {ec("cikis_tarihi"), QDate(2023, 3, 20)},
                                              {ec("aldigi_ucret_brut"), 30000.0}});
    for (Answer a : {Answer::No, Answer::Cancel}) {
        f.prompts->queueAnswer(a);
        const auto declined = severanceItem(f.input(person));
        // No prints the form without storing; Cancel stores nothing and prints nothing.
        EXPECT_EQ(declined.stored, a == Answer::No ? StoreOutcome::Declined : StoreOutcome::Cancelled);
        EXPECT_EQ(bool(declined.report), a == Answer::No);
        EXPECT_TRUE(f.stored(person).isEmpty(ec("odenen_kidem_tazminati")));
    }
    const Row staying = f.addPerson(ec("P3"), {{ec("giris_tarihi"), QDate(2021, 3, 10)}, {ec("aldigi_ucret_brut"), 30000.0}});
    // Drops the records of the two rounds above, so the empty list below speaks for the next call
    // alone.
    f.prompts->clear();
    // With no exit date the document date closes the service. It is the same 20.03.2023, so the
    // amount is the same as for a person who left that day.
    const auto r = severanceItem(f.input(staying, QDate(2023, 3, 20))); // a question would throw
    EXPECT_EQ(r.stored, StoreOutcome::NotAsked);
    EXPECT_TRUE(f.prompts->records().empty());
    ASSERT_TRUE(r.severance);
    EXPECT_EQ(toKurus(r.severance->amount), toKurus(60904.11));
}

// A refusal leaves the report empty and gives its reason as the last prompt. 10.03.2020 to
// 08.03.2021 is 364 days with both ends counted, one short of a year.
TEST(EcSeveranceItem, RefusalsComputeNothing)
{
    test::EndingFile f;
    const Row young = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2020, 3, 10)},
                                             {ec("cikis_tarihi"), QDate(2021, 3, 8)},
                                             {ec("aldigi_ucret_brut"), 30000.0}});
    auto r = severanceItem(f.input(young));
    EXPECT_FALSE(r.report);
    EXPECT_EQ(f.prompts->lastText(), kSeveranceUnderOneYear);

    const Row noEntry = f.addPerson(ec("P2"), {{ec("cikis_tarihi"), QDate(2021, 3, 8)}});
    EXPECT_FALSE(severanceItem(f.input(noEntry)).report);
    EXPECT_EQ(f.prompts->lastText(), kEndingNoEntryDate);

    // The service is long enough to pass the one-year check, so only the failing rates can stop
    // the items below.
    const Row person = f.addPerson(ec("P3"), {{ec("giris_tarihi"), QDate(2010, 3, 10)},
                                              {ec("cikis_tarihi"), QDate(2021, 3, 8)},
                                              {ec("aldigi_ucret_brut"), 30000.0}});
    auto in = f.input(person);
    const rates::RatesFailure failure{rates::RatesFailure::Kind::NoPeriod, WorkingPeriod(2021, 3), {}};
    // The lambda holds failure by reference, so failure has to live as long as the input is used.
    in.rates = [&](const WorkingPeriod&) -> rates::MonthParams { return failure; };
    for (auto item : {&severanceItem, &noticeItem}) {
        r = item(in);
        EXPECT_FALSE(r.report);
        EXPECT_EQ(f.prompts->lastText(), failure.message());
        EXPECT_TRUE(f.stored(person).isEmpty(ec("odenen_kidem_tazminati")));
        EXPECT_TRUE(f.stored(person).isEmpty(ec("odenen_ihbar_tutari")));
    }
}

TEST(EcSeveranceItem, SettingsOnTheForm)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2011, 3, 10)},
                                              {ec("aldigi_ucret_brut"), 30000.0},
                                              {ec("aldigi_ikramiye_say"), 3},
                                              {ec("bosnot3"), ec("D")}});
    // No exit date is on the card, so the item asks nothing and no answer is queued.
    auto in = f.input(person, QDate(2023, 3, 20));
    in.settings.mealAmount = 150;
    in.settings.mealDays = 1;
    in.settings.otherName = ec("Yol");
    in.settings.otherAmount = 40;
    in.settings.otherDays = 22;
    // Ten missing days move the start from 10.03.2011 to 20.03.2011. Up to 20.03.2023 that is 12
    // years and one day: 12 × 365, three leap days and the end day make 4384.
    in.settings.missingDays = 10;
    in.settings.missingDaysText = ec("10");
    in.printDocumentDate = false;
    const auto r = severanceItem(in);
    ASSERT_TRUE(r.report);
    // Three bonuses of 30,000 a year, spread over twelve months: 90,000 / 12 = 7,500.
    EXPECT_EQ(test::memoText(*r.report, ec("Memo40")), ec("7.500,00"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo41")), ec("(Yılda 3 Adet 30.000,00TL ikramiye. )"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo43")), ec("150,00"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo57")), QString());
    EXPECT_EQ(test::memoText(*r.report, ec("Memo59")), ec("Yol"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo62")), ec("(40,00TL Günlük, 22 Gün )"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo54")), ec("10 (Devamsızlık,istirahat vs.)"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo47")), ec(",00")); // "D": no stamp tax
    // The start moves by the missing days; the form shows the card's entry date.
    EXPECT_EQ(test::memoText(*r.report, ec("Memo45")), ec("12 Yıl - 1 Gün (Toplam 4384 Gün)"));
    EXPECT_TRUE(r.report->prepare().pageTexts(0).contains(ec("10.03.2011")));
    // With the document date switched off, the form carries the current date instead.
    EXPECT_EQ(test::memoText(*r.report, ec("Memo20")), QDate::currentDate().toString(ec("dd.MM.yyyy")));
    // This switch wins over the current date: the memo is still on the form, but blank.
    in.printNoDate = true;
    EXPECT_EQ(test::memoText(*severanceItem(in).report, ec("Memo20")), QString());
}

TEST(EcSeveranceItem, OtherDatesOfTheProgramKeepTheirFormat)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2021, 3, 10)}, {ec("aldigi_ucret_brut"), 30000.0}});
    // QLocale() takes the program-wide default, so an item that changed it for its own dates and
    // left it so would alter both values compared below.
    const QString before = QLocale().dateFormat(QLocale::ShortFormat);
    const QString shown = QLocale().toString(QDate(2023, 3, 20), QLocale::ShortFormat);
    ASSERT_TRUE(severanceItem(f.input(person, QDate(2023, 3, 20))).report);
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), before);
    EXPECT_EQ(QLocale().toString(QDate(2023, 3, 20), QLocale::ShortFormat), shown);
}

// The payroll row is found by the exit month, June 2024, although the document is dated 2025. The
// base is 20,000 + 130,000 = 150,000. Fourteen days at 30,000 / 30 give 14,000; income tax of
// 2,800 is 20 percent of it, stamp tax is 106.26, and 11,093.74 remains.
TEST(EcNoticeItem, ExitMonthOfAnotherYearAndStoringTheThreeFields)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2024, 1, 1)},
                                              {ec("cikis_tarihi"), QDate(2024, 6, 10)},
                                              {ec("aldigi_ucret_brut"), 30000.0}});
    f.addPayroll(ec("P1"), ec("202406"), {{ec("gv_matrahi"), 20000.0}, {ec("onceki_aylarGVmatrahi"), 130000.0}});
    f.prompts->queueAnswer(Answer::Yes);
    const auto r = noticeItem(f.input(person, QDate(2025, 2, 1)));
    ASSERT_TRUE(r.report);
    EXPECT_EQ(test::memoText(*r.report, ec("Memo44")), ec("150.000,00"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo61")), ec("14.000,00"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo64")), ec("(14 Günlük Ücret.)"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo45")), ec("2.800,00"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo47")), ec("106,26"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo48")), ec("11.093,74"));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo43")), ec("0 Yıl 5 Ay 10 Gün "));
    EXPECT_EQ(test::memoText(*r.report, ec("Memo40")), ec("1.000,00"));
    EXPECT_EQ(f.prompts->lastText(), noticeStoreQuestion(14000, 2800, 106.26));
    const Row saved = f.stored(person);
    EXPECT_EQ(toKurus(saved.number(ec("odenen_ihbar_tutari"))), toKurus(14000));
    EXPECT_EQ(toKurus(saved.number(ec("ihbar_tazminati_gv"))), toKurus(2800));
    EXPECT_EQ(toKurus(saved.number(ec("ihbar_tazminati_dv"))), toKurus(106.26));
    // Notice and severance have separate columns, and storing the one leaves the other empty.
    EXPECT_TRUE(saved.isEmpty(ec("odenen_kidem_tazminati")));
}

TEST(EcNoticeItem, EstimateWithTheMessagesAsTheyApply)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2024, 1, 1)},
                                              {ec("cikis_tarihi"), QDate(2024, 6, 10)},
                                              {ec("aldigi_ucret_brut"), 20000.0}});
    f.prompts->queueAnswer(Answer::No);
    auto r = noticeItem(f.input(person));
    ASSERT_TRUE(r.notice);
    // With no payroll row for June the base is estimated from ten of thirty days: 20,000 × 10 / 30
    // = 6,666.67, less 1,000.13.
    EXPECT_EQ(toKurus(r.notice->cumulativeBase), toKurus(6666.67 - 1000.13));
    // The whole list is compared, so the order counts: both messages come before the question.
    EXPECT_EQ(f.prompts->texts(), (QStringList{kNoticeNoExitMonthRow, kNoticeNoPreviousMonthRow,
                                               noticeStoreQuestion(r.notice->amount, r.notice->incomeTax, r.notice->stampTax)}));
    EXPECT_TRUE(r.report) << "No prints the form without storing";
    EXPECT_TRUE(f.stored(person).isEmpty(ec("odenen_ihbar_tutari")));

    // The May row adds its own base and the earlier months, 17,000 + 68,000 = 85,000, to the
    // estimate. The message about the previous month then falls away, while the one about the exit
    // month stays.
    f.addPayroll(ec("P1"), ec("202405"), {{ec("gv_matrahi"), 17000.0}, {ec("onceki_aylarGVmatrahi"), 68000.0}});
    f.prompts->clear();
    f.prompts->queueAnswer(Answer::Cancel);
    r = noticeItem(f.input(person));
    EXPECT_EQ(toKurus(r.notice->cumulativeBase), toKurus(6666.67 - 1000.13 + 85000));
    EXPECT_EQ(f.prompts->texts(), (QStringList{kNoticeNoExitMonthRow,
                                               noticeStoreQuestion(r.notice->amount, r.notice->incomeTax, r.notice->stampTax)}));
    EXPECT_EQ(r.stored, StoreOutcome::Cancelled);
    EXPECT_FALSE(r.report) << "Cancel prints nothing";
    EXPECT_TRUE(f.stored(person).isEmpty(ec("odenen_ihbar_tutari")));
}

TEST(EcNoticeItem, NoExitLooksNothingUp)
{
    test::EndingFile f;
    const Row person = f.addPerson(ec("P1"), {{ec("giris_tarihi"), QDate(2024, 1, 1)},
                                              {ec("aldigi_ucret_brut"), 20000.0},
                                              {ec("bosnot3"), ec("E")}});
    const auto r = noticeItem(f.input(person, QDate(2024, 6, 10)));
    ASSERT_TRUE(r.report);
    // No payroll row exists here, yet neither message appears: without an exit date the item goes
    // without them as well as without the question.
    EXPECT_TRUE(f.prompts->records().empty());
    EXPECT_EQ(r.stored, StoreOutcome::NotAsked);
    EXPECT_EQ(test::memoText(*r.report, ec("Memo45")), ec(",00"));
}

TEST(EcFinders, MissingDaysByCode)
{
    test::EndingFile f;
    f.addPayroll(ec("P1"), ec("202401"), {{ec("ucretsizizin"), 3}});
    f.addPayroll(ec("P1"), ec("202502"), {{ec("ucretsizizin"), 4}});
    f.addPayroll(ec("P2"), ec("202401"), {{ec("ucretsizizin"), 9}});
    // Rows of different years are summed, 3 + 4, and the 9 of the other person stays out.
    EXPECT_EQ(missingDaysFromPayroll(f.db, ec("P1")), 7);
    // The code is matched as plain text, quotes included. Pasted into the SQL it would match all
    // three rows and give 16.
    EXPECT_EQ(missingDaysFromPayroll(f.db, ec("P1' OR '1'='1")), 0);
    EXPECT_EQ(missingDaysFromPayroll(f.db, ec("P9")), 0);
}
