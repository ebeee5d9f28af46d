#pragma once
#include "payroll/bordro_window_parts.h"
#include "payroll_reports/payroll_prints.h"
#include "rates/month_params.h"
#include "rates/payroll_options.h"

#include <QGroupBox>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QPushButton;

namespace velmora::reporting {
class Report;
}

namespace velmora::payroll_reports {

// A group of radio items with the chosen item as the property "itemIndex" (-1: none), so the
// window's option file reads and writes `yazayar` like any radio group.
class ItemRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    // Named `name`; its items `name`_0, `name`_1 ... run down `columns` columns.
    ItemRadioGroup(const QString& name, const QString& title, const QStringList& captions, int columns, QWidget* parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    QButtonGroup* buttons() const { return m_buttons; }

private:
    QButtonGroup* m_buttons = nullptr;
};

// The report tab's own controls ("Bordro Raporlama İşlemleri"): the 35 report items in five
// columns (`yazayar`), "Yazdır", the report date, the preparer lines box and the payslip's
// one-day-less box. The restriction controls belong to the window; the tab reads them through
// the window access. Items of other subsystems stay disabled until they are wired.
class BordroReportTab : public QWidget {
    Q_OBJECT
public:
    explicit BordroReportTab(payroll::BordroWindowAccess& window, QWidget* parent = nullptr);

    // The captions of the 35 items, in order.
    static const QStringList& itemCaptions();

    int chosenItem() const;
    void chooseItem(int item);
    // "Yazdır": the steps before any item, then the item's print.
    void yazdirClick();
    // The grid's pop-up "Ücret Pusulası (Tek Personel)" and its double click.
    void printSinglePayslip();
    // The grid's pop-up "Tek Kişi Bordro (Tek Personel)": the current row's one-person payroll.
    void printOnePersonPayroll();
    void ekKiiBordro1Click() { printOnePersonPayroll(); }

    // The print settings as "Yazdır" reads them (restriction boxes, date, preparer box, rates);
    // nothing when the month's rates cannot be read (the message is shown).
    // The special reports tab reads them without resetting the computation tab's restrictions.
    std::optional<PrintSettings> printSettings() { return settings(false); }

    // Where a prepared report goes; the preview window unless set (tests script it).
    void setPreview(std::function<void(const reporting::Report&)> preview) { m_preview = std::move(preview); }
    // The month's rates and the rates window's options; the live ones unless set.
    void setParamsSource(std::function<rates::MonthParams(const WorkingPeriod&)> source) { m_params = std::move(source); }
    void setOptionsSource(std::function<rates::PayrollOptions()> source) { m_options = std::move(source); }
    // The settings' deduction caption; read from the working settings unless set.
    void setDeductionCaptionSource(std::function<QString()> source) { m_caption = std::move(source); }
    // The company code that names the logo file; the session's unless set.
    void setCompanyCodeSource(std::function<QString()> source) { m_companyCode = std::move(source); }

private:
    std::optional<PrintSettings> settings(bool resetComputation = true);
    void show(const PreparedPrint& print);

    payroll::BordroWindowAccess& m_window;
    ItemRadioGroup* m_items = nullptr;
    QPushButton* m_print = nullptr;
    QDateEdit* m_date = nullptr;
    QCheckBox* m_preparer = nullptr;
    QCheckBox* m_minusOne = nullptr;
    std::function<void(const reporting::Report&)> m_preview;
    std::function<rates::MonthParams(const WorkingPeriod&)> m_params;
    std::function<rates::PayrollOptions()> m_options;
    std::function<QString()> m_caption;
    std::function<QString()> m_companyCode;
};

// Adds the report tab's part to the payroll window (start-up, once).
void registerPayrollReportParts();

} // namespace velmora::payroll_reports
