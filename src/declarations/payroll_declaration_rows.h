#pragma once
#include "common/row_store.h"
#include "common/working_period.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace velmora::declarations {

// The declaration tab's own restrictions of the payroll rows: law number, document type,
// hazard class (or "E" for the retired) and, for a workplace declaration, the workplace.
struct DeclarationFilter {
    bool lawOn = false;
    QString law;      // `SSKkanunno`
    bool documentOn = false;
    QString document; // the combo text; its first two characters are the code
    bool hazardOn = false;
    QString hazard;   // "1".."12" or "E"
    bool workplaceOn = false;
    QString workplace; // `isyeri`
};

// The months of a declaration: the working month, and for a quarterly one the two before it
// (reaching into the year before in January and February), oldest first.
std::vector<WorkingPeriod> declarationMonths(const WorkingPeriod& month, bool quarterly);

enum class RowOrder { ByDocumentAndLaw, ByMonth };

// The payroll rows of the months by `bordro_ay` (never through a year filter), restricted by the
// tab, with the hazard-class-99 rows left out unless asked for. Ties go by personnel code.
// Every value is bound. Throws DbError.
std::vector<Row> declarationRows(const QSqlDatabase& db, const std::vector<WorkingPeriod>& months,
                                 const DeclarationFilter& filter, bool withHazard99, RowOrder order);

bool isHazard99(const Row& row);

// The `bordro` columns the declarations read, and those columns (or the `wanted` ones) of the
// rows that pass `where` (values bound). Throws DbError.
const QStringList& declarationColumns();
std::vector<Row> selectDeclarationRows(const QSqlDatabase& db, const Where& where, const std::vector<Order>& order = {},
                                      const QStringList& wanted = {});

// A bonus inside the SGK premium base: the wage earned and the bonus share, in kuruş, adding up
// to the base. Under the ceiling the bonus counts whole; above it only what the gross without
// the bonus leaves free under the capped base.
struct BonusSplit {
    std::int64_t wage = 0;
    std::int64_t bonus = 0;
};
BonusSplit splitBonus(double gross, double bonus, double base, double ceiling);

// The minimum-wage stamp-tax exemption of a row: stamp rate (per mille) of the smaller of the
// gross and the monthly minimum wage, when the row has a minimum-wage exemption base.
double stampExemption(const Row& row, double dv, double asgariucret);

// A date as "ddmm" when it lies in the month, else empty.
QString dayMonthIn(const QDate& date, const WorkingPeriod& month);
// A name usable as part of a file name: characters a file name cannot hold are dropped.
QString fileNamePart(const QString& text);

} // namespace velmora::declarations
