#pragma once
#include "common/export_open.h"
#include "common/xlsx_writer.h"
#include "reporting/row_source.h"

#include <QString>

class QWidget;

namespace velmora {

class PersonnelList;

// The two Excel forms of the personnel list: "Detay Excel" (every grid column, hidden ones
// included) and the short one of the "Excel" button (ten fixed columns).
enum class PersonnelExcelLayout { Detailed, Short };


// The workbook of an export over `rows` (the list's rows in its order): the company name and
// "Personel Raporu" in A1 and A2, the captions in row 3, one row per person from row 4, and
// the sums of the two wage columns two rows below the last person.
XlsxWriter personnelWorkbook(PersonnelExcelLayout layout, const reporting::RowSource& rows, const QString& companyName);

// Writes the workbook of the list as it stands to a new file and opens it with the desktop's
// spreadsheet program, then says "Raporlama tamamlandı!". The list ends on its first row.
void exportPersonnelListToExcel(PersonnelExcelLayout layout, PersonnelList& list, QWidget* parent);

} // namespace velmora
