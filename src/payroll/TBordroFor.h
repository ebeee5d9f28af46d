#pragma once
#include "payroll/bordro_grid.h"
#include "payroll/bordro_options.h"
#include "payroll/bordro_window_parts.h"
#include "payroll/payroll_run.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressDialog;
class QTabWidget;
class QTableView;

namespace velmora {
class FrozenColumns;
}
namespace velmora::attendance {
class TpuantajmanF;
class SheetStore;
class SheetGrid;
} // namespace velmora::attendance

namespace velmora::payroll {

// "Velmora - Aylık Bordro": the working month's payroll rows in the grid `hizligir` above the
// five tabs of `PageControl1`. The run, the deletions, the rows and the options are the plain
// classes of this folder; the window only reads its boxes and shows the result. The report,
// declaration, posting and special-report tabs are filled by the parts other subsystems add.
class TBordroFor : public QWidget, public BordroWindowAccess {
    Q_OBJECT
public:
    explicit TBordroFor(QSqlDatabase db, QWidget* parent = nullptr);
    ~TBordroFor() override;

    // What the other subsystems' parts use of the window.
    QSqlDatabase db() const override { return m_db; }
    WorkingPeriod month() const override { return m_month; }
    BordroRestriction restriction() const override;
    void setRestriction(const BordroRestriction& restriction) override;
    std::optional<Row> currentRow() const override;
    void reopenRows() override;
    QList<BordroGridColumn> gridColumns() const override;
    QWidget* tabPage(BordroTab tab) override;
    QWidget* window() override { return this; }
    void addGridAction(QAction* action, bool onDoubleClick = false) override;

    // The captions the working settings give this window ("<component>:<part>" keys as the
    // relabelling service keeps them): the grid's column titles ("hizligir:<field>").
    void relabel(const QHash<QString, QString>& texts);

    // The task bar's "Bordro Hesaplama": restrictions and the single person cleared, the column
    // groups and the fixed columns applied from their boxes, the rows read, the combos filled.
    void openFromTaskBar();

    // Buttons, menu items and boxes.
    void yukleClick();                  // "BORDRO HESAPLA"
    void tabloyusilClick();             // "BORDRO SİL"
    void BuKiininBordrosunuSil1Click(); // "Bu Kişinin Bordrosunu Sil"
    void PuantajnDeitir1Click();        // "Manuel Puantajını Değiştir"
    void AramaYapClick();               // "Ara"
    void isyeribolumButtonClick();      // "Personel Bilgileri Güncelle"
    void KusuratButtonClick();          // "Net Ücret Küsürat Yuvarla"
    void kapatClick();                  // "KAPAT" and the other close buttons
    void JvXPButton6Click();            // "Kısıtlamaları Göster"
    void isyerihesapCheckClick();
    void bolumhesapCheckClick();
    void tekpersonelCheckClick();
    void openColumnChooser();
    // Workplace and department combos of both tabs (and of the declaration tab when it has one).
    void ComboDoldurIsy();
    void ComboDoldurBlm();
    // `Bordro.ini`: read at creation, written on hiding and closing.
    void hafizadanoku();
    void hafizayayaz();
    // The personnel list's pick in mode "TekBordroHesap".
    void takeSinglePerson(const QString& pkod, int perno, const QString& name);

    // The program sets the rates and the period day here; tests adjust the run's setup.
    void setRunAdjust(std::function<void(RunSetup&)> adjust) { m_runAdjust = std::move(adjust); }
    // The attendance sheet's grid when it shows the working month (the correction writes back into it).
    void setSheetGrid(std::function<attendance::SheetGrid*(const WorkingPeriod&)> sheetGrid) { m_sheetGrid = std::move(sheetGrid); }
    // The month's daily working hours of the rates ("G.Çalış.Saati"; 0 when the month has no
    // rates), for the correction of a month the sheet does not show.
    void setSheetDailyHours(std::function<double(const WorkingPeriod&)> hours) { m_sheetDailyHours = std::move(hours); }
    // Whether the correction of a person's saved row of the month may open: the sheet showing the
    // month has the person's typed figures saved first, or keeps them and the window stays closed.
    void setCorrectionMayOpen(std::function<bool(const WorkingPeriod&, const QString&)> may) { m_correctionMayOpen = std::move(may); }

    QTableView* grid() const { return m_grid; }
    FrozenColumns* frozen() const { return m_frozen; }
    const BordroMonthRows& rows() const { return m_rows; }
    int currentIndex() const;
    void setCurrentIndex(int row, int column = -1);
    QProgressDialog* progressDialog() const { return m_progress; }
    attendance::TpuantajmanF* correctionWindow() const { return m_correction.get(); }
    QMenu* gridMenu() const { return m_menu; }

signals:
    // "Tek Personel Bordro Hesapla": ask the personnel list for a person.
    void pickPersonRequested();
    // The manual edit of a month without a saved sheet: the sheet window for the month.
    void sheetRequested();
    // The run found no rates for the month: the rates window.
    void ratesWindowRequested();
    // The window was hidden (the e-declaration window comes back when it opened it).
    void windowHidden();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComputationTab(QWidget* page);
    void buildReportTab(QWidget* page);
    void buildOtherTabs();
    void buildGrid();
    void fillMonthCombo();
    void monthChanged(const WorkingPeriod& month);
    void applyViewOptions(bool rowSelect, bool deductions, bool allowances, bool frozen);
    void applyOptions(const BordroOptions& o);
    BordroOptions currentOptions() const;
    void lengthTest(QComboBox* combo, QCheckBox* box);
    RunRestriction runRestriction(bool withSingle) const;
    void copyRunRestriction(const RunRestriction& r);
    void clearSingle();
    void rowsChanged();
    void showCurrentNames();
    bool gridKey(QKeyEvent* event);

    QSqlDatabase m_db;
    WorkingPeriod m_month;
    BordroMonthRows m_rows;
    BordroGridModel* m_model;
    BordroOptions m_options;
    BordroOptions m_shownOptions; // as the file held them when shown, or as last saved
    std::function<void(RunSetup&)> m_runAdjust;
    std::function<attendance::SheetGrid*(const WorkingPeriod&)> m_sheetGrid;
    std::function<double(const WorkingPeriod&)> m_sheetDailyHours;
    std::function<bool(const WorkingPeriod&, const QString&)> m_correctionMayOpen;

    QTableView* m_grid = nullptr;
    FrozenColumns* m_frozen = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_firstOwnAction = nullptr;
    QList<QAction*> m_doubleClickActions;
    QTabWidget* m_tabs = nullptr;
    QList<QWidget*> m_pages;
    QProgressDialog* m_progress = nullptr;
    std::unique_ptr<attendance::SheetStore> m_sheetStore;
    // A window of its own (no child of this one, whose names it shares), going first with this one.
    std::unique_ptr<attendance::TpuantajmanF> m_correction;

    // Computation tab.
    QComboBox* m_months = nullptr;
    QLabel* m_year = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_surname = nullptr;
    QLineEdit* m_search = nullptr;
    QCheckBox* m_rowSelect = nullptr;   // CheckBox4
    QCheckBox* m_noDeductions = nullptr; // CheckBox5
    QCheckBox* m_noAllowances = nullptr; // CheckBox6
    QCheckBox* m_lockNames = nullptr;    // CheckBox7
    QCheckBox* m_ilaveucret = nullptr;
    QCheckBox* m_isriski = nullptr;
    QCheckBox* m_cocuk = nullptr;
    QCheckBox* m_primBrut = nullptr;     // CheckBox12
    QCheckBox* m_ekBrut = nullptr;       // CheckBox13
    QCheckBox* m_tesvikTarih = nullptr;
    QCheckBox* m_netKusurat = nullptr;
    QCheckBox* m_byName = nullptr;       // adagoreCheck
    QComboBox* m_runWorkplace = nullptr; // isyerihesapComboBox
    QCheckBox* m_runWorkplaceOn = nullptr;
    QComboBox* m_runDepartment = nullptr; // bolumhesapComboBox
    QCheckBox* m_runDepartmentOn = nullptr;
    QLabel* m_singleLabel = nullptr;     // Label18
    QCheckBox* m_singleOn = nullptr;     // tekpersonelCheck
    int m_singlePerno = 0;
    QString m_singlePkod;

    // Report tab restrictions.
    QComboBox* m_workplace = nullptr;
    QCheckBox* m_workplaceOn = nullptr;
    QComboBox* m_department = nullptr;
    QCheckBox* m_departmentOn = nullptr;
    QComboBox* m_retired = nullptr;
    QCheckBox* m_retiredOn = nullptr;
    QComboBox* m_missing = nullptr;
    QCheckBox* m_missingOn = nullptr;
};

} // namespace velmora::payroll
