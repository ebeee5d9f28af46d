#pragma once
#include "timekeeping/clock_reports.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

namespace velmora::timekeeping {

// The all-personnel time-clock report `GelisGidisRaporF`: hours (or overtime) per person and day
// of a range, with totals and the Excel export.
class TGelisGidisRaporF : public QWidget {
    Q_OBJECT
public:
    TGelisGidisRaporF(std::function<QSqlDatabase()> companyDb, std::function<QSqlDatabase()> clockDb,
                      std::function<double()> monthlyHours, QWidget* parent = nullptr);

    // The time clock's "Toplu Rapor" / "F.Mesai Rapor": the current month, "Hepsi" in both
    // combos, the report built and the window shown.
    void launch(ReportMode mode);
    // Builds the report; a refused range leaves the previous report.
    void build(ReportMode mode);
    QString exportExcel(); // the file written, empty when none
    const std::optional<DayReport>& report() const { return m_report; }

private:
    void fillGrid();

    std::function<QSqlDatabase()> m_companyDb, m_clockDb;
    std::function<double()> m_monthlyHours;
    std::optional<DayReport> m_report;
    QLabel* m_title;
    QDateEdit *m_first, *m_last;
    QComboBox *m_workplace, *m_department;
    QCheckBox *m_workplaceCheck, *m_departmentCheck;
    QTableWidget* m_grid;
};

} // namespace velmora::timekeeping
