#pragma once
#include "declarations/outputs.h"
#include "declarations/payroll_prefill.h"
#include "payroll/bordro_window_parts.h"
#include "payroll/severance_notice_totals.h"
#include "rates/month_params.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace velmora::reporting {
class Report;
}

namespace velmora::declarations {

class TMuhtasarF;

// The law numbers and SGK document types the tab offers, from the shipped code lists.
QStringList declarationLawNumbers();
QStringList declarationDocumentTypes(); // "01-TÜM SİG.KOLLARI/YABNC UYR"

// The payroll window's declaration tab "SGK/Muhtasar Beyanname İşlemleri": the declaration's
// restrictions and the buttons of the SGK premium XML, the workforce chart, the editor's
// prefill and MUHSGK from the payroll. A view: every rule runs in the plain classes.
class DeclarationTab : public QWidget {
    Q_OBJECT
public:
    explicit DeclarationTab(payroll::BordroWindowAccess& window, QWidget* parent = nullptr);

    DeclarationFilter filter() const;
    PayrollDeclarationSetup setup() const;

    void ebeyanClick();
    void JvXPButton12Click();
    void isgucuButtonClick();
    void emuhtasarButtonClick();
    void emuhtasarIsyeriButtonClick();
    void muhtasarButtonClick();
    void sgkmuhButtonClick();
    void sgkmuhIsyeriButtonClick();
    void eisyeriComboChange();
    void refillWorkplaces();

    // The save dialog (a file dialog in the program; tests answer directly).
    SavePathChooser chooseSavePath;
    // The month's legal figures; the rates of the working month unless set.
    std::function<rates::MonthParams(const WorkingPeriod&)> params;
    // The declaration editor the prefill fills; the program's one unless set.
    std::function<TMuhtasarF*()> editor;

    // Where the workforce chart's attachment goes; the preview unless set (tests look at it).
    std::function<void(const reporting::Report&)> preview;

    int scopeFlag() const { return m_scope; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The year and month labels name the month the buttons act on.
    void showMonth();
    bool loadParams(PayrollDeclarationSetup& s) const;
    void prefill(int scope);
    void offReportRestrictions(bool copyWorkplace);
    OutputContext outputContext() const;

    payroll::BordroWindowAccess& m_window;
    QComboBox* m_law = nullptr;
    QCheckBox* m_lawCheck = nullptr;
    QComboBox* m_document = nullptr;
    QCheckBox* m_documentCheck = nullptr;
    QComboBox* m_nature = nullptr;
    QComboBox* m_hazard = nullptr;
    QCheckBox* m_hazardCheck = nullptr;
    QComboBox* m_workplace = nullptr;
    QCheckBox* m_quarterly = nullptr;
    QLabel* m_year = nullptr;
    QLabel* m_month = nullptr;
    int m_scope = 1;
    payroll::SeveranceNoticeTotals m_severance;
};

// Adds the declaration tab to the payroll window (once, at start-up).
void registerDeclarationTab();

} // namespace velmora::declarations
