#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace velmora {

// How a cell looks: bold, a font size (0: the workbook's default) and a number format in
// the file's own notation ("#,##0.00" shows as 1.234,56 under a Turkish Excel).
struct XlsxStyle {
    bool bold = false;
    double fontSize = 0;
    QString numberFormat;
    bool operator==(const XlsxStyle&) const = default;
};

inline const QString kXlsxMoneyFormat = QStringLiteral("#,##0.00");
inline const QString kXlsxDateFormat = QStringLiteral("dd.mm.yyyy");

// A new Excel workbook of one sheet, filled cell by cell and written as .xlsx in one go.
// Rows and columns count from 0 (A1 is 0, 0). The cells stay readable until saving, so
// the exports can be checked without opening the file.
class XlsxWriter {
public:
    struct Cell {
        enum class Kind { Text, Number, Date, Formula };
        Kind kind = Kind::Text;
        QString text;        // Text; Formula: "=SUM(G1:G13)"
        double number = 0;   // Number; Formula: the value shown until the sheet is recalculated
        QDate date;
        XlsxStyle style;
    };

    explicit XlsxWriter(QString sheetName = QStringLiteral("Sayfa1"));

    void setText(int row, int col, const QString& text, const XlsxStyle& style = {});
    void setNumber(int row, int col, double value, const XlsxStyle& style = {});
    // Shown under the style's number format, "dd.mm.yyyy" when it has none.
    void setDate(int row, int col, const QDate& date, const XlsxStyle& style = {});
    void setFormula(int row, int col, const QString& formula, double cachedValue, const XlsxStyle& style = {});
    // A value as it comes from the database: numbers as numbers, dates as dates, anything
    // else as text; a null value leaves the cell empty.
    void setValue(int row, int col, const QVariant& value, const XlsxStyle& style = {});
    // Gives the style to the cells already written in a block of rows and columns that have none
    // (bold captions over a row, a number format down a column).
    void styleRange(int firstRow, int firstCol, int lastRow, int lastCol, const XlsxStyle& style);

    void setColumnWidth(int col, double characters);
    // Every column as wide as its longest cell (the columns given a width keep theirs).
    void fitColumns();

    const Cell* cell(int row, int col) const;
    QString textAt(int row, int col) const;  // the text, number or formula as written; empty when none
    int lastRow() const;                     // -1 on an empty sheet
    double columnWidth(int col) const;       // 0 when not set

    // Writes the workbook through a temporary file beside `path` that replaces it only when
    // complete. False, with the reason in `error`, when it cannot be written.
    bool save(const QString& path, QString* error = nullptr) const;

    // The number a cell holds in the file: rounded to the decimals its number format shows
    // (a percent format two more), to 4 decimals without one, so a sum's binary rest
    // (5186.900000000001) never reaches the sheet.
    static double writtenNumber(double value, const QString& numberFormat);

    // "A", "B", ... "Z", "AA" for a 0-based column.
    static QString columnName(int col);

private:
    // The cell at a place, made empty (a text cell without text) when there is none yet.
    Cell& place(int row, int col);
    // Calls f(row, col, cell) for every cell, row by row and in a row column by column.
    template <class F>
    void forEachCell(F&& f) const
    {
        for (int r = 0; r < int(m_rows.size()); ++r)
            for (const auto& [c, cell] : m_rows[size_t(r)])
                f(r, c, cell);
    }

    QString m_sheet;
    // The cells of each row (the row's index) in column order: one block per row rather than
    // one allocation per cell, for sheets of many thousand rows.
    std::vector<std::vector<std::pair<int, Cell>>> m_rows;
    bool m_outside = false; // a cell was set before A1
    QMap<int, double> m_widths;
};

} // namespace velmora
