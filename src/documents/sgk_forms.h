#pragma once
#include "documents/memo_writes.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

namespace velmora {
class PersonRow;
struct ChildRow;
}

namespace velmora::documents {

// The form a grid of the extra-information window is laid out for.
enum class ExtraKind {
    None = 0,
    Vizite = 1,         // vizite of the insured person
    RelativeVizite = 2, // vizite of a spouse or child
    RelativeHealth = 3, // health certificate of a spouse or child
    Iab = 4,            // İŞKUR leaving notice
    Form2 = 5,          // identity notice of the person
    Form2All = 6,       // identity notice of every listed person
};

// The grid of the extra-information window as plain text cells: row 0 the header, column 0
// the row numbers, column 1 the labels, values from column 2.
class FormGrid {
public:
    void reset(int rows, int columns);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Empties every data cell (rows from 1, columns from 1).
    void clearData();

private:
    int m_rows = 0;
    int m_columns = 0;
    std::vector<QStringList> m_cells;
};

// One payroll month of the person, as the SGK forms read it.
struct PayrollMonth {
    QString period;      // `bordro_ay`, year and two-digit month
    int days = 0;        // `ssk_gun`
    double earnings = 0; // `ssk_matrahi`
    double net = 0;      // `net_ucret`
    QString reasonCode;  // `eksikgunnedeni`
    bool entry = false;  // `giris_tarihi` set on the row
    bool exit = false;   // `cikis_tarihi` set on the row
};

// The person's payroll rows of every year, newest period first.
std::vector<PayrollMonth> payrollMonthsOf(const QSqlDatabase& db, const QString& pkod);

// Twelve period texts from the month of `reference` backwards.
QStringList twelvePeriods(const QDate& reference);

// The missing-day reason text of a code ("01" "1.Hastalık"); empty for other codes.
QString missingDayReason(const QString& code);

// Layouts of the grid, each on a cleared grid. `months` are the person's payroll rows,
// newest first.
void prepareVizite(FormGrid& grid, const QDate& documentDate, const QDate& today, const QTime& now,
                   const std::vector<PayrollMonth>& months);
void prepareSpouse(FormGrid& grid, const PersonRow& person, const QDate& today, const std::vector<PayrollMonth>& months);
// `child`: the child chosen on the card, none when the person has no child row.
void prepareChild(FormGrid& grid, const PersonRow& person, const std::optional<ChildRow>& child, const QDate& today,
                  const std::vector<PayrollMonth>& months);
void prepareIab(FormGrid& grid, const PersonRow& person, const QString& exitReasonText, const QDate& documentDate,
                const std::vector<PayrollMonth>& months);
void prepareForm2(FormGrid& grid, const QString& companyName);

// The IAB template's marks for the person's sex and disability degree.
MemoWrites iabMarks(const PersonRow& person);

} // namespace velmora::documents
