#pragma once
#include "reporting/rendered_document.h"
#include "reporting/report_template.h"
#include "reporting/row_source.h"
#include "reporting/value.h"

#include <QDateTime>
#include <QHash>
#include <memory>

namespace velmora::reporting {

// What one print reads besides the template: the bound datasets (keys lower case), the
// variables (keys upper case) and the moment of printing, for [DATE] and [TIME].
struct ReportData {
    QHash<QString, std::shared_ptr<const RowSource>> datasets;
    QHash<QString, Value> variables;
    QDateTime now;
};

// Lays the bands out on pages and evaluates every memo. The report title opens the first
// page, the page header opens every page, each master row is followed by its detail rows,
// the summary follows the last row and the page footer closes every page; a band that does
// not fit below the last one starts a new page. Band heights are fixed, so the page count,
// and with it [TOTALPAGES], is known before any text is printed.
RenderedDocument renderReport(const ReportTemplate& report, const ReportData& data);

} // namespace velmora::reporting
