/*
 * Builds the bank payment lists from a computed payroll month and reads the cells back from the
 * XlsxWriter in memory. Each test may first change payroll or personnel rows, and must do so
 * before it asks for the book. In the three kinds of list the headings stand in row 4, the four
 * people in rows 5 to 8 and the totals in row 10. These indexes count from zero while the formulas
 * count from one, so rows 5 to 8 appear as 6 to 9 in a SUM.
 */
#include "payroll_exports/bank_lists.h"

#include "exports_fixture.h"
#include "test_support.h"

using namespace velmora;

namespace {

class BankLists : public ::testing::Test, public test::ExportsMonth {
protected:
    // The month is run anew before each test, so a row changed by one test does not reach the
    // next.
    void SetUp() override { run(); }
    // A missing cell gives -1, so it fails a comparison instead of passing for a zero amount or
    // dereferencing null.
    static qint64 bankKurus(const XlsxWriter& book, int row, int col)
    {
        const XlsxWriter::Cell* c = book.cell(row, col);
        return c ? toKurus(c->number) : -1;
    }
};

TEST_F(BankLists, UploadListInTheTotalMode)
{
    const QString description = payroll_exports::paymentDescription(month, QString());
    EXPECT_EQ(description, QStringLiteral("2025-01 MAAŞ ÖDEMESİ"));
    const XlsxWriter book = payroll_exports::bankUploadList(month, payroll_exports::UploadAmount::Total, description);
    EXPECT_EQ(book.textAt(0, 0), QStringLiteral("İşveren Ünvanı :Deneme Tekstil A.Ş."));
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("Bordro Dönemi :Ocak/2025 Banka Ödeme Dökümü (Ücret+AGİ)"));
    EXPECT_EQ(book.cell(2, 0)->style.fontSize, 14);
    EXPECT_EQ(book.textAt(4, 4), QStringLiteral("Tutar (Toplam)"));
    // The leading zero survives only because the code is kept as text; as a number it would read
    // 123.
    EXPECT_EQ(book.textAt(5, 1), QStringLiteral("0123"));
    EXPECT_EQ(book.textAt(5, 2), QStringLiteral("1234567890"));
    EXPECT_EQ(book.textAt(5, 3), QStringLiteral("1234"));
    EXPECT_EQ(book.cell(5, 2)->kind, XlsxWriter::Cell::Kind::Text);
    EXPECT_EQ(book.cell(5, 3)->kind, XlsxWriter::Cell::Kind::Text);
    EXPECT_EQ(book.textAt(5, 7), description);
    EXPECT_EQ(book.textAt(6, 6), QStringLiteral("Soyad İlk"));
    // P003's account of four characters: all of it under the extra account number.
    EXPECT_EQ(book.cell(7, 2), nullptr);
    EXPECT_EQ(book.textAt(7, 3), QStringLiteral("1234"));
    EXPECT_EQ(book.cell(8, 0)->number, 4);
    // Row 9 stays empty between the last person and the totals, and the SUM range ends before it.
    EXPECT_EQ(book.textAt(9, 0), QString());
    EXPECT_EQ(book.textAt(10, 2), QStringLiteral("TOPLAM"));
    EXPECT_TRUE(book.cell(10, 2)->style.bold);
    EXPECT_EQ(book.textAt(10, 4), QStringLiteral("=SUM(E6:E9)"));
    EXPECT_EQ(bankKurus(book, 6, 4), 3068403);
}

TEST_F(BankLists, WageModeLeavesTheLivingAllowanceOut)
{
    // The allowance is set on P001 alone, whose line is row 5, before either book is built.
    setBordro(QStringLiteral("P001"), Row{{QStringLiteral("agi_gelir_vergisi"), 100.25}});
    const XlsxWriter total = payroll_exports::bankUploadList(month, payroll_exports::UploadAmount::Total, QStringLiteral("X"));
    const XlsxWriter wage = payroll_exports::bankUploadList(month, payroll_exports::UploadAmount::Wage, QStringLiteral("X"));
    EXPECT_EQ(wage.textAt(2, 0), QStringLiteral("Bordro Dönemi :Ocak/2025 Banka Ödeme Dökümü (Sadece Ücret)"));
    EXPECT_EQ(wage.textAt(4, 4), QStringLiteral("Tutar (Ücret)"));
    // Both books come from the same month, so the difference is the allowance alone: 100.25 is
    // 10025 kurus.
    EXPECT_EQ(bankKurus(total, 5, 4) - bankKurus(wage, 5, 4), 10025);
}

// The case name comes first in the braces because it belongs to the base; the typed text, the
// month and the expected description follow.
struct DescriptionCase : test::NamedCase {
    const char* typed;
    int month;
    const char* description;
};
class PaymentDescription : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(PaymentDescription, TypedOrTheMonthsDefault)
{
    // Only the month is filled in, since the default description is made from nothing else here.
    payroll_exports::PayrollMonth m;
    m.month = WorkingPeriod(2024, GetParam().month);
    EXPECT_EQ(payroll_exports::paymentDescription(m, QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().description));
}

// A single typed character counts as nothing typed and still gives the month's default, here
// 2024-11. A longer text is used word for word, without the month.
INSTANTIATE_TEST_SUITE_P(Edit1, PaymentDescription,
                         ::testing::Values(DescriptionCase{"empty", "", 1, "2024-01 MAAŞ ÖDEMESİ"},
                                           DescriptionCase{"one_character", "x", 11, "2024-11 MAAŞ ÖDEMESİ"},
                                           DescriptionCase{"typed", "Ocak maaşı", 1, "Ocak maaşı"}),
                         test::CaseName{});

TEST_F(BankLists, IbanList)
{
    const XlsxWriter book = payroll_exports::ibanList(month, QStringLiteral("Ocak"));
    EXPECT_EQ(book.textAt(4, 0), QStringLiteral("IBAN NO"));
    EXPECT_EQ(book.textAt(6, 0), QStringLiteral("TR330006100519786457841326"));
    EXPECT_EQ(book.cell(6, 0)->kind, XlsxWriter::Cell::Kind::Text);
    // The same person and amount as in row 6 of the upload list, 30684.03, here in column 1
    // because this list has fewer columns.
    EXPECT_EQ(bankKurus(book, 6, 1), 3068403);
    EXPECT_EQ(book.textAt(10, 0), QStringLiteral("TOPLAM"));
    EXPECT_EQ(book.textAt(10, 1), QStringLiteral("=SUM(B6:B9)"));
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("Bordro Dönemi :Ocak/2025 Banka Ödeme Dökümü"));
}

TEST_F(BankLists, DetailListWithMealPensionAndEnforcement)
{
    // P001 gets a meal amount and a pension deduction, P002 two enforcement amounts, so each row
    // shows the other's columns empty.
    setBordro(QStringLiteral("P001"), Row{{QStringLiteral("bos_tutar3"), 1500.0}, {QStringLiteral("bes_tutar"), 600.0}});
    setBordro(QStringLiteral("P002"), Row{{QStringLiteral("kes1"), 2000.0}, {QStringLiteral("kes2"), 750.5}});
    RowStore pers(db, QStringLiteral("pers"));
    // All three get both texts, whether or not they have the deduction. An empty text cell further
    // down therefore means that the list left it out, not that there was nothing to print.
    for (const char* code : {"P001", "P002", "P003"})
        pers.updateWhere(Where(QStringLiteral("pkod"), QString::fromLatin1(code)),
                         Row{{QStringLiteral("kullanici"), QStringLiteral("BES-%1").arg(QString::fromLatin1(code))},
                             {QStringLiteral("aciklama"), QStringLiteral("2024/%1 E.").arg(QString::fromLatin1(code))}});
    // The department is set only to see it in the caption. It is cleared again before the book is
    // built, so that the list covers all four people.
    month.restriction.departmentChecked = true;
    month.restriction.department = QStringLiteral("Üretim");
    EXPECT_EQ(payroll_exports::detailedListCaption(month), QStringLiteral("Ocak/2025 - Üretim Bölümü"));
    month.restriction = {};
    const XlsxWriter book = payroll_exports::bankDetailList(month, payroll_exports::detailedListCaption(month));
    EXPECT_EQ(book.textAt(2, 0), QStringLiteral("Bordro Dönemi :Ocak/2025 Banka Ödeme Dökümü"));
    EXPECT_EQ(book.textAt(5, 2), QStringLiteral("AdP001 Soyad İlk"));
    // Column 8 is the whole payment and columns 6 and 7 its two parts: 1500.00 of meal allowance
    // in column 7, the rest in column 6.
    const qint64 paid = bankKurus(book, 5, 8);
    EXPECT_EQ(bankKurus(book, 5, 6), paid - 150000) << "the meal allowance is paid apart";
    EXPECT_EQ(bankKurus(book, 5, 7), 150000);
    EXPECT_EQ(bankKurus(book, 5, 9), 60000);
    EXPECT_EQ(book.textAt(5, 10), QStringLiteral("BES-P001"));
    EXPECT_EQ(book.cell(5, 11), nullptr) << "no enforcement";
    EXPECT_EQ(book.cell(5, 12), nullptr) << "file number only with an enforcement";
    // P002 has the text BES-P002 on record but no pension amount, so the cell is not created at
    // all.
    EXPECT_EQ(book.cell(6, 10), nullptr) << "account number only with a pension deduction";
    EXPECT_EQ(bankKurus(book, 6, 11), 200000);
    EXPECT_EQ(book.textAt(6, 12), QStringLiteral("2024/P002 E."));
    EXPECT_EQ(bankKurus(book, 6, 13), 75050);
    EXPECT_EQ(book.textAt(10, 2), QStringLiteral("TOPLAM TUTARLAR"));
    EXPECT_EQ(book.textAt(10, 6), QStringLiteral("=SUM(G6:G9)"));
    EXPECT_EQ(book.textAt(10, 13), QStringLiteral("=SUM(N6:N9)"));
    // The total cell carries a number beside its formula. Only P002 has an amount in this column,
    // so the total equals that one 750.50.
    EXPECT_EQ(bankKurus(book, 10, 13), 75050);
    // Column 10 holds texts, so the totals row leaves it empty.
    EXPECT_EQ(book.textAt(10, 10), QString());
    EXPECT_EQ(book.textAt(5, 1), QStringLiteral("10000000146"));
    EXPECT_EQ(book.cell(5, 1)->kind, XlsxWriter::Cell::Kind::Text);
}

} // namespace
