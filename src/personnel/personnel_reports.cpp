/*
 * Turns the personnel list on screen into a print preview or an Excel export. The chosen index
 * enters at printPersonnelList, which hands the Excel choice to the exporter. For the others it
 * gathers the list's rows and the session's heading, lets personnelListReport open the matching
 * template and bind both to it, then shows the preview.
 */
#include "personnel/personnel_reports.h"

#include "common/session.h"
#include "personnel/personnel_exports.h"
#include "personnel/personnel_list.h"

#include <QSqlQueryModel>

namespace velmora {

using reporting::MemoryTable;
using reporting::Report;

namespace {

const QString kWindow = QStringLiteral("TozlukraporF");

} // namespace

ReportHeading ReportHeading::fromSession()
{
    const Session& s = session();
    return ReportHeading{s.companyCode(), s.companyName(), s.workingYear(), s.userCode()};
}

void applyReportHeading(Report& report, const ReportHeading& heading)
{
    // Both heading datasets hold a single row, with values in the same order as the column names.
    auto firma = std::make_shared<MemoryTable>(QStringList{QStringLiteral("kodu"), QStringLiteral("firmaadi")});
    firma->addRow({heading.companyCode, heading.companyName});
    auto year = std::make_shared<MemoryTable>(QStringList{QStringLiteral("byili")});
    // A year of 0 or below is bound as a null value, so the number 0 never reaches the template.
    year->addRow({heading.year > 0 ? QVariant(heading.year) : QVariant()});
    report.bindDataset(QStringLiteral("firma"), firma);
    report.bindDataset(QStringLiteral("bordroay"), year);
    report.setMemoText(QStringLiteral("KullaniciMemo"), heading.user);
}

QStringList personnelReportChoices()
{
    // Positions must match PersonnelReportChoice, because the index is cast straight to it: index
    // 2, "SSK Raporu", becomes Sgk and opens frReport4.
    return {QStringLiteral("Genel Rapor 1"), QStringLiteral("Genel Rapor 2"), QStringLiteral("SSK Raporu"),
            QStringLiteral("Adres Raporu"), QStringLiteral("Kimlik Bilgileri"), QStringLiteral("Detay Excel")};
}

QString personnelReportTemplate(PersonnelReportChoice choice)
{
    // Template numbers do not follow the order of the choices: the first opens frReport2, the
    // fourth frReport1.
    switch (choice) {
    case PersonnelReportChoice::General1: return QStringLiteral("frReport2");
    case PersonnelReportChoice::General2: return QStringLiteral("frReport3");
    case PersonnelReportChoice::Sgk: return QStringLiteral("frReport4");
    case PersonnelReportChoice::Address: return QStringLiteral("frReport1");
    case PersonnelReportChoice::Identity: return QStringLiteral("frReport5");
    case PersonnelReportChoice::DetailExcel: break;
    }
    return {};
}

std::unique_ptr<Report> personnelListReport(PersonnelReportChoice choice,
                                            std::shared_ptr<const reporting::RowSource> rows,
                                            const ReportHeading& heading)
{
    const QString name = personnelReportTemplate(choice);
    // The Excel choice has no template and ends here, before any attempt to open one.
    if (name.isEmpty())
        return nullptr;
    auto report = Report::open(kWindow, name);
    if (!report)
        return nullptr;
    applyReportHeading(*report, heading);
    report->bindDataset(QStringLiteral("ffQuery1"), std::move(rows));
    return report;
}

std::shared_ptr<const reporting::RowSource> personnelListRows(const PersonnelList& list)
{
    // The model of a list that was never opened (or was closed) has no query to fetch from.
    if (!list.isOpen())
        return std::make_shared<MemoryTable>();
    // The report reads the list's own model: the selection and order on screen are what prints.
    return std::make_shared<reporting::ItemModelRows>(list.model());
}

void printPersonnelList(int choice, PersonnelList& list, QWidget* parent)
{
    // Checked before the cast, so only 0 to 5 pass; DetailExcel has to remain the last enumerator
    // for this bound to hold.
    if (choice < 0 || choice > int(PersonnelReportChoice::DetailExcel))
        return;
    const auto which = PersonnelReportChoice(choice);
    if (which == PersonnelReportChoice::DetailExcel) {
        exportPersonnelListToExcel(PersonnelExcelLayout::Detailed, list, parent);
        return;
    }
    // A null report simply skips the preview.
    if (auto report = personnelListReport(which, personnelListRows(list), ReportHeading::fromSession()))
        report->showPreview(parent);
}

} // namespace velmora
