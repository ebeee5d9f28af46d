#pragma once
#include "attendance/month_sheet.h"
#include "attendance/sheet_postings.h"
#include "common/pasted_text.h"
#include "reporting/report.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QButtonGroup;

namespace velmora {
class AmountEdit;
}

namespace velmora::attendance {

inline const QString kMsgSheetNotSaved = QStringLiteral(
    "Puantajda kayıt edilmemiş değişiklikler var.\n\rKapatmadan önce puantaj kayıt edilsin mi?\n\r"
    "(Hayır: yazılanlar puantaj yeniden açıldığında kaybolur.)");
// The same question before the window builds or loads the sheet anew (an order, a filter, "Veri Al").
inline const QString kMsgSheetRebuildNotSaved = QStringLiteral(
    "Puantajda kayıt edilmemiş değişiklikler var.\n\rPuantaj yeniden oluşturulmadan önce kayıt edilsin mi?\n\r"
    "(Hayır: yazılanlar kaybolur.)");

// Asked before the correction window of a row holding figures typed into the sheet and not
// saved: the window shows and writes the file's row, and only the sheet's own save writes what
// the grid holds. %1: the person ("P002 Ad Soyad").
inline constexpr const char* kMsgCorrectionOfTypedRow =
    "%1 satırında puantaja yazılmış, kayıt edilmemiş değişiklikler var; düzeltme penceresi dosyadaki satırı gösterir.\n\r"
    "Evet: önce puantaj kayıt edilir, pencere kayıtlı satırla açılır.\n\r"
    "Hayır: pencere açılmaz; yazdıklarınız puantajda kalır ve Sakla ile kayıt edilir.\n\r\n\r"
    "Puantaj şimdi kayıt edilsin mi?";

class TpuantajmanF;
class TaylikpunajRF;

// The sheet as the grid shows it: a row per person, then "TOPLAM"; the two head lines are the
// column headers.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(SheetGrid& grid, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_grid(grid), m_shown(grid.rowCount()) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_shown; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The grid changed under the model (a build, a recalculation).
    void reload();
    void setHeads(const QStringList& line0) { m_heads = line0; reload(); }
    // While rows are added or taken away (the view's cursor may move with them).
    bool reloading() const { return m_reloading; }

private:
    SheetGrid& m_grid;
    bool m_reloading = false;
    int m_shown; // the rows the view knows of
    QStringList m_heads; // relabelled first head lines, by column (empty: the standard head)
};

// The grid: keys go straight into the current cell through the sheet's key filter; every
// change of the current cell runs the row recalculation.
class SheetView : public QTableView, public KeyTypedText {
    Q_OBJECT
    Q_INTERFACES(velmora::KeyTypedText)
public:
    SheetView(SheetGrid& grid, SheetModel* model, QWidget* parent = nullptr);
    // Moves the current cell as a click does (columns 33 and 34 are refused).
    void goTo(int row, int column);
    // Whether the cell being typed into reads as a figure (after the message when `say`).
    bool typedCellReadable(bool say);
    // The grid was loaded or built anew: no cell holds typed text.
    void startAnew()
    {
        m_typed = false;
        m_fresh = true;
    }
    // A paste into the current cell, as the same keys typed (the program's rule of pasted text).
    bool takesTypedText() const override;
    QString keptOfTyped(const QString& typed) const override;
    void putTyped(const QString& typed) override;
    QString typedTextCaption() const override;

signals:
    void sheetChanged();
    // A key changed the current cell's text.
    void cellTyped();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void followCurrent(const QModelIndex& current);
    SheetGrid& m_grid;
    SheetModel* m_model;
    bool m_fresh = true;  // the next key in the cell replaces its text
    bool m_typed = false; // keys were typed into the cell since the cursor came to it
    QString m_before;     // the cell's text before the first of them (Escape gives it back)
    double m_beforeNumber = 0; // and the figure it held
    void rememberBefore(int row, int column);
};

// "Velmora - Puantaj İşlemleri": the month's attendance sheet.
class TaylikpunajF : public QWidget {
    Q_OBJECT
public:
    using RatesSource = std::function<RatesOutcome(const WorkingPeriod&)>;
    TaylikpunajF(QSqlDatabase company, QSqlDatabase leaveDb, const leave::HolidayCalendar& calendar,
                 SheetBuilder::CardUpdate cardUpdate = {}, QWidget* parent = nullptr);
    ~TaylikpunajF() override;

    void setRatesSource(RatesSource source) { m_rates = std::move(source); }
    // Opened from the task bar: head, rates, the filter lists refilled keeping the ticked
    // restrictions, the settings file, then the build.
    void openMonth(const WorkingPeriod& month);
    // PersonelVerileriniAl: the build under the filters.
    void PersonelVerileriniAl();
    // "Firma Değiştir": the restrictions are dropped.
    void resetRestrictions();
    // The personnel list's pick in mode "TekPuantajHesap".
    void takeSinglePerson(const QString& pkod, int perno, const QString& name);
    // Relabelled head lines of columns 23–30 and the posting choices.
    void relabel(const QHash<QString, QString>& texts);
    // The captions of the nine posting items (the user's extra-wage and work-risk names).
    void setPostingChoices(const QStringList& captions);

    SheetGrid& grid() { return m_grid; }
    // For the time-keeping feeds: "Saatlik Puantaj Hafta Sonu Otomatik", the month's rates, and
    // the redraw after a feed wrote cells (with the whole recalculation first when asked).
    bool restDaysPaid() const;
    RatesOutcome monthRates() const { return m_rates(m_month); }
    void feedDone(bool recalculate = true);
    SheetView* view() { return m_view; }
    WorkingPeriod month() const { return m_month; }

    // The actions behind the buttons and the pop-up menu.
    void search();
    // "Kapat": with cells changed since the last save, load or build, asks first (Yes saves,
    // No leaves them, Cancel stays); true when the window was hidden.
    bool closeClicked();
    // The question of "Kapat" without hiding (the program's close asks it too): true when the
    // window may go, after a save when the answer was Yes.
    bool mayClose();
    bool unsaved() const { return m_unsaved; }
    void saveSheetClicked();
    void deleteSheetClicked();
    void pickReasonClicked();
    void post(PostingSide side);
    void openCorrectionAt(int row);
    // Whether the correction of the person's saved row may open over the grid: a row with figures
    // typed and not saved is saved first (Evet), or the window stays closed.
    bool correctionMayOpen(const QString& pkod);
    // A correction window (this one's or the payroll window's) is about to write a saved row
    // (as it loaded it), which it may copy into the grid.
    void rowCorrecting(const SheetRow& row);
    // A correction window (this one's or the payroll window's) wrote or (`after` none) deleted
    // a saved row: the sheet of its month compares against the file from now on, its totals
    // follow what the correction copied into the grid, and a deleted row leaves the grid.
    void rowCorrected(const SheetRow& before, const std::optional<SheetRow>& after);
    // "Yazdır": the chosen print of the saved month (nullptr after the message when unsaved).
    std::unique_ptr<reporting::Report> printReport(int layout);
    void printClicked();
    // "Saat-Gün Toplamları ": the yearly totals window on the working month.
    void openYearlyTotals();
    // "Pusula Yazdır": one payslip per saved row (nullptr after the message when none).
    std::unique_ptr<reporting::Report> payslips();

signals:
    // Ask the personnel list for a person (mode "TekPuantajHesap").
    void pickPersonRequested();
    // "Manuel Puantajını Değiştir": the saved row to correct.
    void correctionRequested(const SheetRow& row);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Before an operation that reads or rewrites the grid: the cell being typed into holds a figure.
    bool typedCellReadable() { return m_view->typedCellReadable(true); }
    void setBulkRules();
    BuildFilter filter() const;
    void refillCombos();
    // Cells typed and not saved, before they are dropped: `question` asked with Yes (saved
    // first), No (thrown away) and Cancel; true when they may go.
    bool mayDropTypedCells(const QString& question);
    // The rows are what the file or the build gave: nothing typed is left to save.
    void markClean();
    // The typed cells given up: the rows as the last save, load or build left them.
    void dropTypedCells();
    // Before a control of the window builds or loads the sheet anew: true when it may; otherwise
    // `undo` puts the control back as it was.
    bool mayRebuild(const std::function<void()>& undo = {});
    void afterChange();
    // Runs `work` (a save, a wage set on the current row) and puts the cursor back where it was.
    void keepingCursor(const std::function<void()>& work);
    void buildPopup();
    PostingPanel postingPanel() const;

    QSqlDatabase m_company;
    SheetGrid m_grid;
    std::unique_ptr<MonthSheet> m_sheet;
    RatesSource m_rates;
    WorkingPeriod m_month;
    bool m_opening = false;
    bool m_unsaved = false; // cells changed since the last save, load or build
    SheetGrid m_clean;      // the rows as that save, load or build left them
    bool m_postingNow = false; // a save asked for by a posting
    QHash<QComboBox*, QString> m_filterTexts; // each filter combo's text, to go back to
    SheetModel* m_model;
    SheetView* m_view;
    QLabel* m_head;
    QLineEdit* m_search;
    QCheckBox* m_byName;
    QComboBox* m_workplace;
    QCheckBox* m_workplaceOn;
    QComboBox* m_department;
    QCheckBox* m_departmentOn;
    QCheckBox* m_singleOn;
    QLabel* m_singleLabel;
    QListWidget* m_reasons;
    QLineEdit* m_bulkDays;
    AmountEdit* m_bulkBonus;
    QLineEdit* m_monthDays;
    QLineEdit* m_dailyHours;
    QCheckBox* m_monthDaysAllowed;
    QButtonGroup* m_postingItems;
    QDateEdit* m_date;
    QComboBox* m_kind;
    QComboBox* m_currency;
    QMenu* m_popup;
    QButtonGroup* m_printChoice;
    QCheckBox* m_secondSlip;
    // A window of its own (no child of this one, whose names it shares), going with this one.
    std::unique_ptr<TpuantajmanF> m_correction;
    TaylikpunajRF* m_yearly = nullptr;

public:
    TpuantajmanF* correctionWindow() const { return m_correction.get(); }
};

} // namespace velmora::attendance
