#pragma once
#include "payroll/bordro_window_parts.h"
#include "payroll_reports/group_prints.h"
#include "rates/month_params.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace velmora::reporting {
class Report;
}

namespace velmora::payroll_reports {

class ItemRadioGroup;
class BordroReportTab;

// The special reports tab's own controls ("Özel Hazırlanan Raporlar"): the thirteen items in two
// columns (`yazayar2`), "Yazdır" and the working year and month. It reads the report tab's date,
// preparer box and restrictions. Items printed elsewhere in the program run through their
// registered action and stay off until one is registered.
class SpecialReportTab : public QWidget {
    Q_OBJECT
public:
    explicit SpecialReportTab(payroll::BordroWindowAccess& window, QWidget* parent = nullptr);

    int chosenItem() const;
    void chooseItem(int item);
    // "Yazdır": the restriction checks every list starts with, then the chosen item.
    void DENEMEJvXPButtonClick();

    // Where a prepared report goes; the preview window unless set (tests script it).
    void setPreview(std::function<void(const reporting::Report&)> preview) { m_preview = std::move(preview); }
    // The month's rates and its working hours; the rates file's unless set.
    void setParamsSource(std::function<rates::MonthParams(const WorkingPeriod&)> source) { m_params = std::move(source); }
    void setMonthlyHoursSource(std::function<double(const WorkingPeriod&)> source) { m_hours = std::move(source); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    BordroReportTab* reportTab() const;
    // The year and month boxes name the month the window acts on.
    void showMonth();

    payroll::BordroWindowAccess& m_window;
    ItemRadioGroup* m_items = nullptr;
    QPushButton* m_print = nullptr;
    QLineEdit* m_yearBox = nullptr;
    QLineEdit* m_monthBox = nullptr;
    std::function<void(const reporting::Report&)> m_preview;
    std::function<rates::MonthParams(const WorkingPeriod&)> m_params;
    std::function<double(const WorkingPeriod&)> m_hours;
};

// Puts the special reports tab on the payroll window when it is built (registered at start-up,
// once, after the report tab).
void registerSpecialReportTab();

} // namespace velmora::payroll_reports
