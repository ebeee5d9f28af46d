#pragma once
#include "common/xlsx_writer.h"

#include <QString>

class QWidget;

namespace velmora {

inline constexpr const char* kMsgReportDone = "Raporlama tamamlandı!";
// %1: the system's message.
inline constexpr const char* kMsgExcelFailed = "Excel açılamadı. Sistem Mesajı: %1";

// The last step of every Excel export: in place of a new, unsaved Excel workbook, the book
// is written to a new file in the temporary folder (named by `title` and the time) and
// opened with the desktop's spreadsheet program, where the user saves it wherever wanted.
// Says "Raporlama tamamlandı!" when `sayDone`, or "Excel açılamadı. Sistem Mesajı: ..." on a
// failure. The window under `parent` is disabled meanwhile. Returns the file, empty on failure.
QString openWorkbook(const XlsxWriter& book, const QString& title, QWidget* parent = nullptr, bool sayDone = true);

} // namespace velmora
