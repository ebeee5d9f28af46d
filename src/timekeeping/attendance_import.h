#pragma once
#include <functional>
#include "attendance/sheet_grid.h"
#include "common/spreadsheet_reader.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora {
class IniFile;
}

namespace velmora::timekeeping {

// The column map and choices of the attendance import: each edit's text by its name, as
// the window shows and `ExcelPuantajAyar.ini` keeps them.
struct ImportSettings {
    QMap<QString, QString> edits; // "koduEdit" -> "1", ..., "calismasaatiE" -> "7,5"
    bool byHours = false;         // "Saatlerden Aktar"
    bool byName = false;          // "Adı Soyadından"
    bool onlyOvertime = false;    // "Sadece fazla mesailer alınacak"
    bool onlyMissing = false;     // "Sadece eksik günler alınacak"

    static ImportSettings defaults();
    int column(const QString& edit) const; // the edit read as a whole number (empty: 0)
};

// The edits kept in the settings file, in the window's order (the missing-day ones are not).
const QStringList& keptImportEdits();
// `ExcelPuantajAyar.ini` under the data root.
QString importSettingsPath();
// Reads the kept keys of section "ExcelAyar" over the defaults; a missing key gives an empty
// edit. Without the file the defaults stand.
ImportSettings readImportSettings(const QString& path = importSettingsPath(), ImportSettings base = ImportSettings::defaults());
bool writeImportSettings(const ImportSettings& settings, const QString& path = importSettingsPath(), QString* error = nullptr);
ImportSettings readImportSettings(const IniFile& ini, ImportSettings base);
void writeImportSettings(const ImportSettings& settings, IniFile& ini);
// The settings a window changed since it showed `loaded` written onto the file as it is now;
// another instance's settings stay, one both changed refuses naming it (saveChangedSettings).
bool saveChangedImportSettings(const ImportSettings& loaded, const ImportSettings& current,
                               const std::function<QString(const QString& key)>& caption, QString* error,
                               bool* changedMeanwhile = nullptr, const QString& path = importSettingsPath());

// The window's grid of a worksheet: rows and columns numbered from 1, one empty row and
// column past the used range, at most 6,500 rows.
struct ImportSheet {
    velmora::SheetGrid cells; // as read, from 0
    int rows = 0;             // R: the last row the transfer may take
    int columns = 0;          // C
    QString cell(int row, int column) const { return cells.cell(row - 1, column - 1); } // from 1
    // The window's grid: the numbering row and column and one row past the data.
    int gridRows() const { return rows + 2; }
    int gridColumns() const { return columns + 1; }
    // "Bitiş Satırı" after a read: the grid's row count less two.
    int lastRow() const { return rows; }
};
// Reads the first worksheet; the Turkish message "Excel dosyası okunamadı: <file>" on failure.
ImportSheet readImportSheet(const QString& path, QString* error);

inline constexpr const char* kMsgImportNoKeyColumn = "Personelin kodu ve adı soyadı sütunlarının ikisinide boş geçemezsiniz!";
inline constexpr const char* kMsgImportNoRows = "Personelin başlangıç ve bitiş satırlarını boş geçemezsiniz!";
inline constexpr const char* kMsgImportNoDailyHours = "Günlük çalışma saati 0 olamaz; saatler güne çevrilemez!";

// "Puantaja Aktar": writes the matching persons' cells of the monthly sheet; the message that
// stopped it, or empty. The sheet is not recalculated.
QString transferToSheet(const ImportSheet& sheet, const ImportSettings& settings, attendance::SheetGrid& grid);

} // namespace velmora::timekeeping
