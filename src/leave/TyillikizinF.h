#pragma once
#include "leave/annual_entitlements.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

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

class TyillikizinkullanimF;
class TyillikizinraporF;

// The annual leave entitlements window `yillikizinF`: its own person list, the editor of one
// entitlement, the person's entitlements and the bulk runs. The rules live in
// EntitlementEditor and the runs; this window only shows and forwards.
class TyillikizinF : public QWidget {
    Q_OBJECT
public:
    TyillikizinF(QSqlDatabase companyDb, QSqlDatabase leaveDb, EntitlementEditor::Brackets brackets,
                 QWidget* parent = nullptr);
    ~TyillikizinF() override;

    void setUsageWindow(TyillikizinkullanimF* w) { m_usage = w; }
    // Task-bar preparation: the person list again and the first person's entitlements.
    void prepare();
    void rebuildPersonList();      // CheckBox4Click / CheckBox5Click
    bool locate(int pid);          // moves the list to a person by `pid`

    void IzinHesapla();            // prepare a new entitlement for the person under the cursor
    void save();
    // Whether every figure box holds a figure of its domain (else its message, once).
    bool boxesReadable() const;                   // saklaButClick
    void recomputeMissing();       // "Eksik Yenile"
    void deleteLast();             // KaydiSilButClick
    void deleteAll();              // TumIzinleriSilButClick
    void editSelected();           // zniDzelt1Click
    void editEntitlement(qint64 izid); // a stored entitlement into the editor
    void KullanilanIzin();         // the person's entitlements into the grid
    void Temizle();
    void closeTables();            // a bulk delete is about to empty the annual leave tables
    void openUsage();              // kullanimButtonClick
    void automaticForPerson();     // "Tüm İzinlerini Hesapla"
    void automaticForList();       // "Otomatik Yıllık İzin Hesapla"
    void automaticUsageForList();  // "Otomatik İzin Kullanım Ekle"
    void updatePersonnelData();    // "Personel Bilgileri Güncelle"
    void printBook();              // "Yazdır": the person's annual leave book
    void openReport();             // "İzin Takip Raporu"
    void markForTransfer();        // "Başka Firmadan Transfer Et": this person receives a history
    TyillikizinraporF* reportWindow() const { return m_report; }
    void setPreview(std::function<void(const reporting::Report&)> p) { m_preview = std::move(p); }
    QSqlDatabase companyDb() const { return m_company; }

    // The person under the list's cursor (a `pers` row); nullopt when the list is empty.
    std::optional<Row> currentPerson() const;
    int personCount() const { return int(m_persons.size()); }
    int currentPersonRow() const;
    void setCurrentPersonRow(int row);
    // The listed person of a number; moves the cursor there.
    std::optional<Row> listedPerson(int perno);
    // Read inside a save's write: the refusal naming the person when the company file no
    // longer holds the person of this code; empty while it does.
    QString personGone(const QString& pkod) const;

    EntitlementEditor& editor() { return m_editor; }
    AnnualLeaveStore& store() { return m_store; }
    QDateTime now() const { return m_editor.now; }
    void setNow(const QDateTime& now) { m_editor.now = now; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildUi();
    void readBoxes();
    void showBoxes();
    void lockBase(bool locked);
    qint64 selectedEntitlement() const;

    QSqlDatabase m_company;
    EditedRecord* m_record = nullptr;
    AnnualLeaveStore m_store;
    EntitlementEditor m_editor;
    TyillikizinkullanimF* m_usage = nullptr;
    TyillikizinraporF* m_report = nullptr;
    std::function<void(const reporting::Report&)> m_preview;
    std::vector<Row> m_persons;

    QLineEdit* m_search = nullptr;
    QTableView* m_people = nullptr;
    QStandardItemModel* m_peopleModel = nullptr;
    QCheckBox *m_bySurname = nullptr, *m_hideLeavers = nullptr;
    QCheckBox *m_sameDate = nullptr, *m_noAgeWarning = nullptr, *m_byWorkplace = nullptr;
    QLineEdit *m_adi = nullptr, *m_soyadi = nullptr, *m_hired = nullptr, *m_left = nullptr, *m_base = nullptr,
              *m_lastDays = nullptr, *m_year = nullptr, *m_days = nullptr, *m_seniority = nullptr,
              *m_description = nullptr, *m_remaining = nullptr, *m_izid = nullptr, *m_perno = nullptr,
              *m_code = nullptr, *m_wage = nullptr, *m_department = nullptr, *m_duty = nullptr,
              *m_workplace = nullptr, *m_mobile = nullptr;
    QLineEdit *m_illness = nullptr, *m_military = nullptr, *m_breaks = nullptr, *m_compelling = nullptr,
              *m_absence = nullptr, *m_other = nullptr;
    QLabel* m_wageLabel = nullptr;
    QDateEdit *m_due = nullptr, *m_transaction = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_rows = nullptr;
};

} // namespace velmora::leave
