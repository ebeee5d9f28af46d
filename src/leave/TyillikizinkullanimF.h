#pragma once
#include "leave/annual_usage.h"
#include "reporting/report.h"

#include <QWidget>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace velmora {
class EditedRecord;
}

namespace velmora::leave {

class TyillikizinF;

// The annual leave usage window `yillikizinkullanimF`: the person's entitlements, the usages
// of the selected one and the editor of one usage. The rules live in UsageEditor.
class TyillikizinkullanimF : public QWidget {
    Q_OBJECT
public:
    TyillikizinkullanimF(TyillikizinF* entitlements, HolidayCalendar& calendar, QWidget* parent = nullptr);

    // Opening from the entitlements window; false (with the error) when the person has none.
    bool open(const Row& person);
    void IzinHaklari();        // the person's entitlements, the last one selected, the totals
    void KullanBul();          // the usages of the selected entitlement's year
    void startNew();           // "Yeni"
    void findEnd();            // "Bul"
    void findDays();           // "Gün Bul"
    void save();               // "Sakla"
    void deleteSelected();     // "İzni Sil"
    void editSelected();       // "Düzelt"
    void editUsage(qint64 izid); // a stored usage into the editor, with its person's entitlements
    void automaticUsage();     // "Otomatik İzin Kullanım Ekle" of this window
    // OtomatikKullanBul for a person of the list (the bulk run).
    int OtomatikKullanBul(const Row& person);
    // The bulk run over the listed persons, each with its own rest weekdays.
    int automaticForList(const std::vector<Row>& persons);
    void setPersonRest(const RestDays& r) { m_editor.rest.person = r; }

    UsageEditor& editor() { return m_editor; }

    void print();                  // "Yazdır": by the print choice, a request form or the usage list
    void transferToOtherCompany(); // "Başka Firma Aktar"
    // The target of a transfer, marked in the target company; kept for the whole run of the
    // program until a completed transfer empties it or a new mark replaces it.
    struct TransferMark {
        QString companyCode, pkod;
        int perno = 0;
    };
    static void markTransfer(const TransferMark& m);
    static TransferMark transferMark();
    void setPreview(std::function<void(const reporting::Report&)> p) { m_preview = std::move(p); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void readBoxes();
    void showBoxes();
    // Another company or year: the person, both grids and the editor emptied.
    void forget();
    const AnnualRow* selectedEntitlement() const;
    const AnnualRow* selectedUsage() const;

    TyillikizinF* m_owner;
    EditedRecord* m_record = nullptr;
    UsageEditor m_editor;
    QString m_pkod;
    int m_perno = 0;
    std::vector<AnnualRow> m_entitlements, m_usages;

    QLineEdit *m_adi = nullptr, *m_soyadi = nullptr, *m_hired = nullptr, *m_left = nullptr, *m_year = nullptr,
              *m_dueDate = nullptr, *m_earned = nullptr, *m_used = nullptr, *m_leftDays = nullptr,
              *m_daysToUse = nullptr, *m_workdays = nullptr, *m_rest = nullptr, *m_official = nullptr,
              *m_religious = nullptr, *m_total = nullptr, *m_description = nullptr, *m_address = nullptr,
              *m_phone = nullptr, *m_entitlementId = nullptr, *m_usageId = nullptr, *m_perno_ = nullptr,
              *m_wage = nullptr, *m_department = nullptr, *m_duty = nullptr, *m_workplace = nullptr,
              *m_mobile = nullptr, *m_sumEarned = nullptr, *m_sumUsed = nullptr, *m_sumLeft = nullptr;
    QLabel* m_wageLabel = nullptr;
    QDateEdit *m_first = nullptr, *m_last = nullptr, *m_return = nullptr, *m_transaction = nullptr;
    // The return date shown was given by the clerk (typed or picked) since the editor was filled.
    bool m_returnGiven = false;
    QCheckBox *m_twoRest = nullptr, *m_fromPerson = nullptr;
    QTableView *m_entGrid = nullptr, *m_useGrid = nullptr;
    QStandardItemModel *m_entRows = nullptr, *m_useRows = nullptr;
    void showTransferMark();
    QButtonGroup* m_printChoice = nullptr;
    QCheckBox* m_printByWorkplace = nullptr;
    QLineEdit *m_otherCode = nullptr, *m_otherPkod = nullptr, *m_otherPerno = nullptr;
    bool m_usageListOpen = false;
    std::function<void(const reporting::Report&)> m_preview;
    bool m_busy = false; // the split busy flag: one day total per split
};

} // namespace velmora::leave
