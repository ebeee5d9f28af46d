/*
 * Keeps the declaration as grids of cell texts plus single text fields, and knows the fixed titles
 * and labels of those grids. The Declaration constructor sizes the five grids, writes their titles
 * and numbers the payment and SGK rows. The clearing methods work through Grid and then put back
 * the fixed texts that clearing removed. Grid keeps its rows as wide as m_columns, which is what
 * lets setCell index a row directly after its range check.
 */
#include "declarations/declaration.h"

#include <algorithm>

namespace velmora::declarations {

Grid::Grid(int rows, int columns, int headerRows) : m_columns(columns), m_headerRows(headerRows)
{
    // Needs m_columns and m_headerRows, already set by the initializer list. Grid(0, 3, 1)
    // therefore gets two rows: one title row and one data row.
    setRowCount(rows);
}

QString Grid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    return m_cells[row].value(column);
}

void Grid::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    m_cells[row][column] = text;
}

QStringList Grid::rowCells(int row) const
{
    // A row outside the grid still gives a list of full width, so a caller can index its columns.
    if (row < 0 || row >= rowCount())
        return QStringList(m_columns);
    return m_cells[row];
}

void Grid::setRowCount(int rows)
{
    // With two title rows the smallest size is three, so cutting the grid here leaves the titles
    // and one data row. Rows beyond the new size go from the bottom, with their texts.
    rows = std::max(rows, m_headerRows + 1);
    while (rowCount() < rows)
        m_cells.append(QStringList(m_columns));
    while (rowCount() > rows)
        m_cells.removeLast();
}

void Grid::setColumnCount(int columns)
{
    if (columns < 1)
        return;
    // The new width is stored first so that rows appended later match it; existing rows are then
    // padded with empty cells or cut on the right.
    m_columns = columns;
    for (auto& r : m_cells) {
        while (r.size() < columns)
            r.append(QString());
        while (r.size() > columns)
            r.removeLast();
    }
}

void Grid::clearData()
{
    // Replaces the whole row, column 0 included, so row numbers and row labels are lost too and
    // the caller has to write them again.
    for (int r = m_headerRows; r < rowCount(); ++r)
        m_cells[r] = QStringList(m_columns);
}

void Grid::deleteRow(int row)
{
    if (row <= 0 || row >= rowCount())
        return;
    m_cells.removeAt(row);
    if (rowCount() < 2)
        m_cells.append(QStringList(m_columns));
}

void Grid::numberRows()
{
    // With two title rows, grid row 2 shows 1 and row 21 shows 20.
    for (int r = m_headerRows; r < rowCount(); ++r)
        setCell(r, 0, QString::number(r - m_headerRows + 1));
}

void Grid::setHeaders(const QList<QStringList>& titles)
{
    for (int r = 0; r < m_headerRows && r < titles.size(); ++r)
        for (int c = 0; c < m_columns; ++c)
            setCell(r, c, titles[r].value(c));
}

void PersonGroup::setFields(const QStringList& f, int from)
{
    // Reads seven entries in the order that fields() writes them, so with from = 7 it takes
    // entries 7 to 13. Entries past the end of the list come back empty and clear their field.
    tc = f.value(from);
    vergi = f.value(from + 1);
    soyadi = f.value(from + 2);
    adi = f.value(from + 3);
    ticaretSicil = f.value(from + 4);
    eposta = f.value(from + 5);
    telefon = f.value(from + 6);
}

namespace {

// Takes the titles column by column, as they are read on screen, and turns them into the two
// header rows that setHeaders expects.
QList<QStringList> twoRows(std::initializer_list<std::pair<const char*, const char*>> cols)
{
    QStringList a, b;
    for (const auto& [top, bottom] : cols) {
        a << QString::fromUtf8(top);
        b << QString::fromUtf8(bottom);
    }
    return {a, b};
}

} // namespace

const QList<QStringList>& paymentHeaders()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The number of pairs has to equal the payments grid's 15 columns.
    static const QList<QStringList> h = twoRows({
        {"Sıra", "No"}, {"Soyadı", "(Ünvanı)"}, {"Adı", "(Ünv. Devamı)"}, {"Adresi", ""}, {"T.C.Kimlik No", ""},
        {"Vergi Kimlik No", ""}, {"Tür Kodu", ""}, {"Gayrisafi", "Tutar"}, {"Ödemeye Ait Düz.", "Belgenin Türü"},
        {"Ödemeye Ait Düz.", "Belgenin Tarihi"}, {"Ödemeye Ait Düz.", "Belgenin Seri-Sıra"}, {"Kesilen Vergi", "Tutarı"},
        {"KDV", "Tevkifatı"}, {"Adres No", ""}, {"Ödeme Yapılanın", "Ülke Kodu"}});
    return h;
}

const QList<QStringList>& taxableHeaders()
{
    static const QList<QStringList> h{
        {QStringLiteral("Ödemelerin Tür Kodu"), QStringLiteral("Ödemelerin Gayrisafi Tutarı"),
         QStringLiteral("Vergi Kesinti Tutarı")}};
    return h;
}

const QList<QStringList>& sgkHeaders()
{
    // The position of a pair is its column number, which the constants in col and the list writers
    // rely on; a title inserted in the middle would shift them.
    static const QList<QStringList> h = twoRows({
        {"Sıra", "No"}, {"Belgenin Mahiyeti", "(Asıl/Ek/İptal)"}, {"Belge", "Türü"}, {"Düzenlemeye Esas", "Kanun No"},
        {"Yeni Ünite", "Kodu"}, {"Eski Ünite", "Kodu"}, {"İşyeri Sıra", "Numarası"}, {"İl", "Kodu"},
        {"Alt İşveren", "Numarası"}, {"SSK Sicil", ""}, {"SG No", "(T.C. Kimlik No)"}, {"Adı", ""}, {"Soyadı", ""},
        {"Prim Ödeme", "Günü"}, {"Uzaktan", "Çalışma Gün"}, {"Hak Edilen", "Ücret"},
        {"Prim, İkramiye ve", "Bu Nitelikteki İstihkak"}, {"İşe Giriş", "Gün"}, {"İşe Giriş", "Ay"},
        {"İşten Çıkış", "Gün"}, {"İşten Çıkış", "Ay"}, {"İşten Çıkış", "Nedeni"}, {"Eksik Gün", "Sayısı"},
        {"Eksik Gün", "Nedeni"}, {"Meslek", "Kodu"}, {"İstirahat Sürelerinde", "Çalışmamıştır (E/H)"},
        {"Tahakkuk", "Nedeni"}, {"Hizmet", "Dönem Ay"}, {"Hizmet", "Dönem Yıl"}, {"Gelir Vergisinden", "Muaf mı?"},
        {"İlgili Döneme Ait", "Gelir Vergisi Matrahı"}, {"Gelir Vergisi", "Engellilik Oranı"},
        {"Hesaplanan", "Gelir Vergisi"}, {"Asgari Ücret İstisna", "GV Tutarı"}, {"Gelir Vergisi", "Kesintisi"},
        {"Asgari Ücret İstisna", "DV Tutarı"}, {"Damga Vergisi", "Kesintisi"}});
    return h;
}

const QList<QStringList>& taxNoticeHeaders()
{
    static const QList<QStringList> h = twoRows({
        {"Çalışan", "Bilgisi"}, {"Toplam Çalışan", "Sayısı"}, {"Gelir V. Muaf", "/İstisna Sayısı"},
        {"SGK Muaf", "/İstisna Sayısı"}, {"Gelir Vergisi", "Matrahı Toplamı"}, {"A.Ü.İstisna GV", "Tutarı Toplamı"},
        {"Gelir Vergisi", "Kesintisi Toplamı"}, {"A.Ü.İstisna DV", "Tutarı Toplamı"}, {"Damga Vergisi", "Kesintisi Top."}});
    return h;
}

const QList<QStringList>& workplaceHeaders()
{
    static const QList<QStringList> h = twoRows({
        {"İşyeri", "Türü"}, {"İşyeri/Şube", "Kodu"}, {"İşyeri Ticaret Sicil", "Numarası"},
        {"Ticaret Sicil", "Müdürlüğü"}, {"İşyeri/Şube", "Faaliyet Kodu (NACE Kodu)"}, {"İşyeri/Şube", "Adı"},
        {"İşyeri/Şube", "Adres No"}, {"İşyeri/Şube", "Mülkiyet Durumu"}, {"İşyeri SGK No", "Yeni Ünite"},
        {"İşyeri SGK No", "Eski Ünite"}, {"İşyeri SGK No", "İşyeri Sıra No"}, {"İşyeri SGK No", "İl/İlçe"},
        {"İşyeri SGK No", "Alt İşveren"}, {"Ücrete İlişkin", "Gelir Vergisi Matrahı"},
        {"Ücrete İlişkin", "Gelir Vergisi Kesintisi"}, {"Damga", "Vergisi"}, {"Toplam", "İşçi Sayısı"}});
    return h;
}

const QStringList& taxNoticeRowLabels()
{
    static const QStringList l{QStringLiteral("1.Ay-Asgari Ücretli"), QStringLiteral("1.Ay-Diğer Ücretli"),
                               QStringLiteral("2.Ay-Asgari Ücretli"), QStringLiteral("2.Ay-Diğer Ücretli"),
                               QStringLiteral("3.Ay-Asgari Ücretli"), QStringLiteral("3.Ay-Diğer Ücretli")};
    return l;
}

// The grid sizes count the title rows: payments has 22 - 2 = 20 data rows, taxable 15, sgk 100,
// taxNotice 6 and workplaces 18.
Declaration::Declaration()
    : periodType(kPeriodTypes[0]), month(kMonthNames[0]), branch(QStringLiteral("0")),
      payments(22, 15, 2), taxable(16, 3, 1), sgk(102, 37, 2), taxNotice(8, 9, 2), workplaces(20, 17, 2)
{
    payments.setHeaders(paymentHeaders());
    payments.numberRows();
    taxable.setHeaders(taxableHeaders());
    sgk.setHeaders(sgkHeaders());
    sgk.numberRows();
    taxNotice.setHeaders(taxNoticeHeaders());
    // The six labels fill column 0 of rows 2 to 7, just below the two title rows.
    for (int i = 0; i < taxNoticeRowLabels().size(); ++i)
        taxNotice.setCell(2 + i, 0, taxNoticeRowLabels()[i]);
    workplaces.setHeaders(workplaceHeaders());
}

QString Declaration::schemaCode() const
{
    switch (schema) {
    case Schema::Muhsgk15: return QStringLiteral("MUHSGK_15");
    case Schema::Muhsgk2_7: return QStringLiteral("MUHSGK2_7");
    case Schema::Muh36: return QStringLiteral("MUH_36");
    case Schema::Other: break;
    }
    // Reached for Schema::Other: the code is then the free text as it stands, even when it is
    // empty.
    return otherSchema;
}

void Declaration::clearPayments()
{
    payments.clearData();
    // clearData has emptied the number column as well, so the rows are numbered again.
    payments.numberRows();
}

void Declaration::clearTaxable()
{
    taxable.clearData();
    // These are the same nine fields as in savedSummary; terkinSonrasi is not among them and keeps
    // its text.
    for (QString* s : {&ogst, &vktt, &metv, &tidv, &netGv, &beyanDv, &toplamMuh, &ucretDv, &tazminatDv})
        s->clear();
}

void Declaration::clearSgk()
{
    sgk.clearData();
    sgk.numberRows();
}

void Declaration::clearWorkplaces() { workplaces.clearData(); }

// Goes cell by cell instead of using clearData, which would also wipe the row labels in column 0.
void Declaration::clearTaxNotice()
{
    for (int r = 2; r <= 7; ++r)
        for (int c = 1; c <= 8; ++c)
            taxNotice.setCell(r, c, QString());
}

// Rewrites the title rows and the number column; the other data cells keep their texts.
void Declaration::resetPaymentHeaders()
{
    payments.setHeaders(paymentHeaders());
    payments.numberRows();
}

// The pointers lead into this object, so writing through them changes the declaration, and they
// must not be used after it is gone. Their order is the order of the saved values, so moving one
// would load amounts into the wrong field.
QList<QString*> Declaration::savedSummary()
{
    return {&ogst, &vktt, &metv, &tidv, &netGv, &beyanDv, &toplamMuh, &ucretDv, &tazminatDv};
}

} // namespace velmora::declarations
