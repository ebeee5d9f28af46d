#pragma once
#include "attendance/sheet_grid.h"
#include "timekeeping/attendance_import.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace velmora::timekeeping {

// "Velmora - Excelden Puantaja Aktarım": a workbook's first sheet, its column map and the
// transfer into the monthly attendance sheet.
class TpuantajexcelalF : public QWidget {
    Q_OBJECT
public:
    // `target` gives the open monthly sheet (nullptr when none); `written` redraws it.
    TpuantajexcelalF(std::function<attendance::SheetGrid*()> target, std::function<void()> written, QWidget* parent = nullptr);

    // `hafizadanoku`: the settings file over the defaults, when it exists.
    void hafizadanoku();
    // Reads a workbook into the grid; false (grid emptied, message shown) when it cannot be read.
    bool readWorkbook(const QString& path);
    // "Puantaja Aktar": the settings written, then the transfer.
    void transfer();
    ImportSettings settings() const;

private:
    void showSettings(const ImportSettings& s);
    void fillGrid();

    std::function<attendance::SheetGrid*()> m_target;
    std::function<void()> m_written;
    ImportSheet m_sheet;
    QTableWidget* m_grid;
    QHash<QString, QLineEdit*> m_edits;
    QButtonGroup *m_daysOrHours, *m_codeOrName;
    QCheckBox *m_onlyOvertime, *m_onlyMissing;
    ImportSettings m_shown; // the columns as the file held them when shown, or as last saved
};

} // namespace velmora::timekeeping
