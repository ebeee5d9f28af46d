#pragma once
#include "management_reports/account_reports.h"
#include "management_reports/leave_severance.h"
#include "management_reports/period_summaries.h"
#include "management_reports/rapor_grid.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace velmora {
class TRaporMemoF;
}

namespace velmora::management {

// The reporting window `Rapor` ("Velmora - Raporlama Sistemi"): leave, severance, period payroll
// summaries and account reports over a date range, in a grid, printed or sent to Excel. The rules live in the plain
// classes beside it; the window reads its controls and shows what they return.
class TRapor : public QWidget {
    Q_OBJECT
public:
    // The report selector's items.
    enum Item { Izin = 0, Bolum = 1, Muhtasar = 2, Kidem = 3, Cari = 4, CariIsyeri = 5 };

    explicit TRapor(QSqlDatabase companyDb, QWidget* parent = nullptr);

    // Where the rates are read (the open company's rates unless a test says otherwise).
    void setRatesDatabase(std::function<QSqlDatabase()> source) { m_ratesDb = std::move(source); }
    void setMemoWindow(TRaporMemoF* memo) { m_memo = memo; }
    // Tests catch the preview instead of showing it.
    void setPreview(std::function<void(const reporting::Report&)> p) { m_preview = std::move(p); }

    void ComboDoldurIsy();
    void ComboDoldurBlm();
    // The first report selected and prepared, the combos filled: what the window needs before
    // it is shown, whoever opens it.
    void prepareOpening();
    // The task-bar items: prepared and shown.
    void openFromTaskBar();

    int selected() const;
    void select(int item); // as a click on the selector
    void izinrapor();
    void kidemgor();
    void BOLUMRAP();
    bool grupRAP(); // false when a month of the range has no rates (the message was shown)
    void CARIRAPOR();
    void CARIRAPORISY();
    void ayrintigor();
    void prepareSelected(); // "Raporu Hazırla"
    void print();           // "Yazdır"
    QString RaporExcel2();  // "Excel": the file written

    RaporRestriction restriction() const;
    AccountRange accountRange() const;
    const RaporGrid& grid() const { return m_grid; }
    const RaporGrid& totalsGrid() const { return m_totals; }
    QString description() const;
    SummaryMonths summaryRange() const;
    const std::optional<WithholdingSummary>& withholding() const { return m_withholding; }

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void buildUi();
    void showGrid(QTableView* view, QStandardItemModel* model, const RaporGrid& grid);
    void setGrid(const RaporGrid& grid);
    // The period the selected report holds by the date boxes, as its files are named.
    QString periodOfSelected() const;
    void hideSeveranceTotals();
    void showTotalsPanel(bool on);
    void CARIRAPORT();
    void clearReports();
    void previewDepartments();
    void previewWithholding();
    QSqlDatabase ratesDb() const;
    int currentGridRow() const;
    void preview(reporting::Report& report);
    std::shared_ptr<reporting::MemoryTable> companyTable() const;

    QSqlDatabase m_db;
    std::function<QSqlDatabase()> m_ratesDb;
    std::function<void(const reporting::Report&)> m_preview;
    TRaporMemoF* m_memo = nullptr;

    RaporGrid m_grid, m_totals;
    QString m_period; // what the grid shown holds (periodOfSelected when it was made)
    std::vector<LeaveLine> m_leave;
    std::vector<SeveranceLine> m_severance;
    SeveranceTotals m_severanceTotals;
    SummaryTable m_departments, m_rangeTotals;
    QString m_headcount;
    std::optional<WithholdingSummary> m_withholding;

    QDateEdit *m_first = nullptr, *m_last = nullptr;
    QButtonGroup* m_selector = nullptr;
    QCheckBox* m_leaversOff = nullptr;
    QCheckBox *m_workplaceCheck = nullptr, *m_departmentCheck = nullptr;
    QComboBox *m_workplace = nullptr, *m_department = nullptr;
    QLabel* m_description = nullptr;
    QLabel *m_brutLabel = nullptr, *m_kidemLabel = nullptr;
    QLineEdit *m_brutTotal = nullptr, *m_kidemTotal = nullptr;
    QTableView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
    QWidget* m_totalsPanel = nullptr;
    QTableView* m_totalsView = nullptr;
    QStandardItemModel* m_totalsModel = nullptr;
};

} // namespace velmora::management
