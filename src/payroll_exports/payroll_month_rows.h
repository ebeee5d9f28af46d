#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmora::payroll_exports {

class SheetRow;

// The payroll month a posting or an export works on: the open company's file, the working
// month with its stored name, the company's name and the report restrictions as they stand.
struct PayrollMonth {
    QSqlDatabase db;      // the open company's file: `bordro`, `pers`
    WorkingPeriod month;
    QString monthName;    // `bayi` of the month row ("Ocak")
    QString companyName;  // `firmaadi`
    payroll::BordroRestriction restriction;

    // `bayi` of the month row when the file has one, the calendar name otherwise.
    static QString storedMonthName(const QSqlDatabase& db, const WorkingPeriod& month);
};

// The month's `bordro` rows that pass the restrictions, in personnel-code order: the rows the
// payroll window shows.
std::vector<Row> monthRows(const PayrollMonth& m);
// The same rows, in the same order, each handed on as it is read from the file with the named
// columns (every column when none is named): the sheets, without building rows.
void readMonthRows(const PayrollMonth& m, const QStringList& columns, const std::function<void(const SheetRow&)>& onRow);
// readMonthRows as the reading of a sheet (writeTable).
inline auto monthReading(const PayrollMonth& m)
{
    return [&m](const QStringList& columns, const std::function<void(const SheetRow&)>& onRow) { readMonthRows(m, columns, onRow); };
}

// The four values the payroll table shows beside its columns; an empty column counts as 0.
// `net_ve_agi_toplami`, `netagidahil`, `ToplamGVMatrah`, `Asgari_Istisna_Kumulatif`.
bool isComputedField(const QString& field);
double computedField(const SheetRow& row, const QString& field);
// A field of a row as a number: a stored column or one of the computed four.
double fieldNumber(const SheetRow& row, const QString& field);

// The card fields the lists read beside a payroll row, by `pkod`: the private-pension account
// number (`kullanici`), the enforcement file number (`aciklama`) and the entry and exit dates.
struct CardFields {
    QString pensionAccount;
    QString enforcementFile;
    QDate entry;
    QDate exit;
};
QHash<QString, CardFields> cardFields(const QSqlDatabase& db);

// "Ocak/2025": the report period caption of the bank lists.
QString periodCaption(const PayrollMonth& m);

} // namespace velmora::payroll_exports
