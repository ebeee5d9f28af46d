#pragma once
#include <QHash>
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"
#include "payroll/bordro_window_parts.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <vector>

namespace velmora::payroll {

// The payroll grid's 80 columns in their order, with titles and whether each shows at start.
// The Excel sheet of the grid and the column groups below rely on this order.
const QList<BordroGridColumn>& bordroGridColumns();
// Where a field stands in that order; -1 when it is not a column of the grid.
int bordroGridColumn(const QString& field);

// Column groups the view options switch, and the columns that stay while scrolling right.
namespace bordrogrid {
inline constexpr int kFrozenColumns = 4;
// Allowances: 13..20.
bool isAllowance(int column);
// Statutory deductions: 23..42 and 49..53.
bool isDeduction(int column);
} // namespace bordrogrid

// The four values the grid computes for every row; an empty column counts as 0.
//   net_ve_agi_toplami       = net_hakedis + agi_gelir_vergisi
//   netagidahil              = net_hakedis + agi_gelir_vergisi - (avans_kesintisi + kes1 + kes2 + bes_tutar)
//   ToplamGVMatrah           = onceki_aylarGVmatrahi + gv_matrahi + ozel_indirim
//   Asgari_Istisna_Kumulatif = ozel_indirim + onceki_aylarNETtoplami
bool isComputedField(const QString& field);
double computedField(const Row& row, const QString& field);

// The working month's `bordro` rows as the payroll window shows them: ordered by month and
// person code (or first name), passed through the report restriction, values bound.
class BordroMonthRows {
public:
    explicit BordroMonthRows(QSqlDatabase db) : m_db(std::move(db)) {}

    void open(const WorkingPeriod& month, const BordroRestriction& restriction, bool byName);
    // Reads again with the same month, restriction and order.
    void reopen();
    void close();
    bool isOpen() const { return m_open; }

    const std::vector<Row>& rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    // A stored column or a computed field of a row.
    QVariant value(int row, const QString& field) const;
    // The text the grid shows: amounts "#,##0.00", dates dd.MM.yyyy.
    QString display(int row, const QString& field) const;

    const WorkingPeriod& month() const { return m_month; }
    const BordroRestriction& restriction() const { return m_restriction; }
    bool byName() const { return m_byName; }

private:
    QSqlDatabase m_db;
    WorkingPeriod m_month;
    BordroRestriction m_restriction;
    bool m_byName = false;
    bool m_open = false;
    std::vector<Row> m_rows;
};

// The grid's model over the rows: the 80 columns, read-only, odd records (1st, 3rd, ...)
// on RGB(255, 255, 192). The header's edit role is the field name (for the list searches).
class BordroGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BordroGridModel(BordroMonthRows& rows, QObject* parent = nullptr);

    // After the rows were read again.
    void reload();
    // Column titles given by the working settings, by field (the allowance and item names);
    // a field not named keeps its own title.
    void setTitles(const QHash<QString, QString>& byField);
    QString title(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    BordroMonthRows& m_rows;
    QHash<QString, QString> m_titles;
};

// Enter in the grid: the next shown column, from the last to the first of the next row (the
// last row stays and goes to its first column); with Shift the previous one, from the first
// to the last of the previous row. `shown` lists the shown columns in order.
struct GridCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};
GridCell enterMove(GridCell at, int rowCount, const QList<int>& shown, bool shift);

// The letters that jump to the next first name: A-Z, a-z and Ç Ğ Ö Ü İ Ş ç ğ ö ü ı ş.
bool isJumpLetter(const QString& text);

} // namespace velmora::payroll
