#pragma once
#include "common/row_store.h"
#include "common/xlsx_writer.h"

#include <QString>
#include <QUrl>
#include <vector>

class QWidget;

namespace velmora {

inline constexpr const char* kMsgReportDone = "Raporlama tamamlandı!";
// %1: the file, as the system writes paths.
inline constexpr const char* kMsgNoProgramOpens =
    "Dosyayı açabilecek bir program bulunamadı. Dosya şu konumdadır:\n%1";

// Opens a file (a written workbook, a document) with the desktop's program for its kind.
// When none opens it, the user is told where the file is, so the work is not lost; false then.
bool openOrSayWhere(const QString& path);

// %1: the address.
inline constexpr const char* kMsgNoBrowserOpens =
    "Adresi açabilecek bir internet tarayıcısı bulunamadı. Bir tarayıcı kurup tekrar deneyiniz, "
    "ya da adresi tarayıcınıza kendiniz yazınız:\n%1";

// Opens a web or mail address with the desktop's browser or mail program; when none opens it the
// user is told so, with the address to type by hand; false then.
bool openAddressOrSay(const QUrl& address);

inline const QString kExcelFilter = QStringLiteral("Excel Dosyası (*.xlsx)");

// The last step of every Excel export: a save dialog (through the prompter) proposes `title`
// as the name in the folder of the last export, the user's documents folder the first time;
// the book is written where the user chose, the folder remembered, and the file opened with
// the desktop's spreadsheet program. Says "Raporlama tamamlandı!" when `sayDone`, the failure
// naming the file and its cause when the file cannot be written (and a warning when the folder
// cannot be remembered), and where the file is when no program opens it. The window under `parent` is disabled meanwhile. Returns the file
// written, empty when none was (the dialog cancelled, or a failure).
// `period` names what the book holds when it is not the working month (contentPeriodText).
QString openWorkbook(const XlsxWriter& book, const QString& title, QWidget* parent = nullptr, bool sayDone = true,
                     const QString& period = {});

// The period the rows of an export hold, by their month column ("202401" or 202401), as
// contentPeriodText gives it; rows without a month (totals) are passed over.
QString contentPeriodOf(const std::vector<Row>& rows, const QString& monthColumn);

// The folder the next saved report's dialog starts in (a workbook, or a document of the report
// layer: a print without a printer, a preview's export): the last one a report was written to
// while it exists, else the user's documents folder. Workbooks and documents share it: the clerk
// keeps a company's reports in one folder, and the last one saved is of the company at hand.
QString lastExportFolder();

// Remembers the folder of the report file `written` for the next save dialog of a report. When it
// cannot be kept, the user is told that the file (`what`: "Excel dosyası", "PDF dosyası") was
// written and why its folder was not kept.
void rememberExportFolder(const QString& written, const QString& what);

} // namespace velmora
