/*
 * Pins what the declaration editor's plain functions return when an edit or a grid cell is left,
 * and how payments reach the taxable grid. Each test hands strings, a small office list or a fresh
 * Declaration straight to the functions. The leave functions answer with a result and a message,
 * and an empty message means the entry was taken. Grids are addressed as row, then column, with
 * the headings in row 0. The transfer tests fill d.payments first, call transferPayments, then
 * read d.taxable and d.ogst.
 */
#include "declarations/checks.h"
#include "declarations/editing.h"

#include "declarations_fixture.h"
#include "test_support.h"

using namespace velmora;
using namespace velmora::declarations;

namespace {

// The trunk 0 goes before the length is judged: 0216123456 has ten digits as typed, but 216123456
// has nine, so the shortened text stays in the edit and the message comes with it.
TEST(EditLeave, TelephoneIdentityAndTaxNumber)
{
    // An empty telephone is no mistake: it stays empty and brings no message.
    EXPECT_EQ(leaveTelephone(QString()).text, QString());
    EXPECT_TRUE(leaveTelephone(QString()).message.isEmpty());
    const auto zero = leaveTelephone(u"0216123456"_qs);
    EXPECT_EQ(zero.text, u"216123456"_qs);
    EXPECT_EQ(zero.message, kMsgTelefonEdit);
    EXPECT_TRUE(leaveTelephone(u"2161234567"_qs).message.isEmpty());
    // Brackets, blanks, the trunk 0 and the country code +90 all fall away, so four ways of
    // writing one number end in the same ten digits.
    for (const QString& written : {u"(0212) 555 12 34"_qs, u"0212 555 12 34"_qs, u"+90 212 555 12 34"_qs, u"02125551234"_qs}) {
        const auto phone = leaveTelephone(written);
        EXPECT_EQ(phone.text, u"2125551234"_qs) << written.toStdString();
        EXPECT_TRUE(phone.message.isEmpty()) << written.toStdString();
    }
    EXPECT_FALSE(kMsgTelefonEdit.contains(u"olarak olarak"_qs));
    // A tax number has ten digits; nine bring the message.
    EXPECT_EQ(taxNumberEditProblem(u"123456789"_qs), kMsgVergiEdit);
    EXPECT_TRUE(taxNumberEditProblem(u"1234567890"_qs).isEmpty());
    // Ten digits are one short of an identity number's eleven. An empty one passes, as an empty
    // telephone does.
    EXPECT_EQ(identityEditProblem(u"1000000014"_qs), kMsgTcEdit);
    EXPECT_TRUE(identityEditProblem(QString()).isEmpty());
}

// A telephone of 10 or 11 digits, with or without the trunk 0: area code and number.
struct PhoneCase {
    const char* name;
    const char* typed;
    const char* area;   // empty: not a number the declarations take
    const char* number;
};
class TelephoneSplit : public ::testing::TestWithParam<PhoneCase> {};
TEST_P(TelephoneSplit, AreaCodeAndNumber)
{
    const PhoneCase& c = GetParam();
    const auto parts = telephoneParts(QString::fromUtf8(c.typed));
    // An empty area marks a refused number. The return is needed because parts then holds nothing
    // that the lines below could read.
    if (QByteArray(c.area).isEmpty()) {
        EXPECT_FALSE(parts.has_value()) << c.typed;
        return;
    }
    // ASSERT, not EXPECT: parts is dereferenced next, which an empty optional does not allow.
    ASSERT_TRUE(parts.has_value()) << c.typed;
    EXPECT_EQ(parts->area, QString::fromUtf8(c.area));
    EXPECT_EQ(parts->number, QString::fromUtf8(c.number));
    // telephoneDigits must agree with the split: 02826540000 gives 2826540000, the same as 282 and
    // 6540000 joined.
    EXPECT_EQ(telephoneDigits(QString::fromUtf8(c.typed)), parts->area + parts->number);
}
// The leading 0 decides which length is right. 0282654000 has ten digits but only nine after its
// 0, and 28265400001 has eleven without a 0 to drop; both are refused.
INSTANTIATE_TEST_SUITE_P(Declarations, TelephoneSplit, ::testing::Values(
    PhoneCase{"eleven_digits_with_trunk_zero", "02826540000", "282", "6540000"},
    PhoneCase{"ten_digits_without_trunk_zero", "2826540000", "282", "6540000"},
    PhoneCase{"written_with_blanks", "0212 555 00 00", "212", "5550000"},
    PhoneCase{"ten_digits_with_trunk_zero_is_a_digit_short", "0282654000", "", ""},
    PhoneCase{"eleven_digits_without_trunk_zero_is_a_digit_long", "28265400001", "", ""},
    PhoneCase{"empty", "", "", ""}), ::velmora::test::CaseName{});

// One lookup takes a name or a code. ÇORLU finds Çorlu whatever the case, and an empty string
// finds no office, not the first one of the list.
TEST(TaxOfficeList, FoundByNameInTurkishCaseOrByCode)
{
    // Each office is a row of name, province and code, in this order.
    const QList<QStringList> offices{{u"Kadıköy"_qs, u"İstanbul"_qs, u"034252"_qs}, {u"Çorlu"_qs, u"Tekirdağ"_qs, u"059260"_qs}};
    ASSERT_TRUE(findTaxOffice(offices, u"ÇORLU"_qs));
    EXPECT_EQ(findTaxOffice(offices, u"ÇORLU"_qs)->code, u"059260"_qs);
    EXPECT_EQ(findTaxOffice(offices, u"034252"_qs)->name, u"Kadıköy"_qs);
    EXPECT_FALSE(findTaxOffice(offices, u"Beşiktaş"_qs));
    EXPECT_FALSE(findTaxOffice(offices, QString()));
}

struct EditDateCase {
    const char* name;
    const char* typed;
    const char* shown; // empty: emptied with the message
    // Only whether a message came is compared with this; the wording is checked apart, in
    // NothingHappensWithoutDigits.
    bool message;
};

// Two offices of one name tell apart by the code or the province; without either, the name is
// refused naming every office that carries it.
TEST(TaxOfficeList, TheThreeEditsNameOneOffice)
{
    const QList<QStringList> offices{{u"Merkez"_qs, u"Bolu"_qs, u"014250"_qs}, {u"Merkez"_qs, u"Düzce"_qs, u"081250"_qs},
                                     {u"Kadıköy"_qs, u"İstanbul"_qs, u"034252"_qs}};
    // Leaves the name edit while the province and code edits hold the other two arguments; an
    // empty argument is an empty edit.
    const auto name = [&](const char* typed, const char* province, const char* code) {
        return leaveTaxOffice(offices, TaxOfficeEdit::Name, TaxOffice{QString::fromUtf8(typed), QString::fromUtf8(province), QString::fromUtf8(code)});
    };
    // Either of the other edits settles which Merkez is meant: 081250 leads to Düzce, and bolu, in
    // small letters, to 014250.
    EXPECT_EQ(name("MERKEZ", "", "081250").office->province, u"Düzce"_qs);
    EXPECT_EQ(name("merkez", "bolu", "").office->code, u"014250"_qs);
    const TaxOfficeLeave both = name("Merkez", "", "");
    EXPECT_FALSE(both.office);
    EXPECT_TRUE(both.message.startsWith(u"Vergi Dairesi \"Merkez\""_qs)) << both.message.toStdString();
    EXPECT_TRUE(both.message.contains(u"Bolu 014250"_qs) && both.message.contains(u"Düzce 081250"_qs)) << both.message.toStdString();
    // A code beside a name it does not belong to: the code typed wins, the name follows.
    const TaxOfficeLeave code = leaveTaxOffice(offices, TaxOfficeEdit::Code, TaxOffice{u"Kadıköy"_qs, u"İstanbul"_qs, u"014250"_qs});
    // Name and province joined, so one comparison shows that both followed the code 014250 from
    // Kadıköy, İstanbul to Merkez, Bolu.
    EXPECT_EQ(code.office->name + code.office->province, u"MerkezBolu"_qs);
    // No list, nothing to tell: taken as typed.
    EXPECT_FALSE(leaveTaxOffice({}, TaxOfficeEdit::Code, TaxOffice{u"Kadıköy"_qs, {}, u"1"_qs}).office);
    EXPECT_TRUE(leaveTaxOffice({}, TaxOfficeEdit::Code, TaxOffice{u"Kadıköy"_qs, {}, u"1"_qs}).message.isEmpty());
}

class PaymentDate : public ::testing::TestWithParam<EditDateCase> {};

TEST_P(PaymentDate, RebuiltOrRefused)
{
    const auto& c = GetParam();
    // The date of today is passed in, so "15.03." becomes 15.03.2026 whatever the clock says when
    // the test runs.
    const DateLeave r = normalisePaymentDate(QString::fromUtf8(c.typed), QDate(2026, 12, 14));
    EXPECT_EQ(r.text, QString::fromUtf8(c.shown));
    EXPECT_EQ(!r.message.isEmpty(), c.message) << r.message.toStdString();
}

// Short years are completed: 24 gives 2024 and 999 gives 1999. A day is checked against its month,
// so 31.04.2024 is refused while 29.02.2024 stands. A lone 0 is a digit, so it is refused and not
// passed over like an empty mask.
INSTANTIATE_TEST_SUITE_P(
    Dates, PaymentDate,
    ::testing::Values(EditDateCase{"short_parts", "7.3.24", "07.03.2024", false},
                      EditDateCase{"mask_positions", "7 .3 .24  ", "07.03.2024", false},
                      EditDateCase{"no_year_takes_this_year", "15.03.", "15.03.2026", false},
                      EditDateCase{"three_digit_year", "01.02.999", "01.02.1999", false},
                      EditDateCase{"month_00", "07.00.2024", "", true},
                      EditDateCase{"year_too_early", "07.03.1900", "", true},
                      EditDateCase{"day_the_month_has_not", "31.02.2025", "", true},
                      EditDateCase{"april_31st", "31.04.2024", "", true},
                      EditDateCase{"a_lone_zero", "0", "", true},
                      EditDateCase{"leap_day", "29.02.2024", "29.02.2024", false}),
    velmora::test::CaseName());

TEST(PaymentDate, NothingHappensWithoutDigits)
{
    // A mask holding only its dots and blanks counts as not filled in: changed stays false.
    EXPECT_FALSE(normalisePaymentDate(u"  .  .    "_qs, QDate(2026, 1, 1)).changed);
    // The refused text is quoted as typed, although the edit itself is emptied.
    EXPECT_EQ(normalisePaymentDate(u"07.00.2024"_qs, QDate(2026, 1, 1)).message,
              u"\"07.00.2024\" tarih girişiniz uygun değil!"_qs);
}

TEST(PaymentCells, LengthMessagesForTheColumnLeft)
{
    Declaration d;
    d.payments.setCell(2, col::PayTc, u"123"_qs);
    d.payments.setCell(2, col::PayVkn, u"123"_qs);
    EXPECT_EQ(paymentCellProblems(d.payments, 2, col::PayTc), QStringList{kMsgPayTc});
    // Leaving the tax number column reports the identity number too, in column order, while
    // leaving PayTc reports only its own cell although both are wrong. Column 1 has no length to
    // check, so the same row gives nothing there.
    EXPECT_EQ(paymentCellProblems(d.payments, 2, col::PayVkn), (QStringList{kMsgPayTc, kMsgPayVkn}));
    EXPECT_TRUE(paymentCellProblems(d.payments, 2, 1).isEmpty());
}

// Fills one payment row with amounts as plain text such as "1000"; the transfer writes them out as
// 1.000,00 would be written.
void payment(Declaration& d, int row, const char* code, const char* gross, const char* tax)
{
    d.payments.setCell(row, 1, u"Kaya"_qs);
    d.payments.setCell(row, col::PayCode, QString::fromUtf8(code));
    d.payments.setCell(row, col::PayGross, QString::fromUtf8(gross));
    d.payments.setCell(row, col::PayTax, QString::fromUtf8(tax));
}

// Rows 2 and 3 share the code 021, so they become one taxable row: 1000 + 500 = 1.500,00 gross and
// 200 + 100 = 300,00 tax. 022 takes the row after it.
TEST(Transfer, SameCodesAddUpAndANewCodeTakesTheNextFreeRow)
{
    Declaration d;
    d.taxable.setCell(1, 0, u"011"_qs);
    d.taxable.setCell(1, 1, u"1.000,00"_qs);
    d.taxable.setCell(1, 2, u"50,00"_qs);
    payment(d, 2, "021", "1000", "200");
    payment(d, 3, "021", "500", "100");
    payment(d, 4, "022", "300", "60");
    transferPayments(d, QString());
    EXPECT_EQ(d.taxable.cell(1, 0), u"011"_qs);
    EXPECT_EQ(d.taxable.cell(1, 1), u"1.000,00"_qs); // the payroll's row keeps its amounts
    EXPECT_EQ(d.taxable.cell(2, 0), u"021"_qs);
    EXPECT_EQ(d.taxable.cell(2, 1), u"1.500,00"_qs);
    EXPECT_EQ(d.taxable.cell(2, 2), u"300,00"_qs);
    EXPECT_EQ(d.taxable.cell(3, 0), u"022"_qs);
    // The total covers the whole gross column, the row that was there before included: 1.000 +
    // 1.500 + 300 = 2.800,00.
    EXPECT_EQ(d.ogst, u"2.800,00"_qs);
}

TEST(Transfer, AFullGridGetsOneMoreRowSoNoCodeIsDropped)
{
    Declaration d;
    // Every data row gets a code of its own, 101, 102 and so on. All of them begin with 1, so 041
    // can neither join one nor find a free row.
    for (int r = 1; r < d.taxable.rowCount(); ++r)
        d.taxable.setCell(r, 0, QStringLiteral("1%1").arg(r, 2, 10, QChar(u'0')));
    // Taken before the transfer. Rows count from 0, so the old row count is also the index of the
    // row that is added.
    const int rows = d.taxable.rowCount();
    payment(d, 2, "041", "500", "100");
    transferPayments(d, QString());
    ASSERT_EQ(d.taxable.rowCount(), rows + 1);
    EXPECT_EQ(d.taxable.cell(rows, 0), u"041"_qs);
    EXPECT_EQ(d.taxable.cell(rows, 1), u"500,00"_qs);
}

TEST(SgkAccrual, OneCapitalLetterOfSix)
{
    EXPECT_TRUE(isAccrualLetter(u'A'));
    EXPECT_TRUE(isAccrualLetter(u'I'));
    EXPECT_FALSE(isAccrualLetter(u'X'));
    EXPECT_FALSE(isAccrualLetter(u'a'));
    // Leaving the cell keeps the first letter and drops the rest.
    EXPECT_EQ(accrualCellOnLeave(u"AB"_qs), u"A"_qs);
}

TEST(GridMoves, EnterGrowthAndDeletion)
{
    Declaration d;
    // The last argument is the column where the next row starts. From column 14 of the payments
    // Enter goes to row 3, column 1; from column 5 it only steps to column 6.
    EXPECT_EQ(enterMove(d.payments, 2, 14, 1).row, 3);
    EXPECT_EQ(enterMove(d.payments, 2, 14, 1).column, 1);
    EXPECT_EQ(enterMove(d.taxable, 1, 2, 0).column, 0);
    EXPECT_EQ(enterMove(d.payments, 2, 5, 1).column, 6);

    const int last = d.payments.rowCount() - 1;
    // One letter in the last row is not enough to add a row; the second letter is.
    d.payments.setCell(last, 1, u"K"_qs);
    EXPECT_FALSE(growPaymentsOnKey(d.payments, last, 2));
    d.payments.setCell(last, 1, u"Ka"_qs);
    EXPECT_TRUE(growPaymentsOnKey(d.payments, last, 2));
    // A new row gets its number in column 0, one less than its index, so the numbering begins with
    // 1 in row 2.
    EXPECT_EQ(d.payments.cell(last + 1, 0), QString::number(last));

    d.payments.setCell(2, 1, u"first"_qs);
    d.payments.setCell(3, 1, u"second"_qs);
    // Deleting moves the rows below up by one and leaves the heading row alone.
    d.payments.deleteRow(2);
    EXPECT_EQ(d.payments.cell(2, 1), u"second"_qs);
    EXPECT_EQ(d.payments.cell(0, 0), u"Sıra"_qs);
}

// Typed cells are emptied near both ends of the grid, while the row labels in column 0 stay.
TEST(Clearing, TaxNoticeKeepsItsLabels)
{
    Declaration d;
    d.taxNotice.setCell(2, 1, u"5"_qs);
    d.taxNotice.setCell(7, 8, u"1,00"_qs);
    d.clearTaxNotice();
    EXPECT_EQ(d.taxNotice.cell(2, 1), QString());
    EXPECT_EQ(d.taxNotice.cell(7, 8), QString());
    EXPECT_EQ(d.taxNotice.cell(2, 0), u"1.Ay-Asgari Ücretli"_qs);
}

} // namespace
