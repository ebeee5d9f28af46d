#pragma once
#include "reporting/report.h"
#include "reporting/row_source.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace velmora {

class PersonnelList;

// What the top band and the page header of a list print besides the rows: the company line
// (`kodu` - `firmaadi` - `byili`) and the logged-in user.
struct ReportHeading {
    QString companyCode;
    QString companyName;
    int year = 0;
    QString user;

    // The open company, its working year and the user of the current login.
    static ReportHeading fromSession();
};

// Binds the company line's datasets (`firma`, `bordroay`) and writes the user into
// `KullaniciMemo`, as plain text: a company or user name is never read as an expression.
void applyReportHeading(reporting::Report& report, const ReportHeading& heading);

// The choices of the list window's report box `yazayar`, in order; the first is selected at start.
enum class PersonnelReportChoice { General1, General2, Sgk, Address, Identity, DetailExcel };
QStringList personnelReportChoices();
// The template of a printed choice ("frReport2" for "Genel Rapor 1" ...); empty for the Excel one.
QString personnelReportTemplate(PersonnelReportChoice choice);

// The list report of a printed choice over `rows` (the fields of `pers`, as the shared list
// holds them, in the list's order), ready to preview or export. Nullptr when the template
// cannot be read (already reported) or the choice prints no template.
std::unique_ptr<reporting::Report> personnelListReport(PersonnelReportChoice choice,
                                                       std::shared_ptr<const reporting::RowSource> rows,
                                                       const ReportHeading& heading);

// The rows of the shared list as the reports and exports read them; a list that is not open
// gives no rows.
std::shared_ptr<const reporting::RowSource> personnelListRows(const PersonnelList& list);

// "Raporla" of the list window: previews the chosen layout over the list as it stands
// (selection and order), or runs the detailed Excel export for "Detay Excel".
void printPersonnelList(int choice, PersonnelList& list, QWidget* parent);

} // namespace velmora
