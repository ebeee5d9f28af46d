#pragma once
#include "reporting/report.h"
#include "timekeeping/day_register.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace velmora {
class EditedRecord;
}

namespace velmora::shell {
class PanelStatusBar;
}

namespace velmora::timekeeping {

// The daily time clock `GelisGidisF`: the persons employed on a day with their entries, the
// editor of one entry, the bulk operations, the print lists and the report launchers.
class TGelisGidisF : public QWidget {
    Q_OBJECT
public:
    TGelisGidisF(std::function<QSqlDatabase()> companyDb, std::function<QSqlDatabase()> clockDb,
                 QWidget* parent = nullptr);

    void ComboDoldurIsy();
    void ComboDoldurBlm();
    void PersonelVerisiAl();      // loads the chosen day
    void openCurrentPerson();     // double click / "Seç"
    void openEntry(qint64 izid);  // a stored entry: its day, its person's line (filters hiding him lifted) and the editor
    void dayChanged();            // the day picker moved
    void saatibul();              // "Saat Bul"
    void sakla();                 // "Sakla"
    void sil();                   // "Sil"
    void otomatik();              // "Otomatik": the shift column into the actual boxes
    void arama();                 // "Personel Ara"
    void tumuOtomatik();          // "Tüm Personelleri Otomatik Doldur"
    void tumunuSil();             // "Bugünkü Tüm Girişleri Sil"
    void adSoyadGuncelle();       // "Personelin Adı Soyadı Güncelle"
    void yazdir();                // "Yazdır"
    shell::PanelStatusBar* statusBar() const { return m_status; }

    const std::vector<DayLine>& lines() const { return m_lines; }
    DayFilter filter() const;
    DayEditor editor() const;
    QDate registerDay() const { return m_day; }

    // Launchers of the report windows: all-personnel (overtime mode when true), single person
    // (the daily grid's code and name, empty when none).
    void setReportLaunchers(std::function<void(bool)> all, std::function<void(const QString&, const QString&)> one)
    {
        m_allReport = std::move(all);
        m_oneReport = std::move(one);
    }
    // Tests see the prepared report instead of the modal preview.
    void setPreview(std::function<void(const reporting::Report&)> p) { m_preview = std::move(p); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditor(const DayEditor& e);
    void showPerson(const std::optional<Row>& p);
    // After a bulk write of the window itself (fill, delete of the day): the editor's person is
    // shown again with his entry as the file now holds it, and compared with it at the next save.
    void showEditorPersonAsStored();
    void fillGrid();
    int currentLine() const;
    // The line of the day that shows this person (-1 when none).
    int lineOf(int perno) const;
    // The editor as it was filled from the file (a person opened, saved, emptied): what is
    // typed since then is told apart from it.
    void rememberLoaded() { m_loaded = editor(); }
    bool timesTyped() const;
    QSqlDatabase clockDb() const { return m_clockDb(); }
    DayRegister reg() const { return DayRegister(m_companyDb(), m_clockDb()); }
    // The day shown is of the working year whose time-clock file is open; otherwise the
    // refusal naming the year to log into is shown.
    bool dayInOpenYear() const;

    std::function<QSqlDatabase()> m_companyDb, m_clockDb;
    std::vector<DayLine> m_lines;
    std::vector<Row> m_entries;
    QDate m_day;
    DayEditor m_loaded;
    std::function<void(bool)> m_allReport;
    std::function<void(const QString&, const QString&)> m_oneReport;
    std::function<void(const reporting::Report&)> m_preview;

    QDateEdit* m_date;
    QLabel *m_header, *m_wageLabel;
    QLineEdit *m_code, *m_first, *m_last, *m_workplace, *m_duty, *m_hired, *m_left, *m_wage, *m_perno, *m_key;
    EditedRecord* m_record = nullptr;
    QComboBox* m_department;
    QLineEdit *m_arrival, *m_arrivalO, *m_arrivalDiff, *m_exit, *m_exitO, *m_exitDiff, *m_worked, *m_workedO;
    QLineEdit *m_decimal, *m_decimalO, *m_decimalDiff, *m_meal, *m_mealO, *m_mealDiff;
    QLineEdit *m_otStart, *m_otEnd, *m_ot, *m_otDecimal, *m_search, *m_autoHours, *m_autoMinutes;
    QComboBox *m_workplaceCombo, *m_departmentCombo, *m_shiftCombo;
    QCheckBox *m_workplaceCheck, *m_departmentCheck, *m_shiftCheck;
    QRadioButton *m_blankList, *m_dayList;
    QTableWidget* m_grid;
    shell::PanelStatusBar* m_status;
};

} // namespace velmora::timekeeping
