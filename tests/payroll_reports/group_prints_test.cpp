/*
 * Prints the payroll lists from a known test month and checks the rendered text down to the kuruş.
 * A test takes settings from the month, passes them with an item number to a prepare function,
 * renders the report and reads its memos by object name in print order. Many checks are additive:
 * printed amounts are turned back into whole kuruş, summed and compared with the printed total, so
 * a rounding gap between lines and total shows up. Fixed amounts pin the figures themselves, and
 * the last test loads the templates without any payroll data.
 */
#include "payroll_reports/group_prints.h"
#include "payroll_reports/payroll_reports_fixture.h"

#include "common/rounding.h"
#include "personnel/pers_schema.h"
#include "reporting/report.h"
#include "reporting/report_template.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::payroll_reports;

namespace {

// Returns a fresh value, so a test can change the restriction or the preparer flag without
// affecting another test.
PrintSettings groupSettings(const test::PrintMonth& m, const WorkingPeriod& month = WorkingPeriod(2025, 1)) { return test::monthPrintSettings(m, month); }

QStringList groupPrinted(const reporting::RenderedDocument& doc, const QString& name) { return doc.memoTexts(name); }

// A printed amount ("82.903,02") in kuruş; the line `line` of a two-line cell.
std::int64_t printedKurus(const QString& text, int line = 0)
{
    QString t = text.split(QLatin1Char('\n')).value(line);
    // Thousands dots have to go before the comma becomes a dot, or the decimal point would be
    // removed with them: "82.903,02" becomes "82903,02", then "82903.02", then 8290302.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return toKurus(t.toDouble());
}

// Adds whole kuruş so that the comparison with a printed total is exact; an empty list gives 0.
std::int64_t sumPrinted(const QStringList& texts, int line = 0)
{
    std::int64_t sum = 0;
    for (const QString& t : texts)
        sum += printedKurus(t, line);
    return sum;
}

// The data bands in print order.
QStringList printedBands(const reporting::RenderedDocument& doc)
{
    // A band's name is added each time it is printed, so the list shows how rows follow one
    // another. Headers, footers and summary bands are left out.
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& band : page.bands)
            if (band.type == reporting::BandType::MasterData || band.type == reporting::BandType::DetailData)
                out << band.name;
    return out;
}

reporting::RenderedDocument printedItem(int item, const PrintSettings& s)
{
    PreparedPrint p = prepareGroupItem(item, s);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded here and an empty document is returned instead of using a null report.
    EXPECT_TRUE(p.report) << item;
    if (!p.report)
        return {};
    auto doc = p.report->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << item << ": " << doc.warnings.join(QLatin1Char(';')).toStdString();
    return doc;
}

TEST(GroupPrintSgkSummary, LinesAndTotal)
{
    test::PrintMonth m;
    const auto doc = printedItem(32, groupSettings(m));
    // Index 0 is the retired line with one person and index 1 the other line with three; the
    // column checks below follow that order.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column1Data")), (QStringList{"E", "H"}));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column2Data")), (QStringList{"0", "0"}));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column3Data")), (QStringList{"1", "3"}));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column4Data")), (QStringList{"30", "90"}));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column5Data")), (QStringList{"30.000,00", "108.054,80"}));
    // A zero amount prints as ",00", without a leading digit.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column6Data")), (QStringList{",00", "15.127,67"}));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column7Data")).value(1), QStringLiteral("22.421,37"));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column9Data")).value(1), QStringLiteral("1.080,55"));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column10Data")).value(1), QStringLiteral("2.161,10"));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column12Data")).value(0), QStringLiteral("2.250,00"));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column13Data")).value(0), QStringLiteral("7.425,00"));
    // The last column adds up the premiums of its line: 2.250,00 + 7.425,00 = 9.675,00 for the
    // first, and 15.127,67 + 22.421,37 + 1.080,55 + 2.161,10 = 40.790,69 for the second.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column15Data")), (QStringList{"9.675,00", "40.790,69"}));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column3Total")), QStringList{"4"});
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column5Total")), QStringList{"138.054,80"});
    // 9.675,00 + 40.790,69.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column15Total")), QStringList{"50.465,69"});
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Memo1")), QStringList{"AYLIK SGK ÖZET RAPORU Ocak/2025"});
}

// Each department's line, then its people; the SGK column adds up at every level.
TEST(GroupPrintDepartments, GroupsThenPeopleAndTotalsAddUp)
{
    test::PrintMonth m;
    const auto doc = printedItem(20, groupSettings(m));
    // This is Turkish alphabetical order. Sorting by character code would put "Yönetim" before
    // "Üretim".
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Group1")),
              (QStringList{"Satış Bölümü 2 Kişi", "Üretim Bölümü 1 Kişi", "Yönetim Bölümü 1 Kişi"}));
    // One master band per department, followed by one detail band per person: two, one and one.
    EXPECT_EQ(printedBands(doc), (QStringList{"MasterData1", "DetailData1", "DetailData1", "MasterData1", "DetailData1",
                                              "MasterData1", "DetailData1"}));
    const QStringList people = groupPrinted(doc, QStringLiteral("Person1"));
    ASSERT_EQ(people.size(), 4);
    // People follow their department, so indexes 0 and 1 belong to Satış, 2 to Üretim and 3 to
    // Yönetim.
    EXPECT_TRUE(people[0].startsWith(QStringLiteral("P003"))) << people[0].toStdString();
    EXPECT_TRUE(people[2].startsWith(QStringLiteral("P001"))) << people[2].toStdString();
    const QStringList groups = groupPrinted(doc, QStringLiteral("Group5"));
    EXPECT_EQ(groups.value(0), QStringLiteral("7.807,39"));
    const QStringList persons = groupPrinted(doc, QStringLiteral("Person5"));
    // The two Satış people must add up to that department's 7.807,39.
    EXPECT_EQ(printedKurus(persons[0]) + printedKurus(persons[1]), 780739);
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Total5")), QStringList{"18.458,22"});
    EXPECT_EQ(sumPrinted(persons), 1845822);
    EXPECT_EQ(sumPrinted(groups), 1845822);
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Total1")), QStringList{"GENEL TOPLAM     4 Kişi"});
    // Every column's group lines add up to the total line.
    for (int c = 2; c <= 15; ++c) {
        // Column 1 holds names and head counts, so the loop starts at 2. An empty total reads as
        // 0, and the lines above it must then sum to 0 as well.
        const QStringList total = groupPrinted(doc, QStringLiteral("Total%1").arg(c));
        EXPECT_EQ(sumPrinted(groupPrinted(doc, QStringLiteral("Group%1").arg(c))), printedKurus(total.value(0))) << c;
        EXPECT_EQ(sumPrinted(groupPrinted(doc, QStringLiteral("Person%1").arg(c))), printedKurus(total.value(0))) << c;
    }
}

TEST(GroupPrintDepartments, SummaryCostAddsUp)
{
    test::PrintMonth m;
    const auto doc = printedItem(24, groupSettings(m));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column2Data")), (QStringList{"Satış", "Üretim", "Yönetim"}));
    const QStringList cost = groupPrinted(doc, QStringLiteral("Column12Data"));
    // The first line is Satış; the same cost is checked in the department table as 8290302 kuruş.
    EXPECT_EQ(cost.value(0), QStringLiteral("82.903,02"));
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column12Total")), QStringList{"170.062,27"});
    EXPECT_EQ(sumPrinted(cost), 17006227);
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Memo53")), QStringList{"4"});
    for (int c : {4, 5, 6, 7, 10, 11}) {
        const QString total = groupPrinted(doc, QStringLiteral("Column%1Total").arg(c)).value(0);
        EXPECT_EQ(sumPrinted(groupPrinted(doc, QStringLiteral("Column%1Data").arg(c))), printedKurus(total)) << c;
    }
}

TEST(GroupPrintWorkplaces, DetailGroupsAddUp)
{
    test::PrintMonth m;
    const auto doc = printedItem(26, groupSettings(m));
    // These cells hold two lines of text, here a name and a head count. In the columns below the
    // two lines are summed separately.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Group1")), (QStringList{"Merkez\n2 Kişi", "Şube\n2 Kişi"}));
    for (int c = 2; c <= 12; ++c)
        for (int line : {0, 1}) {
            const QString total = groupPrinted(doc, QStringLiteral("Total%1").arg(c)).value(0);
            if (total.split(QLatin1Char('\n')).value(line).isEmpty())
                continue;
            EXPECT_EQ(sumPrinted(groupPrinted(doc, QStringLiteral("Group%1").arg(c)), line), printedKurus(total, line)) << c << "/" << line;
        }
}

TEST(GroupPrintCost, TotalCostAndFivePoints)
{
    test::PrintMonth m;
    PreparedPrint p = prepareGroupItem(15, groupSettings(m));
    ASSERT_TRUE(p.report);
    const auto doc = p.report->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(QLatin1Char(';')).toStdString();
    // The same total cost as on item 24, so the list by person and the list by department must
    // agree.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("ToplamMaliyetTotal")), QStringList{"170.062,27"});
    EXPECT_EQ(sumPrinted(groupPrinted(doc, QStringLiteral("ToplamMaliyetData"))), 17006227);
    // Equals 4 % of the 108.054,80 SGK base of the three persons who are not retired: 4.322,192,
    // rounded to the kuruş.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Memo63")), QStringList{"4.322,19"}); // as on item 0
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("FivePointLabel")), QStringList{"5510/6111 İNDİRİM %4"}); // the points used
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Memo1")), QStringList{"AYLIK TOPLAM MALİYET BORDRO RAPORU Ocak/2025"});
}

// The lists that cover the whole company print all four persons whatever the restriction.
TEST(GroupPrintRestrictions, ClearingItemsListEveryone)
{
    test::PrintMonth m;
    PrintSettings s = groupSettings(m);
    s.restriction.workplaceChecked = true;
    s.restriction.workplace = QStringLiteral("Şube");
    // Two of the four persons work in Şube, so four lines show that item 18 ignored the
    // restriction.
    EXPECT_EQ(groupPrinted(printedItem(18, s), QStringLiteral("Column2Data")).size(), 4);
    // The bank list keeps it and names the workplace with its address.
    const auto bank = printedItem(27, s);
    const QStringList names = groupPrinted(bank, QStringLiteral("Column2Data"));
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(groupPrinted(bank, QStringLiteral("Memo1")), QStringList{"AYLIK BANKA RAPORU Ocak/2025 - Şube İşyeri"});
    EXPECT_EQ(groupPrinted(bank, QStringLiteral("Memo12")), QStringList{"Çarşı Cad. 9\nYıldırım / Bursa"});
    // No bank data: empty cells, still in the count and the total.
    EXPECT_EQ(groupPrinted(bank, QStringLiteral("Column4Data")), (QStringList{"", ""}));
    // Empty bank cells must not drop a person's amount: the lines still have to add up to the
    // printed total.
    EXPECT_EQ(sumPrinted(groupPrinted(bank, QStringLiteral("Column7Data"))),
              printedKurus(groupPrinted(bank, QStringLiteral("Column7Total")).value(0)));
}

// `CheckBox3` sizes the summary band as the item's table gives.
TEST(GroupPrintRestrictions, PreparerBoxSizesTheSummary)
{
    test::PrintMonth m;
    PrintSettings s = groupSettings(m);
    for (bool show : {true, false}) {
        s.showPreparer = show;
        // Prepared anew for each setting, because the height and visibility are read from this
        // report's own template. No rendering is needed for that.
        PreparedPrint p = prepareGroupItem(20, s);
        ASSERT_TRUE(p.report);
        EXPECT_DOUBLE_EQ(p.report->reportTemplate().band(QStringLiteral("ReportSummary1"))->height, reportUnits(show ? 84 : 36));
        EXPECT_EQ(p.report->reportTemplate().object(QStringLiteral("Memo4"))->visible, show);
    }
}

// With P002 paying a 5,000 advance and a fixed garnishment of 1,000 the bank and detailed
// payrolls' totals are the sums of their lines.
TEST(GroupPrintBank, AdvanceAndGarnishmentAddUp)
{
    // `false` leaves the month without computed payroll. The advance and the garnishment have to
    // be stored before `run(1)`, or the computed rows would not contain them.
    test::PrintMonth m(false);
    RowStore(m.db, QStringLiteral("avans"))
        .insert(Row{{QStringLiteral("personel_kodu"), QStringLiteral("P002")},
                    {QStringLiteral("bordro_ay"), QStringLiteral("202501")},
                    {QStringLiteral("bordroyil"), 2025.0},
                    {QStringLiteral("verilen_avans"), 5000.0}});
    // Changes the person's existing record, while the advance above is a new row in its own table.
    RowStore(m.db, pers::table).updateWhere(Where(QStringLiteral("pkod"), QStringLiteral("P002")),
                                            Row{{QStringLiteral("diger_tutar"), 1000.0}});
    m.run(1);
    const PrintSettings s = groupSettings(m);
    const auto detailed = printedItem(28, s);
    EXPECT_EQ(groupPrinted(detailed, QStringLiteral("Column11Total")), QStringList{"114.661,58"});
    EXPECT_EQ(sumPrinted(groupPrinted(detailed, QStringLiteral("Column11Data"))), 11466158);
    const auto payroll = printedItem(19, s);
    // Lower than the 114.661,58 of the detailed list by 6.000,00, which is the 5.000 advance plus
    // the 1.000 garnishment.
    EXPECT_EQ(groupPrinted(payroll, QStringLiteral("Column13Total")), QStringList{"108.661,58"});
    EXPECT_EQ(sumPrinted(groupPrinted(payroll, QStringLiteral("Column13Data"))), 10866158);
    // This column's cells hold two amounts; the second line of each is summed against the second
    // line of the total.
    const QString net = groupPrinted(payroll, QStringLiteral("Column12Total")).value(0);
    EXPECT_EQ(sumPrinted(groupPrinted(payroll, QStringLiteral("Column12Data")), 1), printedKurus(net, 1));
}

TEST(GroupPrintOnePerson, EmptyMonthPrintsHeaderAndEmptyLine)
{
    test::PrintMonth m(false);
    PrintSettings s = groupSettings(m);
    // Having no row is valid input: the report is still built and its heading still names the
    // month.
    PreparedPrint p = prepareOnePersonPayroll(std::nullopt, s);
    ASSERT_TRUE(p.report);
    const auto doc = p.report->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Memo1")), QStringList{"AYLIK TEK KİŞİLİK BORDRO RAPORU Ocak/2025"});
    // With no person to print, the line keeps its two-line layout with nothing but a blank in it.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Line3")), QStringList{" \n"});
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Line4")), QStringList{""});
}

TEST(GroupPrintOnePerson, PrintsTheRowGiven)
{
    test::PrintMonth m;
    // The lookup gives an optional row, which is handed on unchanged after the assertion that it
    // was found.
    const auto row = RowStore(m.db, QStringLiteral("bordro")).first(Where(QStringLiteral("personel_kodu"), QStringLiteral("P002")));
    ASSERT_TRUE(row);
    PreparedPrint p = prepareOnePersonPayroll(row, groupSettings(m));
    const auto doc = p.report->prepare();
    EXPECT_TRUE(groupPrinted(doc, QStringLiteral("Line2")).value(0).startsWith(QStringLiteral("P002")));
    // A list with a single entry also shows that the line was printed just once.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Line1")), QStringList{"1"});
}

// The two-page lists print every row with the first columns, then every row with the second.
TEST(SpecialPrintTwoPages, FirstColumnsThenSecond)
{
    test::PrintMonth m;
    for (int item : {0, 1, 10, 11}) {
        // The first input is the month's hours, which the hourly test below divides by.
        PreparedPrint p = prepareSpecialItem(item, groupSettings(m), SpecialInputs{225, 20.75, 2, 14});
        ASSERT_TRUE(p.report) << item;
        const auto doc = p.report->prepare();
        EXPECT_TRUE(doc.warnings.isEmpty()) << item << doc.warnings.join(QLatin1Char(';')).toStdString();
        // Four persons give four rows of the first band and then four of the second. A layout that
        // alternated the two bands for each person would fail here.
        EXPECT_EQ(printedBands(doc), (QStringList{"MasterData1", "MasterData1", "MasterData1", "MasterData1", "MasterData2",
                                                  "MasterData2", "MasterData2", "MasterData2"}))
            << item;
    }
}

TEST(SpecialPrintHourly, DividesByTheMonthsHours)
{
    test::PrintMonth m;
    PreparedPrint p = prepareSpecialItem(10, groupSettings(m), SpecialInputs{225, 20.75, 2, 14});
    const auto doc = p.report->prepare();
    // P002's gross 45,000 over 225 hours.
    EXPECT_TRUE(groupPrinted(doc, QStringLiteral("Memo75")).contains(QStringLiteral("200,00")));
}

TEST(SpecialPrintPremium, KeepsRestrictionAndWritesMemos)
{
    test::PrintMonth m;
    PrintSettings s = groupSettings(m);
    s.restriction.workplaceChecked = true;
    s.restriction.workplace = QStringLiteral("Merkez");
    s.muhtasarDV = 27.20;
    PreparedPrint p = prepareSpecialItem(3, s, {});
    ASSERT_TRUE(p.report);
    const auto doc = p.report->prepare();
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(QLatin1Char(';')).toStdString();
    // Merkez has two of the four persons, so two lines show that item 3 keeps the workplace
    // restriction.
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Column2Data")).size(), 2);
    EXPECT_EQ(groupPrinted(doc, QStringLiteral("Memo1")), QStringList{"AYLIK BORDRO RAPORU Ocak/2025 - Merkez İşyeri"});
    // The amount goes into the expression as whole kuruş over 100, so 27.20 becomes 2720/100 and
    // no decimal separator appears in it.
    EXPECT_TRUE(specialMuhtasarExpression(27.20).endsWith(QStringLiteral("+(2720/100)]")));
}

TEST(SpecialPrintAll, EveryEnabledItemPrints)
{
    test::PrintMonth m;
    for (int item = 0; item < 13; ++item) {
        // Items reported as unavailable are skipped, so the assertion on the report applies to the
        // offered ones.
        if (!specialItemAvailable(item))
            continue;
        PreparedPrint p = prepareSpecialItem(item, groupSettings(m), SpecialInputs{225, 20.75, 2, 14});
        ASSERT_TRUE(p.report) << item;
        const auto doc = p.report->prepare();
        EXPECT_TRUE(doc.warnings.isEmpty()) << item << ": " << doc.warnings.join(QLatin1Char(';')).toStdString();
        EXPECT_FALSE(doc.pages.empty());
    }
    // The returned documents are not needed: the helper itself checks that a report exists and
    // that rendering gives no warnings.
    for (int item : {15, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 30, 31, 32})
        printedItem(item, groupSettings(m));
}

} // namespace

namespace {

// Every shipped template of the payroll window reads without error.
TEST(GroupPrintTemplates, AllRead)
{
    for (const char* name : {"frReport6", "frReport17", "frReport18", "frReport20", "frReport21", "frReport4", "frReport33", "frReport9",
                             "frReport24", "frReport13", "frReport14", "frReport3", "frReport22", "frReport23", "frReport25",
                             "frReport35", "frReport27", "frReport31", "frReport26", "frReport39", "frReport40", "frReport41",
                             "frReport42", "frReport36"}) {
        // Declared inside the loop so that a message from one template cannot show up under the
        // next. A failed template does not stop the loop, so one run names all that cannot be
        // read.
        QString error;
        EXPECT_TRUE(reporting::Report::fromFile(reporting::templatePath(kReportWindow, QString::fromLatin1(name)), &error))
            << name << ": " << error.toStdString();
    }
}

} // namespace
