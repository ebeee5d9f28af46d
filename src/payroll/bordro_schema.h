#pragma once
#include "common/row_fields.h"
#include "common/schema.h"
#include "payroll/bordro_row.h"

#include <optional>
#include <vector>

namespace velmora::payroll {

// One column of `bordro`: its declaration and, where the payroll computation uses it, the
// member of BordroInput it is read into and the member of BordroResult stored in it. This one
// list gives the table's columns, their order, and how a row is loaded and stored.
struct BordroColumn {
    ColumnDef column;
    std::optional<Field<BordroInput>::Member> input = {};
    std::optional<Field<BordroResult>::Member> result = {};
};
// Every column in table order (108). The order is fixed, since the payroll history unites
// "select * from bordro" with total rows by position.
const std::vector<BordroColumn>& bordroColumns();

// The members of the computation's input and result, with their columns.
const std::vector<Field<BordroInput>>& bordroInputFields();
const std::vector<Field<BordroResult>>& bordroResultFields();

// A loaded `bordro` row as the computation reads it (empty numbers 0).
BordroInput bordroInput(const Row& row);
// The computed fields into a row for RowStore (other columns of the row are kept).
void storeResult(const BordroResult& result, Row& row);

// The `bordro` table: one row per person and payroll month.
TableDef bordroTable();

// Declares `bordro` for company files; start-up and tests call it before files are opened.
void registerBordroTable();

} // namespace velmora::payroll
