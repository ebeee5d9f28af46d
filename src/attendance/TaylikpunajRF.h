#pragma once
#include "attendance/yearly_totals.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace velmora::attendance {

// "Velmora Puantaj Raporu": each person's attendance from January to the working month, the
// overtime above the yearly limit in bold red.
class TaylikpunajRF : public QWidget {
    Q_OBJECT
public:
    explicit TaylikpunajRF(QSqlDatabase company, QWidget* parent = nullptr);

    // Rebuilt on every opening, with the limit of the rates window's options.
    void showMonth(const WorkingPeriod& month, double limitHours);
    const std::vector<YearlyRow>& rows() const { return m_rows; }
    QTableWidget* grid() const { return m_grid; }
    QString title() const;

private:
    QSqlDatabase m_company;
    std::vector<YearlyRow> m_rows;
    QString m_period; // January to the month shown, as its files are named
    QLabel* m_title;
    QTableWidget* m_grid;
};

} // namespace velmora::attendance
