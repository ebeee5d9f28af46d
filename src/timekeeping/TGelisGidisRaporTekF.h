#pragma once
#include "reporting/report.h"
#include "timekeeping/clock_reports.h"

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace velmora::timekeeping {

// The single-person time-clock report `GelisGidisRaporTekF`: a person list, the person's
// register rows of a range with late arrivals and early exits marked, the print and the export.
class TGelisGidisRaporTekF : public QWidget {
    Q_OBJECT
public:
    TGelisGidisRaporTekF(std::function<QSqlDatabase()> companyDb, std::function<QSqlDatabase()> clockDb,
                         QWidget* parent = nullptr);

    // The time clock's "Tek Kişi Rapor": the list reopened, the report of `code` (the daily grid's
    // person) or of the list's current person, the window shown.
    void launch(const QString& code, const QString& name);
    void reloadList();          // the list by first name or surname, leavers hidden or not
    void reportOfListPerson();  // the list's current person
    void arama();               // "Ara"
    void yazdir();              // "Yazdır"
    QString exportExcel();      // "EXCEL": the file written, empty when none
    const std::vector<Row>& rows() const { return m_rows; }
    QString personCode() const { return m_code; }
    void setPreview(std::function<void(const reporting::Report&)> p) { m_preview = std::move(p); }

private:
    void rebuild();
    int listRow() const;
    // The card row of the report's person (`m_code`); nullopt when no person has that code.
    std::optional<Row> reportPerson() const;

    std::function<QSqlDatabase()> m_companyDb, m_clockDb;
    std::function<void(const reporting::Report&)> m_preview;
    std::vector<Row> m_persons;
    std::vector<Row> m_rows;
    QString m_code; // the time-clock report person code
    QTableWidget *m_list, *m_grid;
    QLineEdit* m_search;
    QCheckBox *m_bySurname, *m_hideLeavers;
    QLabel* m_title;
    QLabel* m_texts[5];
    QDateEdit *m_first, *m_last;
};

} // namespace velmora::timekeeping
