#pragma once
#include "common/spreadsheet_reader.h"
#include "personnel/personnel_import.h"

#include <QHash>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace velmora {

// "Velmora - Excelden Personel Listesi Aktarımı": the first sheet of a workbook loaded into a
// grid, the sheet column of each field typed in its box, the rows written by PersonnelImport.
class TaktarF : public QWidget {
    Q_OBJECT
public:
    explicit TaktarF(QSqlDatabase db, QWidget* parent = nullptr);

    // "Excel'den Veri Al": asks for the workbook, then loads it.
    void excelButClick();
    // Loads a workbook into the grid; a file that cannot be read is reported and leaves the
    // grid empty. The rows past the limit are reported.
    void loadFile(const QString& path);
    // "Kayıtlara Aktar".
    void sicilaktarButClick();

    // The options as the boxes stand.
    ImportOptions options() const;

    void setParamsLoader(PersonnelSaver::ParamsLoader loader) { m_loader = std::move(loader); }
    // Runs once after a transfer that wrote rows (the card and the shared list are refreshed).
    std::function<void()> afterTransfer;
    // Runs when the window is hidden (the shared list goes back to every person by name).
    std::function<void()> whenHidden;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void resetGrid(int dataRows, int columns);
    QSqlDatabase m_db;
    PersonnelSaver::ParamsLoader m_loader;
    QTableWidget* m_grid = nullptr;
    QHash<QString, QLineEdit*> m_boxes;
    QLineEdit* m_firstRow = nullptr;
    QLineEdit* m_lastRow = nullptr;
    QCheckBox* m_together = nullptr;
    QCheckBox* m_net = nullptr;
    QCheckBox* m_identity = nullptr;
};

} // namespace velmora
