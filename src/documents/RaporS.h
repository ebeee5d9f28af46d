#pragma once
#include "documents/document_dispatcher.h"
#include "documents/sgk_handover.h"
#include "rates/month_params.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace velmora {
class Tozluk;
namespace leave {
class TyillikizinF;
}
} // namespace velmora

namespace velmora::documents {

class TekbilgiF;
class SeveranceSettingsBox;

// The card's tab "Rapor ve Yazdırma": the document list, the document date and options, and
// the buttons that print, prepare the SGK forms or hand the person over.
class RaporS : public QWidget {
    Q_OBJECT
public:
    // Builds the tab's controls into `page` (the card's empty tab page).
    RaporS(Tozluk* card, QSqlDatabase db, QWidget* page);

    DocumentOptions options() const;
    DocumentContext context() const;

    void yazButClick();           // "Raporu Yazdır"
    void JvXPButton41Click();     // "Kimlik Bildirimi Tüm Personeller"
    void baskafirmalarButClick(); // "Çalışma kaydı ve süreleri (Tüm Firmalar)"
    // The card's two SGK buttons and documents 18 and 23.
    void handOver(HandoverEntry entry);

    void setItem(int index);
    int item() const;

    // Windows the tab works with, looked up when used (tests set their own).
    std::function<TekbilgiF*()> extraInfoWindow;
    std::function<leave::TyillikizinF*()> annualLeaveWindow;
    // The legal rates of a month for severance and notice pay (the open company's when unset).
    std::function<rates::MonthParams(const WorkingPeriod&)> ratesSource;
    // The preview of a printed template, replaced by tests.
    std::function<void(const reporting::Report&)> preview;

    // Severance, notice, release and termination documents: computed, stored on the person after
    // their question, and previewed; the stored values are shown on the card as saved.
    void runEndingItem(int index);
    SeveranceSettingsBox* severanceSettings() const { return m_severance; }

private:
    void prepareExtraInfo(const DocumentPlan& plan, const DocumentContext& ctx, const std::vector<Row>* listed);

    Tozluk* m_card;
    QSqlDatabase m_db;
    QButtonGroup* m_items = nullptr;
    QDateEdit* m_date = nullptr;
    QCheckBox* m_documentDate = nullptr;
    QCheckBox* m_noDate = nullptr;
    QCheckBox* m_byWorkplace = nullptr;
    QComboBox* m_font = nullptr;
    SeveranceSettingsBox* m_severance = nullptr;
};

// Item 9: the annual-leave window shows the person, and computes the next entitlement only when
// the person is in its list. True when it computed.
bool showAnnualLeave(leave::TyillikizinF& window, int pid);

// The all-company work record runs only for an identity number of more than 5 characters.
bool workRecordSearchable(const QString& identityNumber);

} // namespace velmora::documents
