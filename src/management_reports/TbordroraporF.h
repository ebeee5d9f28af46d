#pragma once
#include "common/row_store.h"
#include "management_reports/payroll_history.h"

#include <QSqlDatabase>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace velmora {
class PersonnelList;
}

namespace velmora::management {

// The payroll history window `bordroraporF` ("Velmora - Personel Bordro Raporu"): the payroll
// rows of a range of months for everyone or one employee, with their total rows.
class TbordroraporF : public QWidget {
    Q_OBJECT
public:
    explicit TbordroraporF(QSqlDatabase companyDb, QWidget* parent = nullptr);

    // The shared personnel list the left side shows and the one-person history reads.
    void setPersonList(PersonnelList* list);
    PersonnelList* personList() const { return m_list; }

    // "E" all personnel, "H" the list's current person.
    QString mode() const { return m_mode; }
    void setMode(const QString& mode) { m_mode = mode; }
    void QueryAyarla();

    // The openers: the task-bar item (everyone) and the card's button (one person; false when
    // the person is not in the list, and then nothing opens).
    void openForEveryone();
    bool openForPerson(const QString& pkod);

    HistoryRequest request() const;
    const std::vector<Row>& rows() const { return m_rows; }
    QString title() const;
    QString BordroExcel(); // the file written
    void AramaYap();        // "Ara"
    // "İşten Çıkanları Gösterme" and "Soyadına Göre Sırala" reload the list.
    void reloadByLeaverBox();
    void reloadBySurnameBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void prepareOpening();
    void showRows();
    QList<int> columnOrder() const;
    HistoryTotals totals() const;

    QSqlDatabase m_db;
    PersonnelList* m_list = nullptr;
    QString m_mode = QStringLiteral("E");
    std::vector<Row> m_rows;

    QComboBox *m_firstMonth = nullptr, *m_lastMonth = nullptr, *m_firstYear = nullptr, *m_lastYear = nullptr;
    QRadioButton *m_all = nullptr, *m_monthly = nullptr, *m_yearly = nullptr, *m_person = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_people = nullptr;
    QCheckBox *m_bySurname = nullptr, *m_hideLeavers = nullptr;
    QTableView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
};

} // namespace velmora::management
