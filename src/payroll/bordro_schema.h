#pragma once
#include "common/schema.h"

namespace velmora::payroll {

// The `bordro` table: one row per person and payroll month. Its columns stand in a fixed
// order, since the payroll history unites "select * from bordro" with total rows by position.
TableDef bordroTable();

// Declares `bordro` for company files; start-up and tests call it before files are opened.
void registerBordroTable();

} // namespace velmora::payroll
