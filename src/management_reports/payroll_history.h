#pragma once
#include "common/row_store.h"
#include "common/xlsx_writer.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora::management {

// The total rows of the payroll history: one for the whole range, per month, per year or
// per employee ("Tüm Personeller", "Aylık Toplamlar", "Yıllık Toplamlar", "Personel Toplamları").
enum class HistoryTotals { All, Monthly, Yearly, Person };

struct HistoryRequest {
    QString firstYear, lastYear; // the year combos' texts
    int firstMonth = 1, lastMonth = 12;
    bool onePerson = false;      // mode "H"
    QString personCode;          // `pkod` of the list's current person in mode "H"
    HistoryTotals totals = HistoryTotals::All;

    // The six-character month texts compared with `bordro_ay`.
    QString first() const;
    QString last() const;
};

// The years of the year combos: 2005 up to the year after `currentYear`.
QStringList historyYears(int currentYear);
// A year box holds a year: four digits, 1900 to 2099. Anything else is refused with
// historyYearMessage and nothing is listed.
bool isHistoryYear(const QString& text);
QString historyYearMessage(const QString& text);

// The months' rows followed by their total rows (`bid` empty), in the list's order with each
// total row heading its group; empty when the range holds no row. Every value is bound.
std::vector<Row> historyRows(const QSqlDatabase& db, const HistoryRequest& r);
inline bool isTotalRow(const Row& row) { return row.isEmpty(QStringLiteral("bid")); }

// The title label; `personName` is the list's current `adsoyad` in mode "H".
QString historyTitle(const HistoryRequest& r, const QString& personName);

// The 61 columns of the history grid in design order.
struct HistoryColumn {
    QString field;
    QString title;
    bool hidden = false;
    bool money = false; // an amount, shown "#,##0.00"
};
const std::vector<HistoryColumn>& historyColumns();
// A column's value of a row, the computed `adsoyad`, `KumuleAsUcretMatrah` and
// `ToplamGVMatrah` included.
QVariant historyValue(const Row& row, const QString& field);

// "Excel'e Raporla": titles in row 3, the rows from row 4 in `columns` order (indexes into
// historyColumns()), rows whose first column is empty in bold, the company name and the
// title in rows 1 and 2. Amount columns get the money format wherever they stand.
XlsxWriter historyWorkbook(const std::vector<Row>& rows, const QList<int>& columns, const QString& companyName,
                           const QString& title);

} // namespace velmora::management
