/*
 * Builds three workbooks from a payroll month: the payroll, its detailed form, and a sheet
 * following the columns of the payroll window's grid. Each function describes its columns first,
 * and writeTable then pulls the rows through monthReading, so no list of rows is held in between.
 * The row number it gives back is used to caption the totals, and the titles go into the two rows
 * above the heading. Captions are placed by column position, so moving a column in a list may mean
 * changing a number further down.
 */
#include "payroll_exports/payroll_sheets.h"

#include "common/rounding.h"
#include "payroll/bordro_schema.h"
#include "payroll_exports/sheet_columns.h"

namespace velmora::payroll_exports {

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QString fullName(const SheetRow& r)
{
    return r.text(QStringLiteral("personel_adi")) + u' ' + r.text(QStringLiteral("personel_soyadi"));
}

// Fills rows 0 and 1, which are free because the table starts at kHeadRow; a third title line
// would need that constant raised.
void titles(XlsxWriter& book, const PayrollMonth& m, const QString& title)
{
    book.setText(0, 0, m.companyName, kSheetTitle);
    book.setText(1, 0, title, kSheetTitle);
}

constexpr int kHeadRow = 2; // row 3

// Finds a payroll column's definition by its exact name and gives null for a name the schema
// lacks, so callers test the pointer first. It points into the schema's own list rather than to a
// copy.
const ColumnDef* bordroColumn(const QString& field)
{
    for (const payroll::BordroColumn& c : payroll::bordroColumns())
        if (c.column.name == field)
            return &c.column;
    return nullptr;
}

} // namespace

QString payrollSheetTitle(const PayrollMonth& m, bool withRestriction)
{
    QString t = QString::number(m.month.year()) + S(" Yılı ") + m.monthName + S(" Ayına ait Bordro");
    if (!withRestriction)
        return t;
    // Workplace and department are added independently, so a title can carry either, both or
    // neither: "2025 Yılı Ocak Ayına ait Bordro - Bölüm:Depo" when only the department is
    // restricted.
    if (m.restriction.workplaceOn())
        t += S(" - İşyeri:") + m.restriction.workplace;
    if (m.restriction.departmentOn())
        t += S(" - Bölüm:") + m.restriction.department;
    return t;
}

XlsxWriter payrollSheet(const PayrollMonth& m)
{
    // The order here is the order on the sheet. "Kümülatif Matrah" names the same three columns
    // that make up `ToplamGVMatrah` in computedField, so a change to one calls for the other.
    const std::vector<SheetColumn> columns{
        seqColumn("SN"),
        textColumn("Kodu", "personel_kodu"),
        textColumn("Kanun", "SSKkanunno"),
        textColumn("Adı Soyadı", fullName),
        textColumn("TC Kimlik No", "tc_kimlik_no"),
        amountColumn("Brüt Ücreti", {"brut_ucreti"}),
        [] {
            // Days are a count and not money, so the column is spelled out with kind Number
            // instead of going through amountColumn.
            SheetColumn c{S("Gün"), SheetColumn::Kind::Number, true};
            c.number = [](const SheetRow& r) { return r.number(QStringLiteral("calis_gun")); };
            return c;
        }(),
        amountColumn("Brüt Hakediş", {"toplam_brut_ucret"}),
        amountColumn("SGK İşçi", {"ssk_isci_toplami"}),
        amountColumn("Asg.Ücret İstisna", {"ozel_indirim"}),
        amountColumn("GV Matrah", {"gv_matrahi"}),
        amountColumn("Kümülatif Matrah", {"onceki_aylarGVmatrahi", "gv_matrahi", "ozel_indirim"}),
        amountColumn("Küm.A.Ü.İstis.Matr.", {"onceki_aylarNETtoplami"}),
        amountColumn("Asgari Ücret GV", {"asgari_gecim_onceki_ay"}),
        amountColumn("GV Kesintisi", {"gelir_vergisi"}),
        amountColumn("DV", {"damga_vergisi"}),
        amountColumn("Kes.Toplamı", {"kesinti_toplami"}),
        amountColumn("Net Ücret", {"net_ucret"}),
        amountColumn("Avans", {"avans_kesintisi"}),
        amountColumn("İcra-Nafaka-Diğer", {"kes1", "kes2"}),
        amountColumn("BES Kesintisi", {"bes_tutar"}),
        amountColumn("Ödenecek", {"odenecek", "agi_gelir_vergisi"}),
        amountColumn("SGK İşveren", {"ssk_isveren", "issiz_isveren", "sos_guv_dest_isveren"}),
        amountColumn("Toplam Mal.", {"toplam_brut_ucret", "ssk_isveren", "issiz_isveren", "sos_guv_dest_isveren"}),
        emptyColumn("İMZA"),
        textColumn("İşyeri", "isyeri"),
        textColumn("Bölüm", "calis_bolum"),
    };
    XlsxWriter book;
    const int total = writeTable(book, kHeadRow, columns, monthReading(m));
    titles(book, m, payrollSheetTitle(m));
    // Column 3, counted from 0, is "Adı Soyadı", after the running number, the code and the law
    // number; a column inserted before it shifts this index.
    book.setText(total, 3, S("TOPLAM TUTARLAR"), kSheetBold);
    book.fitColumns();
    return book;
}

XlsxWriter payrollDetailSheet(const PayrollMonth& m)
{
    // Read once before the rows, so each missing date costs a lookup in memory and not a query for
    // each person.
    const QHash<QString, CardFields> cards = cardFields(m.db);
    // The payroll row's own date wins and the card only fills a gap. Without a card, or with no
    // date on it, the result is an invalid date. The map is captured by reference and the column
    // readers run inside writeTable, so it must live until that call returns.
    const auto cardDate = [&cards](const SheetRow& r, const char* field, bool entry) {
        const QDate own = r.date(QString::fromLatin1(field));
        if (own.isValid())
            return own;
        const auto card = cards.constFind(r.text(QStringLiteral("personel_kodu")));
        if (card == cards.constEnd())
            return QDate();
        return entry ? card->entry : card->exit;
    };
    SheetColumn entry{S("İşe Giriş Tarihi"), SheetColumn::Kind::Date};
    entry.date = [cardDate](const SheetRow& r) { return cardDate(r, "giris_tarihi", true); };
    SheetColumn exit{S("Çıkış Tarihi"), SheetColumn::Kind::Date};
    exit.date = [cardDate](const SheetRow& r) { return cardDate(r, "cikis_tarihi", false); };
    // Splits what payrollSheet puts together: `kes1` and `kes2` have a column each, and the
    // employer's unemployment share stands apart from the employer's insurance.
    const std::vector<SheetColumn> columns{
        seqColumn("SN"),
        textColumn("Adı Soyadı", fullName),
        textColumn("TC Kimlik No", "tc_kimlik_no"),
        entry,
        exit,
        wholeColumn("İşgünü", "isgunu"),
        wholeColumn("Tatil Günü", "haftasonu"),
        wholeColumn("SGK Gün", "ssk_gun"),
        amountColumn("Yevmiye", {"yevmiye"}),
        amountColumn("Asıl Ücret", {"brut_hakedis"}),
        amountColumn("Sosyal Yardım",
                     {"aile_yardimi", "is_riski", "yol_parasi", "yakacak_parasi", "cocuk_yardimi", "ilave_ucret", "ikramiye"}),
        amountColumn("SGK Matrahı", {"ssk_matrahi"}),
        amountColumn("SGK İşçi Primi", {"ssk_isci", "sos_guv_dest_prim"}),
        amountColumn("İşsizlik Primi", {"issiz_isci"}),
        amountColumn("Asgari Ücret İndirimi", {"ozel_indirim"}),
        amountColumn("Küm.G.V.Matrahı", {"onceki_aylarGVmatrahi", "gv_matrahi", "ozel_indirim"}),
        amountColumn("Küm.A.Ü.İstis. Matr.", {"onceki_aylarNETtoplami"}),
        amountColumn("G.V.Matrahı", {"gv_matrahi"}),
        amountColumn("A.Ü.İstisna GV", {"asgari_gecim_onceki_ay"}),
        amountColumn("Gelir Vergisi", {"gelir_vergisi"}),
        amountColumn("Damga Vergisi", {"damga_vergisi"}),
        amountColumn("Net Ücreti", {"net_ucret"}),
        amountColumn("Avans Ödemesi", {"avans_kesintisi"}),
        amountColumn("İcra-Nafaka-Diğer", {"kes2"}),
        amountColumn("1/4 İcra Kes.", {"kes1"}),
        amountColumn("BES Kesintisi", {"bes_tutar"}),
        amountColumn("Ödenecek Ücret", {"odenecek", "agi_gelir_vergisi"}),
        amountColumn("İşveren SGK", {"ssk_isveren", "sos_guv_dest_isveren"}),
        amountColumn("İşveren İşsizlik", {"issiz_isveren"}),
        amountColumn("Yemek Yardımı", {"bos_tutar3"}),
        emptyColumn("İMZA"),
        textColumn("İşyeri", "isyeri"),
        textColumn("Bölümü", "calis_bolum"),
    };
    XlsxWriter book;
    const int total = writeTable(book, kHeadRow, columns, monthReading(m));
    titles(book, m, payrollSheetTitle(m));
    // The name is in column 1 here, as this sheet has no code and law number before it.
    book.setText(total, 1, S("TOPLAM TUTARLAR"), kSheetBold);
    book.fitColumns();
    return book;
}

bool isAmountField(const QString& field)
{
    // The computed four are answered before the schema is asked.
    if (isComputedField(field))
        return true;
    // `bos_tutar2` holds a count of children in a money column.
    if (field == QLatin1String("bos_tutar2"))
        return false;
    // A field the schema does not know is no amount, so the grid sheet does not sum it.
    const ColumnDef* c = bordroColumn(field);
    return c && c->type == ColumnType::Money;
}

XlsxWriter payrollGridSheet(const PayrollMonth& m, const QList<payroll::BordroGridColumn>& gridColumns)
{
    std::vector<SheetColumn> columns;
    for (const payroll::BordroGridColumn& g : gridColumns) {
        // A copy that the readers below capture by value: they run in writeTable, after this loop
        // and its variables are gone.
        const QString field = g.field;
        const QString header = g.title.isEmpty() ? field : g.title;
        SheetColumn c{header, SheetColumn::Kind::Text};
        const ColumnDef* def = bordroColumn(field);
        // Tested before the column types, since the order decides the sum: a money column that
        // isAmountField turns down, `bos_tutar2`, falls to the next branch and is written as a
        // plain number without a total.
        if (isAmountField(field)) {
            c.kind = SheetColumn::Kind::Amount;
            c.summed = true;
            c.number = [field](const SheetRow& r) { return fieldNumber(r, field); };
        } else if (def && (def->type == ColumnType::Integer || def->type == ColumnType::Real || def->type == ColumnType::Money)) {
            c.kind = SheetColumn::Kind::Number;
            c.number = [field](const SheetRow& r) { return r.number(field); };
        } else if (def && (def->type == ColumnType::Date || def->type == ColumnType::DateTime)) {
            c.kind = SheetColumn::Kind::Date;
            c.date = [field](const SheetRow& r) { return r.date(field); };
        } else {
            // Takes the remaining types and also names the schema does not know.
            c.text = [field](const SheetRow& r) { return r.text(field); };
        }
        columns.push_back(std::move(c));
    }
    XlsxWriter book;
    const int total = writeTable(book, kHeadRow, columns, monthReading(m));
    // The title leaves the restriction out, although the rows are still filtered by it.
    titles(book, m, payrollSheetTitle(m, false));
    // "TOPLAM" in column C, or in the first column without a sum when the user moved an amount there.
    int caption = 2;
    // Keeps column C if it exists and has no sum, since the caption would otherwise overwrite a
    // total. With code, name, net amount and department, column 2 is summed and the search gives
    // 0. If every column is summed it ends one past the last: three amounts put the caption at
    // index 3, column D.
    if (caption >= int(columns.size()) || columns[size_t(caption)].summed)
        for (caption = 0; caption < int(columns.size()) && columns[size_t(caption)].summed; ++caption) {
        }
    book.setText(total, caption, S("TOPLAM"), kSheetBold);
    book.fitColumns();
    return book;
}

} // namespace velmora::payroll_exports
