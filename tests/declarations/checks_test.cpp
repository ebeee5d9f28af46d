/*
 * Sets single cells or fields of a declaration and compares the findings text the checks give for
 * it. Most cases start from cleanDeclaration(), whose report is empty, so whatever text appears
 * comes from the values the test has set. checkReport returns the findings as text, while
 * KontrolEt shows them through the scripted prompter and behaves differently in Report and Save
 * mode. The last tests leave the findings aside and follow the tax totals and the stamp duty
 * edits, counting in whole kuruş.
 */
#include "declarations/amounts.h"
#include "declarations/checks.h"
#include "declarations/editing.h"

#include "declarations_fixture.h"

using namespace velmora;
using namespace velmora::declarations;

namespace {

using ChecksTest = velmora::test::DeclarationTest;

TEST(IdentityRule, CheckDigits)
{
    // The tenth digit is seven times the sum of digits 1, 3, 5, 7 and 9, less the sum of digits 2,
    // 4, 6 and 8, modulo 10: here 7 * 2 - 0 = 14, giving 4. The eleventh is the sum of the first
    // ten modulo 10: 1 + 1 + 4 = 6.
    EXPECT_TRUE(TCBak(u"10000000146"_qs));
    EXPECT_FALSE(TCBak(u"10000000156"_qs)); // tenth digit changed alone
    EXPECT_FALSE(TCBak(u"10000000147"_qs));
}

TEST_F(ChecksTest, ACleanDeclarationIsAnnouncedOnlyByTheReportButtons)
{
    const Declaration d = velmora::test::cleanDeclaration();
    EXPECT_EQ(checkReport(d), QString());
    KontrolEt(d, CheckMode::Report);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->lastText(), kMsgNoFindings);
    // Without this clear the Report prompt would still be recorded and the Save expectation below
    // could not hold.
    prompts->clear();
    KontrolEt(d, CheckMode::Save);
    EXPECT_TRUE(prompts->records().empty());
}

TEST_F(ChecksTest, ShortIdentityGivesItsMessageAndTheGroupMessage)
{
    Declaration d = velmora::test::cleanDeclaration();
    // Ten digits instead of eleven, with the tax number emptied as well, give two findings for one
    // group. The group message comes first, and each finding ends in "\n\r".
    d.bdvs.tc = u"1000000014"_qs;
    d.bdvs.vergi.clear();
    const QString r = checkReport(d);
    EXPECT_EQ(r, u"\"Genel Bilgilerdeki\" \"Beyannameyi Düzenleyen Vergi Sorumlusunun\" Vergi Kimlik nosu ve TC Kimlik "
                 "numarası veya adı eksiktir.\n\r"
                 "\"Genel Bilgilerdeki\" \"Beyannameyi Düzenleyen Vergi Sorumlusunun\" TC Kimlik numarası 11 haneli "
                 "olmalıdır.\n\r"_qs);
    // Save mode is silent on a clean declaration but shows one error prompt here, with both
    // findings in it.
    KontrolEt(d, CheckMode::Save);
    ASSERT_EQ(prompts->records().size(), 1u);
    EXPECT_EQ(prompts->records()[0].kind, u"error"_qs);
}

// A tax number of ten characters holding a letter (a company record stored so before its box
// refused letters) is named in its group, and keeps the XML from being written.
TEST_F(ChecksTest, ATaxNumberHoldingALetterIsNamedInItsGroup)
{
    struct Case {
        // A pointer to member lets one loop body break the same field in three different groups.
        PersonGroup Declaration::*group;
        const char* named;
    };
    for (const Case& c : {Case{&Declaration::vs, "\"Vergi Sorumlusunun\""},
                          Case{&Declaration::bdvs, "\"Beyannameyi Düzenleyen Vergi Sorumlusunun\""},
                          Case{&Declaration::bd, "\"Beyannameyi Düzenleyenin\""}}) {
        Declaration d = velmora::test::cleanDeclaration();
        (d.*c.group).vergi = u"12345a7890"_qs;
        // The whole report is compared, so the ten-character text must raise the digits finding
        // alone and no length finding beside it.
        const QString expected = u"\"Genel Bilgilerdeki\" "_qs + QString::fromUtf8(c.named)
            + u" Vergi Kimlik numarası yalnız rakamlardan oluşmalıdır (\"12345a7890\").\n\r"_qs;
        EXPECT_EQ(checkReport(d), expected);
        EXPECT_EQ(rejectedFindings(d), expected);
    }
}

TEST_F(ChecksTest, PaymentIdentityZeroRaisesNothingAndBadOnesAreReported)
{
    Declaration d = velmora::test::cleanDeclaration();
    // Row 2 is the first payment, since rows 0 and 1 come before the data. That is why grid row 3
    // is called "2.Satır" in the messages below.
    d.payments.setCell(2, col::PayTc, u"0"_qs);
    EXPECT_EQ(checkReport(d), QString());
    d.payments.setCell(3, col::PayTc, u"10000000156"_qs);
    // This text has ten characters but begins with a zero, and the length message is the one
    // expected for it.
    d.payments.setCell(3, col::PayVkn, u"0123456789"_qs);
    EXPECT_EQ(checkReport(d), u"\"Ödemeler\" tablosunun 2.Satırındaki TC Kimlik numarası hatalıdır.\n\r"
                              "\"Ödemeler\" tablosunun 2.Satırındaki Vergi Kimlik numarası 10 haneli olmalıdır.\n\r"_qs);
}

// An insured person's identity number of another length than eleven digits names nobody at SGK:
// the check names every such person, a clean one not.
TEST_F(ChecksTest, EveryInsuredPersonWhoseIdentityNumberIsNotElevenDigitsIsNamed)
{
    Declaration d = velmora::test::cleanDeclaration();
    d.includeSgk = true;
    // The numbers have 11, 12 and 10 digits, and the last has 10 digits and a letter. Its length
    // is eleven characters, so a check of the length alone would let it pass.
    const struct { const char* first; const char* last; const char* tc; bool named; } persons[] = {
        {"Ali", "Yılmaz", "10000000146", false}, {"Veli", "Kaya", "100000001467", true},
        {"Ayşe", "Demir", "1000000014", true},   {"Can", "Ak", "1000000014a", true}};
    int r = d.sgk.firstDataRow();
    for (const auto& p : persons) {
        // setCell needs the row to exist, so the grid grows until row r is there.
        while (d.sgk.rowCount() <= r)
            d.sgk.appendRow();
        d.sgk.setCell(r, col::SgkNature, u"Asıl"_qs);
        d.sgk.setCell(r, col::SgkDocumentType, u"01"_qs);
        d.sgk.setCell(r, col::SgkLaw, u"00000"_qs);
        d.sgk.setCell(r, col::SgkTc, QString::fromUtf8(p.tc));
        d.sgk.setCell(r, col::SgkFirstName, QString::fromUtf8(p.first));
        d.sgk.setCell(r++, col::SgkSurname, QString::fromUtf8(p.last));
    }
    const QString report = checkReport(d);
    for (const auto& p : persons) {
        // The search text joins the name to the start of the identity finding, so another finding
        // about the same person does not count as a match.
        const bool named = report.contains(QString::fromUtf8(p.first) + u' ' + QString::fromUtf8(p.last) + QStringLiteral("\" için TC Kimlik"));
        EXPECT_EQ(named, p.named) << p.tc << "\n" << report.toStdString();
    }
    KontrolEt(d, CheckMode::Report);
    EXPECT_NE(prompts->lastText(), kMsgNoFindings);
}

TEST_F(ChecksTest, CountsWithoutAPrefillDiffer)
{
    Declaration d = velmora::test::cleanDeclaration();
    d.taxNotice.setCell(2, 1, u"3"_qs);
    EXPECT_TRUE(checkReport(d).contains(u"asgari ücretli çalışan sayıları farklıdır."_qs));
    EXPECT_FALSE(checkReport(d).contains(u"diğer ücretli"_qs));
    // Matching the 3 typed in row 2 removes the minimum wage finding, so the exact comparison
    // below sees only the one raised by row 5.
    d.minimumWageCount = 3;
    d.taxNotice.setCell(5, 1, u"2"_qs);
    EXPECT_EQ(checkReport(d), u"\"SGK Bildirimleri\" tablosundaki diğer ücretli çalışanlar ile \"Çalışan ve İşyeri "
                              "Bilgileri\" tablosundaki diğer ücretli çalışan sayıları farklıdır.\n\r"_qs);
}

TEST_F(ChecksTest, CodesAndAmountsOfPaymentsInWholeKurus)
{
    Declaration d = velmora::test::cleanDeclaration();
    // Three payments of 0,10 add to exactly 0,30, which a sum of doubles would miss.
    for (int r = 2; r <= 4; ++r) {
        d.payments.setCell(r, col::PayCode, u"021"_qs);
        d.payments.setCell(r, col::PayGross, u"0,10"_qs);
    }
    // Code 022 has no row in the taxable grid and code 013 has no exempt staff reported, which
    // gives the two findings. Code 021 gives none because 3 * 0,10 equals its 0,30.
    d.payments.setCell(5, col::PayCode, u"022"_qs);
    d.taxable.setCell(1, 0, u"021"_qs);
    d.taxable.setCell(1, 1, u"0,30"_qs);
    d.taxable.setCell(2, 0, u"013"_qs);
    EXPECT_EQ(checkReport(d),
              u"\"Ödemeler\" tablosunun \"022\" tür kodu \"Vergiye Tabi İşlemler\" tablosunda bulunamadı.\n\r"
              "\"Vergiye Tabi İşlemler\" tablosundaki \"013\"/\"014\"/\"015\" tür kodu olmasına rağmen \"Çalışan ve "
              "İşyeri Bilgileri\" nin \"SGK Muaf/İstisna\" bölümünde bildirim yoktur.\n\r"_qs);
    // The 021 payments carry no tax, so a tax of 1,00 in the taxable row now differs from their
    // sum.
    d.taxable.setCell(1, 2, u"1,00"_qs);
    EXPECT_TRUE(checkReport(d).contains(u"\"021\" tür kodu \"Vergi\" ile"_qs));
}

TEST(TaxTotals, StampRowGrossAndTaxTotals)
{
    Declaration d;
    const auto row = [&](int r, const char* code, const char* gross, const char* tax) {
        d.taxable.setCell(r, 0, QString::fromUtf8(code));
        d.taxable.setCell(r, 1, QString::fromUtf8(gross));
        d.taxable.setCell(r, 2, QString::fromUtf8(tax));
    };
    row(1, "011", "1.000,00", "50,00");
    row(2, "041", "500,00", "100,00");
    row(3, "302", "", "");
    // The code here is "41", not "041", and its 9.999,00 and 9,00 enter none of the totals
    // expected below.
    row(4, "41", "9.999,00", "9,00");
    d.ucretDv = u"7,59"_qs;
    d.tazminatDv = u"1,00"_qs;
    computeTaxTotals(d, u"443,70"_qs);
    // Row 302 takes its gross from the 011 row and its tax from the two stamp fields, 7,59 + 1,00
    // = 8,59. Neither figure is added to the totals: gross stays 1.000 + 500 = 1.500,00 and tax 50
    // + 100 = 150,00.
    EXPECT_EQ(kurusOf(d.taxable.cell(3, 1)), 100000);
    EXPECT_EQ(d.taxable.cell(3, 1), u"1.000,00"_qs);
    EXPECT_EQ(d.taxable.cell(3, 2), u"8,59"_qs);
    EXPECT_EQ(d.ogst, u"1.500,00"_qs);
    EXPECT_EQ(d.vktt, u"150,00"_qs);
    EXPECT_EQ(d.terkinSonrasi, u"150,00"_qs);
    EXPECT_EQ(d.tidv, u"8,59"_qs);
    EXPECT_EQ(d.beyanDv, u"443,70"_qs);
    EXPECT_EQ(d.netGv, u"150,00"_qs);
    // Income tax, stamp duty and the amount passed to computeTaxTotals add up to 150,00 + 8,59 +
    // 443,70 = 602,29.
    EXPECT_EQ(kurusOf(d.toplamMuh), 15000 + 859 + 44370);
}

TEST(TaxTotals, StampEditsWhileEditedAndAfter)
{
    EXPECT_EQ(stampEditOnEnter(u"1.234,50"_qs), u"1234,50"_qs);
    EXPECT_EQ(stampEditOnLeave(u"1234,50"_qs), u"1.234,50"_qs);
    EXPECT_EQ(stampEditOnEnter(QString()), u",00"_qs);
    EXPECT_EQ(stampEditOnLeave(QString()), u",00"_qs);
}

} // namespace
