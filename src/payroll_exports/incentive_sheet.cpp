/*
 * Lists the month's payroll rows that fall under an incentive law and writes them to a workbook
 * with totals. incentiveLawCodes supplies the codes, incentiveRows turns them into one bound query
 * and loads the matching rows, and incentiveSheet lays those rows out as columns. The sheet takes
 * only the database, month and names from the PayrollMonth, so its restriction plays no part in
 * which rows appear.
 */
#include "payroll_exports/incentive_sheet.h"

#include "common/database.h"
#include "payroll_exports/sheet_columns.h"

namespace velmora::payroll_exports {

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

const QStringList& incentiveLawCodes()
{
    // Kept as text because of the leading zeros. The query is built from the list's length, so a
    // code added here needs no change in the SQL.
    static const QStringList codes{QStringLiteral("17103"), QStringLiteral("17256"), QStringLiteral("27256"),
                                   QStringLiteral("14857"), QStringLiteral("07252"), QStringLiteral("27103"),
                                   QStringLiteral("06111")};
    return codes;
}

std::vector<Row> incentiveRows(const QSqlDatabase& db, const WorkingPeriod& month)
{
    RowStore store(db, QStringLiteral("bordro"));
    // The values are bound by position, so they must be appended in the order of the question
    // marks: the month, the seven law codes, then the income-tax law, nine in all.
    QVariantList values{month.text()};
    QStringList marks;
    for (const QString& code : incentiveLawCodes()) {
        values << code;
        marks << QStringLiteral("?");
    }
    values << QStringLiteral("04447");
    // One condition over the row, so a row under both kinds of incentive is read once.
    const QString sql = QStringLiteral("SELECT bid FROM %1 WHERE %2 = ? AND (%3 IN (%4) OR %5 = ?) ORDER BY %6, %7")
                            .arg(store.tableSql(), store.columnSql(QStringLiteral("bordro_ay")),
                                 store.columnSql(QStringLiteral("SSKkanunno")), marks.join(u','),
                                 store.columnSql(QStringLiteral("tesvik_kanun")), store.columnSql(QStringLiteral("personel_kodu")),
                                 store.columnSql(QStringLiteral("bid")));
    // Ordering by `bid` after the personnel code gives several rows of one person a fixed order.
    QSqlQuery q = exec(db, sql, values);
    std::vector<Row> out;
    // The query yields only ids; the row itself comes from the store, and an id for which load
    // returns nothing is skipped.
    while (q.next())
        if (auto r = store.load(q.value(0)))
            out.push_back(std::move(*r));
    return out;
}

XlsxWriter incentiveSheet(const PayrollMonth& m)
{
    const std::vector<SheetColumn> columns{
        seqColumn("SN"),
        textColumn("Kodu", "personel_kodu"),
        textColumn("Adı Soyadı",
                   [](const SheetRow& r) { return r.text(QStringLiteral("personel_adi")) + u' ' + r.text(QStringLiteral("personel_soyadi")); }),
        textColumn("TC Kimlik No", "tc_kimlik_no"),
        textColumn("İşyeri", "isyeri"),
        amountColumn("Brüt Ücreti", {"toplam_brut_ucret"}),
        amountColumn("GV Matrah", {"gv_matrahi"}),
        [] {
            // Days are a whole number, not money, so this column is built by hand instead of with
            // amountColumn. The last column adds the three incentive fields of a row: 100, 20 and
            // 300 give 420.
            SheetColumn c{S("Gün"), SheetColumn::Kind::Whole, true};
            c.number = [](const SheetRow& r) { return r.number(QStringLiteral("ssk_gun")); };
            return c;
        }(),
        amountColumn("GV Kesintisi", {"gelir_vergisi"}),
        amountColumn("AGİ", {"agi_gelir_vergisi"}),
        textColumn("Kanun", "SSKkanunno"),
        textColumn("Teşvik Kanun", "tesvik_kanun"),
        amountColumn("Teşvik Vergi", {"tesvik_vergi"}),
        amountColumn("Teşvik DV", {"tesvik_DV"}),
        amountColumn("Teşvik SGK", {"tesvik_SGK"}),
        amountColumn("Toplam Teşvik", {"tesvik_vergi", "tesvik_DV", "tesvik_SGK"}),
    };
    XlsxWriter book;
    // Header index 2 puts the table directly under the two title lines written below.
    const int total = writeTable(book, 2, columns, incentiveRows(m.db, m.month));
    book.setText(0, 0, m.companyName, kSheetTitle);
    book.setText(1, 0, QString::number(m.month.year()) + S(" Yılı ") + m.monthName + S(" Ayına Ait Teşvik Raporu"), kSheetTitle);
    book.setText(total, 3, S("TOPLAM TUTARLAR"), kSheetBold);
    book.fitColumns();
    return book;
}

} // namespace velmora::payroll_exports
