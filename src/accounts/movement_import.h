#pragma once
#include "common/database.h"
#include "common/row_store.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {
class IniFile;
}

namespace velmora::accounts {

// The column map of the movement import as its edits hold it, kept in `ExcelCariAyar.ini`
// (section `ExcelAyar`, every value a text, Windows-1254) in the data root.
struct ImportSettings {
    QString code, debit, credit, description, date, month, kind, firstRow, lastRow;
    bool duplicateCheck = false;

    static QString path();
    // Absent keys read as empty edits; a code, debit, credit, first or last row below 1 then
    // takes its default (1, 2, 3, 3, 999); the check is on only for "1".
    static ImportSettings read(const QString& file = path());
    static ImportSettings read(const IniFile& ini);
    // Stores the nine texts and "1"/"2" for the check; false with *error when it cannot.
    bool write(const QString& file = path(), QString* error = nullptr) const;
    void write(IniFile& ini) const;
    // The settings a window changed since it showed `loaded` written onto the file as it is now;
    // another instance's settings stay, one both changed refuses naming it (saveChangedSettings).
    bool saveChanges(const ImportSettings& loaded, const std::function<QString(const QString& key)>& caption,
                     QString* error, bool* changedMeanwhile = nullptr, const QString& file = path()) const;
};

// What the import takes from the window besides the map: the values of unmapped columns.
struct ImportChoices {
    QString kind;         // ComboBox1
    QString currency;     // dovizBox
    QDate date;           // DateTimePicker1
    QString month;        // ComboBox2, six digits
};

struct MovementImportOutcome {
    struct Note {
        int sheetRow;
        QString text;
    };
    QString settingsError; // a refused map: nothing was read or written
    bool completed = false;
    int posted = 0;
    std::vector<Note> skipped;  // rows passed over, with the reason
    std::vector<Note> notes;    // rows posted with the combo's month instead of the cell's
    int failedRow = 0;          // the sheet row that stopped the import (0: none named)
    QString error;              // why a cell could not be read
    std::optional<DbError> databaseError; // the write that failed, when the database stopped it

    // "Tablodaki verilerin personel cari hesaplarına aktarma işlemi tamamlandı." with the
    // number posted, each skipped row and each month note.
    QString completionMessage() const;
    // The sheet row it stopped at (when one is known) and that nothing was imported; a failed
    // write in the program's failure form, with the file, the cause and what to do.
    QString failureMessage() const;
};

// Posts the rows of a loaded sheet as movements of the import source (marker 95669655)
// through the accounts' posting routine, in one transaction: any failure leaves `perscari`
// as it was. With the duplicate check a row overwrites the import's movement of the same
// month, person and kind; without it every row is a new movement.
class MovementImport {
public:
    // `cell(row, col)`: the sheet's text, both 1-based; empty outside the sheet.
    using CellText = std::function<QString(int row, int col)>;

    explicit MovementImport(QSqlDatabase db) : m_db(std::move(db)) {}

    // `sheetRows`: the rows the grid holds (the last row is cut to it). `formulaWithoutResult`
    // tells the cells that hold a formula the workbook keeps no result of (they read empty).
    using CellFlag = std::function<bool(int row, int col)>;
    MovementImportOutcome run(const CellText& cell, int sheetRows, const ImportSettings& map,
                              const ImportChoices& choices, const CellFlag& formulaWithoutResult = {});

    // A ten-character date cell "dd.mm.yyyy" (years 1980-2050, a real day): the date, else
    // invalid. `tenCharacters` tells whether the cell had that length at all.
    static QDate readDate(const QString& text, bool* tenCharacters = nullptr);
    // " numaralı satırda tarih girişi d/m/y hatalıdır. ..." for a refused ten-character date.
    static QString dateMessage(int sheetRow, const QString& text);
    // The payroll month of a month cell: six digits whose month part is 01-12, else empty.
    // `sixDigits` tells whether the cell read as six digits at all.
    static QString readMonth(const QString& text, bool* sixDigits = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace velmora::accounts
