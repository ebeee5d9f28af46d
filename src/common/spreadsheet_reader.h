#pragma once
#include <QString>
#include <QStringList>
#include <set>
#include <utility>
#include <vector>

namespace velmora {

// The note of every window that imports a workbook: which files the reader takes.
inline constexpr const char* kMsgWorkbookNote =
    "AKTARILACAK EXCEL DOSYASI TEK SAYFADAN OLUŞMALIDIR. EXCEL 97-2003 (.xls) VE EXCEL 2007 VE SONRASI (.xlsx) "
    "DOSYALARI OKUNUR.";

// Bounds on what a workbook may hold before it is refused: workbooks come from outside, so
// no part is read without a ceiling and the grid never grows past what a window can show.
struct SheetLimits {
    int maxRows = 6500;                        // rows taken; the rest are counted as left out
    int maxColumns = 1024;                     // a value further right refuses the sheet
    qint64 maxFileBytes = 64ll * 1024 * 1024;  // the file itself
    qint64 maxPartBytes = 48ll * 1024 * 1024;  // any one unpacked part of an .xlsx (a sheet of 6,500 full rows
                                               // is far less), so a hostile workbook stays under 150 MB
    qint64 maxCells = 4'000'000;               // taken rows x used columns
    int maxTextLength = 32767;                 // one cell's text (Excel's own ceiling)
    int maxSharedStrings = 2'000'000;
};

// The first worksheet as texts, cut to the row limit. Rows and columns count from 0.
struct SheetGrid {
    std::vector<QStringList> rows; // each as long as columnCount
    int usedRows = 0;              // the last row holding a value, before the cut (1-based count)
    int rowsLeftOut = 0;           // rows of the used extent past the limit
    int rowLimit = 0;
    // Cells (row, column) holding a formula the workbook keeps no result of (never calculated
    // and saved): they read empty, but are no empty cell.
    std::set<std::pair<int, int>> formulasWithoutResult;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return rows.empty() ? 0 : int(rows.front().size()); }
    QString cell(int row, int col) const;
    // "Sayfada 6500 satırdan fazla veri var; yalnızca ilk 6500 satır alındı." when rows were cut,
    // else empty.
    QString cutWarning() const;
};

struct SheetReadResult {
    SheetGrid grid;
    QString error; // the Turkish message shown when the file cannot be read; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads the first worksheet of an .xlsx (Office Open XML) or an .xls (BIFF, through FreeXL),
// told apart by content, not by name. Cell texts are as a Turkish Excel gives them: numbers with
// a decimal comma, no grouping, up to 15 significant digits; date-formatted cells "dd.MM.yyyy"
// (with " HH:mm:ss" when the format shows a time); formulas by their stored result, never
// evaluated; merged cells only in their first cell. No DTD or entity is accepted and no link
// is followed. Never throws.
SheetReadResult readFirstWorksheet(const QString& path, const SheetLimits& limits = {});

// The text of a number cell as a Turkish Excel shows it under the General format.
QString excelNumberText(double value);
// The text of a date serial (1900 or 1904 system) under a date format, with the time when shown.
QString excelDateText(double serial, bool date1904, bool withDate, bool withTime);

} // namespace velmora
