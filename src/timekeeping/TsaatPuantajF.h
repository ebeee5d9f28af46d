#pragma once
#include "common/amount_text.h"
#include "common/column_fit.h"
#include "attendance/sheet_build.h"
#include "timekeeping/hourly_sheet.h"
#include "timekeeping/hourly_outputs.h"
#include "timekeeping/hourly_store.h"
#include "timekeeping/saatpuantaj_schema.h"

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora::timekeeping {

// The sheet below its two heading rows, which become the column headers. The model holds the
// sheet itself, so that the views over it never read a sheet that is gone.
class HourlyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HourlyModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    HourlySheet& sheet() { return m_sheet; }
    const HourlySheet& sheet() const { return m_sheet; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : std::max(0, m_sheet.rowCount() - 2); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_sheet.columnCount(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void reload();
    // What a cell of `column` takes: a well-formed time or number, not below 0; a day at most 24 hours.
    AmountRule ruleOf(int column) const;
    // Whether a cell text may be written into `column`.
    bool acceptsText(const QString& text, int column) const { return isAmountFor(text, ruleOf(column)); }
    // The columns typed into whatever the rows: the wage, the days and the multipliers.
    QList<int> typedColumns() const;

private:
    HourlySheet m_sheet;
};

// The refusal of a text typed into a cell of sheet row `row` (the column named by `caption`):
// the person's code and name, his "Normal" or "Fazla" row, then what the column takes.
QString hourlyCellRefusal(const HourlySheet& sheet, int row, const QString& caption, const QString& text, const AmountRule& rule);

// The cell editor: every typed character lands as typed. A point, a minus or a letter dropped
// here would turn the typed figure into another one ("1.5" into 15, "-5" into 5): the text is
// judged whole when the cell is handed over, and a text that is no figure is refused there.
class HourlyCellEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The grid's cells are typed in an HourlyCellEdit; a text that is no well-formed time or
// number is refused with the one message of amounts and the cell keeps its earlier value.
class HourlyCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// "Velmora - Saat Puantaj ve Mesai Girişleri": the month's hourly sheet.
class TsaatPuantajF : public QWidget {
    Q_OBJECT
public:
    using RatesSource = std::function<attendance::RatesOutcome(const WorkingPeriod&)>;
    // `clockDays` gives the time clock's days of the month (empty until the time clock exists).
    using ClockSource = std::function<std::vector<ClockDay>(const WorkingPeriod&)>;
    explicit TsaatPuantajF(QSqlDatabase company, QWidget* parent = nullptr);
    ~TsaatPuantajF() override;

    void setRatesSource(RatesSource source) { m_rates = std::move(source); }
    void setClockSource(ClockSource source) { m_clock = std::move(source); }
    // The task bar's opener: title, days and hours from the rates, load from the cards.
    void openMonth(const WorkingPeriod& month);
    // Builds the sheet of the persons and the saved rows in the current load mode.
    void bilgileriyukle();

    HourlySheet& sheet() { return m_model->sheet(); }
    QTableView* view() const { return m_view; }

    // The buttons' actions.
    void save();
    void removeMonth();
    void clearEntries();
    void updateFactors();
    void fillOvertime();
    void takeClock();
    void post();
    void print();
    void exportExcel();
    void search();
    // "Kapat": with cells changed since the last save or load, asks first (Yes saves, No
    // leaves them, Cancel stays); true when the window was hidden.
    bool closeClicked();
    // The question of "Kapat" without hiding (the program's close asks it too): true when the
    // window may go, after a save when the answer was Yes.
    bool mayClose();
    bool unsaved() const { return m_unsaved; }
    // The month the sheet shows (openMonth).
    WorkingPeriod month() const { return m_month; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    HourlyHours hours() const;
    HourlyRestriction restriction() const;
    void refresh();

    QSqlDatabase m_db;
    HourlyModel* m_model;
    QTableView* m_view;
    ColumnFit* m_fit;
    RatesSource m_rates;
    ClockSource m_clock;
    WorkingPeriod m_month;
    bool m_loadAll = false; // "tumunu" rather than "sicilden"
    bool m_unsaved = false; // cells typed or filled since the last save or load
    // What the sheet showed and the file held at the last load or save.
    LoadedRows m_loaded{saatpuantajTable()};
    double m_monthlyHours = 0;
    QLabel* m_title;
    QLineEdit *m_normal, *m_rest, *m_days, *m_dailyHours, *m_search, *m_overtime;
    QComboBox *m_workplace, *m_department, *m_currency;
    QCheckBox *m_workplaceOn, *m_departmentOn;
};

} // namespace velmora::timekeeping
