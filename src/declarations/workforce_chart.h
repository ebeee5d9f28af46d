#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "declarations/outputs.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

namespace velmora::reporting {
class Report;
}

namespace velmora::declarations {

// The persons hired or leaving in the month (`pers`), of one workplace when it is named,
// ordered by personnel code. Values bound. Throws DbError.
std::vector<Row> hiresAndLeavers(const QSqlDatabase& db, const WorkingPeriod& month, const QString& workplace);

// The employment agency's workforce chart: an exit element then an entry element per person,
// numbered over the whole file. Empty when there is no one.
QByteArray workforceChartXml(const std::vector<Row>& persons, const WorkingPeriod& month);

// The month-end counts of the attachment: employees on the last day (a person leaving on the
// last day is no longer one), by status and by profession name.
struct WorkforceStatusCount {
    QString cinsiyeti, sakatlik, teror, eskiHukumlu;
    int total = 0;
};
struct WorkforceProfessionCount {
    QString cinsiyeti, meslek;
    int total = 0; // persons with a profession name
};
struct WorkforceCounts {
    std::vector<WorkforceStatusCount> status;
    std::vector<WorkforceProfessionCount> professions; // by profession name
};
WorkforceCounts workforceCounts(const QSqlDatabase& db, const WorkingPeriod& month, const QString& workplace);

// The attachment report (`TozlukraporF/frReport34`): the company block, the title line and the
// three lists (professions, hires and leavers, month-end status counts). Null when the template
// cannot be opened (the report layer has said why).
std::unique_ptr<reporting::Report> workforceAttachment(const QSqlDatabase& db, const WorkingPeriod& month,
                                                       const QString& workplace, const Row& company);

inline const QString kMsgNoHires = QStringLiteral("Bu ay işgücü formu için işe giren veya çıkan yoktur!");

// The attachment's title line.
QString workforceTitle(const WorkingPeriod& month, const QString& workplace);
QString proposedWorkforceName(const QString& companyCode, const QString& workplace, const WorkingPeriod& month);

// The button's file part: the message when there is no one, else the save dialog, the
// overwrite question and the success message. True when a file was written.
bool writeWorkforceChart(const QSqlDatabase& db, const WorkingPeriod& month, const QString& workplace,
                         const OutputContext& ctx, const SavePathChooser& choose);

} // namespace velmora::declarations
