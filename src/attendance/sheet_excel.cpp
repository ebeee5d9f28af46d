#include "attendance/sheet_excel.h"

namespace velmora::attendance {

namespace {

// The number format of a workbook column (0-based, the grid's column number).
QString formatOf(int column)
{
    if (column == 3 || column == 11)
        return QStringLiteral("#,##0.0000");
    if (column == 10 || (column >= 12 && column <= 18) || (column >= 22 && column <= 30) || column >= 32)
        return kXlsxMoneyFormat;
    return {};
}

} // namespace

XlsxWriter sheetWorkbook(const SheetGrid& grid, const WorkingPeriod& month, const QString& companyName, const QStringList& heads)
{
    constexpr int kLastColumn = 35; // AJ
    constexpr int kCopied = col::HakedisToplami; // columns 0..33; the month days are not copied
    const XlsxStyle bold{true, 0, {}};
    const XlsxStyle title{true, 14, {}};
    XlsxWriter book;
    book.setText(0, 0, companyName, title);
    book.setText(1, 0, QStringLiteral("%1 Yılı %2 Ayına Ait Puantaj").arg(month.year()).arg(month.monthName()), title);
    for (int c = 0; c <= kCopied; ++c) {
        const QString top = c < heads.size() && !heads[c].isEmpty() ? heads[c] : columnHead(c, 0);
        book.setText(2, c, top, bold);
        book.setText(3, c, columnHead(c, 1), bold);
    }
    const int persons = grid.dataRows();
    for (int r = 0; r < persons; ++r) {
        const int row = r + 4;
        for (int c = 0; c <= kCopied; ++c) {
            if (c <= col::Ad) {
                // Names and codes are text cells: a name beginning with "=" stays a name.
                if (!grid.text(r, c).isEmpty())
                    book.setText(row, c, grid.text(r, c));
                continue;
            }
            const double v = grid.number(r, c);
            if (v > 0)
                book.setNumber(row, c, v, XlsxStyle{false, 0, formatOf(c)});
        }
    }
    // One empty row, then the totals of the persons' rows.
    const int totalRow = persons + 5;
    const int firstData = 5, lastData = persons + 4; // 1-based rows of the formulas
    book.setText(totalRow, 2, QStringLiteral("Toplam"), bold);
    for (int c = 3; c <= kCopied; ++c) {
        double sum = 0;
        for (int r = 0; r < persons; ++r)
            if (grid.number(r, c) > 0)
                sum += grid.number(r, c);
        const QString name = XlsxWriter::columnName(c);
        book.setFormula(totalRow, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(name).arg(firstData).arg(lastData), sum,
                        XlsxStyle{true, 0, formatOf(c)});
    }
    book.styleRange(totalRow, 0, totalRow, kLastColumn, bold);
    book.fitColumns();
    return book;
}

} // namespace velmora::attendance
