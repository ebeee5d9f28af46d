#pragma once
#include "attendance/aypuantaj_schema.h"
#include "attendance/sheet_grid.h"
#include "common/row_store.h"
#include "common/working_period.h"

#include <QSet>
#include <QSqlDatabase>
#include <optional>
#include <vector>

namespace velmora::attendance {

// Messages of the save and the delete.
inline constexpr const char* kMsgLockedMonth = " Ay'ı bordrosu hesaplanmış!\n\rBu işlem sonrası tekrar bordro hesaplaması "
                                               "yapmanız gerekmektedir!\n\rPuantajı kayıt etmeye devam etmek istiyormusunuz?";
inline constexpr const char* kMsgOvertimeTooHigh =
    " isimli personel için 300 saatten fazla mesai girişi yapılmış. Bu mesai kayıt edilmeyecek.";
inline constexpr const char* kMsgNotSaved = "Puantaj kayıt edilmedi.";
inline constexpr const char* kMsgWholeDays = " isimli personelin gün sayıları tam sayı olmalıdır. Puantaj kayıt edilmedi.";
inline constexpr const char* kMsgNegative =
    " isimli personelin gün sayıları veya ücretleri eksi olamaz. Puantaj kayıt edilmedi.";
inline constexpr const char* kMsgSaveFirst =
    "İşlem öncesi puantaj bilgileri kayıt edilmelidir!\n\rAynı zamanda bu aya ait çalışan personel bilgisi olmalıdır.";
inline constexpr int kMaxOvertimeHundredths = 30000; // 300,00 hours

// The one store of `aypuantaj`: the sheet window, the payroll run and time keeping's feeds
// read and write a month's rows, or one person's row, through it. Month and person codes are
// always bound.
class SheetStore {
public:
    explicit SheetStore(QSqlDatabase company);
    QSqlDatabase db() const { return m_db; }

    // The month's rows, by name (`aciklama`) or by person code.
    std::vector<SheetRow> month(const WorkingPeriod& month, bool byName = false) const;
    std::optional<SheetRow> person(const WorkingPeriod& month, const QString& pkod) const;
    bool hasMonth(const WorkingPeriod& month) const;

    // Writes the rows in one transaction: each updates the person's row of its month or adds one;
    // a row that would be written with exactly what the file holds is passed over.
    void write(std::vector<SheetRow>& rows);
    // Writes one row's saved columns (the correction window).
    void update(const SheetRow& row);
    int removeMonth(const WorkingPeriod& month);
    // The month's rows of the given persons, in one transaction.
    int removePersons(const WorkingPeriod& month, const QSet<QString>& pkods);
    bool removeRow(qint64 pid);

private:
    QSqlDatabase m_db;
    mutable RowStore m_rows;
};

enum class SaveOutcome { Saved, Declined, Refused };

// Said after the sheet was written.
inline const QString kMsgSheetSaved = QStringLiteral("Puantaj başarıyla kayıt edildi.");

// The grid's rows as `aypuantaj` rows of the month (rows without a person code left out), after
// the checks: a day cell with a fraction, a negative day count or wage, or overtime above
// 300,00 hours shows its message(s) and gives none. Amounts are rounded to 4 decimals, hours stored x 100.
std::optional<std::vector<SheetRow>> savedRows(const SheetGrid& grid, const WorkingPeriod& month);
// A day count or a wage of the data row below zero: the save refuses such a row.
bool rowHasNegative(const SheetGrid& grid, int row);

// Before anything of a computed (locked) month is written: the question of kMsgLockedMonth;
// true when the month is open or the user answers Yes.
bool lockedMonthAgreed(QSqlDatabase db, const WorkingPeriod& month);

// "Sakla": the locked-month question, the whole-sheet recalculation, the checks of every row
// before anything is written, then one transaction.
SaveOutcome saveSheet(SheetStore& store, SheetGrid& grid, const WorkingPeriod& month);

// "Sil": the question, then the month's rows, or those of the workplace's persons in the
// current build when a workplace is chosen. True when rows were deleted (the caller rebuilds).
bool deleteSheet(SheetStore& store, const SheetGrid& grid, const WorkingPeriod& month, const QString& workplace);

// The manual edit opener: the person's saved row (the month's first row when the person has
// none); nothing, after the message, when the month has no saved row.
std::optional<SheetRow> openCorrection(const SheetStore& store, const WorkingPeriod& month, const QString& pkod);

} // namespace velmora::attendance
