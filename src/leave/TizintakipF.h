#pragma once
#include "leave/day_split.h"
#include "leave/leave_register.h"
#include "reporting/report.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace velmora {
class EditedRecord;
class TozlukraporF;
} // namespace velmora

namespace velmora::leave {

// The 27 SGK missing-day reasons of `sgknedenCombo`, stored whole in `sgk_eksik_gun`; three
// end in a blank, as the sheet's list does.
const QStringList& sgkReasonItems();

// The daily leave register `izintakipF`: the editor of one leave, the list of stored leaves
// with its filters and totals, and the shared personnel list to pick from.
class TizintakipF : public QWidget {
    Q_OBJECT
public:
    TizintakipF(QSqlDatabase leaveDb, TozlukraporF* personnel, HolidayCalendar* calendar, QWidget* parent = nullptr);

    // Task-bar preparation: the personnel list with this window's order and leaver rule, the
    // reasons, today's processing date, the payroll month of the working month, the list.
    void prepare();
    // izinSekliAyarla: the reason box refilled from the reasons list, first item selected.
    void setReasons(const QStringList& reasons);
    // The SGK missing-day reason follows the leave reason the clerk chose or typed.
    void reasonChosen();
    void setReasonsAction(std::function<void()> a) { m_showReasons = std::move(a); }

    void pickPerson();            // ozlukizleDblClick
    void save();                  // saklaButClick
    void loadCurrentRow();        // Duzelt
    void loadRow(qint64 izid);    // a stored leave into the editor
    void clearForNew();           // yeniButClick
    void deleteEdited();          // tabloyusilButClick
    void deleteCurrentRow();      // BuKaydSil1Click
    void findDays();              // gunbulButClick
    void findHours(bool force);   // izinSureBul / saatbulButClick
    void refreshList();           // RaporHazirla
    void rebuildPersonnelList();  // CheckBox4Click / CheckBox5Click
    void closeTable();            // a bulk delete is about to empty the register
    void print();                 // yazdirButClick: the print chosen in the radio group
    QString exportExcel();        // ExcelButClick: the per-person totals of the listed leaves; the file written
    // Tests see the prepared report instead of the modal preview.
    void setPreview(std::function<void(const reporting::Report&)> p) { m_preview = std::move(p); }
    // The company file of the person cards and workplaces (the open company's when not set).
    void setCompanyDb(QSqlDatabase db) { m_companyDb = std::move(db); }

    LeaveFilter filter() const;
    // The period the register's lists hold, as their files are named.
    QString filePeriod() const;
    RestDays restDays() const { return m_rest; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    // The dates start in the working month and the list shows it.
    void followWorkingMonth(const WorkingPeriod& p);
    QWidget* buildPersonnelPanel();
    QWidget* buildEditor();
    QWidget* buildList();
    void dayTotal(); // GunTopla
    void showWage(const QString& basis, const QVariant& gross, const QVariant& net);
    LeaveEntry entry() const;
    std::optional<Row> listedPerson(int perno);
    qint64 currentListId() const;
    void confirmAndDelete(qint64 izid);
    LeaveRegister reg() const { return LeaveRegister(m_db, m_companyDb); }

    QSqlDatabase m_db;
    EditedRecord* m_record = nullptr;
    TozlukraporF* m_personnel;
    HolidayCalendar* m_calendar;
    RestDays m_rest;
    std::function<void()> m_showReasons;

    QLineEdit* m_search = nullptr;
    QTableView* m_people = nullptr;
    QCheckBox* m_bySurname = nullptr;
    QCheckBox* m_hideLeavers = nullptr;

    QLineEdit *m_code = nullptr, *m_name = nullptr, *m_surname = nullptr, *m_hired = nullptr, *m_left = nullptr,
              *m_workplace = nullptr, *m_department = nullptr, *m_duty = nullptr, *m_wage = nullptr,
              *m_mobile = nullptr, *m_perno = nullptr, *m_izid = nullptr;
    QLabel* m_wageLabel = nullptr;
    QDateEdit *m_processed = nullptr, *m_first = nullptr, *m_last = nullptr, *m_return = nullptr;
    QLineEdit *m_workdays = nullptr, *m_restDays = nullptr, *m_official = nullptr, *m_religious = nullptr,
              *m_total = nullptr;
    QLineEdit *m_startTime = nullptr, *m_endTime = nullptr, *m_hours = nullptr, *m_decimal = nullptr;
    QComboBox *m_reason = nullptr, *m_sgkReason = nullptr, *m_payrollMonth = nullptr;
    bool m_reasonTyped = false; // the reason box was typed into since it was last followed
    // "İşe Başlama" is the day after "Bitiş Tarihi" until the clerk sets it for the leave (or a
    // leave loaded brings its own) to another day: a return left at the box's first day never
    // lies before the leave.
    bool m_returnSet = false;
    // The end as it was before its last change: a return on the day after it follows the end,
    // so a leave corrected to end later returns after it.
    QDate m_endBefore;
    bool m_returnStored = false; // "İşe Başlama" is the loaded leave's own, untouched since
    bool m_settingDates = false; // the window itself sets the dates: no clerk's choice
    QLineEdit *m_description = nullptr, *m_address = nullptr, *m_phone = nullptr;
    QCheckBox* m_deducted = nullptr;

    QDateEdit *m_rangeFirst = nullptr, *m_rangeLast = nullptr;
    QCheckBox *m_onePerson = nullptr, *m_range = nullptr, *m_restrictMonth = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_rows = nullptr;
    QList<QLineEdit*> m_totals;
    QButtonGroup* m_printChoice = nullptr;
    QCheckBox* m_printByWorkplace = nullptr;
    std::function<void(const reporting::Report&)> m_preview;
    QSqlDatabase m_companyDb;
};

} // namespace velmora::leave
