/*
 * Builds the prints of the unions and of their members. One query over a table becomes a row
 * source, a template is opened, given its heading and bound to those rows, and the print functions
 * show the result as a preview. The rows come in from outside the report builders, so a report can
 * also be made over another row source.
 */
#include "personnel/union_reports.h"

#include "common/database.h"
#include "personnel/definitions_schema.h"

namespace velmora {

using reporting::Report;

namespace {

const QString kWindow = QStringLiteral("TsendikaF");

// The template is opened first; when that fails the rows stay unbound and the null goes up to the
// caller.
std::unique_ptr<Report> openWith(const QString& name, const QString& dataset,
                                 std::shared_ptr<const reporting::RowSource> rows, const ReportHeading& heading)
{
    auto report = Report::open(kWindow, name);
    if (!report)
        return nullptr;
    applyReportHeading(*report, heading);
    report->bindDataset(dataset, std::move(rows));
    return report;
}

std::shared_ptr<reporting::RowSource> rowsOf(const QSqlDatabase& db, const QString& table, const QString& key)
{
    // Table and column names cannot be bound as SQL parameters, so they are put into the text, by
    // way of tableName and columnName. Sorting by the key gives the order of entry.
    QSqlQuery q = exec(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tableName(db, table), columnName(db, table, key)));
    return std::make_shared<reporting::SqlQueryRows>(q);
}

} // namespace

std::unique_ptr<Report> unionListReport(std::shared_ptr<const reporting::RowSource> unions, const ReportHeading& heading)
{
    return openWith(QStringLiteral("frReport2"), defs::unions, std::move(unions), heading);
}

std::unique_ptr<Report> unionMemberReport(std::shared_ptr<const reporting::RowSource> members, const ReportHeading& heading)
{
    return openWith(QStringLiteral("frReport1"), defs::unionMembers, std::move(members), heading);
}

std::shared_ptr<reporting::RowSource> unionRows(const QSqlDatabase& db)
{
    return rowsOf(db, defs::unions, QStringLiteral("sid"));
}

std::shared_ptr<reporting::RowSource> unionMemberRows(const QSqlDatabase& db)
{
    return rowsOf(db, defs::unionMembers, QStringLiteral("ssid"));
}

void printUnionList(const QSqlDatabase& db, QWidget* parent)
{
    // A null report shows nothing more here.
    if (auto report = unionListReport(unionRows(db), ReportHeading::fromSession()))
        report->showPreview(parent);
}

void printUnionMembers(const QSqlDatabase& db, QWidget* parent)
{
    if (auto report = unionMemberReport(unionMemberRows(db), ReportHeading::fromSession()))
        report->showPreview(parent);
}

} // namespace velmora
