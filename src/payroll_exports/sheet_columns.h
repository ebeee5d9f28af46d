#pragma once
#include "common/row_store.h"
#include "common/xlsx_writer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmora::payroll_exports {

// A data row as a sheet's columns read it, by column name: a row of the table, or the current
// row of a reading of `bordro` straight from the file (no row built). The readings are the
// row's: an empty column reads as 0, an empty text or an invalid date.
class SheetRow {
public:
    explicit SheetRow(const Row& row) : m_row(&row) {}
    // The current row of a reading of the named columns (`places`: name -> place in the
    // reading), or of every column of the table in its order (`places` null).
    SheetRow(const ColumnReader& reader, const RowColumns& table, const QHash<QString, int>* places)
        : m_reader(&reader), m_columns(&table), m_places(places)
    {
    }
    // A row that holds nothing and notes each name asked for: the columns a sheet reads.
    explicit SheetRow(QStringList* asked) : m_asked(asked) {}
    // A column asked for that the reading does not hold.
    struct NotRead {};

    QString text(const QString& column) const;
    double number(const QString& column) const;
    QDate date(const QString& column) const;

private:
    int place(const QString& column) const; // -1: not a column of the table

    const Row* m_row = nullptr;
    const ColumnReader* m_reader = nullptr;
    const RowColumns* m_columns = nullptr;
    const QHash<QString, int>* m_places = nullptr;
    QStringList* m_asked = nullptr;
};

// A sheet's reading: calls its second argument once per data row, in order, reading the
// named columns (every column when none is named).
using SheetReading = std::function<void(const QStringList& columns, const std::function<void(const SheetRow&)>& onRow)>;

// The layout every payroll workbook shares: a column is filled from a row by its kind, a
// summed column gets "=SUM(..)" over the data rows two rows below them, with the value the
// file shows until the sheet is recalculated.
struct SheetColumn {
    enum class Kind {
        Sequence, // running number from 1
        Text,     // always a text cell: names, identity, tax and account numbers, law codes
        Amount,   // money, "#,##0.00"
        Number,   // a count as stored (days of the month)
        Whole,    // a count written as a whole number
        Date,
        Empty,    // a column left blank (the signature)
    };
    QString header;
    Kind kind = Kind::Text;
    bool summed = false;
    std::function<QString(const SheetRow&)> text = {};
    std::function<double(const SheetRow&)> number = {};
    std::function<QDate(const SheetRow&)> date = {};
    // Amount and Number cells are left empty when this says so (deductions of 0).
    bool emptyWhenZero = false;
};

// Builders of the usual columns.
SheetColumn seqColumn(const char* header);
SheetColumn textColumn(const char* header, const char* field);
SheetColumn textColumn(const char* header, std::function<QString(const SheetRow&)> text);
SheetColumn amountColumn(const char* header, std::initializer_list<const char*> fields, bool summed = true);
SheetColumn amountColumn(const char* header, std::function<double(const SheetRow&)> value, bool summed = true);
SheetColumn wholeColumn(const char* header, const char* field, bool summed = true);
SheetColumn emptyColumn(const char* header);

inline const XlsxStyle kSheetBold{true, 0, {}};
inline const XlsxStyle kSheetTitle{true, 14, {}};
inline const XlsxStyle kSheetMoney{false, 0, kXlsxMoneyFormat};
inline const XlsxStyle kSheetBoldMoney{true, 0, kXlsxMoneyFormat};

// Writes the headers in `headRow` (bold), one sheet row per data row from `headRow` + 1 and
// the sums two rows below the last data row; returns the total row (0-based). The caption of
// the total row is the caller's.
int writeTable(XlsxWriter& book, int headRow, const std::vector<SheetColumn>& columns, const std::vector<Row>& rows);
// The same over the rows of a reading, which reads only the columns the sheet's columns ask for.
int writeTable(XlsxWriter& book, int headRow, const std::vector<SheetColumn>& columns, const SheetReading& reading);

// "=SUM(F4:F7)" for a 0-based column over 0-based rows.
QString sumFormula(int col, int firstRow, int lastRow);

// The sum of two or more stored amounts, to the kuruş.
double amountSum(const SheetRow& row, std::initializer_list<const char*> fields);

} // namespace velmora::payroll_exports
