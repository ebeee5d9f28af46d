#pragma once
#include "personnel/wage_runs.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace velmora {

// "Velmora - Ücret Artışları Takibi": the inputs of a wage-increase run, the list of runs,
// and run, undo, forget, report and Excel over the selected run. The rules are WageRuns'.
class TucretF : public QWidget {
    Q_OBJECT
public:
    explicit TucretF(QSqlDatabase db, QWidget* parent = nullptr);

    // What the task-bar item runs before showing: the list reread, the end date today.
    void prepare();
    void reloadRuns();
    QString selectedLabel() const;

    // "Artışı Yap ve Sakla", "Artış Öncesine Geri Yükle", "Kaydı Sil", "Rapor", "Excel".
    void artisButClick();
    void geriyukleButClick();
    void silButClick();
    // The report of the selected run, ready to preview; nullptr when there is none.
    std::unique_ptr<reporting::Report> runReport() const;
    void raporButClick();
    void excelButClick();

    void setParamsLoader(PersonnelSaver::ParamsLoader loader) { m_loader = std::move(loader); }
    // The month's rates for completing to the minimum wage (the working month's by default).
    void setMonthParamsSource(WageRuns::MonthParamsSource source) { m_monthParams = std::move(source); }
    // Before a run: the card shows leavers too. After a change of wages: card and list refreshed.
    std::function<void()> beforeRun;
    std::function<void()> afterChange;

private:
    PersonnelSaver saver() const;
    QSqlDatabase m_db;
    PersonnelSaver::ParamsLoader m_loader;
    WageRuns::MonthParamsSource m_monthParams;
    QLineEdit* m_rate = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QLineEdit* m_label = nullptr;
    QLineEdit* m_round = nullptr;
    QLineEdit* m_fixed = nullptr;
    QCheckBox* m_fixedGross = nullptr;
    QCheckBox* m_fixedNet = nullptr;
    QCheckBox* m_minimum = nullptr;
    QCheckBox* m_skipLeavers = nullptr;
    QTableWidget* m_runs = nullptr;
    std::vector<WageRunSummary> m_list;
};

} // namespace velmora
