#pragma once
#include "common/xlsx_writer.h"
#include "management_reports/account_reports.h"
#include "management_reports/leave_severance.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace velmora::management {

// What the reporting window's grid shows: the data set's fields in order, their display
// names and widths, and one list of values per record (an empty value is a null QVariant).
struct RaporGrid {
    enum class Kind { Text, Integer, Money, Date };
    struct Field {
        QString name;
        QString caption;
        int width = 64;
        Kind kind = Kind::Text;
        bool hidden = false;
    };
    std::vector<Field> fields;
    std::vector<QVariantList> rows;

    int column(const QString& name) const; // -1 when none
};

RaporGrid leaveGrid(const std::vector<LeaveLine>& lines);
RaporGrid severanceGrid(const std::vector<SeveranceLine>& lines);
RaporGrid personMovementsGrid(const std::vector<PersonMovements>& lines);
RaporGrid workplaceMovementsGrid(const std::vector<WorkplaceMovements>& lines);
// The bottom panel's one totals row (its values empty when no movement is in the range).
RaporGrid movementTotalsGrid(const MovementTotals& totals);

// "Excel" of the reporting window: every field's display name in row 1 (bold), the records
// from row 2, and in the fourth row below the data the sums of the columns F to K, whatever
// the report (the formula's value is cached, as Excel would show it).
XlsxWriter raporExcelBook(const RaporGrid& grid);

} // namespace velmora::management
