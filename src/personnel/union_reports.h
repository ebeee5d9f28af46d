#pragma once
#include "personnel/personnel_reports.h"

#include <QSqlDatabase>
#include <memory>

class QWidget;

namespace velmora {

// The two prints of the unions window: the union list (template `frReport2`, dataset
// `sendika`) and the member list (`frReport1`, dataset `sendikalilar`). The rows carry the
// fields of their table, in the window's order. Nullptr when the template cannot be read
// (already reported).
std::unique_ptr<reporting::Report> unionListReport(std::shared_ptr<const reporting::RowSource> unions,
                                                   const ReportHeading& heading);
std::unique_ptr<reporting::Report> unionMemberReport(std::shared_ptr<const reporting::RowSource> members,
                                                     const ReportHeading& heading);

// The rows as the window's grids hold them: every union, every member, in the order they were entered.
std::shared_ptr<reporting::RowSource> unionRows(const QSqlDatabase& db);
std::shared_ptr<reporting::RowSource> unionMemberRows(const QSqlDatabase& db);

// "Yazdır" of the union list and of the member list: the preview over the company's rows.
void printUnionList(const QSqlDatabase& db, QWidget* parent);
void printUnionMembers(const QSqlDatabase& db, QWidget* parent);

} // namespace velmora
