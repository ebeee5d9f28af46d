#pragma once
#include "leave/annual_leave_report.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace velmora::leave {

// The annual leave report `yillikizinraporF`: every person's entitlements with used and remaining
// days under the filters, printed or sent to Excel. The query and title live in annual_leave_report.
class TyillikizinraporF : public QWidget {
    Q_OBJECT
public:
    TyillikizinraporF(QSqlDatabase companyDb, QSqlDatabase leaveDb, QWidget* parent = nullptr);

    // ComboDoldurIsy / ComboDoldurBlm: "Hepsi" and the company's workplaces, departments.
    void fillCombos();
    void RaporYenile();
    void print();         // yazdirButtonClick
    QString exportExcel(); // ExcelAktar: the file written
    void setPreview(std::function<void(const reporting::Report&)> p) { m_preview = std::move(p); }

    AnnualReportFilter filter() const;
    const std::vector<AnnualReportLine>& lines() const { return m_lines; }
    QString title() const;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    QSqlDatabase m_company, m_leave;
    std::vector<AnnualReportLine> m_lines;
    QString m_period; // what the lines shown hold, as their files are named
    std::function<void(const reporting::Report&)> m_preview;
    QComboBox *m_firstYear = nullptr, *m_lastYear = nullptr, *m_workplace = nullptr, *m_department = nullptr;
    QDateEdit *m_first = nullptr, *m_last = nullptr;
    QRadioButton *m_byYear = nullptr, *m_byDate = nullptr, *m_all = nullptr;
    QCheckBox *m_onlyRemaining = nullptr, *m_hideLeavers = nullptr, *m_totals = nullptr;
    QLabel* m_title = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_rows = nullptr;
};

} // namespace velmora::leave
