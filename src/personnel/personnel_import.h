#pragma once
#include "personnel/personnel_saver.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmora {

// One column-number box of the import window: its name, label, default column and the
// `pers` field it fills (empty for the name box, which may fill both name fields).
struct ImportField {
    const char* box;
    const char* label;
    int defaultColumn;
    const char* field;
};
// Every box in the window's order.
const std::vector<ImportField>& importFields();

struct ImportOptions {
    QHash<QString, int> columns;  // box name -> sheet column (1-based); absent or 0: not in the sheet
    bool nameAndSurnameTogether = false; // "Adı ve Soyadı Sadece Bu Sütünda"
    bool netWages = false;               // "Net Ücretten mi?"
    bool byIdentity = false;             // "TC Kimlikten Kontrollü Giriş Yap"
    int firstRow = 2;                    // sheet rows, 1-based, inclusive
    int lastRow = 999;

    // Every box at its default.
    static ImportOptions defaults();
    int column(const char* box) const { return columns.value(QString::fromLatin1(box)); }
};

struct ImportOutcome {
    struct Skipped {
        int sheetRow;
        QString reason;
    };
    bool completed = false; // false: stopped at `failedRow`, every table left as it was
    int taken = 0;          // rows saved
    std::vector<Skipped> skipped;
    int failedRow = 0;
    QString error;          // the conversion error or the refusal that stopped the import

    // "Excelden aktarma işlemi tamamlandı." with the rows taken and each skipped row.
    QString completionMessage() const;
    // The row and the reason of a stop.
    QString failureMessage() const;
};

// Writes the rows of an imported sheet into `pers` through PersonnelSaver::post, so the
// card's numbering and before-post rules apply to every row. All rows go in one transaction:
// a conversion error or a refused row leaves `pers` as it was.
class PersonnelImport {
public:
    // `cell(row, col)`: the sheet's text, both 1-based; empty outside the sheet.
    using CellText = std::function<QString(int row, int col)>;

    PersonnelImport(QSqlDatabase db, PersonnelSaver& saver);

    ImportOutcome run(const CellText& cell, const ImportOptions& options);

    // The fixed entry date of a row without one.
    static QDate defaultEntryDate() { return QDate(2009, 12, 31); }
    // A date cell "d.m.yyyy" (day and month of one or two digits; a time after it is passed
    // over). Empty for an empty cell; throws ConversionError for text that is no such date.
    static QDate readDate(const QString& text);

private:
    enum class RowResult { Saved, Skipped };
    RowResult plainRow(const CellText& cell, int r, const ImportOptions& o, bool acceptanceTest, QString& reason);
    RowResult identityRow(const CellText& cell, int r, const ImportOptions& o, QString& reason);
    bool saveRow(PersonRow& row, bool isNew);

    QSqlDatabase m_db;
    PersonnelSaver& m_saver;
};

} // namespace velmora
