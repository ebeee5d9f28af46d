/*
 * Checks the code behind the leave prints and exports without opening a window. Sample rows and a
 * sample company go into the functions that build a report or a workbook, and the tests look up
 * the result by item name, by the text after a caption, or by cell. Where stored data matters,
 * rows are first inserted into the fixture's leave file and then read back through the register
 * totals or the annual report. The annual report tests start from a filter that lets everything
 * through and switch on just the part they check.
 */
#include "annual_fixture.h"
#include "leave/annual_leave_report.h"
#include "leave/leave_prints.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace velmora;
using namespace velmora::leave;

namespace {

// Page texts are joined in page order, so a test can find a caption and read its value from the
// next position.
QStringList printedTexts(const reporting::Report& r)
{
    const auto doc = r.prepare();
    QStringList all;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        all << doc.pageTexts(p);
    return all;
}

QString printItemText(const reporting::Report& r, const QString& name)
{
    const auto doc = r.prepare();
    for (const auto& page : doc.pages)
        for (const auto& band : page.bands)
            for (const auto& item : band.items)
                if (item.name == name)
                    return item.text;
    return QStringLiteral("<none>");
}

bool printHasItem(const reporting::Report& r, const QString& name)
{
    return printItemText(r, name) != QStringLiteral("<none>");
}

PrintCompany sampleCompany()
{
    PrintCompany c;
    c.kodu = QStringLiteral("F1");
    c.firmaadi = QStringLiteral("Deneme [Ltd]");
    c.adres = QStringLiteral("Atatürk Cad. 5");
    c.ilce = QStringLiteral("Çankaya");
    c.il = QStringLiteral("Ankara");
    c.vergino = QStringLiteral("1234567890");
    // The mail field holds the number that prints after "Mersis No:", not a mail address, as the
    // Memo18 checks show.
    c.mail = QStringLiteral("0123456789012345");
    c.sgkNumber = QStringLiteral("2-1234-01-01-1234567-006-01-12-000");
    return c;
}

struct PrintsFixture : test::AnnualFixture {};

struct RangeBookCase {
    const char* name;
    int persons;
    int totalRow; // 0-based
    // Uses Excel's row numbers, which count from 1, while totalRow counts from 0.
    const char* formulaD;
};

class RegisterRangeBook : public ::testing::TestWithParam<RangeBookCase> {};

TEST_P(RegisterRangeBook, TitlesRowsAndTotals)
{
    const auto& c = GetParam();
    std::vector<LeaveSums> persons;
    for (int k = 0; k < c.persons; ++k) {
        LeaveSums s;
        s.pkod = QStringLiteral("P%1").arg(k + 1);
        s.adi = QStringLiteral("Ali");
        s.soyadi = QStringLiteral("Veli");
        s.days = 5;
        s.deductedDays = 2;
        persons.push_back(s);
    }
    // Row 1 holds the title, row 2 the column titles, and persons start at row 3. One row stays
    // between the last person and the totals: two people fill rows 3 and 4, the totals stand in
    // row 6, and =SUM(D4:D5) covers the same two person rows in Excel's numbering.
    const XlsxWriter book = registerRangeBook(persons, QStringLiteral("Deneme"), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("SN"));
    EXPECT_EQ(book.textAt(2, 5), QStringLiteral("Ücretten Düşülecek Gün"));
    EXPECT_TRUE(book.cell(2, 9)->style.bold);
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("(01.03.2024 - 31.03.2024) İZİN RAPORU"));
    EXPECT_EQ(book.textAt(c.totalRow, 2), QStringLiteral("TOPLAM TUTARLAR"));
    EXPECT_EQ(book.textAt(c.totalRow, 3), QString::fromLatin1(c.formulaD));
    // D occurs in the formula only as the column letter, so replacing it gives the same range in
    // column J, such as =SUM(J4:J5).
    EXPECT_EQ(book.textAt(c.totalRow, 9), QString::fromLatin1(c.formulaD).replace(u'D', u'J'));
    EXPECT_EQ(book.lastRow(), c.totalRow);
    if (c.persons > 0) {
        EXPECT_EQ(book.cell(3, 0)->number, 1);
        EXPECT_EQ(book.textAt(3, 2), QStringLiteral("Ali Veli"));
        EXPECT_EQ(book.cell(3, 5)->number, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RegisterRangeBook,
                         ::testing::Values(RangeBookCase{"no_leaves", 0, 4, "=SUM(D4:D3)"},
                                           RangeBookCase{"two_people", 2, 6, "=SUM(D4:D5)"}),
                         [](const auto& i) { return std::string(i.param.name); });

// The range includes both end days: 3 + 2 = 5 days, of which only the 3 of the deducted leave
// count as deducted. The leave of 1 April stays out, and the two March rows merge into one line
// for the person.
TEST_F(PrintsFixture, RangeTotalsCountTheDaysOfDeductedLeaves)
{
    RowStore reg(leaveDb, kRegisterTable);
    const auto add = [&](const QDate& first, int days, bool deducted) {
        reg.insert(Row{{QStringLiteral("perno"), 1}, {QStringLiteral("pkod"), QStringLiteral("P1")},
                       {QStringLiteral("adi"), QStringLiteral("Ali")}, {QStringLiteral("soyadi"), QStringLiteral("Veli")},
                       {QStringLiteral("izin_cikis_tarihi"), first}, {QStringLiteral("izin_gun"), days},
                       {QStringLiteral("ucretten_dusulecek"), deducted}});
    };
    add(QDate(2024, 3, 4), 3, true);
    add(QDate(2024, 3, 31), 2, false);
    add(QDate(2024, 4, 1), 7, true); // outside the range
    const auto rows = LeaveRegister(leaveDb).rangeTotals(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].days, 5);
    EXPECT_EQ(rows[0].deductedDays, 3);
}

// The numbers agree with each other: 4 to 12 March is 9 days counting both ends, made of 7
// workdays and the weekend of 9 and 10 March, with work resumed on the 13th. The description has
// the form of a report expression, which the unpaid form must print unchanged.
Row sampleLeave()
{
    return Row{{QStringLiteral("izid"), 7},
               {QStringLiteral("perno"), 1},
               {QStringLiteral("adi"), QStringLiteral("Ayşe")},
               {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
               {QStringLiteral("izin_cikis_tarihi"), QDate(2024, 3, 4)},
               {QStringLiteral("izin_donus_tarihi"), QDate(2024, 3, 12)},
               {QStringLiteral("izin_isbasi_tarihi"), QDate(2024, 3, 13)},
               {QStringLiteral("izin_gun"), 9},
               {QStringLiteral("izin_isgunu"), 7},
               {QStringLiteral("izin_hafta_tatili"), 2},
               {QStringLiteral("izin_nedeni"), QStringLiteral("Ücretsiz İzin")},
               {QStringLiteral("aciklama"), QStringLiteral("[izin.\"adi\"] aile işi")}};
}

Row samplePerson()
{
    return Row{{QStringLiteral("perno"), 1},
               {QStringLiteral("adi"), QStringLiteral("Ayşe")},
               {QStringLiteral("soyadi"), QStringLiteral("Yılmaz")},
               {QStringLiteral("tckimlik"), QStringLiteral("12345678901")},
               {QStringLiteral("giris_tarihi"), QDate(2020, 1, 2)},
               {QStringLiteral("cikis_tarihi"), QDate(2024, 6, 30)}};
}

TEST(LeavePrintForms, UnpaidFormStatesTheDaysTwiceAndTheWorkdays)
{
    const PrintCompany c = sampleCompany();
    auto r = registerRequestForm(RequestForm::Unpaid, sampleLeave(), samplePerson(), c, employerMemos(c, std::nullopt), {});
    ASSERT_TRUE(r);
    const QString statement = printItemText(*r, QStringLiteral("Beyan"));
    EXPECT_TRUE(statement.startsWith(QStringLiteral("Yukarıdaki tarihler arası toplam 9 gün ücretsiz izin"))) << statement.toStdString();
    EXPECT_TRUE(statement.contains(QStringLiteral("Kullandığım 9 gün ücretsiz izin süresine")));
    const QStringList texts = printedTexts(*r);
    // The workday count stands right after its caption. It is izin_isgunu, 7, and not the 9 days
    // of izin_gun that the statement uses.
    const int workdays = int(texts.indexOf(QStringLiteral("İşgünü")));
    ASSERT_GE(workdays, 0);
    EXPECT_EQ(texts[workdays + 1], QStringLiteral("7"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Ücretsiz İzin  Başlangıç Tarihi")));
    // A typed description prints as typed, never read as an expression.
    EXPECT_TRUE(texts.contains(QStringLiteral("[izin.\"adi\"] aile işi")));
    EXPECT_EQ(printItemText(*r, QStringLiteral("Memo61")), QStringLiteral("Atatürk Cad. 5\nÇankaya / Ankara"));
    EXPECT_EQ(printItemText(*r, QStringLiteral("Memo18")),
              QStringLiteral("2-1234-01-01-1234567-006-01-12-000\nVergi No:1234567890\nMersis No:0123456789012345"));
    EXPECT_FALSE(printHasItem(*r, QStringLiteral("Picture1")));
}

TEST(LeavePrintForms, WorkplaceMemosThenTheCompanyAgain)
{
    const PrintCompany c = sampleCompany();
    // altisyeri1 and aciklama join into the first line of Memo18, "4-5678 12-000", and altisyeri2
    // and altisyeri3 into the address. The tax and Mersis lines still come from the company.
    const Row workplace{{QStringLiteral("altisyeri1"), QStringLiteral("4-5678")},
                        {QStringLiteral("altisyeri2"), QStringLiteral("Sanayi Sit.")},
                        {QStringLiteral("altisyeri3"), QStringLiteral("No 9")},
                        {QStringLiteral("aciklama"), QStringLiteral("12-000")}};
    auto first = registerRequestForm(RequestForm::Hourly, sampleLeave(), samplePerson(), c, employerMemos(c, workplace), {});
    ASSERT_TRUE(first);
    EXPECT_EQ(printItemText(*first, QStringLiteral("Memo61")), QStringLiteral("Sanayi Sit. No 9"));
    EXPECT_EQ(printItemText(*first, QStringLiteral("Memo18")),
              QStringLiteral("4-5678 12-000\nVergi No:1234567890\nMersis No:0123456789012345"));
    // Building a second form from the same company shows that the workplace address does not carry
    // over from the first.
    auto second = registerRequestForm(RequestForm::Hourly, sampleLeave(), samplePerson(), c, employerMemos(c, std::nullopt), {});
    EXPECT_EQ(printItemText(*second, QStringLiteral("Memo61")), QStringLiteral("Atatürk Cad. 5\nÇankaya / Ankara"));
}

TEST(LeavePrintForms, RegisterTotalReportTitle)
{
    EXPECT_EQ(rangeTitle(QDate(2024, 3, 1), QDate(2024, 3, 31)), QStringLiteral("(01.03.2024 - 31.03.2024) İZİN RAPORU"));
    LeaveSums p;
    p.pkod = QStringLiteral("P1");
    p.days = 4;
    p.deductedDays = 3;
    // The list total of 11 differs from the person's 4 days, so a TOPLAM line that summed the
    // lines above it would print 4 and fail.
    LeaveSums list;
    list.days = 11;
    auto r = registerTotalReport({p}, list, sampleCompany(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(r);
    EXPECT_EQ(printItemText(*r, QStringLiteral("Memo3")), QStringLiteral("(01.03.2024 - 31.03.2024) İZİN RAPORU"));
    EXPECT_EQ(printItemText(*r, QStringLiteral("DusData")), QStringLiteral("3"));
    // The TOPLAM line carries the list's totals, not the lines above it.
    EXPECT_EQ(printItemText(*r, QStringLiteral("GunToplam")), QStringLiteral("11"));
    list.deductedDays = 7;
    r = registerTotalReport({p}, list, sampleCompany(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    EXPECT_EQ(printItemText(*r, QStringLiteral("DusToplam")), QStringLiteral("7")) << "the days deducted from pay";
}

struct LogoCase {
    const char* name;
    bool logo;
};
class AnnualBookLogo : public ::testing::TestWithParam<LogoCase> {};

TEST_P(AnnualBookLogo, PictureReplacesTheEmployerCaptions)
{
    // The directory lives to the end of the test, so the picture is still on disk whenever a
    // lookup below prepares the report.
    QTemporaryDir dir;
    // Stays empty in the case without a logo; the book then prints Memo11 and Memo14 and has no
    // Picture1.
    QString file;
    if (GetParam().logo) {
        file = dir.filePath(QStringLiteral("F1.BMP"));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        ASSERT_TRUE(img.save(file, "BMP"));
    }
    AnnualRow e;
    e.izin_yili = 2023;
    e.izin_suresi = 14;
    e.izin_isgunu = 10;
    auto r = annualLeaveBook({e}, samplePerson(), sampleCompany(), sampleCompany().addressMemo(), file);
    ASSERT_TRUE(r);
    EXPECT_EQ(printHasItem(*r, QStringLiteral("Picture1")), GetParam().logo);
    EXPECT_EQ(printHasItem(*r, QStringLiteral("Memo11")), !GetParam().logo);
    EXPECT_EQ(printHasItem(*r, QStringLiteral("Memo14")), !GetParam().logo);
    EXPECT_EQ(printItemText(*r, QStringLiteral("KalanData")), QStringLiteral("4"));
}

INSTANTIATE_TEST_SUITE_P(Logos, AnnualBookLogo,
                         ::testing::Values(LogoCase{"without_logo", false}, LogoCase{"with_logo", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LeavePrintForms, LogoFileUnderTheDataRootInEitherCase)
{
    QTemporaryDir home;
    // The environment is shared by the whole process, so the value read here is written back at
    // the end for the tests that follow.
    const QByteArray old = qgetenv("VELMORA_HOME");
    qputenv("VELMORA_HOME", home.path().toUtf8());
    EXPECT_TRUE(companyLogoFile(QStringLiteral("ZZ9")).isEmpty());
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(home.filePath(QStringLiteral("ZZ9.bmp")), "BMP"));
    EXPECT_EQ(companyLogoFile(QStringLiteral("ZZ9")), home.filePath(QStringLiteral("ZZ9.bmp")));
    qputenv("VELMORA_HOME", old);
}

TEST(LeavePrintForms, AnnualRequestFormBalanceBeforeAndAfter)
{
    AnnualRow entitlement;
    entitlement.izin_yili = 2023;
    entitlement.izin_suresi = 14;
    // The 10 used days already include the usage being printed. The balance before therefore adds
    // them back, 14 - 10 + 10 = 14, and the balance after is 14 - 10 = 4.
    entitlement.izin_isgunu = 10;
    AnnualRow usage;
    usage.izin_yili = 2023;
    usage.izin_isgunu = 10;
    usage.adi = QStringLiteral("Ayşe");
    const PrintCompany c = sampleCompany();
    for (bool approvals : {false, true}) {
        auto r = annualRequestForm(approvals, usage, entitlement, samplePerson(), c, employerMemos(c, std::nullopt), {});
        ASSERT_TRUE(r);
        EXPECT_EQ(printItemText(*r, QStringLiteral("KalanOnceMemo")), QStringLiteral("14"));
        EXPECT_EQ(printItemText(*r, QStringLiteral("KalanSonraMemo")), QStringLiteral("4"));
        EXPECT_EQ(printHasItem(*r, QStringLiteral("Onay1")), approvals);
    }
}

// ---- the annual leave report ----

struct ReportFixture : test::AnnualFixture {
    // Leaving used as std::nullopt stores an entitlement with no usage recorded, and kalan() then
    // gives the full number of days.
    void add(int perno, int year, const QDate& due, int days, std::optional<int> used, const QString& workplace = {},
             const QString& department = {})
    {
        AnnualRow r;
        r.perno = perno;
        r.pkod = QStringLiteral("P%1").arg(perno);
        r.adi = QStringLiteral("Ad%1").arg(perno);
        r.soyadi = QStringLiteral("Soyad");
        r.izin_yili = year;
        r.izin_kazandigi_tarih = due;
        r.izin_suresi = days;
        r.izin_isgunu = used;
        r.isyeri = workplace;
        r.calistigi_bolum = department;
        store->insertEntitlement(r);
    }
    static AnnualReportFilter all()
    {
        AnnualReportFilter f;
        f.by = AnnualReportFilter::By::All;
        f.onlyRemaining = false;
        return f;
    }
    // Years come back in the order of the report, so comparing vectors checks order as well as
    // content. A line without a year shows up as 0 instead of vanishing.
    std::vector<int> years(const AnnualReportFilter& f)
    {
        std::vector<int> y;
        for (const auto& l : annualLeaveReport(leaveDb, f))
            y.push_back(l.izin_yili.value_or(0));
        return y;
    }
};

TEST_F(ReportFixture, OnlyRemainingLeavesOutFullyUsed)
{
    // 2022 has 14 - 14 = 0 days left and drops out; 2023 has no usage recorded, so all 14 remain.
    add(1, 2022, QDate(2022, 5, 1), 14, 14);
    add(1, 2023, QDate(2023, 5, 1), 14, std::nullopt);
    AnnualReportFilter f = all();
    f.onlyRemaining = true;
    const auto lines = annualLeaveReport(leaveDb, f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].izin_yili.value_or(0), 2023);
    EXPECT_EQ(lines[0].kalan(), 14);
}

struct ReportYearCase {
    const char* name;
    const char* first;
    const char* last;
    std::vector<int> years;
};
// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ReportFixture.
class ReportYears : public ReportFixture, public ::testing::WithParamInterface<ReportYearCase> {};

TEST_P(ReportYears, BothYearsIncluded)
{
    for (int y = 2021; y <= 2025; ++y)
        add(1, y, QDate(y, 5, 1), 14, std::nullopt);
    AnnualReportFilter f = all();
    f.by = AnnualReportFilter::By::Year;
    f.firstYear = QString::fromLatin1(GetParam().first);
    f.lastYear = QString::fromLatin1(GetParam().last);
    EXPECT_EQ(years(f), GetParam().years);
}

// An empty first year switches the year limit off altogether: 2025 stays in although the last year
// is 2024.
INSTANTIATE_TEST_SUITE_P(Years, ReportYears,
                         ::testing::Values(ReportYearCase{"from_2022_to_2024", "2022", "2024", {2022, 2023, 2024}},
                                           ReportYearCase{"empty_first_combo", "", "2024", {2021, 2022, 2023, 2024, 2025}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ReportFixture, DateRangeIncludesBothEndDays)
{
    // The due date decides, not izin_yili: the row for 2024 is due on 31 December 2023 and stays
    // in, while the one for 2025, due a day later, falls out.
    add(1, 2022, QDate(2022, 12, 31), 14, std::nullopt);
    add(1, 2023, QDate(2023, 1, 1), 14, std::nullopt);
    add(1, 2024, QDate(2023, 12, 31), 14, std::nullopt);
    add(1, 2025, QDate(2024, 1, 1), 14, std::nullopt);
    AnnualReportFilter f = all();
    f.by = AnnualReportFilter::By::Date;
    f.first = QDate(2023, 1, 1);
    f.last = QDate(2023, 12, 31);
    EXPECT_EQ(years(f), (std::vector<int>{2023, 2024}));
}

TEST_F(ReportFixture, PersonTotalsComeFirstAndTheExcelRowsAreBold)
{
    // Person 2 is stored first, yet the lines come out by perno: the total of 1, its two years,
    // the total of 2, its one year, five in all.
    add(2, 2023, QDate(2023, 5, 1), 14, 4);
    add(1, 2022, QDate(2022, 5, 1), 14, 14);
    add(1, 2023, QDate(2023, 5, 1), 20, 5);
    AnnualReportFilter f = all();
    f.personTotals = true;
    const auto lines = annualLeaveReport(leaveDb, f);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].isTotal());
    EXPECT_EQ(lines[0].perno, 1);
    EXPECT_EQ(lines[0].kullan_detay, QStringLiteral("TOPLAM"));
    // The total adds up the person's years: 14 + 20 = 34 days earned, less 14 + 5 = 19 used,
    // leaves 15.
    EXPECT_EQ(lines[0].izin_suresi, 34);
    EXPECT_EQ(lines[0].kalan(), 15);
    EXPECT_FALSE(lines[1].isTotal());
    EXPECT_TRUE(lines[3].isTotal());
    EXPECT_EQ(lines[3].perno, 2);
    EXPECT_EQ(lines[3].kalan(), 10);

    const XlsxWriter book = annualReportBook(lines, QStringLiteral("Deneme"), QStringLiteral("Başlık"));
    EXPECT_EQ(book.textAt(1, 0), QStringLiteral("Başlık"));
    EXPECT_EQ(book.textAt(2, 3), QStringLiteral("Giriş Tarihi"));
    for (int c = 0; c < 12; ++c) {
        ASSERT_TRUE(book.cell(3, c)) << c;
        EXPECT_TRUE(book.cell(3, c)->style.bold) << c;
    }
    EXPECT_FALSE(book.cell(4, 0)->style.bold);
}

TEST_F(ReportFixture, WorkplaceAndDepartmentFilterAndTitle)
{
    add(1, 2023, QDate(2023, 5, 1), 14, std::nullopt, QStringLiteral("Merkez"), QStringLiteral("Muhasebe"));
    add(2, 2023, QDate(2023, 5, 1), 14, std::nullopt, QStringLiteral("Merkez"), QStringLiteral("Üretim"));
    // The quote and the SQL words in this name have to go in as plain text. The row shares the
    // department but not the workplace, so only the workplace filter keeps it out.
    add(3, 2023, QDate(2023, 5, 1), 14, std::nullopt, QStringLiteral("Şube' OR 1=1 --"), QStringLiteral("Muhasebe"));
    AnnualReportFilter f = all();
    f.workplace = QStringLiteral("Merkez");
    f.department = QStringLiteral("Muhasebe");
    const auto lines = annualLeaveReport(leaveDb, f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].perno, 1);
    EXPECT_EQ(annualReportTitle(f), QStringLiteral("Merkez - Muhasebe - Yıllık İzin Takip Raporu "));
    f.by = AnnualReportFilter::By::Year;
    f.firstYear = QString();
    f.lastYear = QStringLiteral("2024");
    f.onlyRemaining = true;
    // The parts follow in order: workplace, department, title, years in brackets, then the suffix
    // for remaining leave only. An empty first year still prints the slash, as "(/2024)".
    EXPECT_EQ(annualReportTitle(f), QStringLiteral("Merkez - Muhasebe - Yıllık İzin Takip Raporu (/2024) İzni Kalanlar"));
}

TEST(AnnualReportYears, RunToTheYearAfterThisOne)
{
    // The year is passed in, so the result does not hang on the day the test runs.
    const QStringList y = annualReportYears(2026);
    EXPECT_EQ(y.first(), QStringLiteral("2001"));
    EXPECT_EQ(y.last(), QStringLiteral("2027"));
}

} // namespace
