/*
 * Builds an Excel workbook from the personnel list and opens it. The layout picks the columns: the
 * detailed form follows the grid's column definitions, the short one a fixed table. Both note
 * which columns hold wages, and one shared ending then adds up the numeric cells already written
 * there, formats them and places a total under each. Rows and columns are 0-based in the writer's
 * calls, while formulas use the sheet's 1-based rows.
 */
#include "personnel/personnel_exports.h"

#include "common/database.h"
#include "common/export_open.h"
#include "common/session.h"
#include "personnel/personnel_list.h"
#include "personnel/personnel_reports.h"

namespace velmora {

namespace {

// `caption` holds UTF-8 text and `field` a plain Latin-1 column name, and they are decoded
// accordingly; `kind` decides which setter writes the cell.
struct ShortColumn {
    const char* caption;
    const char* field;
    enum { Text, DateText, Number } kind;
};

// The short export's columns A to J.
const ShortColumn kShortColumns[] = {
    {"Per. Kodu", "pkod", ShortColumn::Text},
    {"Adı", "adi", ShortColumn::Text},
    {"Soyadı", "soyadi", ShortColumn::Text},
    {"Giriş Tarihi", "giris_tarihi", ShortColumn::DateText},
    {"Çıkış Tarihi", "cikis_tarihi", ShortColumn::DateText},
    {"Çalıştığı Bölüm", "calistigi_bolum", ShortColumn::Text},
    {"Aldığı Net Ücret", "aldigi_ucret_net", ShortColumn::Number},
    {"Aldığı Brüt Ücret", "aldigi_ucret_brut", ShortColumn::Number},
    {"TC Kimlik No", "tckimlik", ShortColumn::Text},
    {"İşkur Meslek Adı", "banka_subesi", ShortColumn::Text},
};

const XlsxStyle kTitle{true, 14, {}};
const XlsxStyle kBold{true, 0, {}};
const XlsxStyle kMoney{false, 0, kXlsxMoneyFormat};

// Row 3 of the sheet (0-based 2) holds the captions, the people start on row 4.
constexpr int kCaptionRow = 2;
constexpr int kFirstPersonRow = 3;

// "=SUM(G1:G13)" for ten people: the sum sits two rows below the last person and, as it
// always did, runs from the sheet's first row to the last person's.
void writeTotal(XlsxWriter& book, int col, int count, double sum)
{
    const QString name = XlsxWriter::columnName(col);
    // For ten people the last one is on sheet row 13, which is count + 3. The formula's own row is
    // count + 4 = 14 counted from 0, so sheet row 15. The captions and titles inside the range are
    // text, which SUM passes over.
    const QString formula = QStringLiteral("=SUM(") + name + QStringLiteral("1:") + name + QString::number(count + 3) + u')';
    book.setFormula(count + 4, col, formula, sum, kMoney);
}

} // namespace

XlsxWriter personnelWorkbook(PersonnelExcelLayout layout, const reporting::RowSource& rows, const QString& companyName)
{
    XlsxWriter book;
    const int count = rows.rowCount();
    std::vector<int> wageCols;
    if (layout == PersonnelExcelLayout::Detailed) {
        const auto& cols = personnelListColumns();
        std::vector<int> fieldIndex;
        for (int c = 0; c < cols.size(); ++c) {
            book.setText(kCaptionRow, c, cols[c].title, kBold);
            // Looked up once per column instead of once per cell. A negative index marks a field
            // the source lacks: its caption stays and its cells remain unset.
            fieldIndex.push_back(rows.fieldIndex(cols[c].field));
            if (cols[c].field == u"aldigi_ucret_net" || cols[c].field == u"aldigi_ucret_brut")
                wageCols.push_back(c);
        }
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < cols.size(); ++c) {
                if (fieldIndex[c] < 0)
                    continue;
                const QVariant v = rows.value(r, fieldIndex[c]);
                // A date column whose value gives no valid date falls through to setValue, so the
                // raw value is written instead of a date.
                const QDate d = cols[c].isDate ? dateFrom(v) : QDate();
                if (d.isValid())
                    book.setDate(kFirstPersonRow + r, c, d);
                else
                    book.setValue(kFirstPersonRow + r, c, v);
            }
    } else {
        int c = 0;
        for (const ShortColumn& col : kShortColumns) {
            book.setText(kCaptionRow, c, QString::fromUtf8(col.caption));
            if (col.kind == ShortColumn::Number)
                wageCols.push_back(c);
            const int field = rows.fieldIndex(QString::fromLatin1(col.field));
            for (int r = 0; field >= 0 && r < count; ++r) {
                const QVariant v = rows.value(r, field);
                if (v.isNull())
                    continue;
                if (col.kind == ShortColumn::Number)
                    book.setNumber(kFirstPersonRow + r, c, v.toDouble());
                else if (col.kind == ShortColumn::DateText)
                    book.setText(kFirstPersonRow + r, c, dateFrom(v).toString(QStringLiteral("dd.MM.yyyy")));
                else
                    book.setText(kFirstPersonRow + r, c, v.toString());
            }
            ++c;
        }
        // The captions above were set without a style; this range makes them bold and runs on past
        // the ten columns to N.
        book.styleRange(kCaptionRow, 0, kCaptionRow, 13, kBold);  // A3:N3
    }
    for (int col : wageCols) {
        double sum = 0;
        // Summed from the cells of the book and not from `rows`, so the total matches what the
        // sheet shows: unset cells and cells stored as text add nothing.
        for (int r = 0; r < count; ++r)
            if (const auto* cell = book.cell(kFirstPersonRow + r, col); cell && cell->kind == XlsxWriter::Cell::Kind::Number)
                sum += cell->number;
        book.styleRange(kFirstPersonRow, col, kFirstPersonRow + count - 1, col, kMoney);
        writeTotal(book, col, count, sum);
    }
    book.fitColumns();
    // The titles come after fitColumns(), so the fit runs over the captions, people and totals
    // alone and a long company name has no part in it.
    book.setText(0, 0, companyName, kTitle);
    book.setText(1, 0, QStringLiteral("Personel Raporu"), kTitle);
    return book;
}

void exportPersonnelListToExcel(PersonnelExcelLayout layout, PersonnelList& list, QWidget* parent)
{
    // The row source made here is used only within this statement; the workbook is complete when
    // it returns, so moving the list's current row afterwards cannot affect it.
    const XlsxWriter book = personnelWorkbook(layout, *personnelListRows(list), session().companyName());
    openWorkbook(book, QStringLiteral("Personel Raporu"), parent);
    list.setCurrentRow(0);
}

} // namespace velmora
