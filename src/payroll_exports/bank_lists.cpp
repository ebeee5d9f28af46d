/*
 * Builds three bank payment workbooks from the rows of one payroll month. Each list describes its
 * columns as SheetColumn values and hands them to writeTable, which starts at the shared header
 * row and returns the index of the totals row. That index is known only afterwards, so the totals
 * label, the bold style and the heading follow the table, and fitColumns runs last, when the texts
 * are in place. The finished book is returned by value, and saving or opening it is left to the
 * caller.
 */
#include "payroll_exports/bank_lists.h"

#include "common/rounding.h"
#include "payroll_exports/sheet_columns.h"

#include <algorithm>

namespace velmora::payroll_exports {

namespace {

// Captions hold Turkish letters such as İ and Ş, which lie outside Latin-1, so they must be read
// as UTF-8; field names are plain ASCII and go through fromLatin1 below.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
constexpr int kHeadRow = 4; // row 5

QString field(const SheetRow& r, const char* f) { return r.text(QString::fromLatin1(f)); }
// Whole kuruş as an integer, so that sums and differences of amounts are exact.
qint64 toKurusOf(const SheetRow& r, const char* f) { return toKurus(r.number(QString::fromLatin1(f))); }

// Both surname fields in one cell, because the upload and IBAN lists have a single surname column.
QString secondSurname(const SheetRow& r)
{
    return field(r, "personel_soyadi") + u' ' + field(r, "personel_kiz_soyad");
}

// A1, A3 and the size of the four heading rows.
void heading(XlsxWriter& book, const PayrollMonth& m, const QString& period, int lastCol)
{
    book.setText(0, 0, S("İşveren Ünvanı :") + m.companyName, kSheetBold);
    book.setText(2, 0, S("Bordro Dönemi :") + period, kSheetBold);
    book.styleRange(0, 0, 3, lastCol, XlsxStyle{false, 14, {}});
}

void boldTotalRow(XlsxWriter& book, int total, int lastCol)
{
    book.styleRange(total, 0, total, lastCol, kSheetBold);
}

// An amount column that leaves the cell empty for a person without this deduction, so a filled
// cell means money was withheld.
SheetColumn deduction(const char* header, const char* f)
{
    SheetColumn c = amountColumn(header, {f});
    c.emptyWhenZero = true;
    return c;
}

} // namespace

// The typed length is taken untrimmed, so spaces count towards the two characters; a single
// character is replaced by the default text.
QString paymentDescription(const PayrollMonth& m, const QString& typed)
{
    if (typed.size() >= 2)
        return typed;
    return QString::number(m.month.year()) + u'-' + m.month.text().right(2) + S(" MAAŞ ÖDEMESİ");
}

// The workplace comes before the department; with both on the caption reads "Ocak/2025 - Merkez
// İşyeri - Satış Bölümü".
QString detailedListCaption(const PayrollMonth& m)
{
    QString c = periodCaption(m);
    if (m.restriction.workplaceOn())
        c += S(" - ") + m.restriction.workplace + S(" İşyeri");
    if (m.restriction.departmentOn())
        c += S(" - ") + m.restriction.department + S(" Bölümü");
    return c;
}

XlsxWriter bankDetailList(const PayrollMonth& m, const QString& caption)
{
    // Fetched once for the whole list and looked up by personnel code. The column lambdas refer to
    // this hash and point into it, so it must stay alive and unchanged until writeTable has
    // returned.
    const QHash<QString, CardFields> cards = cardFields(m.db);
    const auto card = [&cards](const SheetRow& r) -> const CardFields* {
        const auto it = cards.constFind(field(r, "personel_kodu"));
        // Null for a person without a card; the callers test it before reading a field.
        return it == cards.constEnd() ? nullptr : &*it;
    };
    const std::vector<SheetColumn> columns{
        seqColumn("Sıra No"),
        textColumn("TC Kimlik No", "tc_kimlik_no"),
        textColumn("Adı Soyadı",
                   [](const SheetRow& r) { return field(r, "personel_adi") + u' ' + field(r, "personel_soyadi") + u' ' +
                                             field(r, "personel_kiz_soyad"); }),
        textColumn("Banka Adı", "banka_adi"),
        textColumn("Şube Kodu", "banka_sube_kodu"),
        textColumn("Hesap No", "banka_hesap_no"),
        amountColumn("Bankaya Yatan",
                     [](const SheetRow& r) {
                         // The bank's share is the payable amount less the meal money, subtracted
                         // in kuruş: 17002.10 and 1500.35 become 1700210 - 150035 = 1550175, which
                         // gives 15501.75.
                         return double(toKurusOf(r, "odenecek") - toKurusOf(r, "bos_tutar3")) / 100.0;
                     }),
        amountColumn("Yemek Ücreti", {"bos_tutar3"}),
        amountColumn("Yemek+Ücret", {"odenecek"}),
        deduction("BES Kesintisi", "bes_tutar"),
        textColumn("BES Hesap No",
                   [card](const SheetRow& r) {
                       const CardFields* c = card(r);
                       // The account number appears only beside an actual deduction and an
                       // existing card, otherwise the cell is empty; the enforcement file number
                       // below follows the same rule with `kes1`.
                       return r.number(QStringLiteral("bes_tutar")) > 0 && c ? c->pensionAccount : QString();
                   }),
        deduction("1/4 İcra Kesintisi", "kes1"),
        textColumn("1/4 İcra Dosya No",
                   [card](const SheetRow& r) {
                       const CardFields* c = card(r);
                       return r.number(QStringLiteral("kes1")) > 0 && c ? c->enforcementFile : QString();
                   }),
        deduction("Borç/İcra/Nafaka", "kes2"),
    };
    XlsxWriter book;
    const int total = writeTable(book, kHeadRow, columns, monthReading(m));
    book.setText(total, 2, S("TOPLAM TUTARLAR"));
    // 13 is the zero-based index of the last of the fourteen columns; it moves when a column is
    // added or removed.
    boldTotalRow(book, total, 13);
    heading(book, m, caption + S(" Banka Ödeme Dökümü"), 13);
    book.fitColumns();
    return book;
}

XlsxWriter bankUploadList(const PayrollMonth& m, UploadAmount mode, const QString& description)
{
    const bool totalMode = mode == UploadAmount::Total;
    // The account is split in two columns: "1234567" gives "123" and the extra number "4567".
    // chopped() must not be asked for more characters than the text has, hence the min: "123"
    // gives an empty account and "123" as the extra number.
    const auto account = [](const SheetRow& r) { return field(r, "banka_hesap_no"); };
    const std::vector<SheetColumn> columns{
        seqColumn("Sıra No"),
        textColumn("Şube Kodu", "banka_sube_kodu"),
        textColumn("Banka Hesap No", [account](const SheetRow& r) { return account(r).chopped(std::min<qsizetype>(4, account(r).size())); }),
        textColumn("Ek Hesap No", [account](const SheetRow& r) { return account(r).right(4); }),
        totalMode ? amountColumn("Tutar (Toplam)", {"odenecek", "agi_gelir_vergisi"}) : amountColumn("Tutar (Ücret)", {"odenecek"}),
        textColumn("Adı", "personel_adi"),
        textColumn("Soyadı", secondSurname),
        textColumn("Açıklama", [description](const SheetRow&) { return description; }),
    };
    XlsxWriter book;
    const int total = writeTable(book, kHeadRow, columns, monthReading(m));
    book.setText(total, 2, S("TOPLAM"));
    boldTotalRow(book, total, 10);
    heading(book, m, periodCaption(m) + S(" Banka Ödeme Dökümü") + (totalMode ? S(" (Ücret+AGİ)") : S(" (Sadece Ücret)")), 10);
    book.fitColumns();
    return book;
}

// The IBAN is read from `banka_hesap_no`, the same field the upload list splits, and is written
// here unsplit.
XlsxWriter ibanList(const PayrollMonth& m, const QString& description)
{
    const std::vector<SheetColumn> columns{
        textColumn("IBAN NO", "banka_hesap_no"),
        amountColumn("TUTAR", {"odenecek"}),
        textColumn("ADI", "personel_adi"),
        textColumn("SOYADI", secondSurname),
        textColumn("AÇIKLAMA", [description](const SheetRow&) { return description; }),
    };
    XlsxWriter book;
    const int total = writeTable(book, kHeadRow, columns, monthReading(m));
    // The first column is the only one before the amount, so the label goes there and leaves the
    // sum in the second column free.
    book.setText(total, 0, S("TOPLAM"));
    boldTotalRow(book, total, 10);
    heading(book, m, periodCaption(m) + S(" Banka Ödeme Dökümü"), 10);
    book.fitColumns();
    return book;
}

} // namespace velmora::payroll_exports
